// The MeleeMenu layer of the main window.
#include "MeleeMenu.h"

#include "HexGeometry.h"
#include "MessageBox.h"
#include "OptionalRule.h"
#include "Sides.h"

#include <vector>

namespace {

// The panel's selection as 1-based positions.
std::vector<int> SelectedPositions(const HexInfoPanel& panel)
{
    // The panel counts from 0, the engine's unit lists from 1. ToListPositions rewrites the vector
    // in place, so the result can go straight to the engine.
    std::vector<int> positions = panel.SelectedIndices(HexInfo::MaxSelected);
    ToListPositions(positions.data(), static_cast<int>(positions.size()));
    return positions;
}

} // namespace

MeleeMenu::MeleeMenu(bool campaign, int campaignSide, QWidget* parent) : UnitsMenu(campaign, campaignSide, parent) {}

MeleeMenu::~MeleeMenu() = default;

void MeleeMenu::RegisterCommands()
{
    // The lower layer's commands go in first, then the fire commands, then this layer's own table.
    UnitsMenu::RegisterCommands();
    RegisterFireCommands();
    struct Row {
        unsigned id;
        const char* prompt;
        void (MeleeMenu::*handler)();
        const char* key;
    };
    // Each prompt holds a long text and a short one, split by the newline. The key is written in
    // both and again in the last column, so a changed key has to be changed in all three places.
    static constexpr Row Rows[] = {
        {BeginMelee, "Begin a melee against the current hex (Ctrl+I)\nBegin Melee (Ctrl+I)", &MeleeMenu::OnBeginMelee,
         "Ctrl+I"},
        {ClearMeleeId, "Clear the melee being set up (Ctrl+L)\nClear Melee (Ctrl+L)", &MeleeMenu::OnClearMelee,
         "Ctrl+L"},
        {AddToMelee, "Add selected units to the melee (Ctrl+J)\nAdd to Melee (Ctrl+J)", &MeleeMenu::OnAddToMelee,
         "Ctrl+J"},
        {ResolveMelee, "Resolve the melee (Ctrl+P)\nResolve Melee (Ctrl+P)", &MeleeMenu::OnResolveMelee, "Ctrl+P"},
        {ShowMeleeOdds, "Show the odds of the melee (Ctrl+O)\nShow Melee Odds (Ctrl+O)", &MeleeMenu::OnShowMeleeOdds,
         "Ctrl+O"},
    };
    for (const Row& row : Rows) {
        // The handler pointer is copied into the lambda because row lives only for one pass of the
        // loop.
        Commands().Add(row.id, row.prompt, [this, handler = row.handler] { (this->*handler)(); });
        Commands().SetKeys(row.id, {QKeySequence(QString::fromLatin1(row.key))});
    }
}

void MeleeMenu::OnBeginMelee()
{
    const HexPos hex = View().CurrentHex();
    BeginMeleeAt(hex.x, hex.y);
}

// Serves both the menu command, which passes the current hex, and a click on the map, which passes
// the clicked one.
void MeleeMenu::BeginMeleeAt(int x, int y)
{
    if (!IsLocalControl()) {
        ShowMessage("Cannot begin melee when under Remote Control");
        return;
    }
    // Kept before the engine is asked, since a new melee replaces the defending hex and the old
    // one must still be redrawn.
    const HexPos previous = Engine()._melee.defendingHex;
    XCString refusal;
    // The engine answers with a text: empty means the melee has begun, anything else is the reason
    // for refusing and leaves the display as it was.
    if (Engine().TryBeginMelee(refusal, x, y).Length() > 0) {
        ShowMessage(refusal.Text());
        return;
    }
    RedrawAround(previous);
    View().SetShowMeleeMarker(true);
    SelectHex(x, y);
    OnShowMeleeOdds();
}

void MeleeMenu::OnClearMelee()
{
    if (!IsLocalControl()) {
        ShowMessage("Cannot clear melee when under Remote Control");
        return;
    }
    ClearMelee();
}

void MeleeMenu::OnAddToMelee()
{
    if (!IsLocalControl()) {
        ShowMessage("Cannot add to melee when under Remote Control");
        return;
    }
    ClearFeedback();
    const HexPos hex = View().CurrentHex();
    const std::vector<int> positions = SelectedPositions(HexInfo());
    const int count = static_cast<int>(positions.size());
    // Whether the player may command these units is settled before the engine is asked to commit
    // them.
    if (!MayCommandUnits(positions.data(), count, hex.x, hex.y)) {
        ShowMessage(NotYourUnits);
        return;
    }
    XCString refusal;
    if (Engine().TryAddToMelee(refusal, hex.x, hex.y, positions.data(), count).Length() > 0) {
        ShowMessage(refusal.Text());
        return;
    }
    SetModified(true);
    RefreshCurrentHex();
    // The first pair is where PushBackInto passes the hex of retreating skirmishers; -1, -1 says
    // that there is none here.
    CheckOpportunityFire(-1, -1, hex.x, hex.y, true);
}

void MeleeMenu::OnResolveMelee()
{
    if (!IsLocalControl()) {
        ShowMessage("Cannot resolve melee when under Remote Control");
        return;
    }
    ClearFeedback();
    XCString refusal;
    if (Engine().ResolveRefusal(refusal).Length() > 0) {
        ShowMessage(refusal.Text());
        return;
    }
    // Copied before the melee is resolved, because the report is placed on this hex and the
    // engine's melee may no longer name it afterwards.
    const HexPos hex = Engine()._melee.defendingHex;
    const XCString report = ResolveDefinedMelee();
    // An empty report leaves nothing to show, so neither the map text nor the box appears.
    if (report.Length() == 0) {
        return;
    }
    if (Engine()._numbersOnly) {
        View().SetOnMapText(report, hex.x, hex.y, false);
    } else {
        MessageBoxX(report.Text(), "Melee Results", BoxOk);
    }
}

void MeleeMenu::OnShowMeleeOdds()
{
    // There is no check for local control here: showing the odds changes nothing in the melee.
    // Without odds the command ends silently.
    int code = 0;
    const XCString odds = Engine().MeleeOdds(code);
    if (odds.Length() == 0) {
        return;
    }
    MessageBoxX(odds.Text(), "Melee Odds", BoxOk);
    repaint();
}

// Tells whether a click on a neighbouring hex should go to MeleeFromMap. One passing test is
// enough, so the name is wider than it sounds: a hex that the whole selection can reach by an
// extra move also counts.
bool MeleeMenu::IsMeleeTarget(int fromX, int fromY, int toX, int toY)
{
    if (HexDistance(fromX, fromY, toX, toY) != 1) {
        return false;
    }
    Control& engine = Engine();
    if (engine.IsKnownOccupied(toX, toY)) {
        return true;
    }
    const std::vector<int> positions = SelectedPositions(HexInfo());
    if (engine.SelectionAllExtraMove(fromX, fromY, positions.data(), static_cast<int>(positions.size()), toX, toY)) {
        return true;
    }
    // The side of a hex counts only if its units are shown or it is fully spotted, so this test
    // does not give away an unseen enemy. A negative holder means that no side has the hex.
    const bool seen = engine.UnitsShown(toX, toY) || engine.IsFullySpotted(toX, toY);
    const int holder = engine.SideOfHex(toX, toY);
    if (seen && holder >= 0 && holder == OtherSide(engine.SideOfHex(fromX, fromY))) {
        return true;
    }
    // The hex of the melee already being set up stays a target, so that more units can join it.
    return engine._melee.defendingHex == HexPos(toX, toY);
}

// Tries the meanings of the click in a fixed order: a normal move, an extra move, pushing
// skirmishers back, and only then a melee. The first that fits ends the method, so changing the
// order changes what a click does.
void MeleeMenu::MeleeFromMap()
{
    ClearFeedback();
    Control& engine = Engine();
    const HexPos from = View().CurrentHex();
    const HexPos target = View().ClickHex();
    std::vector<int> positions = SelectedPositions(HexInfo());
    int count = static_cast<int>(positions.size());
    if (!MayCommandUnits(positions.data(), count, from.x, from.y)) {
        ShowMessage(NotYourUnits);
        return;
    }
    const bool movement = engine.CurrentPhase() == MovementPhase;
    if (movement && engine.CanStillMove(from.x, from.y, target.x, target.y, positions.data(), count)) {
        MoveInto(target);
        return;
    }
    const bool enemyHeld = engine.SideOfHex(target.x, target.y) == OtherSide(engine.SideOfHex(from.x, from.y));
    // This holds in every phase, unlike the two movement tests around it. A hex held by the other
    // side is passed on towards the melee instead.
    if (engine.SelectionAllExtraMove(from.x, from.y, positions.data(), count, target.x, target.y) && !enemyHeld) {
        MoveInto(target);
        return;
    }
    if (movement && engine.CanPushBackMove(from.x, from.y, target.x, target.y, positions.data(), count)) {
        PushBackInto(from, target, positions.data(), count);
        return;
    }
    bool joined = false;
    // The status is the odds if all units joined and the refusals otherwise; joined is reported
    // apart from it, because some units may have joined although others were refused.
    const XCString status = JoinMelee(from.x, from.y, positions.data(), count, target.x, target.y, joined);
    if (joined) {
        View().SetShowMeleeMarker(true);
        RefreshCurrentHex();
        RedrawAround(from);
        SetModified(true);
    }
    MessageBoxX(status.Text(), "Melee Status", BoxOk);
    repaint();
    // Opportunity fire waits until the status has been shown and the window repainted.
    if (joined) {
        CheckOpportunityFire(-1, -1, from.x, from.y, true);
    }
}

void MeleeMenu::MoveInto(const HexPos& target)
{
    ClearMelee();
    MoveStep(target.x, target.y);
}

void MeleeMenu::PushBackInto(const HexPos& from, const HexPos& target, int positions[], int count)
{
    Control& engine = Engine();
    XCString text;
    // Only under this optional rule can the threat check stop the units. It comes first, so that a
    // failed check leaves the skirmishers where they are.
    if ((engine._rules & OptionalRule::MovementThreatDisorder) != 0 &&
        !engine.ThreatCheckAfterMove(from.x, from.y, positions, count, text)) {
        if (text.Length() > 0) {
            ShowMessage(text.Text());
        }
        return;
    }
    // Goes in as the target hex; PushSkirmishers can change it to the hex they fall back to, which
    // the opportunity fire below needs.
    HexPos retreat = target;
    if (engine.PushSkirmishers(retreat, false, text)) {
        ClearMelee();
        // The moving mark is set before the step and must come off on both paths. After a
        // successful step the units are in another hex with new positions there, so the selection
        // is read again; after a failed one the old hex and positions still hold.
        engine.MarkMoving(from.x, from.y, positions, count, true);
        if (MoveStep(target.x, target.y)) {
            const std::vector<int> moved = SelectedPositions(HexInfo());
            engine.MarkMoving(target.x, target.y, moved.data(), static_cast<int>(moved.size()), false);
            CheckOpportunityFire(retreat.x, retreat.y, target.x, target.y, true);
        } else {
            engine.MarkMoving(from.x, from.y, positions, count, false);
        }
        // Redrawn even if the step failed, since the skirmishers have left the hex by then.
        RedrawAround(target);
    }
    if (text.Length() > 0) {
        ShowMessage(text.Text());
    }
}

// Adds the units to the melee against the target, beginning it if another hex or none was defined.
// Returns the text for the player, while joined tells the caller whether to update the battle's
// display.
XCString MeleeMenu::JoinMelee(int fromX, int fromY, const int positions[], int count, int toX, int toY, bool& joined)
{
    joined = false;
    Control& engine = Engine();
    const HexPos previous = engine._melee.defendingHex;
    const bool begun = previous != HexPos(toX, toY);
    if (begun) {
        XCString refusal;
        if (engine.TryBeginMelee(refusal, toX, toY).Length() > 0) {
            return refusal;
        }
        RedrawAround(previous);
    }
    if (count < 1) {
        return "No attacking units have been selected";
    }
    XCString refusals;
    int accepted = 0;
    // Units are offered one at a time, so one refusal does not keep the rest out and each reason
    // gets its own line.
    for (int i = 0; i < count; ++i) {
        XCString refusal;
        if (engine.TryAddToMelee(refusal, fromX, fromY, &positions[i], 1).Length() > 0) {
            refusals += refusal;
            refusals += "\n";
        } else {
            ++accepted;
        }
    }
    if (refusals.Length() == 0) {
        joined = true;
        int code = 0;
        return engine.MeleeOdds(code);
    }
    // A melee begun by this call is all or nothing. With three units and one refused, it is
    // cleared and joined stays false; had it been defined before, the two accepted units would
    // remain and joined would be true.
    if (begun) {
        engine.ClearMelee();
    } else {
        RefreshHotSpot();
        // The units accepted before a refusal stay committed to the melee defined before:
        // they have joined it, and the battle must show and keep that.
        joined = accepted > 0;
    }
    return refusals;
}

void MeleeMenu::RedrawAround(const HexPos& hex)
{
    // Callers pass the former defending hex unchecked, so a position off the map is ignored here.
    if (Engine().IsOnMap(hex.x, hex.y)) {
        View().RedrawHexAndNeighbours(hex.x, hex.y);
    }
}
