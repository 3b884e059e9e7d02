// The View menu's layer of the main window: the map view's display switches,
// the map texts, overlays, highlights and zoom levels, stepping through the
// stacks, the mouse wheel, and the find, organisation and jump-map dialogs.
// The dialogs' part is in DisplayMenuDialogs.cpp.
#pragma once

#include "MeleeMenu.h"

#include <QKeyCombination>

#include <functional>
#include <memory>

class Item;
class OrgDialog;
struct HexPos;

class DisplayMenu : public MeleeMenu {
    Q_OBJECT
public:
    enum Command : unsigned {
        UnitsOff = 701,
        Objectives = 706,
        SupplySources = 707,
        ReachableHexes = 708,
        VisibleHexes = 709,
        CommandRange = 710,
        MapElevations = 716,
        MapCoordinates = 717,
        MapCombatModifiers = 718,
        MapUnitStrength = 719,
        ShowOrganization = 720,
        FindLeaderOrUnits = 721,
        JumpDialogCommand = 722,
        AIOrders = 723,
        ExtremeZoomOut2D = 725, // the zoom levels 0 to 4 are 725 to 729
        FireRange = 730,
        FirstHighlight = 801, // the highlight modes 0 to 16 are 801 to 817
        HighlightOrganizationCommand = 811,
        CommandedUnits = 817,
        ZoomIn = 1501,
        ZoomOut = 1502,
        NextStack = 1503,
        PreviousStack = 1504,
    };

    DisplayMenu(bool campaign, int campaignSide, QWidget* parent = nullptr);
    ~DisplayMenu() override;

    void CreateToolWindows() override;
    void DestroyToolWindows() override;
    bool GameLoaded() override;
    void ResetWindow() override;

    // The view takes the level; Alt held keeps the view's centre.
    void ApplyZoom(int level);
    void OnHighlight(unsigned id);
    void OnZoomIn();
    void OnZoomOut();
    void OnNextStack();
    void OnPreviousStack();
    // A turn of the wheel by delta (positive away from the user) with "Wheel Zoom" on.
    void OnMouseWheel(int delta);

    // ---- The dialogs (DisplayMenuDialogs.cpp) ----
    void OnFind();
    void OnShowOrganization();
    void OnJumpDialog();
    // The organisation window's callbacks.
    void OnOrgSelected();
    void OnOrgClosed();
    OrgDialog* Organizations() const { return _orgDialog.get(); }

protected:
    bool OnCreate() override;
    void RegisterCommands() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void RegisterViewCommands();
    void RegisterHighlightCommands();
    void RegisterZoomAndStackCommands();
    // Adds a command with its keys.
    void AddCommand(unsigned id, const char* prompt, QKeyCombination key, std::function<void()> handler,
                    std::function<bool()> checked = {});
    // The overlay on or off; once on, the window shows it for the selection.
    void ToggleOverlay(int mode);
    void OnReachableHexes();
    void OnFireRange();
    void HighlightHexOrganization();
    void StepStack(bool forward);
    // Makes the unit at its 1-based place in the hex the one selected, when its hex shows
    // units to this player.
    void ShowUnitAt(const HexPos& hex, int place);
    // The organisation dialog no longer shows the battle that goes away.
    void ForgetOrganizations();

    std::unique_ptr<OrgDialog> _orgDialog;
};

// Alt, or the right Alt key, is held.
bool AltKeyHeld();
