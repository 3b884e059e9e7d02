// The computer opponent's moving selections: step, march, follow and withdraw, the leader's
// move, and the small tests and changes of destination that these movers share.
#include "AIMove.h"

#include "Callbackk.h"
#include "HexGeometry.h"
#include "MovementAllowance.h"
#include "OptionalRule.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// An empty list gives (-1, -1), the value this code also uses for "no hex". MoveLeader reads the
// result as the end of a path, so it relies on Item(0) being the entry appended last.
HexPos LastOf(const XCList<HexPos>& list) { return list.First() ? list.Item(0)->_item : HexPos(-1, -1); }

} // namespace

// ---- Shared pieces of the movers ----

int AIMove::MoverPath(HexPos from, HexPos to, const int positions[], int count, XCList<HexPos>& pathHexes)
{
    // The searches work on a copy of count, and the copy is set again before the second one, so
    // nothing the first search did to it carries over.
    int moving = count;
    const int hexes = FastPath(from.x, from.y, to.x, to.y, positions, moving, pathHexes, true, MoverPathBudgetMs);
    // Only -1 brings in the slow search; a result of 0 is returned as it is. March and Follow
    // treat both as no route by testing for less than 1.
    if (hexes != -1)
        return hexes;
    moving = count;
    return SlowPath(from.x, from.y, to.x, to.y, positions, moving, pathHexes, true, MoverPathBudgetMs);
}

void AIMove::RunPendingFire()
{
    // A callback, when set, takes over the fire entirely and ExecuteTripFire is not called.
    // Otherwise the fire is carried out here and its texts are dropped.
    if (_tripFireCallback) {
        _tripFireCallback->Call();
        return;
    }
    XCString text;
    XCString detail;
    ExecuteTripFire(text, detail);
}

// Resolves the fire drawn by the selection in this hex, then compacts positions and count to what
// is left. Positions are places in the hex's record list, so callers must go on with the updated
// values, and false means that nothing is left to move.
bool AIMove::SurvivesFireAt(int x, int y, int positions[], int& count)
{
    XCString text;
    TripFireChain(x, y, text);
    CompactSelection(x, y, positions, count);
    return count > 0;
}

void AIMove::RecordMovedUnits(HexPos hex)
{
    if (!(_rules & OptionalRule::ManualDefensiveFire))
        RecordUnitsInAreas(hex.x, hex.y, SideOfHex(hex.x, hex.y));
}

// Gives the 1-based place of a piece in its hex, or 0 when it is not there. The record is looked
// up by address first; failing that, the first record with the same item counts, so a copy of a
// record can still be found. A match at index 2 gives 3.
int AIMove::PositionOfPiece(int x, int y, const UnitState& record) const
{
    if (const int same = PositionOf(x, y, &record))
        return same;
    const auto records = HexRecords(x, y);
    const auto ofItem = std::find_if(records.begin(), records.end(), [&](auto* r) { return r->item == record.item; });
    return ofItem != records.end() && record.item ? static_cast<int>(ofItem - records.begin()) + 1 : 0;
}

// Walks the route hex by hex and returns the last hex entered, or (-1, -1) for an empty route.
// pathHexes ends up with the hexes really reached, start included: on a route A, B, C with the
// step to C refused, it holds A and B, and B is returned.
HexPos AIMove::WalkRoute(const XCList<HexPos>& route, int positions[], int& count, XCList<HexPos>& pathHexes,
                         const WalkChecks& checks)
{
    // The route may be the path list itself, which the walk rewrites.
    std::vector<HexPos> hexes = ItemsOf(route);
    pathHexes.Clear();
    if (hexes.empty())
        return HexPos(-1, -1);
    HexPos cur = hexes.front();
    pathHexes.Append(cur);
    for (std::size_t i = 1; i < hexes.size() && count > 0; ++i) {
        const HexPos next = hexes[i];
        // stopsBefore is asked first, so a step it turns down never reaches Step and its side
        // effects. A check that is not set is skipped, which lets MoveLeader pass none.
        if ((checks.stopsBefore && checks.stopsBefore(cur, next, positions, count)) ||
            !Step(cur.x, cur.y, next.x, next.y, positions, count))
            break;
        // This runs before the fire is resolved, so a mover's destination is updated even if the
        // selection is then lost in the hex.
        if (checks.entered)
            checks.entered(cur, next);
        cur = next;
        pathHexes.Append(cur);
        if (!SurvivesFireAt(cur.x, cur.y, positions, count) || (checks.goOn && !checks.goOn(cur, positions, count)))
            break;
    }
    return cur;
}

// ---- The movers ----

bool AIMove::Step(int fromX, int fromY, int toX, int toY, int positions[], int& count)
{
    XCString text;
    // Where no push is possible the step is an ordinary move. Otherwise skirmishers are pushed
    // first, and trip fire may follow the move.
    if (!CanPushBackMove(fromX, fromY, toX, toY, positions, count)) {
        // A step the rules refuse is not tried: the walk ends before it (the check works on
        // a copy, since it may shorten the selection).
        std::vector<int> checked(positions, positions + count);
        int checkedCount = count;
        if (!CanMove(fromX, fromY, toX, toY, checked.data(), checkedCount))
            return false;
        return MoveUnits(fromX, fromY, toX, toY, positions, count, text);
    }
    // The threat check comes before the push, so a failure leaves the skirmishers where they are
    // and the selection in its starting hex.
    if ((_rules & OptionalRule::MovementThreatDisorder) && !ThreatCheckAfterMove(fromX, fromY, positions, count, text))
        return false;
    HexPos pushedTo(toX, toY);
    if (!PushSkirmishers(pushedTo, false, text))
        return false;
    // The mark is set in the starting hex and must be cleared on both outcomes: there if the move
    // fails, in the target hex if it succeeds, because positions then refer to the target's
    // records.
    MarkMoving(fromX, fromY, positions, count, true);
    if (!MoveUnits(fromX, fromY, toX, toY, positions, count, text)) {
        MarkMoving(fromX, fromY, positions, count, false);
        return false;
    }
    MarkMoving(toX, toY, positions, count, false);
    // Step succeeds whatever this fire does. WalkRoute and Withdraw call SurvivesFireAt right
    // afterwards to learn what is left of the selection.
    if (SetTripFire(pushedTo.x, pushedTo.y, toX, toY))
        RunPendingFire();
    return true;
}

// True means that the group moved, changed in place or was lost; false means that it did neither.
// destination is rewritten along the way to the hex meant for the next group. count is passed by
// value, so the caller does not see losses in it, although the positions array is shared.
bool AIMove::March(int fromX, int fromY, HexPos& destination, int positions[], int count, bool stopWhenSpent,
                   int stopDistance, XCList<HexPos>& pathHexes)
{
    const HexPos from(fromX, fromY);
    ReportMoveStart(fromX, fromY, positions, count);
    bool changed = StopBreastworks(fromX, fromY, positions, count);
    // Forming the formation column uses up the march: the path is just the starting hex and no
    // walk follows.
    if (FormFormationColumn(fromX, fromY, positions, count)) {
        pathHexes.Append(from);
        return true;
    }
    if (FormSelectionColumn(fromX, fromY, positions, count, true))
        changed = true;
    // A change made in place can draw fire too, so it is resolved before a route is sought for
    // units that may be gone.
    if (changed && !SurvivesFireAt(fromX, fromY, positions, count)) {
        pathHexes.Append(from);
        ReportMoveEnd(fromX, fromY, true);
        return true;
    }
    destination = AvoidChateau(fromX, fromY, destination, positions, count);
    // Read while positions still refer to the starting hex. A crossing order lets the group ignore
    // stopDistance, and keeps it from being marked as handled if it cannot move.
    const bool crossing = SelectionCrosses(fromX, fromY, positions, count);
    ShortenDestination(fromX, fromY, destination, MarchLimit);
    if (MoverPath(from, destination, positions, count, pathHexes) < 1)
        pathHexes.Clear();

    // stopsBefore sets this for each step it lets through and entered reads it for the same step,
    // so it depends on WalkRoute calling them in that order. A step from A over a bridge to B
    // leaves destination at A; a plain step on to C then makes it C.
    bool stopsShort = false;
    const auto stopsBefore = [&](HexPos cur, HexPos n, const int[], int) {
        // Only a step that brings the enemy nearer is stopped, and only from within the limit.
        // With stopDistance 3, going from 3 to 2 is refused, while 4 to 3 or a sideways move at 3
        // is allowed.
        const int hereDistance = AIEnemyDistance(cur.x, cur.y);
        if (!crossing && AIEnemyDistance(n.x, n.y) < hereDistance && hereDistance <= stopDistance)
            return true;
        const bool mixed = WouldMixOrganizations(positions, count, cur.x, cur.y, n.x, n.y);
        // The selection arguments are left unnamed because March's own positions and count are the
        // very ones WalkRoute updates, so these tests see losses from earlier steps. Mixing
        // organizations forbids entering the march hex itself; elsewhere it only holds destination
        // back.
        if ((n == _marchHex && mixed) ||
            MoveClashesWithHex(cur.x, cur.y, positions, count, n.x, n.y, _parameters._maxStacking) ||
            (stopWhenSpent && HasSpentTwoThirds(cur.x, cur.y, positions, count)) ||
            IsBadCavalryStep(cur.x, cur.y, n.x, n.y, positions, count, true))
            return true;
        // A group that crosses an obstacle, a bridge or a creek, or mixes with another
        // formation, leaves the march hex behind it for the next group.
        stopsShort = mixed || IsObstructedStep(cur.x, cur.y, n.x, n.y, true) || IsObstructedHex(n.x, n.y, true) ||
                     HasBridge(n.x, n.y) ||
                     CreekRoadCrossing(cur.x, cur.y, Direction::FromAdjacent(cur.x, cur.y, n.x, n.y));
        return false;
    };
    const auto entered = [&](HexPos cur, HexPos n) { destination = stopsShort ? cur : n; };
    const HexPos reached =
        WalkRoute(pathHexes, positions, count, pathHexes, {.stopsBefore = stopsBefore, .entered = entered});
    // An empty route, as after a failed search, comes back as (-1, -1) and counts as not having
    // left the start.
    const HexPos cur = reached == HexPos(-1, -1) ? from : reached;
    RecordMovedUnits(cur);
    // Without a move or a change there is nothing to show, so the path is emptied. Marking the
    // units is left out for a crossing group.
    if (!changed && cur == from) {
        if (count > 0 && !crossing)
            MarkHandled(fromX, fromY, positions, count);
        pathHexes.Clear();
        return false;
    }
    // A group that changed in place but found no route still needs one hex in its path.
    if (!pathHexes.First())
        pathHexes.Append(from);
    ReportMoveEnd(cur.x, cur.y, count == 0);
    // The exit is tried first, since units taken off the map cannot be turned. Facing needs a
    // distance below stopDistance: with 3, a group at 2 turns and one at 3 does not.
    if (count > 0 && !ExitAtExitHex(cur.x, cur.y, positions, count) && AIEnemyDistance(cur.x, cur.y) < stopDistance)
        FaceEnemy(cur.x, cur.y, positions, count);
    return true;
}

// Unlike March, this changes no formation and makes no stacking or cavalry test of its own, so
// only a real move counts as success. destination becomes the last hex entered, or stays at its
// shortened value if no step is made.
bool AIMove::Follow(int fromX, int fromY, HexPos& destination, int positions[], int count, int stopDistance,
                    XCList<HexPos>& pathHexes)
{
    const HexPos from(fromX, fromY);
    ReportMoveStart(fromX, fromY, positions, count);
    ShortenDestination(fromX, fromY, destination, MarchLimit);
    if (MoverPath(from, destination, positions, count, pathHexes) < 1)
        pathHexes.Clear();

    const auto stopsBefore = [&](HexPos cur, HexPos n, const int[], int) {
        const int hereDistance = AIEnemyDistance(cur.x, cur.y);
        // The first step is exempt from the distance limit, so a follower already near the enemy
        // can still leave its hex.
        return !(cur == from) && AIEnemyDistance(n.x, n.y) < hereDistance && hereDistance <= stopDistance;
    };
    const auto entered = [&](HexPos, HexPos n) { destination = n; };
    const HexPos reached =
        WalkRoute(pathHexes, positions, count, pathHexes, {.stopsBefore = stopsBefore, .entered = entered});
    const HexPos cur = reached == HexPos(-1, -1) ? from : reached;
    RecordMovedUnits(cur);
    if (cur == from) {
        pathHexes.Clear();
        return false;
    }
    ReportMoveEnd(cur.x, cur.y, count == 0);
    // Here the group turns to the enemy at whatever distance it stops, without March's distance
    // test.
    if (count > 0 && !ExitAtExitHex(cur.x, cur.y, positions, count))
        FaceEnemy(cur.x, cur.y, positions, count);
    return true;
}

bool AIMove::Withdraw(int x, int y, int positions[], int count, int distance, bool faceEnemy, XCList<HexPos>& pathHexes)
{
    const HexPos start(x, y);
    ReportMoveStart(x, y, positions, count);
    HexPos cur = start;
    // Each step leads farther from the enemy, so the walk ends within distance steps.
    for (int steps = 0; steps < distance && AIEnemyDistance(cur.x, cur.y) < distance; ++steps) {
        // With distance 3 and the enemy 1 hex away, steps to 2 and then 3 end the loop; no usable
        // neighbour ends it sooner.
        const HexPos n = WithdrawStep(cur.x, cur.y, positions, count);
        if (n == HexPos(-1, -1) || !Step(cur.x, cur.y, n.x, n.y, positions, count))
            break;
        // Each hex is added as it is left and the final one after the loop, so the path runs from
        // the start to the last hex without repeats.
        pathHexes.Append(cur);
        cur = n;
        if (!SurvivesFireAt(n.x, n.y, positions, count))
            break;
    }
    // A group that stayed put intact returns with pathHexes untouched. If nothing is left of it,
    // the code goes on even in the starting hex, so that the loss is reported.
    if (count > 0 && cur == start)
        return false;
    pathHexes.Append(cur);
    if (count > 0 && faceEnemy)
        FaceEnemy(cur.x, cur.y, positions, count);
    RecordMovedUnits(cur);
    ReportMoveEnd(cur.x, cur.y, count == 0);
    return true;
}

HexPos AIMove::WithdrawStep(int x, int y, const int positions[], int count)
{
    const int here = AIEnemyDistance(x, y);
    // Empty hexes are preferred, except for a selection of support units alone: for it every
    // usable hex goes into others, and occupied ones rank equally.
    const bool onlySupport = SelectionOnlySupportUnits(x, y, positions, count);
    DirectionSet empty;
    DirectionSet others;
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        // The distance must grow, not merely stay equal; this is what lets Withdraw count on
        // gaining ground with each step. Hexes beside a crossing are passed over.
        if (!Neighbour(d, x, y, n) || AIEnemyDistance(n.x, n.y) <= here || IsNearCrossing(n.x, n.y, false))
            continue;
        // A fresh copy for each direction, so a count shortened by one test does not affect the
        // next.
        int moving = count;
        if (!CanMove(x, y, n.x, n.y, positions, moving) || IsBadCavalryStep(x, y, n.x, n.y, positions, count, false))
            continue;
        if (!onlySupport && HexRecords(n.x, n.y).empty())
            empty.Add(d);
        else
            others.Add(d);
    }
    const DirectionSet choice = !empty.IsEmpty() ? empty : others;
    if (choice.IsEmpty())
        return HexPos(-1, -1);
    return BestRetreatStep(x, y, _side, choice);
}

bool AIMove::MoveLeader(const UnitState& leader, int x, int y, int toX, int toY, XCList<HexPos>& pathHexes)
{
    // Position 0 means that the leader is not in this hex, and nothing is tried.
    int positions[1] = {PositionOfPiece(x, y, leader)};
    int count = positions[0] > 0 ? 1 : 0;
    if (count == 0)
        return false;
    int moving = count;
    if (FastPath(x, y, toX, toY, positions, moving, pathHexes, true, MoverPathBudgetMs) < 1)
        return false;
    const HexPos end = LastOf(pathHexes);
    const int side = SideOfSlot(leader.item->NationSlot());
    // If the path leads nowhere, or ends in a hex that is not held by his side, the leader falls
    // back from the enemy instead. The path is emptied first because Withdraw appends to it.
    if (end == HexPos(x, y) || SideOfHex(end.x, end.y) != side) {
        pathHexes.Clear();
        return Withdraw(x, y, positions, count, LeaderRadius(leader), false, pathHexes);
    }
    // The start of the report names the leader, so it is written while he stands there; a
    // leader who does not move leaves the report as it was.
    const XCString before = _moveReport;
    ReportMoveStart(x, y, positions, count);
    const HexPos cur = WalkRoute(pathHexes, positions, count, pathHexes, {});
    RecordMovedUnits(cur);
    if (cur == HexPos(x, y)) {
        _moveReport = before;
        pathHexes.Clear();
        return false;
    }
    ReportMoveEnd(cur.x, cur.y, count == 0);
    return true;
}

// ---- Destinations ----

void AIMove::ShortenDestination(int baseX, int baseY, HexPos& destination, int limit) const
{
    const HexPos original = destination;
    // A quarter of a short distance truncates to nothing: the loop ends there.
    while (HexDistance(baseX, baseY, destination.x, destination.y) > limit) {
        // Each pass takes off a quarter of the way. With the base at x 0 and the same y, a
        // destination at 20 becomes 15, 12, 9 and so on until it is within the limit, so it can
        // end up well inside it.
        const HexPos back((baseX - destination.x) / 4, (baseY - destination.y) / 4);
        if (back == HexPos(0, 0))
            break;
        destination = HexPos(destination.x + back.x, destination.y + back.y);
    }
    // Only a destination that was really cut short is shifted to a road; one already within the
    // limit is kept, road or not.
    if (!(destination == original) && !HasRoad(destination.x, destination.y))
        NearestRoadHex(destination, RoadSearchRadius);
}

void AIMove::NearestRoadHex(HexPos& hex, int radius) const
{
    if (!IsOnMap(hex.x, hex.y))
        return;
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    ClampRange(hex.x, hex.y, radius, x0, x1, y0, y1);
    int best = radius;
    HexPos answer = hex;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            const int d = HexDistance(hex.x, hex.y, x, y);
            // Hexes exactly at the radius qualify, and a tie goes to the one scanned later, with
            // the higher x and then the higher y. If no road is in range, hex stays unchanged.
            if (d <= best && HasRoad(x, y)) {
                best = d;
                answer = HexPos(x, y);
            }
        }
    hex = answer;
}

HexPos AIMove::AvoidChateau(int fromX, int fromY, HexPos destination, const int positions[], int count) const
{
    // Only selections with guns or cavalry are diverted. They get the first neighbour, counting
    // from Up, that is neither chateau nor water, not the one nearest to them; if there is none,
    // the chateau stays the destination.
    if (!IsOnMap(destination.x, destination.y) || Terrain(destination.x, destination.y) != TerrainType::Chateau ||
        !(SelectionHasGuns(fromX, fromY, positions, count) || SelectionHasCavalry(fromX, fromY, positions, count)))
        return destination;
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        if (Neighbour(d, destination.x, destination.y, n) && Terrain(n.x, n.y) != TerrainType::Chateau &&
            Terrain(n.x, n.y) != TerrainType::Water)
            return n;
    }
    return destination;
}

bool AIMove::ExitAtExitHex(int x, int y, int positions[], int count)
{
    // Units stay on the map while trip fire is pending. True is returned only after removal, and
    // callers must not use the positions after that.
    if (HasTripFire() || !IsOnMap(x, y))
        return false;
    const ObjectiveHex objective = Objective(x, y);
    // Only a hex with a negative objective value lets units leave, and only if its holder is the
    // nation now standing there.
    if (objective.value >= 0 || objective.holder != NationOfHex(x, y))
        return false;
    if (!RemoveFromMap(x, y, positions, count))
        return false;
    if (IsHexShown(x, y))
        _moveReport += "\nRemoving units from map";
    return true;
}

// ---- Tests of a step and of a selection ----

bool AIMove::IsBadCavalryStep(int fromX, int fromY, int toX, int toY, const int positions[], int count,
                              bool roadOnly) const
{
    const auto records = SelectedRecords(fromX, fromY, positions, count);
    const bool allLeaders = std::all_of(records.begin(), records.end(), [](auto* r) { return Record::IsLeader(*r); });
    const bool anyMounted =
        std::any_of(records.begin(), records.end(), [](auto* r) { return Record::IsMountedCavalry(*r); });
    // An empty selection counts as all leaders, so it is never held back.
    if (allLeaders || !anyMounted)
        return false;
    if (!SelectionCrosses(fromX, fromY, positions, count)) {
        const int before = std::min(AIArtilleryDistance(fromX, fromY), AIInfantryDistance(fromX, fromY));
        const int after = std::min(AIArtilleryDistance(toX, toY), AIInfantryDistance(toX, toY));
        const int radius =
            Tuning()[AITuning::CavalryRadius] + (SelectionNoneInGoodOrder(fromX, fromY, positions, count) ? 2 : 0);
        // With a radius of 4, moving from 4 to 3 is refused and from 5 to 4 is allowed. If no unit
        // is in good order the radius becomes 6, and 5 to 4 is refused too. A distance of 0 never
        // triggers this.
        if (after != 0 && after < before && after < radius)
            return true;
    }
    const int nonLeaders = SelectionNonLeaderCount(fromX, fromY, positions, count);
    const int weight = SelectionBridgeWeight(fromX, fromY, positions, count);
    if (CanUseRoad(fromX, fromY, toX, toY, nonLeaders, weight, true))
        return false;
    const Direction toward = Direction::FromAdjacent(fromX, fromY, toX, toY);
    const bool roughStart =
        roadOnly || IsObstructedHexside(fromX, fromY, toward, _season) || IsObstructedHex(fromX, fromY, true);
    // Cavalry already on rough ground without a road may go on, or it could be stuck there. With
    // roadOnly, every start without a road is let through, so the last test then applies only to
    // leaving a road hex.
    if (roughStart && !HasRoad(fromX, fromY))
        return false;
    return IsObstructedStep(fromX, fromY, toX, toY, true);
}

bool AIMove::IsNearCrossing(int x, int y, bool withStreams) const
{
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        if (!Neighbour(d, x, y, n))
            continue;
        if (BridgeCarries(x, y, n.x, n.y, 1) || FordCrossing(x, y, n.x, n.y) || CreekRoadCrossing(x, y, d) ||
            (withStreams && StreamRoadCrossing(x, y, d)))
            return true;
    }
    return false;
}

bool AIMove::SelectionCrosses(int x, int y, const int positions[], int count) const
{
    for (const UnitState* record : SelectedRecords(x, y, positions, count)) {
        const AIOrder* order = OrderLists().FindOrder(record->Formation());
        // One record under a crossing order is enough for the whole selection; formations without
        // an order are passed over.
        if (order && (order->flags & AIOrderFlag::Crossing))
            return true;
    }
    return false;
}

bool AIMove::WouldMixOrganizations(const int positions[], int count, int fromX, int fromY, int toX, int toY) const
{
    // With the rule off, mixing neither bars the march hex nor holds March's destination back.
    if (!(_rules & OptionalRule::MixedOrganizationPenalty))
        return false;
    const auto records = SelectedRecords(fromX, fromY, positions, count);
    return std::any_of(records.begin(), records.end(), [&](auto* r) { return MixedOrganization(toX, toY, *r); });
}

bool AIMove::HasSpentTwoThirds(int x, int y, const int positions[], int count) const
{
    const unsigned stopped = UnitFlag::Routed | UnitFlag::Fixed | UnitFlag::Disordered | UnitFlag::Square;
    for (const UnitState* record : SelectedRecords(x, y, positions, count)) {
        if (!Record::IsUnit(*record) || Record::HasFlags(*record, stopped))
            continue;
        // One unit is enough to stop the group. The division truncates: for an allowance of 10 the
        // threshold is 6, and a unit with an allowance of 0 counts as spent at once.
        if (record->movementUsed >= MovementAllowance(_parameters, *record, false) * 2 / 3)
            return true;
    }
    return false;
}

void AIMove::MarkHandled(int x, int y, const int positions[], int count)
{
    for (UnitState* record : SelectedRecords(x, y, positions, count))
        record->flags2 |= UnitFlag2::Moving;
}

bool AIMove::AddLeaders(int x, int y, const Item* formation, int positions[], int& count, bool withSubordinates,
                        bool keepMarch, bool allowMoved)
{
    // The slowest selected piece sets the bar for leaders who have already moved. With nothing
    // selected the bar is INT_MAX, which in practice leaves only unmoved leaders.
    int lowest = INT_MAX;
    for (const UnitState* record : SelectedRecords(x, y, positions, count))
        lowest = std::min(lowest, MovementAllowance(_parameters, *record, false));
    bool added = false;
    int position = 0;
    for (UnitState* record : HexRecords(x, y)) {
        // Counted for every record, skipped ones included, so that it matches the 1-based places
        // held in positions.
        ++position;
        if (!Record::IsLeader(*record) || std::find(positions, positions + count, position) != positions + count)
            continue;
        const bool mayGo =
            record->movementUsed == 0 || (allowMoved && MovementAllowance(_parameters, *record, false) >= lowest);
        const Item* own = record->Formation();
        // Besides the formation's own leaders, withSubordinates admits those of formations that
        // contain it; unless keepMarch is set, these must be of KindDivision or above.
        const bool ofFormation = own == formation || (withSubordinates && own && own->Contains(formation) &&
                                                      (keepMarch || own->Kind() >= KindDivision));
        if (!mayGo || !ofFormation)
            continue;
        // The array must have room for the leaders of the hex beyond count, as no bound is checked
        // here.
        positions[count++] = position;
        if (!keepMarch)
            record->flags &= ~UnitFlag::MarchMark;
        added = true;
    }
    return added;
}
