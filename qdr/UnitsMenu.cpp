// The unit commands' layer of the main window: the "Command" menu, the keypad
// steps and the stacking, facing, formation, skirmisher, bridge, removal and
// undo commands on the selected units of the current hex.
#include "UnitsMenu.h"

#include "Control.h"
#include "MessageBox.h"
#include "OptionalRule.h"
#include "Sides.h"

#include <algorithm>
#include <vector>

namespace {

using Facing = XCString& (Move::*)(XCString&, int, int, const int*, int);
using Formation = XCString& (Move::*)(XCString&, int, int, const int*, int, XCString&);

// Turns the menu and key commands on selected units into engine calls and brings the window and
// the other player up to date afterwards. RegisterCommands ties each id to a handler. Most
// handlers go through RunOnSelection, which checks who is in control, reads the selection, runs
// the engine command and shows a refusal; only after success do they repaint, send the change and
// look for opportunity fire. Selected units are 1-based stack positions for the engine but 0-based
// rows in the hex panel, and ReadSelection and Indices convert between the two.
struct FacingCommand {
    unsigned id;
    Facing command;
};

// Unlike a facing command, each of these brings its own refusal text, and its engine call also
// fills in a threat text.
struct FormationCommand {
    unsigned id;
    const char* remoteRefusal;
    Formation command;
};

constexpr const char* ChangeRefusal = "Cannot change units while under Remote Control";
constexpr const char* SkirmishRefusal = "Cannot change skirmish while under Remote Control";

const FacingCommand FacingCommands[] = {
    {UnitsMenu::TurnClockwise, &Move::TryTurnClockwise},
    {UnitsMenu::TurnCounterclockwise, &Move::TryTurnCounterclockwise},
    {UnitsMenu::AboutFace, &Move::TryAboutFace},
};

const FormationCommand FormationCommands[] = {
    {UnitsMenu::ChangeFormation, "Cannot change formation while under Remote Control", &Move::TryChangeFormation},
    {UnitsMenu::ChangeSquare, "Cannot change square while under Remote Control", &Move::TryChangeSquare},
    {UnitsMenu::ChangeToCharging, "Cannot change to charging while under Remote Control", &Move::TryCharge},
};

struct KeypadStep {
    unsigned id;
    int direction;
};

const KeypadStep KeypadSteps[] = {
    {UnitsMenu::StepDownLeft, Direction::DownLeft},
    {UnitsMenu::StepDown, Direction::Down},
    {UnitsMenu::StepDownRight, Direction::DownRight},
    {UnitsMenu::StepUpLeft, Direction::UpLeft},
    {UnitsMenu::StepUp, Direction::Up},
    {UnitsMenu::StepUpRight, Direction::UpRight},
};

struct Prompt {
    unsigned id;
    const char* text;
};

// Each text has a long part and a short part, split by the line break.
const Prompt Prompts[] = {
    {301, "Move selected units to top of stack (Ctrl+Y)\nTo Top (Ctrl+Y)"},
    {302, "Move selected units to bottom of stack (Ctrl+Z)\nTo Bottom (Ctrl+Z)"},
    {303, "Turn selected units clockwise (Ctrl+H)\nClockwise (Ctrl+H)"},
    {304, "Turn selected units counterclockwise (Ctrl+F)\nCounterclockwise (Ctrl+F)"},
    {305, "Turn selected units about face (Ctrl+G)\nAbout Face (Ctrl+G)"},
    {306, "Change formation of selected units (Ctrl+C)\nChange Formation (Ctrl+C)"},
    {307, "Deploy/recall skirmisher/squadron units of selected units (Ctrl+S)\nChange Skirmisher/Squadron (Ctrl+S)"},
    {308, "Deploy all skirmisher/squadron units of selected unit (Ctrl+M)\nDeploy All Skirmisher/Squadron (Ctrl+M)"},
    {309, "Change square formation of selected units (Ctrl+D)\nChange Square (Ctrl+D)"},
    {310, "Change extended line formation of selected units (Ctrl+E)\nChange Extended Line (Ctrl+E)"},
    {311, "Change selected units to Charging (Ctrl+B)\nChange Charging (Ctrl+B)"},
    {312, "Toggle bridge repair state of selected units (Ctrl+R)\nToggle Bridge Repair (Ctrl+R)"},
    {313, "Remove selected units from map (Ctrl+X)\nRemove Units (Ctrl+X)"},
    {315, "Undo last movement (Ctrl+U)\nUndo Move (Ctrl+U)"},
};

// Gives null for an id without a row in Prompts, and RegisterCommands passes that on to the
// registry unchanged.
const char* PromptOf(unsigned id)
{
    for (const Prompt& p : Prompts) {
        if (p.id == id) {
            return p.text;
        }
    }
    return nullptr;
}

} // namespace

// Turns 1-based positions back into 0-based rows, moved up by shift; those that would fall below 0
// are dropped. Positions 1, 3 and 4 with a shift of 1 give rows 1 and 2.
std::vector<int> UnitsMenu::Selection::Indices(int shift) const
{
    std::vector<int> indices;
    for (int position : positions) {
        if (position - 1 - shift >= 0) {
            indices.push_back(position - 1 - shift);
        }
    }
    return indices;
}

UnitsMenu::UnitsMenu(bool campaign, int campaignSide, QWidget* parent) : PhaseMenu(campaign, campaignSide, parent) {}

UnitsMenu::~UnitsMenu() = default;

void UnitsMenu::RegisterCommands()
{
    PhaseMenu::RegisterCommands();
    CommandRegistry& c = Commands();
    const auto add = [&c](unsigned id, CommandRegistry::Handler handler) { c.Add(id, PromptOf(id), handler); };
    add(ToTopOfStack, [this] { OnStackOrder(true); });
    add(ToBottomOfStack, [this] { OnStackOrder(false); });
    for (const FacingCommand& f : FacingCommands) {
        // The id is copied into the handler, which outlives the loop. The handler finds the table
        // row again by that id, so ids within a table must be unique.
        add(f.id, [this, id = f.id] { OnFacing(id); });
    }
    for (const FormationCommand& f : FormationCommands) {
        add(f.id, [this, id = f.id] { OnFormation(id); });
    }
    add(ChangeSkirmish, [this] { OnSkirmishers(false); });
    add(DeployAllSkirmish, [this] { OnSkirmishers(true); });
    add(ChangeExtendedLine, [this] { OnExtendedLine(); });
    add(RepairBridge, [this] { OnRepairBridge(); });
    add(RemoveFromMap, [this] { OnRemoveFromMap(); });
    add(UndoLastMovement, [this] { OnUndo(); });
    for (const KeypadStep& step : KeypadSteps) {
        add(step.id, [this, id = step.id] { OnKeypadStep(id); });
    }
    add(MoveToFront, [this] { OnPlaceInHex(true); });
    add(MoveToBack, [this] { OnPlaceInHex(false); });
    add(SelectUnits, [this] { OnSelectUnits(); });
}

UnitsMenu::Selection UnitsMenu::ReadSelection()
{
    Selection selection;
    selection.hex = View().CurrentHex();
    selection.positions = HexInfo().SelectedIndices(HexInfoPanel::MaxSelected);
    // The panel's rows count from 0 and the engine's positions from 1.
    for (int& index : selection.positions) {
        ++index;
    }
    return selection;
}

// Shows the reason itself when it returns false, so callers just leave.
bool UnitsMenu::MayRunCommand(const char* remoteRefusal)
{
    if (!IsLocalControl()) {
        ShowMessage(remoteRefusal);
        return false;
    }
    // The computer's units are not the player's while it runs its side.
    if (Engine()._aiActive) {
        ShowMessage(AIControlRefusal);
        return false;
    }
    return true;
}

// Old feedback is cleared only once control is certain, and the selection is read after that. On
// true, selection holds the current hex and positions; on false a message has already been shown.
bool UnitsMenu::BeginUnitCommand(const char* remoteRefusal, Selection& selection)
{
    if (!MayRunCommand(remoteRefusal)) {
        return false;
    }
    ClearFeedback();
    selection = ReadSelection();
    if (!MayCommandUnits(selection.Data(), selection.Count(), selection.hex.x, selection.hex.y)) {
        ShowMessage("Units are not under your command");
        return false;
    }
    return true;
}

// The engine reports success by leaving the refusal text empty.
bool UnitsMenu::Accepted(const XCString& refusal)
{
    if (refusal.Length() == 0) {
        return true;
    }
    ShowMessage(refusal.Text());
    return false;
}

void UnitsMenu::RefreshOverlay()
{
    const OverlayMode mode = View().GetOverlayMode();
    // These two overlays are worked out again through SelectionChanged after a command; in other
    // modes nothing is done.
    if (mode == Draw::ReachableHexes || mode == Draw::FireRange) {
        SelectionChanged();
    }
}

void UnitsMenu::ShowThreat(const XCString& threat)
{
    if (threat.Length() != 0) {
        MessageBoxX(threat.Text(), "Threat Effect", BoxOk);
    }
}

void UnitsMenu::OpportunityFireAt(int x, int y, bool showSelection)
{
    CheckOpportunityFire(-1, -1, x, y, showSelection);
}

// The command gets the caller's own selection, so whatever it changes there is still visible to
// the caller afterwards. On false nothing more should be done, since the message is already up.
bool UnitsMenu::RunOnSelection(const char* remoteRefusal, Selection& selection, const EngineCommand& command)
{
    if (!BeginUnitCommand(remoteRefusal, selection)) {
        return false;
    }
    XCString refusal;
    command(refusal, selection.hex, selection);
    return Accepted(refusal);
}

// The shared ending of the formation and bridge commands. The change is drawn and sent before the
// threat box opens, so neither waits for the player to close it, and opportunity fire comes last.
void UnitsMenu::AfterUnitChange(const HexPos& h, const XCString& threat)
{
    SetModified(true);
    HexInfo().Repaint();
    RefreshOverlay();
    View().RedrawHex(h.x, h.y);
    SendUnitChange(h.x, h.y);
    ShowThreat(threat);
    OpportunityFireAt(h.x, h.y);
}

void UnitsMenu::OnStackOrder(bool toTop)
{
    Selection s;
    const auto command = [this, toTop](XCString& refusal, const HexPos& h, Selection& units) {
        // The conditional serves only to pick one of the two engine calls.
        toTop ? Engine().TryToTopOfStack(refusal, h.x, h.y, units.Data(), units.Count())
              : Engine().TryToBottomOfStack(refusal, h.x, h.y, units.Data(), units.Count());
    };
    if (!RunOnSelection(ChangeRefusal, s, command)) {
        return;
    }
    const HexPos h = s.hex;
    SetModified(true);
    HexInfo().ClearSelection();
    // The old rows no longer match the new order, so the selection is rebuilt from one unit: row 0
    // after a move to the top, the last row after a move to the bottom. In a stack of five that is
    // row 4.
    HexInfo().SelectUnit(toTop ? 0 : Engine().HexUnits(h.x, h.y).Count() - 1);
    const std::vector<int> shown = HexInfo().SelectedIndices(HexInfoPanel::MaxSelected);
    HexInfo().SetHexAndSelection(h.x, h.y, shown.data(), static_cast<int>(shown.size()));
    RefreshOverlay();
    // The order of the stack has changed, so the hex is sent here instead of a unit change.
    SendHex(h.x, h.y);
}

void UnitsMenu::OnFacing(unsigned id)
{
    // The id must be in the table, as the result is used unchecked; RegisterCommands passes only
    // ids taken from it.
    const auto* f = std::find_if(std::begin(FacingCommands), std::end(FacingCommands),
                                 [id](const FacingCommand& c) { return c.id == id; });
    Selection s;
    const auto command = [this, f](XCString& refusal, const HexPos& h, Selection& units) {
        (Engine().*(f->command))(refusal, h.x, h.y, units.Data(), units.Count());
    };
    if (!RunOnSelection(MoveRefusal, s, command)) {
        return;
    }
    const HexPos h = s.hex;
    HexInfo().Repaint();
    RefreshOverlay();
    View().RedrawHex(h.x, h.y);
    SendUnitChange(h.x, h.y);
    // The same positions are tested after the turn, which relies on a facing change leaving the
    // units in their places in the stack.
    if (DrawsOpportunityFire(h.x, h.y, s.Data(), s.Count())) {
        OpportunityFireAt(h.x, h.y);
    }
    SetModified(true);
}

void UnitsMenu::OnFormation(unsigned id)
{
    const auto* f = std::find_if(std::begin(FormationCommands), std::end(FormationCommands),
                                 [id](const FormationCommand& c) { return c.id == id; });
    Selection s;
    // Captured by reference and filled by the engine call, which has finished by the time
    // AfterUnitChange reads it.
    XCString threat;
    const auto command = [this, f, &threat](XCString& refusal, const HexPos& h, Selection& units) {
        (Engine().*(f->command))(refusal, h.x, h.y, units.Data(), units.Count(), threat);
    };
    if (RunOnSelection(f->remoteRefusal, s, command)) {
        AfterUnitChange(s.hex, threat);
    }
}

void UnitsMenu::OnRepairBridge()
{
    Selection s;
    const auto command = [this](XCString& refusal, const HexPos& h, Selection& units) {
        Engine().TryToggleRepair(refusal, h.x, h.y, units.Data(), units.Count());
    };
    if (RunOnSelection("Cannot change repairing while under Remote Control", s, command)) {
        // Repair has no threat to report, and an empty text keeps the box from opening.
        AfterUnitChange(s.hex, XCString(""));
    }
}

void UnitsMenu::OnSkirmishers(bool deployAll)
{
    Selection s;
    bool allSkirmishers = false;
    int count = 0;
    const auto command = [&](XCString& refusal, const HexPos& h, Selection& units) {
        // Asked before the change, because deploying or recalling can alter which units stand at
        // these positions.
        allSkirmishers = Engine().SelectionAllSkirmishers(h.x, h.y, units.Data(), units.Count());
        count = units.Count();
        Engine().TryChangeSkirmishers(refusal, h.x, h.y, units.Data(), count, deployAll);
    };
    if (!RunOnSelection(SkirmishRefusal, s, command)) {
        return;
    }
    const HexPos h = s.hex;
    SetModified(true);
    // Cuts the positions to the count as it stands after the engine call. The clamp keeps it
    // between 0 and the number selected, so resizing never adds made-up positions.
    s.positions.resize(static_cast<std::size_t>(std::clamp(count, 0, s.Count())));
    const std::vector<int> indices = s.Indices();
    SelectHexAndUnits(h.x, h.y, indices.data(), static_cast<int>(indices.size()));
    SendUnitChange(h.x, h.y);
    // Opportunity fire is checked only for an ordinary change whose units were all skirmishers
    // beforehand, not when all are deployed at once.
    if (!deployAll && allSkirmishers) {
        OpportunityFireAt(h.x, h.y);
    }
}

// Does the steps of RunOnSelection by hand, because the question to the player has to come between
// the control check and the reading of the selection.
void UnitsMenu::OnRemoveFromMap()
{
    if (!MayRunCommand("May not remove units while under Remote Control")) {
        return;
    }
    ClearFeedback();
    // Runs before the question, so moves stay committed even if the player answers no.
    CommitMoves();
    if (MessageBoxX("OK to remove selected units from map?", "Remove Dialog", BoxYesNo | BoxIconQuestion) !=
        AnswerYes) {
        return;
    }
    Selection s = ReadSelection();
    const HexPos h = s.hex;
    if (!MayCommandUnits(s.Data(), s.Count(), h.x, h.y)) {
        ShowMessage("Units are not under your command");
        return;
    }
    XCString refusal;
    // This engine call hands back the refusal text itself, so the result goes straight to
    // Accepted.
    if (!Accepted(Engine().TryRemoveFromMap(refusal, h.x, h.y, s.Data(), s.Count()))) {
        return;
    }
    SetModified(true);
    // Sets the panel to the hex again, since its rows still show the units as they were before the
    // removal.
    HexInfo().SetHex(h.x, h.y);
    View().RedrawHex(h.x, h.y);
    SendHex(h.x, h.y);
    SendHexValue(h.x, h.y);
}

void UnitsMenu::OnPlaceInHex(bool front)
{
    Selection s;
    const auto command = [this, front](XCString& refusal, const HexPos& h, Selection& units) {
        front ? Engine().TryMoveToFront(refusal, h.x, h.y, units.Data(), units.Count())
              : Engine().TryMoveToBack(refusal, h.x, h.y, units.Data(), units.Count());
    };
    if (!RunOnSelection(MoveRefusal, s, command)) {
        return;
    }
    View().RedrawHex(s.hex.x, s.hex.y);
    SendUnitChange(s.hex.x, s.hex.y);
    SetModified(true);
}

void UnitsMenu::OnUndo()
{
    // With fog over the other side, taking a move back would let the player scout for free.
    if (Engine().HasFogOfWar(OtherSide(Engine()._side))) {
        ShowMessage("No movement undo when FOW is in effect");
        return;
    }
    if (Mode() != MultiPlayerMode::Single) {
        ShowMessage("No movement undo when using modems");
        return;
    }
    // The changed hexes are collected before Restore and redrawn after it, so the map shows the
    // restored state in each of them. Commit then makes that state the starting point for the next
    // undo.
    XCList<HexPos> hexes;
    Engine().ChangedHexes(hexes);
    Engine().Restore();
    Engine().Commit();
    View().RedrawHexes(hexes);
    const HexPos current = View().CurrentHex();
    // Selecting the current hex again refreshes what is shown for it, as its units may have come
    // or gone.
    SelectHex(current.x, current.y);
}

void UnitsMenu::OnKeypadStep(unsigned id)
{
    const auto* step =
        std::find_if(std::begin(KeypadSteps), std::end(KeypadSteps), [id](const KeypadStep& k) { return k.id == id; });
    ClearFeedback();
    const HexPos current = View().CurrentHex();
    HexPos next;
    // At the map's edge there may be no neighbour in that direction, and the key then does nothing
    // beyond clearing the feedback.
    if (Engine().Neighbour(Direction(step->direction), current.x, current.y, next)) {
        MoveStep(next.x, next.y);
    }
}

// Any selection that is not all skirmishers draws fire, and one of leaders alone does not. Other
// skirmishers draw it if they are strong enough or if the optional rule that spares them is off.
// With a maximum stacking of 1600 the limit is 200: under that rule a strength of 200 is spared
// and 201 is not.
bool UnitsMenu::DrawsOpportunityFire(int x, int y, const int* positions, int count)
{
    Control& e = Engine();
    if (!e.SelectionAllSkirmishers(x, y, positions, count)) {
        return true;
    }
    if (e.SelectionAllLeaders(x, y, positions, count)) {
        return false;
    }
    return e.SelectionUnitStrength(x, y, positions, count) > e._parameters._maxStacking / 8 ||
           (e._rules & OptionalRule::NoOpportunityFireAgainstSkirmishers) == 0;
}
