// The unit commands' layer of the main window: moves, formations, facings, the
// extended line and selection commands, and fire with its dialogs.
#pragma once

#include "PhaseMenu.h"

class ArtDialog;
class IconList;

class UnitsMenu : public PhaseMenu {
    Q_OBJECT
public:
    UnitsMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~UnitsMenu() override;

    // ---- Fire (UnitsMenuFire.cpp) ----
    enum FireCommand : unsigned {
        ArtilleryDialogCommand = 314, // "Artillery Dialog...\tCtrl+A"
    };

    // The selected units of the current hex fire at the clicked hex.
    void FireAtClickedHex();
    // The Artillery dialog's gun at a stacking position fires at the target hex.
    void FireArtillery(int position, int firerX, int firerY, int targetX, int targetY);
    // The computer proposes the firing hex for the clicked target.
    void AutoFire();
    // The fire of a checked selection (1-based positions) from the firer hex at the target
    // hex: the target unit chosen, the fire made, shown and sent, the enemy's answer let
    // go. True when opportunity fire followed or the player cancelled the target choice.
    bool ResolveFire(int positions[], int count, int firerX, int firerY, int targetX, int targetY);
    // The Artillery dialog; null before the window's tool windows are made. The right-click
    // handler asks it for the selected gun.
    ArtDialog* Artillery() const { return _artDialog; }

    void HideToolWindows() override;
    void CreateToolWindows() override;
    void DestroyToolWindows() override;

protected:
    // Adds command 314; the layer above calls it from its command registration.
    void RegisterFireCommands();
    void OnArtilleryDialog();
    void OnArtSelectionChanged();
    void OnArtFind();
    // After a fire from (x1, y1) at (x2, y2): the fire marks go and both hexes are drawn
    // again; in phase-based play the panel's selection is cleared.
    void ClearFireMarks(int x1, int y1, int x2, int y2);

private:
    // Sends the fire to the peers and the log: its state changes always, its animation
    // and report only when the other side may see the target hex.
    void SendFireResult(int position, const HexPos& firer, const HexPos& target, const XCString& peerText);
    // The target unit: 1, the player's choice when the firer sees the hex and more than one
    // unit could be aimed at (0: cancelled), or, without sight, a random unit of the hex the
    // fire scatters to (target moves there).
    int ChooseTargetUnit(int positions[], int count, const HexPos& firer, HexPos& target);
    void ShowFireReport(const XCString& shown, const XCString& detail, const HexPos& target);
    // The list shows the symbols of its units' arms, with details when asked.
    void ShowSymbols(IconList& list, bool details) const;

    // ---- The fire commands' members ----
    // A child of the window: it goes with the window's tool windows, or with the window.
    ArtDialog* _artDialog = nullptr;
    // The 2D unit symbols that the fire dialogs' lists show.
    QImage _symbolSheet;

public:
    // ---- Declared for the melee commands; the unit commands own them ----
    // One-hex move of the selected units to hex (x, y); true when they moved.
    bool MoveStep(int x, int y);
    // Resolves the melee set up in the engine; its report.
    XCString ResolveDefinedMelee();
};
