// The View menu's layer of the main window: its commands, the zoom levels, the
// stack cursor and the mouse wheel.
#include "DisplayMenu.h"

#include "Callbackk.h"
#include "CompoundItem.h"
#include "Control.h"
#include "GameOptions.h"
#include "HexInfo.h"
#include "MessageBox.h"
#include "OrgDialog.h"
#include "Phase.h"
#include "Sides.h"
#include "WaitCursor.h"

#include <QGuiApplication>
#include <QWheelEvent>

using namespace GameOptions;

namespace {

// Registers the View menu's commands, from tables and from single entries, and carries them out on
// the map view. Keys, zoom steps and the mouse wheel pass through the command registry's Run,
// which refreshes the check marks afterwards. The marks are queries that read the option or the
// view back, so this layer stores no copy of them. Zoom levels and highlight modes are worked out
// from consecutive command ids, which ties the tables to the enum in the header. The organisation
// window lives from CreateToolWindows to DestroyToolWindows and is told to forget the battle when
// another is loaded or the window is reset.
constexpr QKeyCombination NoKey{};

struct OptionToggle {
    unsigned id;
    const char* prompt;
    QKeyCombination key;
    // The option itself holds the state: the handler flips it and the check mark reads it.
    BoolOption* option;
};

const OptionToggle OptionToggles[] = {
    {702, "Toggle display of 3D unit bases (B)\nToggle Bases (B)", Qt::Key_B, &Bases},
    {703, "Toggle display of 3D unit flags\nToggle Flags", Qt::Key_T, &Flags},
    {704, "Toggle display of 3D carnage (Backspace)\nToggle Carnage (Backspace)", Qt::Key_Backspace, &Carnage},
    {705, "Toggle display of leaders on top of stacks (L)\nLeaders on Top (L)", Qt::Key_L, &Leaders},
    {712, "Toggle display of map labels (`)\nLabels (`)", Qt::Key_QuoteLeft, &Labels},
    {713, "Toggle display of map elevation contours ([)\nContours ([)", Qt::Key_BracketLeft, &Contours},
    {714, "Toggle 2D map slopes (])\nSlopes (])", Qt::Key_BracketRight, &Slopes},
    {715, "Toggle hex outlines (0)\nHex Outlines (0)", Qt::Key_0, &Outlines},
    {724, "Display Division Colors (Z)\nDivision Colors (Z)", Qt::Key_Z, &Colors},
};

// Has no id because the position in ZoomItems is the zoom level and gives the id: entry 3 becomes
// command 725 + 3 = 728. Reordering the entries would change what each level's text and key do.
struct ZoomItem {
    const char* prompt;
    QKeyCombination key;
};

// The commands of the zoom levels 0 to 4.
const ZoomItem ZoomItems[] = {
    {"Display map in 2D Extreme Zoom-Out view (1)\n2D Extreme Zoom-Out (1)", Qt::Key_1},
    {"Display map in 2D Zoom-Out (2)\n2D Zoom-Out (2)", Qt::Key_2},
    {"Display map in 2D Normal view (3)\n2D Normal (3)", Qt::Key_3},
    {"Display map in 3D Zoom-Out view (4)\n3D Zoom-Out (4)", Qt::Key_4},
    {"Display map in 3D Normal view (5)\n3D Normal (5)", Qt::Key_5},
};
// Must stay the last index of ZoomItems, as both the registration loop and OnZoomIn stop at it.
constexpr int HighestZoom = 4;

struct HighlightItem {
    unsigned id;
    const char* prompt;
    QKeyCombination key;
};

// The mode is the id minus 801, so 805 stands for mode 4, and the ids must match the view's mode
// numbers. KeypadModifier keeps the numpad's / and - apart from the plain keys, which belong to
// the combat modifiers and to zooming out.
const HighlightItem HighlightItems[] = {
    {801, "Toggle highlighting of spotted units (E)\nSpotted Units (E)", Qt::Key_E},
    {802, "Toggle highlighting of units that have fired (F)\nFired Units (F)", Qt::Key_F},
    {803, "Toggle highlighting of units that have moved (M)\nMoved Units (M)", Qt::Key_M},
    {804, "Toggle highlighting of routed units (Numpad /)\nRouted Units (Numpad /)",
     Qt::KeypadModifier | Qt::Key_Slash},
    {805, "Toggle highlighting of disordered units (D)\nDisordered Units (D)", Qt::Key_D},
    {806, "Toggle highlighting of supply wagons (S)\nSupply Wagons (S)", Qt::Key_S},
    {807, "Toggle highlighting of non-full strength units (Numpad -)\nNon-Full Strength Units (Numpad -)",
     Qt::KeypadModifier | Qt::Key_Minus},
    {808, "Toggle highlighting of fixed units (X)\nFixed Units (X)", Qt::Key_X},
    {809, "Toggle highlighting of isolated units (I)\nIsolated Units (I)", Qt::Key_I},
    {810, "Toggle highlighting of mixed unit stacks (Numpad *)\nMixed Unit Stacks (Numpad *)",
     Qt::KeypadModifier | Qt::Key_Asterisk},
    {811, "Toggle highlighting based on organization (Q)\nHighlight Org (Q)", Qt::Key_Q},
    {812, "Toggle highlighting of units low/no ammo (A)\nLow/No Ammo (A)", Qt::Key_A},
    {813, "Toggle highlighting of high-fatigue units (G)\nHigh-Fatigue Units (G)", Qt::Key_G},
    {814, "Toggle highlighting of detached units (W)/leaders\nDetached Units (W)", Qt::Key_W},
    {815, "Toggle highlighting of units in extended line (Numpad +)\nExtended Line Units (Numpad +)",
     Qt::KeypadModifier | Qt::Key_Plus},
    {816, nullptr, NoKey},
    {817, "Highlight units that are under local command during Multi-Player game (K)\nCommanded Units (K)", Qt::Key_K},
};

} // namespace

// Asks for the keys held at this moment instead of those of the last event handled, so it also
// works in command handlers, which receive no event. The right Alt key can arrive as
// GroupSwitchModifier, hence the second test.
bool AltKeyHeld()
{
    const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    return keys.testFlag(Qt::AltModifier) || keys.testFlag(Qt::GroupSwitchModifier);
}

DisplayMenu::DisplayMenu(bool campaign, int campaignSide, QWidget* parent) : MeleeMenu(campaign, campaignSide, parent)
{
}

DisplayMenu::~DisplayMenu() = default;

bool DisplayMenu::OnCreate()
{
    if (!MeleeMenu::OnCreate()) {
        return false;
    }
    // Called directly and not through Run, so the states have to be refreshed by hand afterwards
    // for the right zoom level to show its mark.
    ApplyZoom(Initial.Get());
    Commands().UpdateStates();
    return true;
}

void DisplayMenu::RegisterCommands()
{
    // The base layer goes first: Add replaces a command of the same id, so this layer's version
    // wins.
    MeleeMenu::RegisterCommands();
    RegisterViewCommands();
    RegisterHighlightCommands();
    RegisterZoomAndStackCommands();
}

// Passes an empty enabled query, so the commands added here stay enabled. Handlers that cannot act
// in the present phase or mode say so in a message instead.
void DisplayMenu::AddCommand(unsigned id, const char* prompt, QKeyCombination key, std::function<void()> handler,
                             std::function<bool()> checked)
{
    Commands().Add(id, prompt, std::move(handler), {}, std::move(checked));
    // An entry with NoKey, such as 816, can still be run by its id.
    if (key != NoKey) {
        Commands().SetKeys(id, {QKeySequence(key)});
    }
}

void DisplayMenu::RegisterViewCommands()
{
    for (const OptionToggle& toggle : OptionToggles) {
        // Refers to the option behind the pointer, not to the loop variable, so the lambdas can
        // use it long after the loop has ended.
        BoolOption& option = *toggle.option;
        AddCommand(
            toggle.id, toggle.prompt, toggle.key, [&option] { option.Set(!option.Get()); },
            [&option] { return option.Get(); });
    }
    // The lambdas below capture the view by reference, so it must live as long as the commands can
    // run or be refreshed.
    MapView& v = View();
    // The mark is the reverse of the view's state: it is set while the units are hidden.
    AddCommand(
        UnitsOff, "Toggle display of units (U)\nToggle Units (U)", Qt::Key_U, [&v] { v.ToggleUnits(); },
        [&v] { return !v.ShowUnits(); });
    AddCommand(
        Objectives, "Toggle display of objectives (O)\nObjectives (O)", Qt::Key_O, [&v] { v.ToggleObjectives(); },
        [&v] { return v.ShowObjectives(); });
    AddCommand(
        SupplySources, "Toggle display of supply sources (Y)\nSupply Sources (Y)", Qt::Key_Y,
        [&v] { v.SetShowSupplySources(!v.ShowSupplySources()); }, [&v] { return v.ShowSupplySources(); });
    AddCommand(
        ReachableHexes, "Toggle display of reachable hexes (H)\nReachable Hexes (H)", Qt::Key_H,
        [this] { OnReachableHexes(); }, [&v] { return v.GetOverlayMode() == Draw::ReachableHexes; });
    AddCommand(
        VisibleHexes, "Toggle display of visible hexes (V)\nVisible Hexes (V)", Qt::Key_V,
        [this] { ToggleOverlay(Draw::VisibleHexes); }, [&v] { return v.GetOverlayMode() == Draw::VisibleHexes; });
    AddCommand(
        CommandRange, "Toggle display of command range (C)\nCommand Range (C)", Qt::Key_C,
        [this] { ToggleOverlay(Draw::CommandRange); }, [&v] { return v.GetOverlayMode() == Draw::CommandRange; });
    AddCommand(
        MapElevations, "Display map elevation values (.)\nMap Elevations (.)", Qt::Key_Period,
        [&v] { v.ToggleElevationValues(); }, [&v] { return v.ShowElevations(); });
    AddCommand(
        MapCoordinates, "Display map coordinate values (,)\nMap Coordinates (,)", Qt::Key_Comma,
        [&v] { v.ToggleCoordinateValues(); }, [&v] { return v.ShowCoordinates(); });
    AddCommand(
        MapCombatModifiers, "Display map combat modifiers (/)\nMap Combat Modifiers (/)", Qt::Key_Slash,
        [&v] { v.ToggleCombatModifiers(); }, [&v] { return v.ShowCombatModifiers(); });
    AddCommand(
        MapUnitStrength, "Display map unit strength (Tab)\nMap Unit Strength (Tab)", Qt::Key_Tab,
        [&v] { v.ToggleUnitStrength(); }, [&v] { return v.ShowUnitStrength(); });
    // Without a check query the action is not checkable; this and the next two commands open
    // dialogs and have no state to show.
    AddCommand(ShowOrganization, "Toggle display of organization (Alt+Q)\nDisplay Org (Alt+Q)",
               Qt::AltModifier | Qt::Key_Q, [this] { OnShowOrganization(); });
    AddCommand(FindLeaderOrUnits, "Search for unit or leader (Alt+\\)\nUnit/Leader Search (Alt+\\)",
               Qt::AltModifier | Qt::Key_Backslash, [this] { OnFind(); });
    AddCommand(JumpDialogCommand, "Display Jump Map (J)\nJump Map (J)", Qt::Key_J, [this] { OnJumpDialog(); });
    AddCommand(
        AIOrders, "Display AI orders on map (;)\nDisplay AI Orders (;)", Qt::Key_Semicolon,
        [&v] { v.ToggleAIOrders(); }, [&v] { return v.ShowAIOrders(); });
    for (int level = 0; level <= HighestZoom; ++level) {
        const ZoomItem& item = ZoomItems[level];
        // level is captured by value, so each command keeps its own number: level 2 is command 727
        // on key 3.
        AddCommand(
            ExtremeZoomOut2D + static_cast<unsigned>(level), item.prompt, item.key, [this, level] { ApplyZoom(level); },
            [&v, level] { return v.ZoomLevel() == level; });
    }
    // A null prompt leaves the status tip and the tool tip empty.
    AddCommand(
        FireRange, nullptr, Qt::ShiftModifier | Qt::Key_F, [this] { OnFireRange(); },
        [&v] { return v.GetOverlayMode() == Draw::FireRange; });
}

void DisplayMenu::RegisterHighlightCommands()
{
    MapView& v = View();
    for (const HighlightItem& item : HighlightItems) {
        const unsigned id = item.id;
        AddCommand(
            id, item.prompt, item.key, [this, id] { OnHighlight(id); },
            [&v, id] { return v.GetHighlightMode() == static_cast<int>(id - FirstHighlight); });
    }
}

void DisplayMenu::RegisterZoomAndStackCommands()
{
    AddCommand(ZoomIn, "Increase magnification of map (+)\nZoom-In (+)", Qt::Key_Equal, [this] { OnZoomIn(); });
    AddCommand(ZoomOut, "Decrease magnification of map (-)\nZoom-Out (-)", Qt::Key_Minus, [this] { OnZoomOut(); });
    AddCommand(NextStack, "Advance hot-spot to next available unit (N)\nNext Stack (N)", Qt::Key_N,
               [this] { OnNextStack(); });
    AddCommand(PreviousStack, "Advance hot-spot to previous available unit (P)\nPrevious Stack (P)", Qt::Key_P,
               [this] { OnPreviousStack(); });
}

void DisplayMenu::ApplyZoom(int level)
{
    // repaint draws at once instead of queueing, so the window is up to date before the view
    // changes its level.
    repaint();
    View().SetZoom(level, AltKeyHeld());
}

void DisplayMenu::ToggleOverlay(int mode)
{
    View().ToggleOverlay(mode);
    // Asking for the mode after the toggle tells switching on from switching off; only switching
    // on needs the selection's overlay. The visible hexes do not go through the selection change.
    if (mode != Draw::VisibleHexes && View().GetOverlayMode() == mode) {
        // The window's selection change shows the overlay of the hot spot's units.
        SelectionChanged();
    }
}

void DisplayMenu::OnReachableHexes()
{
    // The test stands before the toggle, so a refused command leaves the overlay as it is.
    if (Engine().CurrentPhase() != MovementPhase) {
        ShowMessage("Cannot highlight reachable hexes unless in Movement Phase");
        return;
    }
    ToggleOverlay(Draw::ReachableHexes);
}

void DisplayMenu::OnFireRange()
{
    // Looser than the test for reachable hexes: the melee phase alone is refused.
    if (Engine().CurrentPhase() == MeleePhase) {
        ShowMessage("Cannot highlight fire range unless in Movement/Fire Phase");
        return;
    }
    ToggleOverlay(Draw::FireRange);
}

// Most modes are toggled directly by number, so 803 toggles mode 2. The organisation and the
// commanded units need more than a mode number to be shown and have their own paths.
void DisplayMenu::OnHighlight(unsigned id)
{
    switch (id) {
    case HighlightOrganizationCommand: HighlightHexOrganization(); break;
    case CommandedUnits:
        if (View().GetHighlightMode() == ForcesDraw::HighlightCommandedMode) {
            View().ToggleHighlight(ForcesDraw::NoHighlight);
        } else {
            ShowAssignmentHighlight();
        }
        break;
    default: View().ToggleHighlight(static_cast<int>(id - FirstHighlight)); break;
    }
}

void DisplayMenu::HighlightHexOrganization()
{
    MapView& v = View();
    // Both tests are needed: the mode may be on with no item, and the item is dereferenced below.
    // With Alt held the highlight passes to the item's parent, otherwise null is handed on.
    if (v.GetHighlightMode() == ForcesDraw::HighlightOrganisationMode && v.HighlightItem()) {
        Item* parent = AltKeyHeld() ? v.HighlightItem()->Parent() : nullptr;
        v.HighlightOrganization(parent, nullptr);
    } else {
        // The class name is needed here: in DisplayMenu the plain name ShowOrganization is the
        // enumerator 720 and cannot be called.
        ApplWindow::ShowOrganization();
    }
    HexInfo().Repaint();
}

// Runs the level's own command instead of calling ApplyZoom, so CommandRan is emitted for that
// level too. From level 1 it runs 725 + 2 = 727; at level 4 nothing happens.
void DisplayMenu::OnZoomIn()
{
    const int level = View().ZoomLevel();
    if (level < HighestZoom) {
        Commands().Run(ExtremeZoomOut2D + static_cast<unsigned>(level + 1));
    }
}

// The counterpart of OnZoomIn: from level 3 it runs 727, and level 0 stays.
void DisplayMenu::OnZoomOut()
{
    const int level = View().ZoomLevel();
    if (level > 0) {
        Commands().Run(ExtremeZoomOut2D + static_cast<unsigned>(level - 1));
    }
}

void DisplayMenu::OnMouseWheel(int delta)
{
    if (!Wheel.Get() || delta == 0) {
        return;
    }
    // One event moves one level however large delta is, so 120 and 240 do the same. The runs are
    // nested: CommandRan comes first for the level's command, then for ZoomIn or ZoomOut.
    Commands().Run(delta > 0 ? ZoomIn : ZoomOut);
}

bool DisplayMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && watched == View().viewport()) {
        OnMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        // Returning true keeps the event from the viewport, so the map does not scroll with the
        // wheel even when the wheel option is off.
        return true;
    }
    return MeleeMenu::eventFilter(watched, event);
}

// Gets the wheel events that reach the window itself and treats them like those over the map.
// Accepting the event stops it from going on to a parent widget.
void DisplayMenu::wheelEvent(QWheelEvent* event)
{
    OnMouseWheel(event->angleDelta().y());
    event->accept();
}

void DisplayMenu::OnNextStack() { StepStack(true); }

void DisplayMenu::OnPreviousStack() { StepStack(false); }

// Asks the engine for one unit after another until it gives a hex this player may command, then
// goes there. A hex off the map means that no unit is left. Remote control and fog of war are
// refused first, before feedback or moves are touched.
void DisplayMenu::StepStack(bool forward)
{
    if (!IsLocalControl()) {
        ShowMessage("Cannot advance to next stack under Remote Control");
        return;
    }
    Control& engine = Engine();
    if (engine.HasFogOfWar(engine.Side())) {
        ShowMessage("Next Stack may not be used when FOW is in effect");
        return;
    }
    ClearFeedback();
    CommitMoves();
    // A copy, because the search may change the engine's melee hex; the comparison after the loop
    // needs the old value.
    const HexPos melee = engine._melee.defendingHex;
    HexPos hex;
    {
        // The inner block ends the life of wait before the message box below can open.
        const WaitCursor wait;
        const bool moveMode = IsMoveMode();
        do {
            hex = forward ? engine.NextUnit(moveMode) : engine.PreviousUnit(moveMode);
        } while (engine.IsOnMap(hex.x, hex.y) && !MayCommandHex(hex.x, hex.y));
    }
    // The old melee hex is drawn again only if it was on the map and is no longer the current one.
    if (engine.IsOnMap(melee.x, melee.y) && engine._melee.defendingHex != melee) {
        View().RedrawHexAndNeighbours(melee.x, melee.y);
    }
    if (engine.IsOnMap(hex.x, hex.y)) {
        GoToHexIfNew(hex.x, hex.y, false);
    } else {
        MessageBoxX("All units have been considered", forward ? "Next Stack Dialog" : "Previous Stack Dialog", BoxOk);
    }
}

void DisplayMenu::CreateToolWindows()
{
    // The base layer's windows are made first and destroyed last, as DestroyToolWindows runs in
    // the opposite order. Both callbacks hold a pointer to this window.
    MeleeMenu::CreateToolWindows();
    _orgDialog = std::make_unique<OrgDialog>(
        "OrgDialog", this, Engine(), std::make_unique<ClassCallbackk<DisplayMenu>>(this, &DisplayMenu::OnOrgSelected),
        std::make_unique<ClassCallbackk<DisplayMenu>>(this, &DisplayMenu::OnOrgClosed));
}

void DisplayMenu::DestroyToolWindows()
{
    // The test allows a call before the dialog was made or after it is gone; reset leaves
    // Organizations() returning null.
    if (_orgDialog) {
        _orgDialog->Destroy();
        _orgDialog.reset();
    }
    MeleeMenu::DestroyToolWindows();
}

bool DisplayMenu::GameLoaded()
{
    // Comes before the base layer's work, so the dialog has let go of the old battle whatever that
    // work returns.
    ForgetOrganizations();
    return MeleeMenu::GameLoaded();
}

void DisplayMenu::ResetWindow()
{
    ForgetOrganizations();
    MeleeMenu::ResetWindow();
}

void DisplayMenu::ForgetOrganizations()
{
    // The dialog is null before CreateToolWindows and after DestroyToolWindows.
    if (_orgDialog) {
        _orgDialog->Forget();
    }
}
