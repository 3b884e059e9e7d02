// The unit commands' layer of the main window: moves, formations, facings, the
// extended line and selection commands, and fire with its dialogs.
#pragma once

#include "PhaseMenu.h"

#include "HexPos.h"
#include "XCString.h"

#include <functional>
#include <vector>

class Move;

class ArtDialog;
class IconList;

class UnitsMenu : public PhaseMenu {
    Q_OBJECT
public:
    // The refusals of unit commands: the side is under remote control, or the units are not the player's.
    static constexpr const char* MoveRefusal = "Cannot move units while under Remote Control";
    static constexpr const char* NotYourUnits = "Units are not under your command";

    // The commands of the "Command" menu and the keypad.
    enum Command : unsigned {
        ToTopOfStack = 301,
        ToBottomOfStack = 302,
        TurnClockwise = 303,
        TurnCounterclockwise = 304,
        AboutFace = 305,
        ChangeFormation = 306,
        ChangeSkirmish = 307,
        DeployAllSkirmish = 308,
        ChangeSquare = 309,
        ChangeExtendedLine = 310,
        ChangeToCharging = 311,
        RepairBridge = 312,
        RemoveFromMap = 313,
        UndoLastMovement = 315,
        StepDownLeft = 1601,
        StepDown = 1602,
        StepDownRight = 1603,
        StepUpLeft = 1604,
        StepUp = 1605,
        StepUpRight = 1606,
        MoveToFront = 1607,
        MoveToBack = 1608,
        SelectUnits = 1614,
    };

    // The current hex and the panel's selection there as the engine's 1-based
    // stacking positions.
    struct Selection {
        HexPos hex;
        std::vector<int> positions;
        int Count() const { return static_cast<int>(positions.size()); }
        int* Data() { return positions.data(); }
        // Back to the panel's zero-based indices, dropping any below 0.
        std::vector<int> Indices(int shift = 0) const;
    };

    UnitsMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~UnitsMenu() override;

    // ---- Moves the map clicks and the melee layer use (UnitsMenuMoves.cpp) ----
    // Right click or drag in move mode: a path of the whole stack with Alt, a
    // column path with Shift, else a move of the selection.
    void MoveToClickedHex();
    // One-hex move of the selected units into (x, y); true when they moved.
    bool MoveStep(int x, int y);
    // The selection moves toward the clicked hex: one step, a charge route or a
    // path.
    void MoveSelection();
    void MoveAlongPath(bool wholeStack);
    bool MoveColumn(int x, int y, bool wholeStack, bool continued);
    // The units a step disordered by a clash of formations, in the status bar.
    void ShowClash(const XCString& report);
    void ShowOverrun(const XCString& report);
    // Resolves the melee set up in the engine and returns its report.
    XCString ResolveDefinedMelee();
    // Whether a facing change of the selection may draw opportunity fire.
    bool DrawsOpportunityFire(int x, int y, const int* positions, int count);

    // ---- The commands' handlers ----
    void OnStackOrder(bool toTop);
    void OnFacing(unsigned id);
    void OnFormation(unsigned id);
    void OnSkirmishers(bool deployAll);
    void OnRepairBridge();
    void OnRemoveFromMap();
    void OnPlaceInHex(bool front);
    void OnUndo();
    void OnKeypadStep(unsigned id);
    void OnExtendedLine();
    void OnSelectUnits();

    // The panel's selection in the current hex, at most the panel's limit.
    Selection ReadSelection();
    // The refusal of a command while the computer opponent runs its side.
    static constexpr const char* AIControlRefusal = "Invalid command while under A/I Control";

protected:
    void RegisterCommands() override;
    // Refuses under remote control with the command's text, and while the
    // computer opponent runs; true when neither.
    bool MayRunCommand(const char* remoteRefusal);
    // The first steps of every unit command: the remote-control and A/I refusals,
    // the feedback cleared, the selection read and the right to command it;
    // false when the command is refused.
    bool BeginUnitCommand(const char* remoteRefusal, Selection& selection);
    // The engine command of a handler on the selection of the hex.
    using EngineCommand = std::function<void(XCString& refusal, const HexPos& hex, Selection& selection)>;
    // The first steps, then the engine command; false when either refused.
    bool RunOnSelection(const char* remoteRefusal, Selection& selection, const EngineCommand& command);
    // What a change of units in a hex is followed by: the battle modified, the
    // panel, the overlay and the hex drawn again, the change sent, the threat
    // shown and opportunity fire drawn.
    void AfterUnitChange(const HexPos& hex, const XCString& threat);
    // The selection has units and they are the player's; false after saying
    // why not.
    bool IsCommandable(const Selection& selection);
    // Shows a non-empty refusal; true when there was none.
    bool Accepted(const XCString& refusal);
    // The selection's highlights again when the overlay depends on it.
    void RefreshOverlay();
    void ShowThreat(const XCString& threat);
    void OpportunityFireAt(int x, int y, bool showSelection = true);

public:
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
    // The Artillery dialog's selected gun: its stacking position and hex; false
    // when the dialog is not active or has no selected row.
    bool CurrentArtilleryEntry(int& position, int& x, int& y);
};
