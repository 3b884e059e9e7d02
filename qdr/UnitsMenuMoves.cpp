// The moves of the unit commands' layer: one-hex steps, paths and charge
// routes toward a clicked hex, column moves, the overrun report and the
// resolution of a melee the player set up.
#include "UnitsMenu.h"

#include "Control.h"
#include "HexGeometry.h"
#include "MessageBox.h"
#include "Sides.h"

#include <QGuiApplication>
#include <QString>

#include <algorithm>

namespace {

constexpr const char* NothingSelected = "No units have been selected";
constexpr const char* NoPath = "There is no direct path to specified hex";
// A path search for a right click may take this long.
constexpr int PathBudgetMs = 250;
// More steps than any column can make: a column that never reports itself
// done stops here.
constexpr int MaxColumnSteps = 8 * Column::MaxColumnUnits;

// The query reads the keys as they are now, not as they were at the last event, so a key released
// in the meantime no longer counts.
bool AltHeld() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier); }
bool ShiftHeld() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); }

// (-1, -1) stands for no hex throughout this file.
bool IsNone(const HexPos& hex) { return hex == HexPos{-1, -1}; }

} // namespace

void UnitsMenu::MoveToClickedHex()
{
    if (!IsLocalControl()) {
        ShowMessage(MoveRefusal);
        return;
    }
    // Alt is tested first, so with both keys held the whole stack moves. MoveStep keeps the same
    // order.
    if (AltHeld()) {
        MoveAlongPath(true);
    } else if (ShiftHeld()) {
        MoveAlongPath(false);
    } else {
        MoveSelection();
    }
}

bool UnitsMenu::MoveStep(int x, int y)
{
    if (!MayRunCommand(MoveRefusal)) {
        return false;
    }
    if (AltHeld()) {
        return MoveColumn(x, y, true, false);
    }
    if (ShiftHeld()) {
        return MoveColumn(x, y, false, false);
    }
    Selection s = ReadSelection();
    const HexPos from = s.hex;
    if (!MayCommandUnits(s.Data(), s.Count(), from.x, from.y)) {
        ShowMessage(NotYourUnits);
        return false;
    }
    // The strength is noted before the move and compared afterwards. If it goes from 800 to 300,
    // combat units have left and opportunity fire may follow; if it stays the same, none is drawn.
    const int strength = Engine().HexCombatStrength(from.x, from.y);
    int count = s.Count();
    XCString refusal;
    XCString report;
    Engine().TryMove(refusal, from.x, from.y, x, y, s.Data(), count, report);
    // The engine may return a smaller count, and the positions are cut to match: 3 selected and 2
    // returned leaves the first two. The clamp keeps the resize from ever adding entries.
    s.positions.resize(static_cast<std::size_t>(std::clamp(count, 0, s.Count())));
    SetModified(true);
    const std::vector<int> indices = s.Indices();
    // After a refusal the selection is set again on the starting hex and the fog is redrawn there,
    // but nothing is sent to the peers.
    if (refusal.Length() != 0) {
        SelectHexAndUnits(from.x, from.y, indices.data(), static_cast<int>(indices.size()));
        RedrawFogAround(from.x, from.y, false);
        ShowMessage(refusal.Text());
        return false;
    }
    PlaySelectionMoveSound(x, y, s.Data(), s.Count());
    // This makes the destination the current hex. MoveSelection depends on it, because each
    // further step reads its start from the current hex.
    SelectHexAndUnits(x, y, indices.data(), static_cast<int>(indices.size()));
    RedrawFogAround(from.x, from.y, false);
    RedrawFogAround(x, y, true);
    // The move is sent before ShowOverrun, which sends the battle lists, so the peers get the move
    // first.
    SendMove(from.x, from.y, x, y);
    ShowOverrun(report);
    ShowClash(Engine().MoveClashReport());
    if (Engine().HexCombatStrength(from.x, from.y) != strength) {
        OpportunityFireAt(x, y);
    }
    return true;
}

void UnitsMenu::ShowClash(const XCString& report)
{
    // One status line: the report's lines are joined.
    QString line = QString::fromUtf8(report.Text()).trimmed();
    if (!line.isEmpty()) {
        // The text is trimmed beforehand, so a final line break leaves no stray separator: two
        // lines "A" and "B" become "A; B".
        ShowMessage(line.replace('\n', "; ").toUtf8().constData());
    }
}

void UnitsMenu::ShowOverrun(const XCString& report)
{
    if (report.Length() == 0) {
        return;
    }
    // The box below waits for the player, so the moves are committed and the hot spot is refreshed
    // before it opens.
    CommitMoves();
    RefreshHotSpot();
    MessageBoxX(report.Text(), "Overrun Message", BoxOk);
    SendBattleLists();
}

bool UnitsMenu::IsCommandable(const Selection& s)
{
    if (s.Count() == 0) {
        ShowMessage(NothingSelected);
        return false;
    }
    // The empty selection was handled above, so it gets its own message and not the one about
    // command.
    if (!MayCommandUnits(s.positions.data(), s.Count(), s.hex.x, s.hex.y)) {
        ShowMessage(NotYourUnits);
        return false;
    }
    return true;
}

void UnitsMenu::MoveSelection()
{
    ClearFeedback();
    CommitMoves();
    Selection s = ReadSelection();
    const HexPos from = s.hex;
    const HexPos to = View().ClickHex();
    if (!IsCommandable(s)) {
        return;
    }
    // An adjacent hex needs no search; MoveStep makes its own checks and shows its own refusal.
    if (HexDistance(from.x, from.y, to.x, to.y) == 1) {
        MoveStep(to.x, to.y);
        return;
    }
    const bool charging = Engine().SelectionAllCharging(from.x, from.y, s.Data(), s.Count());
    int count = s.Count();
    XCList<HexPos> path;
    // Charging units need a charge route, so they use another search than the rest. Only the
    // ordinary search has a time limit.
    const int found = charging
                          ? Engine().FindRoute(from.x, from.y, to.x, to.y, s.Data(), count, path)
                          : Engine().FastPath(from.x, from.y, to.x, to.y, s.Data(), count, path, true, PathBudgetMs);
    if (found < 1) {
        ShowMessage(charging ? "There is no valid charge path to specified hex" : NoPath);
        return;
    }
    for (const auto* node = path.First(); node; node = node->_next) {
        // The path may contain the starting hex, which is skipped. The first failed step ends the
        // walk, and earlier steps stand: if the third hex is refused, the units stay in the
        // second.
        if (node->_item != from && !MoveStep(node->_item.x, node->_item.y)) {
            return;
        }
    }
}

void UnitsMenu::MoveAlongPath(bool wholeStack)
{
    ClearFeedback();
    CommitMoves();
    const HexPos from = View().CurrentHex();
    const HexPos to = View().ClickHex();
    if (!Engine().UnitsShown(from.x, from.y)) {
        ShowMessage("Hex is empty or contains unknown units");
        return;
    }
    // A column going to an adjacent hex skips the search and starts as already continued;
    // MoveColumn checks the right to command by itself.
    if (!wholeStack && HexDistance(from.x, from.y, to.x, to.y) == 1) {
        MoveColumn(to.x, to.y, false, true);
        return;
    }
    Selection s = ReadSelection();
    int count = s.Count();
    if (wholeStack && count == 0) {
        // The engine writes through a plain pointer, so the vector is enlarged to the limit first
        // and cut to the returned count afterwards. Without the first resize it would write
        // outside an empty vector.
        s.positions.resize(HexInfoPanel::MaxSelected);
        Engine().SelectStack(from.x, from.y, s.Data(), count, false);
        s.positions.resize(static_cast<std::size_t>(std::clamp(count, 0, HexInfoPanel::MaxSelected)));
    }
    if (!IsCommandable(s)) {
        return;
    }
    XCList<HexPos> path;
    if (Engine().FastPath(from.x, from.y, to.x, to.y, s.Data(), count, path, wholeStack, PathBudgetMs) < 1) {
        ShowMessage(NoPath);
        return;
    }
    // Only the first hex of the path starts a new column; the later ones continue it.
    bool continued = false;
    for (const auto* node = path.First(); node; node = node->_next) {
        if (node->_item == from) {
            continue;
        }
        if (!MoveColumn(node->_item.x, node->_item.y, wholeStack, continued)) {
            return;
        }
        continued = true;
    }
}

bool UnitsMenu::MoveColumn(int x, int y, bool wholeStack, bool continued)
{
    Selection s = ReadSelection();
    const HexPos from = s.hex;
    if (!MayCommandUnits(s.Data(), s.Count(), from.x, from.y)) {
        ShowMessage(NotYourUnits);
        return false;
    }
    Control& e = Engine();
    const int strength = e.HexCombatStrength(from.x, from.y);
    XCString refusal;
    XCString report;
    // Begin makes the first move of the column. If it is refused, the method ends before anything
    // is redrawn or sent.
    if (!Accepted(e.Column::Begin(refusal, from.x, from.y, x, y, s.Data(), s.Count(), wholeStack, continued, report))) {
        return false;
    }
    // A column may start without selected units, and then there is no selection from which to pick
    // a sound.
    s.Count() == 0 ? PlayHexMoveSound(x, y) : PlaySelectionMoveSound(x, y, s.Data(), s.Count());
    SetModified(true);
    std::vector<int> indices = s.Indices();
    // For the whole stack the selection follows at once. For a column it waits until after the
    // loop, since shift is known only then.
    if (wholeStack) {
        SelectHexAndUnits(x, y, indices.data(), static_cast<int>(indices.size()));
    }
    RedrawFogAround(from.x, from.y, false);
    RedrawFogAround(x, y, true);
    SendMove(from.x, from.y, x, y);
    ShowOverrun(report);
    if (e.HexCombatStrength(from.x, from.y) != strength) {
        OpportunityFireAt(x, y, wholeStack);
    }

    HexPos mover = from;
    HexPos next{-1, -1};
    int shift = 0;
    bool done = false;
    // Each pass lets the engine bring up the next part of the column. The step limit ends the loop
    // even if done is never set.
    for (int step = 0; !done && step < MaxColumnSteps; ++step) {
        // The mover can be no hex at all, and then no strength is asked for.
        const int before = IsNone(mover) ? 0 : e.HexCombatStrength(mover.x, mover.y);
        bool moved = false;
        XCString text;
        // The report is reused, so it is emptied first; otherwise an earlier overrun would be
        // shown again.
        report = "";
        e.Column::Step(text, mover, next, moved, shift, done, report);
        if (text.Length() != 0) {
            ShowMessage(text.Text());
            // Only the following up stops here. The first move has been made, so the final redraw
            // still runs and the method returns true.
            break;
        }
        // A step without movement is not the end; the loop goes on until done or the limit.
        if (!moved) {
            continue;
        }
        // For the whole stack the arrival hex is sent as a state; otherwise each step goes out as
        // a move between two hexes.
        if (wholeStack) {
            View().RedrawHex(next.x, next.y);
            SendHex(next.x, next.y);
        } else {
            View().RedrawHex(mover.x, mover.y);
            View().RedrawHex(next.x, next.y);
            RedrawFogAround(mover.x, mover.y, false);
            RedrawFogAround(next.x, next.y, true);
            SendMove(mover.x, mover.y, next.x, next.y);
        }
        ShowOverrun(report);
        if (!IsNone(mover) && e.HexCombatStrength(mover.x, mover.y) != before) {
            OpportunityFireAt(next.x, next.y, wholeStack);
        }
    }
    if (wholeStack) {
        // When no step set it, next is still (-1, -1), so the map test guards the redraw and the
        // send.
        if (e.IsOnMap(next.x, next.y)) {
            View().RedrawHex(next.x, next.y);
            SendHex(next.x, next.y);
        }
    } else {
        // The column's stacking order may have changed during the steps, so the positions are
        // converted with shift, and those falling below 0 drop out of the selection.
        indices = s.Indices(shift);
        SelectHexAndUnits(x, y, indices.data(), static_cast<int>(indices.size()));
    }
    return true;
}

XCString UnitsMenu::ResolveDefinedMelee()
{
    Control& e = Engine();
    // The hex is copied, so it stays valid below whatever Resolve does to the engine's melee data.
    const HexPos hex = e._melee.defendingHex;
    if (IsNone(hex)) {
        return XCString("No melee has been defined");
    }
    View().SetShowMeleeMarker(false);
    View().RedrawHex(hex.x, hex.y);
    if (!e.IsKnownOccupied(hex.x, hex.y)) {
        ShowMelee(hex.x, hex.y);
    }
    // This is read before Resolve, because losses or a retreat can change what is shown in the
    // hex.
    const bool shown = e.UnitsShown(hex.x, hex.y);
    XCString report;
    e.Melee::Resolve(report);
    e.UpdateAreasAround(hex.x, hex.y);
    MeleeResolvedAt(hex.x, hex.y);
    if (shown || e.CanSideSee(hex.x, hex.y, OtherSide(e._side))) {
        SendMelee(hex.x, hex.y);
        SendReport(report.Text(), hex.x, hex.y);
    } else {
        // The other side does not see the melee, but its hexes and losses changed.
        for (Direction d = Direction::Up; d.IsValid(); d = d.Next()) {
            HexPos next;
            // Directions leading off the map give no neighbour and are skipped.
            if (e.Neighbour(d, hex.x, hex.y, next)) {
                SendHex(next.x, next.y);
            }
        }
        // The defending hex and the battle lists complete the silent update; no report is sent in
        // this branch.
        SendHex(hex.x, hex.y);
        SendBattleLists();
    }
    return report;
}
