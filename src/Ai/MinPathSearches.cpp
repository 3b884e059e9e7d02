// The path-finder's own hex searches: charge routes, reachable hexes and short paths without
// the solver. Each grows a list of nodes from the start, one cheapest step at a time.
#include "MinPath.h"

#include "HexGeometry.h"
#include "OptionalRule.h"
#include "RandomGlobals.h"
#include "RandomHolder.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// Both searches take one cheapest step at a time from a growing list of nodes, sharing the marks,
// the query and the profile held in the object. ForEachFrontierStep offers the steps from reached
// hexes to unseen ones, NextCloserStep or NextReachable keeps the cheapest, and AddNode appends
// it. Marks must be cleared before a fresh search, as a hex once marked is not entered again.
// Charge routes and short paths are bounded by distance to the goal, reachable hexes by the
// movement left. CollectPath then follows the parents back from the last node.
constexpr DirectionSet AllDirections{0x3f};
// The rounds of the relaxed retry of a short path, and its relaxed steps per round.
constexpr int RelaxedRounds = 100;
constexpr int RelaxedSteps = 10;

DirectionSet FacingAndNext(Direction facing)
{
    DirectionSet front;
    front.Add(facing);
    front.Add(facing.Clockwise());
    return front;
}

} // namespace

// The index uses the width stored by the last ClearMarks and is not range-checked, so the hex must
// be on the map.
int& MinPath::MarkOf(HexPos hex) { return _marks[static_cast<std::size_t>(hex.y) * _marksWidth + hex.x]; }

void MinPath::ClearMarks()
{
    _marksWidth = Width();
    _marks.assign(static_cast<std::size_t>(Width()) * Height(), Unseen);
}

// Parents are kept as plain pointers, which works because a list does not move its nodes as it
// grows. Marking the hex Open keeps later steps from reaching it again.
void MinPath::AddNode(PathNodes& nodes, HexPos hex, int cost, const PathNode* parent, bool penalized)
{
    nodes.push_back(PathNode{hex, cost, parent, penalized});
    MarkOf(hex) = Open;
}

// The last node is taken as the end of the path, so call this before anything else is appended.
// Prepending while walking back puts the start first, ahead of whatever the list already held.
int MinPath::CollectPath(XCList<HexPos>& hexList, const PathNodes& nodes)
{
    if (nodes.empty())
        return 0;
    for (const PathNode* node = &nodes.back(); node; node = node->parent)
        hexList.Prepend(node->hex);
    return nodes.back().cost;
}

// Calls begin once for each node not yet closed, then visit for each unseen neighbour in the
// allowed directions. The neighbour itself stays unseen until AddNode takes it, so it can be
// offered again from another node.
template <typename Begin, typename Visit>
void MinPath::ForEachFrontierStep(PathNodes& nodes, DirectionSet directions, Begin begin, Visit visit)
{
    for (PathNode& node : nodes) {
        int& mark = MarkOf(node.hex);
        if (mark == Closed)
            continue;
        // Closed unless an unseen neighbour turns up below. A node whose neighbours are all seen
        // thus stays closed and is skipped in later rounds, while one whose steps were merely
        // refused by visit stays open.
        mark = Closed;
        begin(node);
        for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
            HexPos n;
            if (!directions.Contains(d) || !Neighbour(d, node.hex.x, node.hex.y, n) || MarkOf(n) != Unseen)
                continue;
            mark = Open;
            visit(node, n);
        }
    }
}

// ---- Charge routes and short paths: never farther from the goal than the nearest hex reached ----

MinPath::Candidate MinPath::NextCloserStep(PathNodes& nodes, int& bound, int slack, bool charge)
{
    // A charge may overspend only on the step into a goal held by the other side: with an
    // allowance of 5, a total of 7 is accepted there and refused on any other hex.
    const bool enemyGoal = SideOfHex(_goal.x, _goal.y) == OtherSide(_side) && SideOfHex(_goal.x, _goal.y) >= 0;
    Candidate best;
    int bestCost = INT_MAX;
    std::unique_ptr<RandomHolder> ties;
    const DirectionSet directions = charge ? _query.chargeDirections : AllDirections;
    // The tie holder is made anew for each node, while the best cost carries over from node to
    // node.
    ForEachFrontierStep(
        nodes, directions, [&](const PathNode&) { ties = std::make_unique<RandomHolder>(&_randomSC); },
        [&](const PathNode& node, HexPos n) {
            if (HexDistance(n.x, n.y, _goal.x, _goal.y) > bound + slack)
                return;
            const int step = StepCost(node.hex.x, node.hex.y, n.x, n.y);
            if (step == 0)
                return;
            const int total = node.cost + step;
            const bool allowed = !charge || (n == _goal && enemyGoal) || total <= _query.allowance;
            if (!allowed)
                return;
            const auto rank = total < bestCost    ? RandomHolder::Rank::Better
                              : total == bestCost ? RandomHolder::Rank::Equal
                                                  : RandomHolder::Rank::Worse;
            if (ties->Offer(rank)) {
                best = Candidate{n, total, &node, false};
                bestCost = total;
            }
        });
    if (best.parent) {
        const int distance = HexDistance(best.hex.x, best.hex.y, _goal.x, _goal.y);
        // With no slack the bound can only fall or stay. With slack it follows the chosen hex,
        // even one step farther away, so that the search goes on from there.
        bound = slack == 0 ? std::min(bound, distance) : distance;
    }
    return best;
}

// Returns 0 when the goal is reached, otherwise the distance still left from the last hex taken.
// Sideways steps at equal distance are allowed; the loop still ends because each step uses up an
// unseen hex.
int MinPath::SearchCloser(PathNodes& nodes, bool charge)
{
    int bound = HexDistance(_from.x, _from.y, _goal.x, _goal.y);
    AddNode(nodes, _from, 0, nullptr, false);
    while (!(nodes.back().hex == _goal)) {
        const Candidate next = NextCloserStep(nodes, bound, 0, charge);
        if (!next.parent)
            break;
        AddNode(nodes, next.hex, next.cost, next.parent, false);
    }
    return nodes.back().hex == _goal ? 0 : bound;
}

// The retry keeps the marks of the first attempt, so it avoids the hexes that one used
// (the start it takes again), and may step one hex farther from the goal when stuck.
int MinPath::SearchShortRelaxed(PathNodes& nodes)
{
    int bound = HexDistance(_from.x, _from.y, _goal.x, _goal.y);
    Candidate current{_from, 0, nullptr, false};
    for (int round = 0; round < RelaxedRounds && !(current.hex == _goal); ++round) {
        AddNode(nodes, current.hex, current.cost, current.parent, false);
        Candidate next = NextCloserStep(nodes, bound, 0, false);
        // Each failed try raises the bound by one, so the reach widens: from a bound of 4 the
        // tries admit distances up to 5, then 6, and at the tenth up to 14.
        for (int step = 0; !next.parent && step < RelaxedSteps; ++step) {
            next = NextCloserStep(nodes, bound, 1, false);
            if (!next.parent)
                ++bound;
        }
        // The current hex was already added at the top of this round, so the list is complete
        // here.
        if (!next.parent)
            return HexDistance(current.hex.x, current.hex.y, _goal.x, _goal.y);
        current = next;
    }
    AddNode(nodes, current.hex, current.cost, current.parent, false);
    return HexDistance(current.hex.x, current.hex.y, _goal.x, _goal.y);
}

// Returns the number of hexes on the route with both ends counted, or -1 for equal ends, an end
// off the map or no route. The list is emptied first, so it is empty after a failure.
int MinPath::FindRoute(int fromX, int fromY, int toX, int toY, const int positions[], int& count,
                       XCList<HexPos>& hexList)
{
    hexList.Clear();
    if ((fromX == toX && fromY == toY) || !IsOnMap(fromX, fromY) || !IsOnMap(toX, toY))
        return -1;
    _mode = PathRoute;
    _from = HexPos(fromX, fromY);
    _goal = HexPos(toX, toY);
    ProfileFromSelection(positions, count, true);
    _query.chargeDirections = FrontDirections(fromX, fromY, positions, count);
    ClearMarks();
    const ZocMemo zones(*this);
    const StepCostsKept costs(*this, _profile);
    PathNodes nodes;
    if (SearchRoute(nodes) != 0)
        return -1;
    CollectPath(hexList, nodes);
    return hexList.Count();
}

// ---- Reachable hexes ----

void MinPath::FindReachable(int x, int y, const UnitState& record, PathNodes& nodes)
{
    nodes.clear();
    if (!IsOnMap(x, y))
        return;
    _mode = PathReachable;
    _from = HexPos(x, y);
    // No hex on the map matches this goal, as the search spreads out without one.
    _goal = HexPos(-1, -1);
    ProfileFromUnit(record);
    _query.chargeDirections = _profile.charging ? FacingAndNext(record.facing) : AllDirections;
    ClearMarks();
    const ZocMemo zones(*this);
    const StepCostsKept costs(*this, _profile);
    SearchReachable(nodes);
}

void MinPath::SearchReachable(PathNodes& nodes)
{
    AddNode(nodes, _from, 0, nullptr, false);
    if (_mode == PathNothing)
        return;
    for (;;) {
        const Candidate next = NextReachable(nodes);
        // This is the cheapest step left, so once it exceeds the movement left all the others do
        // too.
        if (!next.parent || next.cost > _query.movementLeft)
            return;
        AddNode(nodes, next.hex, next.cost, next.parent, next.penalized);
    }
}

// The cost so far is set per node because ReachableStepCost works out the remaining movement from
// it. The strict comparison keeps the first of equal steps.
MinPath::Candidate MinPath::NextReachable(PathNodes& nodes)
{
    Candidate best;
    int bestCost = INT_MAX;
    ForEachFrontierStep(
        nodes, _query.chargeDirections, [&](const PathNode& node) { _query.costSoFar = node.cost; },
        [&](const PathNode& node, HexPos n) {
            // ReachableStepCost reports a penalty through this flag, so it is cleared before each
            // step to keep one neighbour's penalty from reaching the next.
            _query.penalized = false;
            const int step = ReachableStepCost(node, node.penalized, n);
            if (step != 0 && node.cost + step < bestCost) {
                bestCost = node.cost + step;
                best = Candidate{n, bestCost, &node, node.penalized || _query.penalized};
            }
            _query.penalized = false;
        });
    return best;
}

// Returns 0 for a step that cannot be taken. Refusals come first, then the adjustments to the
// plain cost, whose order matters because each may replace the cost found before it.
int MinPath::ReachableStepCost(const PathNode& from, bool penalized, HexPos to)
{
    if (_mode != PathReachable)
        return 0;
    const Move::StepProfile& p = _profile;
    const UnitState& unit = _query.unit;
    const int fx = from.hex.x;
    const int fy = from.hex.y;
    const Direction d = Direction::FromAdjacent(fx, fy, to.x, to.y);
    const bool road = !p.charging && CanUseRoad(fx, fy, to.x, to.y, p.nonLeaders, p.weight, false);
    if (!road && (BridgeCarries(fx, fy, to.x, to.y, p.weight) || FordCrossing(fx, fy, to.x, to.y)))
        return 0;
    if (CreekRoadCrossing(fx, fy, d) && !(p.column && road))
        return 0;
    if (Terrain(to.x, to.y) == TerrainType::Chateau && (p.cavalryLike || p.artillery != 0))
        return 0;
    int cost = GuidedStepCost(fx, fy, to.x, to.y, p);
    if (cost == 0)
        return 0;
    const int rest = _query.movementLeft - _query.costSoFar;
    DirectionSet ahead;
    ahead.Add(unit.facing);
    if (p.charging && _query.extraMovement > 0 && OpenHexInDirections(to.x, to.y, ahead))
        return 1;
    if ((_rules & OptionalRule::WeakZoneOfControl) && InKnownEnemyZoc(to.x, to.y, p.side)) {
        // Entering the zone uses up the rest: with 6 movement left, 4 spent and a step of 1, the
        // cost becomes 2 and the total 6.
        cost = std::max(cost, rest);
    } else if (!_query.noneInGoodOrder && !penalized) {
        const bool ownHex = SideOfHex(to.x, to.y) == p.side && p.side >= 0;
        const bool formationBroken = ownHex && !p.supportOnly && !OnlySupportUnits(to.x, to.y) &&
                                     (p.column ? HasLineInfantry(to.x, to.y) : !HasLineInfantry(to.x, to.y));
        if (UnitStepDisorders(fx, fy, to.x, to.y, unit, road) ||
            (ownHex && SelectionClashesWithHex(unit, to.x, to.y, _parameters._maxStacking)) || formationBroken) {
            const int denominator = _parameters._disorderMoveDenominator;
            const int share =
                denominator != 0 ? _query.allowance * _parameters._disorderMoveNumerator / denominator : 0;
            // With an allowance of 12, a fraction of 1/3 and a step of 2, the penalty is 12 + 2 -
            // 4 = 10. If 11 remain, 10 is charged; if only 6 remain, all 6 are. The node's flag
            // keeps a path from paying this twice.
            const int penalty = _query.allowance + cost - share;
            cost = penalty < rest ? penalty : std::max(cost, rest);
            _query.penalized = true;
        }
    }
    // A unit with its whole allowance unspent can still make one step that is too dear, paying all
    // it has: 4 for a step of 6. With part of it already spent, the step is refused.
    if (_query.costSoFar == 0 && cost > _query.movementLeft)
        return _query.movementLeft == _query.allowance ? _query.movementLeft : 0;
    return cost;
}
