// The computer opponent's order handlers: what an order does as a whole. A single leader
// walks to his objective; an order far from the enemy marches its groups along one route;
// an order near the enemy advances its units one by one into a line facing the enemy,
// keeping the arms apart and the line inside the distance band of the order's units.
#include "AIMove.h"

#include "HexGeometry.h"
#include "MovementAllowance.h"
#include "OptionalRule.h"
#include "RecordTraits.h"
#include "Season.h"
#include "Sides.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace {

// Turns one order into at most one reported action per call: HandleOrder shortens the objective,
// marks a crossing and chooses between a march and an advance. A march moves a group along a
// route, while an advance walks the cursor through the order's area and sends units through
// AdvanceUnit to AdvanceGroup. Both share _marchHex, which carries the destination from one group
// to the next, and the per-arm line hexes, which let later units extend the line. The Crossing
// flag is set on the order and not cleared here, so it steers each later choice for that order.
bool IsValidHex(HexPos hex) { return hex.x != -1 && hex.y != -1; }

// Room for a selection of a hex's units and the leaders and detachments that join it.
std::vector<int> SelectionRoom(const XCList<UnitState>& units) { return std::vector<int>(units.Count() + 1, 0); }

// The list keeps its first n hexes.
void KeepFirst(XCList<HexPos>& list, int n)
{
    if (n <= 0) {
        list.Clear();
        return;
    }
    // Goes to the nth hex and removes what follows it: with n = 3, a list of five loses its last
    // two. A shorter list leaves node null and stays whole.
    auto* node = list.First();
    for (int i = 1; node && i < n; ++i)
        node = node->_next;
    while (node && node->_next)
        list.Remove(node->_next);
}

} // namespace

// ---- The order as a whole ----

bool AIMove::HandleOrder(AIOrder& order, XCList<HexPos>& pathHexes)
{
    // A cursor of -1 means that the area has been walked to its end.
    if (!IsValidHex(CursorHex()))
        return false;
    // The objective is shortened from the leader's hex if he has one, else from the cursor. The
    // work is done on the member, so order.objective keeps the full goal for the tests that need
    // it.
    const HexPos base = IsValidHex(order.leaderHex) ? order.leaderHex : CursorHex();
    _objectiveHex = order.objective;
    if (IsValidHex(_objectiveHex))
        ShortenDestination(base.x, base.y, _objectiveHex, ObjectiveLimit);
    if (order.item && order.item->Kind() == KindLeader)
        return LeaderOrder(order, pathHexes);
    if (!IsValidHex(order.leaderHex))
        return NoLeaderOrder(order, pathHexes);
    // Must come before the choice below, which reads the flag.
    if (IsValidHex(_objectiveHex) && CheckCrossing(CursorHex().x, CursorHex().y, _objectiveHex.x, _objectiveHex.y,
                                                   order, Tuning()[AITuning::RatingRadius]))
        order.flags |= AIOrderFlag::Crossing;
    if (_chargeScanPending && ChargeScan(order, pathHexes))
        return true;
    if (_screenScanPending && ScreenScan(order, pathHexes))
        return true;
    const bool crossing = (order.flags & AIOrderFlag::Crossing) != 0;
    // A crossing forces the march even when units are engaged or the enemy is near. Without one,
    // the order marches only if it is unengaged and the enemy is beyond the near distance.
    if ((crossing || !IsEngaged(order)) &&
        (crossing || AIEnemyDistance(CursorHex().x, CursorHex().y) > AINearDistance(_side)))
        return MarchOrder(order, pathHexes);
    return AdvanceOrder(order, pathHexes);
}

// Returns false for an order already marked, which loses nothing because the callers only add the
// flag. The range limits both the distance to the goal and the number of route hexes examined, and
// the distance test spares the path search for far goals.
bool AIMove::CheckCrossing(int fromX, int fromY, int toX, int toY, const AIOrder& order, int range)
{
    if ((order.flags & AIOrderFlag::Crossing) != 0 || (fromX == toX && fromY == toY))
        return false;
    if (HexDistance(fromX, fromY, toX, toY) > range)
        return false;
    XCList<HexPos> path;
    int cost = 0;
    return ShortPath(fromX, fromY, toX, toY, path, cost, true, OrderLeaders, PathPlain, 250) > 0 &&
           RouteCrosses(path, range);
}

// Examines the first n hexes, the starting hex included, each with its side towards the next hex.
// For a route A, B, C, D and n = 3 that is the ground of A to C and the sides AB, BC and CD. Water
// does not count in the frozen season.
bool AIMove::RouteCrosses(const XCList<HexPos>& path, int n) const
{
    int index = 0;
    for (const auto* node = path.First(); node && index < n; node = node->_next, ++index) {
        const HexPos hex = node->_item;
        if (Terrain(hex.x, hex.y) == TerrainType::Water && _season != SeasonFrozen)
            return true;
        if (node->_next) {
            const Direction d = Direction::FromAdjacent(hex.x, hex.y, node->_next->_item.x, node->_next->_item.y);
            if (d.IsHexside() && CreekRoadCrossing(hex.x, hex.y, d))
                return true;
        }
    }
    return false;
}

// ---- March ----

bool AIMove::MarchOrder(AIOrder& order, XCList<HexPos>& pathHexes)
{
    // A march hex left by an earlier group is kept, so that the groups of an order share one
    // destination.
    if (!IsValidHex(_marchHex))
        _marchHex = _objectiveHex;
    // An order without an objective has nowhere to march.
    if (!IsValidHex(_marchHex))
        return false;
    // Tried in turn: the leaders' group, a unit waiting in an exit hex, then the unit that is
    // cheapest to bring to the march hex.
    return MarchLeaderGroup(order, pathHexes) || MarchFromExit(order, pathHexes) || MarchNearestUnit(order, pathHexes);
}

// Moves a brigade's commander with the other leaders in his hex. They follow the brigade's lead
// unit if it is within 10 hexes; otherwise they march with a free unit of their own hex, and if
// that fails they follow the lead unit at any distance.
bool AIMove::MarchLeaderGroup(AIOrder& order, XCList<HexPos>& pathHexes)
{
    const HexPos leaderHex = order.leaderHex;
    if (!order.item || order.item->Kind() != KindBrigade || !IsValidHex(leaderHex))
        return false;
    const Item* brigade = order.item;
    const XCList<UnitState>& units = HexUnits(leaderHex.x, leaderHex.y);
    std::vector<int> selection = SelectionRoom(units);
    int count = 0;
    int position = 1;
    for (const auto* node = units.First(); node; node = node->_next, ++position) {
        const UnitState& leader = node->_item;
        if (!Record::IsLeader(leader) || HasSpentMovement(leader))
            continue;
        const Item* formation = leader.Formation();
        // The direct commander is left out here, because the search below adds the commanding
        // leader after the others.
        const bool ofBrigade = formation == brigade && !leader.IsDirectCommanderOf(brigade);
        const bool above = formation && formation != brigade && formation->Contains(brigade);
        if (ofBrigade || above)
            selection[count++] = position;
    }
    int commander = 0;
    position = 1;
    for (const auto* node = units.First(); node && commander == 0; node = node->_next, ++position) {
        const UnitState& leader = node->_item;
        if (Record::IsLeader(leader) && !HasSpentMovement(leader) && leader.Formation() == brigade &&
            leader.IsCommandingLeader())
            commander = position;
    }
    // Without a commander able to move, the other leaders do not go either.
    if (commander == 0)
        return false;
    selection[count++] = commander;

    HexPos leadHex;
    const UnitState* lead = FindLeadUnit(order, _objectiveHex.x, _objectiveHex.y, leadHex, true);
    const bool leadApart = lead && IsValidHex(leadHex) && !(leadHex == leaderHex);
    const auto follow = [&]() {
        // Follow gets a copy, so leadHex still names the lead unit's hex for a later call.
        HexPos destination = leadHex;
        return Follow(leaderHex.x, leaderHex.y, destination, selection.data(), count, Tuning()[AITuning::CloseDistance],
                      pathHexes);
    };
    if (leadApart && HexDistance(leaderHex.x, leaderHex.y, leadHex.x, leadHex.y) <= 10)
        return follow();
    if ((order.flags & AIOrderFlag::Crossing) == 0) {
        position = 1;
        for (const auto* node = units.First(); node; node = node->_next, ++position)
            if (IsFreeUnit(brigade, node->_item, true)) {
                selection[count++] = position;
                if (March(leaderHex.x, leaderHex.y, _marchHex, selection.data(), count,
                          (order.flags & AIOrderFlag::Weak) != 0, Tuning()[AITuning::CloseDistance], pathHexes))
                    return true;
                // The march was refused, so the unit is taken out again: the fallback below moves
                // the leaders alone. No second unit is tried.
                --count;
                break;
            }
    }
    return leadApart && follow();
}

// Takes the first free, unmoved unit in the exit hex and the leaders that AddLeaders joins to it,
// so that the hex empties group by group.
bool AIMove::MarchFromExit(AIOrder& order, XCList<HexPos>& pathHexes)
{
    const HexPos hex = order.leaderHex;
    if (!IsValidHex(hex) || !IsExitHex(hex.x, hex.y))
        return false;
    const XCList<UnitState>& units = HexUnits(hex.x, hex.y);
    std::vector<int> selection = SelectionRoom(units);
    int count = 0;
    int position = 1;
    for (const auto* node = units.First(); node && count == 0; node = node->_next, ++position)
        if (IsFreeUnit(order.item, node->_item, true))
            selection[count++] = position;
    if (count == 0)
        return false;
    AddLeaders(hex.x, hex.y, order.item, selection.data(), count, true, MarchesInColumn(order), true);
    return March(hex.x, hex.y, _marchHex, selection.data(), count, false, Tuning()[AITuning::CloseDistance], pathHexes);
}

bool AIMove::MarchNearestUnit(AIOrder& order, XCList<HexPos>& pathHexes)
{
    HexPos hex;
    // The lead unit is priced towards the march hex, not the objective, since that is where the
    // march goes.
    const UnitState* lead = FindLeadUnit(order, _marchHex.x, _marchHex.y, hex, false);
    if (!lead)
        return false;
    std::vector<int> selection = SelectionRoom(HexUnits(hex.x, hex.y));
    int count = 0;
    // The lead unit is placed first, and AddLeaders then raises count as it adds to the selection;
    // the room was sized for all records of the hex.
    selection[count++] = Changes::PositionOf(hex.x, hex.y, lead);
    AddLeaders(hex.x, hex.y, order.item, selection.data(), count, true, MarchesInColumn(order), true);
    return March(hex.x, hex.y, _marchHex, selection.data(), count, (order.flags & AIOrderFlag::Weak) != 0,
                 Tuning()[AITuning::CloseDistance], pathHexes);
}

bool AIMove::NoLeaderOrder(AIOrder& order, XCList<HexPos>& pathHexes)
{
    if (!IsValidHex(_objectiveHex))
        return false;
    // A march hex that differs from the objective is dropped once the enemy is closer to it than
    // CloseDistance.
    if (!IsValidHex(_marchHex) || (!(_marchHex == _objectiveHex) &&
                                   AIEnemyDistance(_marchHex.x, _marchHex.y) < Tuning()[AITuning::CloseDistance]))
        _marchHex = _objectiveHex;
    HexPos hex;
    UnitState* lead = FindLeadUnit(order, _objectiveHex.x, _objectiveHex.y, hex, false);
    if (!lead || HoldsPosition(*lead, hex.x, hex.y))
        return false;
    int position = Changes::PositionOf(hex.x, hex.y, lead);
    int count = 1;
    // Adding the side's low bit picks the entry for that side from two neighbouring tuning values.
    if ((order.flags & AIOrderFlag::Crossing) == 0 &&
        AIEnemyDistance(hex.x, hex.y) <= Tuning()[AITuning::AdvanceDistance0 + (_side & 1)]) {
        // A gun stops where its fire reaches the enemy; other units may go right up to him.
        const int minDistance = Record::IsGun(*lead) ? FireReach(*lead) : 1;
        return AdvanceGroup(hex.x, hex.y, &position, count, minDistance, INT_MAX, order, MarchesInColumn(order),
                            pathHexes);
    }
    return March(hex.x, hex.y, _marchHex, &position, count, (order.flags & AIOrderFlag::Weak) != 0, MarchReach(*lead),
                 pathHexes);
}

// The leader must stand in the cursor's hex. He marches alone, with LeaderRadius as the distance
// passed to March.
bool AIMove::LeaderOrder(AIOrder& order, XCList<HexPos>& pathHexes)
{
    const UnitState* leader = FindItemRecord(order.item, CursorHex().x, CursorHex().y);
    if (!leader || !IsValidHex(_objectiveHex))
        return false;
    int position = Changes::PositionOf(CursorHex().x, CursorHex().y, leader);
    // A copy, so that the march cannot alter the objective kept in the member.
    HexPos destination = _objectiveHex;
    return March(CursorHex().x, CursorHex().y, destination, &position, 1, false, LeaderRadius(*leader), pathHexes);
}

// Collects at most one candidate from each hex of the area and returns the one with the cheapest
// path to the goal, setting hex to its place. On failure hex stays (-1, -1). With byArm, the arms
// rank infantry, cavalry, guns: a lower arm leads only if no higher one is in the area.
UnitState* AIMove::FindLeadUnit(const AIOrder& order, int toX, int toY, HexPos& hex, bool byArm)
{
    hex = HexPos(-1, -1);
    if (!IsOnMap(toX, toY))
        return nullptr;
    const Arms arms = byArm ? ArmsInArea(order) : Arms{};
    struct Candidate {
        UnitState* unit;
        HexPos hex;
    };
    std::vector<Candidate> candidates;
    AnyOwnAreaHex(order, [&](int x, int y) {
        for (UnitState* unit : HexRecords(x, y)) {
            if (!Record::IsUnit(*unit) || unit->Formation() != order.item || HasSpentMovement(*unit) ||
                !MayLead(*unit, x, y, order))
                continue;
            if (byArm &&
                (Record::IsSkirmisher(*unit) || (arms.infantry && (Record::IsGun(*unit) || Record::IsCavalry(*unit))) ||
                 (arms.cavalry && Record::IsGun(*unit))))
                continue;
            candidates.push_back({unit, HexPos(x, y)});
            // The first suitable unit stands for its hex, since others there would start from the
            // same place.
            break;
        }
        // False keeps the walk going through the whole area.
        return false;
    });
    if (candidates.empty())
        return nullptr;
    // One path kind for all candidates keeps their costs comparable; the first candidate decides
    // it.
    const int kind = Record::IsMountedCavalry(*candidates.front().unit) ? OrderCavalry : OrderColumn;
    // No unit moves while the candidates are priced: their queries share the solver's nodes.
    const SharedNodes shared(*this);
    // The nearest candidate first: its cost bounds the least one, and every later query
    // needs to find only paths within that bound. The choice stays that of pricing every
    // candidate in order: the first of the least cost, or a later one of it on a road.
    const auto distance = [&](const Candidate& c) { return HexDistance(c.hex.x, c.hex.y, toX, toY); };
    const auto nearest =
        std::min_element(candidates.begin(), candidates.end(),
                         [&](const Candidate& a, const Candidate& b) { return distance(a) < distance(b); });
    const int nearestCost = LeadCost(nearest->hex, HexPos(toX, toY), kind, INT_MAX);
    UnitState* best = nullptr;
    int bestCost = INT_MAX;
    for (auto c = candidates.begin(); c != candidates.end(); ++c) {
        // The bound tightens as better candidates are found. If the nearest costs 12 and an
        // earlier one 10, the candidates after it are searched only up to 10.
        const int bound = std::min(bestCost, nearestCost);
        const int cost = c == nearest ? nearestCost : LeadCost(c->hex, HexPos(toX, toY), kind, bound);
        if (cost == INT_MAX)
            continue;
        // On equal cost the earlier candidate stays unless the later one has a road in its hex.
        if (cost < bestCost || (cost == bestCost && HasRoad(c->hex.x, c->hex.y))) {
            best = c->unit;
            bestCost = cost;
            hex = c->hex;
        }
    }
    return best;
}

// Prices a path, or 100 per hex of distance if there is none. INT_MAX means that the candidate is
// above the bound and out of the running.
int AIMove::LeadCost(HexPos from, HexPos to, int kind, int bound)
{
    const int unreached = 100 * HexDistance(from.x, from.y, to.x, to.y);
    // Paths dearer than the bound cannot lead; a cap one above it keeps a path of the bound
    // clear of any rounding of the solver's sums.
    int cost = bound < INT_MAX ? bound + 1 : 0;
    XCList<HexPos> path;
    if (ShortPath(from.x, from.y, to.x, to.y, path, cost, true, kind, PathPlain, 200) >= 0)
        return path.Count() > 1 ? cost : 0;
    // No path within the cap: either none at all, priced by the distance, or one above the
    // bound. Past the bound either way, the candidate cannot lead; else only a query without
    // the cap tells.
    if (bound == INT_MAX)
        return unreached;
    // With a bound of 250, a failed search over 3 hexes is settled, as 300 is above it. Over 2
    // hexes the price could be 200, so a query without the cap has to decide; it calls itself once
    // at most.
    return unreached > bound ? INT_MAX : LeadCost(from, to, kind, INT_MAX);
}

// The distance at which a march counts as close enough: a gun's own reach, else CloseDistance,
// with 3 hexes more for mounted cavalry.
int AIMove::MarchReach(const UnitState& unit) const
{
    if (Record::IsGun(unit))
        return FireReach(unit);
    const int close = Tuning()[AITuning::CloseDistance];
    return Record::IsMountedCavalry(unit) ? close + 3 : close;
}

bool AIMove::MayLead(const UnitState& unit, int x, int y, const AIOrder& order) const
{
    if ((unit.flags & (UnitFlag::Routed | UnitFlag::Fixed | UnitFlag::Uncrewed)) != 0 ||
        (unit.flags2 & UnitFlag2::Moving) != 0)
        return false;
    const HexPos objective = order.objective;
    // A defender standing on a hex of value near the objective is left there instead of being
    // drawn off to lead.
    if (AIOrderKind::IsDefend(order.kind) && Objective(x, y).value > 0 && IsValidHex(objective) &&
        HexDistance(x, y, objective.x, objective.y) <= Tuning()[AITuning::RatingRadius])
        return false;
    // The tests below concern only guns of orders with sequence 0; anything else may lead from
    // here on.
    if (!Record::IsGun(unit) || order.sequence != 0)
        return true;
    const int enemy = AIEnemyDistance(x, y);
    const int close = Tuning()[AITuning::CloseDistance];
    // A gun the enemy sees, or one in poor light, stays while the enemy is within its reach.
    if (AIOrderKind::IsAttack(order.kind) && (SpottedLevel(x, y) == 1 || !IsFullDay()) && FireReach(unit) >= enemy)
        return false;
    if (AIOrderKind::IsDefend(order.kind)) {
        // A defending gun stays if it is close to the shortened objective, or if it is unlimbered
        // with the enemy within twice CloseDistance.
        if (IsValidHex(_objectiveHex) && HexDistance(x, y, _objectiveHex.x, _objectiveHex.y) <= close)
            return false;
        if (!Record::IsInTravel(unit) && 2 * close >= enemy)
            return false;
    }
    const int slot = unit.item->NationSlot();
    // The slot is checked before it is used as an index; a gun whose slot is out of range or has
    // no ammunition left does not lead.
    const bool ammunition = slot >= 0 && slot < NationSlotCount && _artilleryAmmo[slot] > 0;
    return ammunition && !HasFortToward(x, y, objective.x, objective.y);
}

// ---- Tests of an order ----

bool AIMove::MarchesInColumn(const AIOrder& order) const
{
    if ((order.flags & AIOrderFlag::Crossing) != 0)
        return true;
    // Orders that hold their objective or are engaged stay deployed, whatever the distance.
    if (HoldsObjective(order, KindBrigade) || IsEngaged(order) || !IsOnMap(CursorHex().x, CursorHex().y))
        return false;
    if (AIFormedDistance(CursorHex().x, CursorHex().y) > AINearDistance(_side))
        return true;
    // Between the two limits the optional rule decides. With a near distance of 8 and a
    // CloseDistance of 4, enemies at 6 leave the choice to the rule, while at 3 the answer is no.
    if (AIEnemyDistance(CursorHex().x, CursorHex().y) > Tuning()[AITuning::CloseDistance])
        return (_rules & OptionalRule::LineMovementRestriction) != 0;
    return false;
}

bool AIMove::IsEngaged(const AIOrder& order) const
{
    // A hex holding nothing but skirmishers does not make the order engaged, so a skirmish screen
    // in contact does not stop a march.
    return AnyOwnAreaHex(order,
                         [&](int x, int y) { return HasEngagedUnit(x, y, order.item) && !OnlySkirmishers(x, y); });
}

bool AIMove::AreaSeen(const AIOrder& order) const
{
    return AnyOwnAreaHex(order, [&](int x, int y) { return SpottedLevel(x, y) == 1; });
}

AIMove::Arms AIMove::ArmsInArea(const AIOrder& order) const
{
    Arms arms;
    AnyOwnAreaHex(order, [&](int x, int y) {
        ForEachInHex(x, y, [&](const UnitState& unit) {
            // Only units directly under the order's item count, not those of formations below it.
            if (!Record::IsUnit(unit) || unit.Formation() != order.item)
                return;
            arms.infantry = arms.infantry || Record::IsInfantry(unit);
            arms.cavalry = arms.cavalry || Record::IsCavalry(unit);
            arms.artillery = arms.artillery || Record::IsGun(unit);
        });
        return false;
    });
    return arms;
}

// ---- Advance ----

bool AIMove::AdvanceOrder(AIOrder& order, XCList<HexPos>& pathHexes)
{
    // The cursor stays on a hex where something happened, so the next call looks there again
    // before going on.
    for (; IsValidHex(CursorHex()); NextAreaHex())
        if (RecallSkirmishers(CursorHex().x, CursorHex().y, pathHexes, true) || AdvanceInHex(order, pathHexes))
            return true;
    return false;
}

bool AIMove::AdvanceInHex(AIOrder& order, XCList<HexPos>& pathHexes)
{
    const HexPos hex = CursorHex();
    // The objective is tested from each hex in turn, over the shorter CloseDistance, so a crossing
    // close ahead of this hex is found even if HandleOrder saw none.
    if (IsValidHex(_objectiveHex) &&
        CheckCrossing(hex.x, hex.y, _objectiveHex.x, _objectiveHex.y, order, Tuning()[AITuning::CloseDistance]))
        order.flags |= AIOrderFlag::Crossing;
    bool deployed = false;
    if ((order.flags & AIOrderFlag::Crossing) == 0 && AreaSeen(order)) {
        bool allLost = false;
        deployed = DeployThreatened(hex.x, hex.y, pathHexes, allLost);
        // No deployed unit survived the fire, so the deployment stands as the whole action.
        if (allLost)
            return true;
    }
    // Kept because a unit tried below may overwrite the report before it gives up.
    const XCString deployment = _moveReport;
    if (AnyUnitActs(hex.x, hex.y, [&](UnitState& unit) {
            // After a deployment, units that have already used movement are admitted too;
            // otherwise they could not go on from it.
            return IsFreeUnit(order.item, unit, !deployed) && !HoldsPosition(unit, hex.x, hex.y) &&
                   AdvanceUnit(unit, order, pathHexes);
        }))
        return true;
    if (!deployed)
        return false;
    // The deployment is the step's action when no unit went on from it.
    _moveReport = deployment;
    // Failed attempts can leave hexes in the list, so it is reset to the one hex where the
    // deployment took place.
    pathHexes.Clear();
    pathHexes.Append(hex);
    return true;
}

// Deploys infantry columns under threat. True means that formations changed, while allLost tells
// whether the fire that followed left none of them.
bool AIMove::DeployThreatened(int x, int y, XCList<HexPos>& pathHexes, bool& allLost)
{
    allLost = false;
    const unsigned keepColumns = _side == 0 ? AIFlagBits::KeepColumnsSide0 : AIFlagBits::KeepColumnsSide1;
    if ((AIFlags() & keepColumns) != 0 || SideOfHex(x, y) != _side || HasMountedCavalry(x, y) || NeedsSquare(x, y))
        return false;
    // Engagement waives the terrain and distance tests: columns in contact deploy even on ground
    // that disorders them.
    const bool engaged = HasEngagedUnit(x, y, nullptr);
    if (!engaged && IsDisorderTerrain(x, y, true))
        return false;
    // Columns are kept only if both threats are distant: artillery beyond the side's advance
    // distance and infantry beyond CloseDistance.
    if (!engaged && AIArtilleryDistance(x, y) > Tuning()[AITuning::AdvanceDistance0 + (_side & 1)] &&
        AIInfantryDistance(x, y) > Tuning()[AITuning::CloseDistance])
        return false;
    std::vector<int> selection = SelectionRoom(HexUnits(x, y));
    int count = 0;
    int position = 1;
    for (const auto* node = HexUnits(x, y).First(); node; node = node->_next, ++position) {
        const UnitState& unit = node->_item;
        if (!Record::IsInfantry(unit) || !Record::IsInTravel(unit) || !CanChangeFormation(x, y, &position, 1))
            continue;
        AIOrder order;
        // A unit without an order deploys; one with an order does so if its area is seen and the
        // order is not marching in column.
        if (!FindUnitOrder(unit, order) || (AreaSeen(order) && !MarchesInColumn(order)))
            selection[count++] = position;
    }
    XCString text;
    // It is all or nothing: if one infantry column would remain in the hex, none deploys.
    if (count == 0 || LeavesColumnBehind(x, y, selection.data(), count) ||
        !ChangeFormation(x, y, selection.data(), count, text))
        return false;
    ReportFormationChange(x, y, selection.data(), count, text);
    pathHexes.Append(HexPos(x, y));
    CheckFireInPlace(x, y, selection.data(), count);
    // CheckFireInPlace lowers count as units are lost, so it has to be read after the call.
    allLost = count == 0;
    return true;
}

// Chooses a place in the line for one unit, sets the distances from the enemy it must keep, and
// hands both to AdvanceGroup. The place is stored in _marchHex and in the arm's line hex, from
// which the next unit of that arm continues.
bool AIMove::AdvanceUnit(UnitState& unit, AIOrder& order, XCList<HexPos>& pathHexes)
{
    const HexPos hex = CursorHex();
    const bool column = MarchesInColumn(order);
    const ArmType arm = unit.item->Arm();
    const Arms arms = ArmsInArea(order);
    HexPos* lineHex = arm == ArmInfantry    ? &_infantryLineHex
                      : arm == ArmCavalry   ? &_cavalryLineHex
                      : arm == ArmArtillery ? &_artilleryLineHex
                                            : nullptr;
    HexPos destination = _objectiveHex;
    // Near the enemy the destination becomes a place in the line, carried on from the arm's last
    // one. Farther off, a leader with the march mark starts a line at his own hex.
    if (IsValidHex(_marchHex) && AIEnemyDistance(_marchHex.x, _marchHex.y) <= AINearDistance(_side)) {
        if (lineHex && IsValidHex(*lineHex))
            _marchHex = *lineHex;
        destination = LineHexFrom(_marchHex.x, _marchHex.y, unit);
    } else if (IsValidHex(order.leaderHex) && (order.leader.flags & UnitFlag::MarchMark) != 0 && !column) {
        destination = order.leaderHex;
        _lineSide = 1;
        _lineHex = order.leaderHex;
    }
    if (!IsValidHex(destination))
        return false;
    _marchHex = destination;

    std::vector<int> selection = SelectionRoom(HexUnits(hex.x, hex.y));
    int count = 0;
    selection[count++] = Changes::PositionOf(hex.x, hex.y, &unit);
    AddLeaders(hex.x, hex.y, order.item, selection.data(), count, true, column, true);

    int lo = 1;
    int hi = INT_MAX;
    // The band is used only if a single arm is in the area; with mixed arms the limits stay open
    // and the rules below set the lower one.
    if (arms.Count() == 1)
        DistanceBand(hex.x, hex.y, lo, hi);
    const int* positions = selection.data();
    const bool keepColumns =
        (AIFlags() & (_side == 0 ? AIFlagBits::KeepColumnsSide0 : AIFlagBits::KeepColumnsSide1)) != 0;
    // The first matching case counts. A square drops the band, while guns, chargers and cavalry
    // raise the lower limit: a band starting at 2 with a gun reach of 4 becomes 4.
    if (SelectionAllInSquare(hex.x, hex.y, positions, count)) {
        lo = 1;
        hi = INT_MAX;
    } else if (SelectionHasGuns(hex.x, hex.y, positions, count)) {
        lo = std::max(lo, FireReach(unit));
    } else if (SelectionAllCharging(hex.x, hex.y, positions, count) && lo < 3) {
        lo = 3;
    } else if (SelectionHasMountedCavalry(hex.x, hex.y, positions, count)) {
        lo = std::max(lo, Tuning()[AITuning::CavalryRadius]);
    } else if (!column) {
        // A unit still in travel formation stops at 4 hexes, if the ground lets it deploy, instead
        // of running into the enemy in column.
        if (!keepColumns && Record::IsInTravel(unit) && lo < 4 && !IsDisorderTerrain(hex.x, hex.y, true))
            lo = 4;
    } else if (lo <= 2 && (order.flags & AIOrderFlag::Crossing) == 0 &&
               !IsOwnExitHex(order.objective.x, order.objective.y, _side)) {
        lo = 3;
    }
    const bool acted = AdvanceGroup(hex.x, hex.y, selection.data(), count, lo, hi, order, column, pathHexes);
    // Stored even if the group did not act, so the next unit of this arm starts from the hex last
    // tried.
    if (lineHex)
        *lineHex = _marchHex;
    return acted;
}

// Gives the anchor if it suits the unit, else a neighbour. With _lineSide set, the line grows at
// both ends in turn: _lineHex holds the end to be extended now, and _marchHex takes over as the
// end for the next call. Starting from L, with each anchor full, the hexes run A beside L, B on
// the other side of L, then C beyond A.
HexPos AIMove::LineHexFrom(int x, int y, const UnitState& unit)
{
    HexPos anchor(x, y);
    if (_lineSide != 0) {
        anchor = _lineHex;
        _lineHex = _marchHex;
    }
    HexPos answer = anchor;
    if (!SuitsLine(anchor.x, anchor.y, unit)) {
        using D = Direction;
        // By scan code: the neighbours tried when the line grows on its second side, and
        // otherwise.
        static const int directions[8][2][3] = {
            {{D::UpLeft, D::Up, D::UpRight}, {D::DownLeft, D::Down, D::DownRight}},
            {{D::UpRight, D::Up, D::UpLeft}, {D::DownRight, D::Down, D::DownLeft}},
            {{D::DownLeft, D::Down, D::DownRight}, {D::UpLeft, D::Up, D::UpRight}},
            {{D::DownRight, D::Down, D::DownLeft}, {D::UpRight, D::Up, D::UpLeft}},
            {{D::UpLeft, D::DownLeft, D::Down}, {D::UpRight, D::DownRight, D::Down}},
            {{D::UpRight, D::DownRight, D::Down}, {D::UpLeft, D::DownLeft, D::Down}},
            {{D::DownLeft, D::UpLeft, D::Up}, {D::DownRight, D::UpRight, D::Up}},
            {{D::DownRight, D::UpRight, D::Up}, {D::DownLeft, D::UpLeft, D::Up}},
        };
        // The mask keeps the scan code within the eight rows.
        const int(&row)[3] = directions[CursorScanCode() & 7][_lineSide == 2 ? 0 : 1];
        answer = FirstGoodNeighbour(anchor.x, anchor.y, row[0], row[1], row[2], unit);
    }
    if (_lineSide != 0)
        _lineSide = 3 - _lineSide;
    return answer;
}

// Tries the three directions in the order given and skips neighbours nearer the enemy, so the line
// does not creep forward as it grows. If none suits, the starting hex comes back unchanged.
HexPos AIMove::FirstGoodNeighbour(int x, int y, Direction d1, Direction d2, Direction d3, const UnitState& unit) const
{
    if (!IsOnMap(x, y))
        return HexPos(x, y);
    const int here = AIEnemyDistance(x, y);
    for (const Direction d : {d1, d2, d3}) {
        HexPos neighbour;
        if (Neighbour(d, x, y, neighbour) && AIEnemyDistance(neighbour.x, neighbour.y) >= here &&
            SuitsLine(neighbour.x, neighbour.y, unit))
            return neighbour;
    }
    return HexPos(x, y);
}

bool AIMove::SuitsLine(int x, int y, const UnitState& unit) const
{
    if (!IsOnMap(x, y))
        return false;
    if ((Terrain(x, y) == TerrainType::Water && _season != SeasonFrozen) || IsNearCrossing(x, y, false))
        return false;
    // The unit's own hex suits without a stacking test, as the unit is already part of it.
    if (_lineSide == 0 && HexPos(x, y) == CursorHex())
        return true;
    if (IsUnitOrderDefend(unit) && HasFortification(x, y, FortificationBits::Abatis))
        return false;
    if (IsDisorderTerrain(x, y, true) && (Record::IsCavalry(unit) || CanChangeFacingInLine(unit, true)))
        return false;
    // The remaining tests weigh the side's own units in the hex, so a hex held otherwise passes
    // here.
    if (SideOfHex(x, y) != _side)
        return true;
    const int stacking = _parameters._maxStacking;
    if (SelectionClashesWithHex(unit, x, y, stacking) ||
        ((_rules & OptionalRule::MixedOrganizationPenalty) != 0 && MixedOrganization(x, y, unit)))
        return false;
    int c = HexLineStrength(x, y);
    int d = StackStrength(unit);
    const int e = AIEnemyDistance(x, y);
    int limit = stacking;
    // The reduced limits are for infantry joining an occupied hex near the enemy. Other cases use
    // the full stacking limit, except that guns are measured by artillery strength against their
    // own limit.
    if (c == 0 || !Record::IsInfantry(unit) || e > AINearDistance(_side)) {
        if (Record::IsGun(unit)) {
            c = HexArtilleryStrength(x, y);
            limit = _parameters._extendedLineValue[ExtendedArtillery];
            d = unit.strength;
        }
    } else {
        // Skirmishers alone in a hex close to the enemy are not counted against a formed unit
        // coming up.
        if (OnlySkirmishers(x, y) && e <= Tuning()[AITuning::CloseDistance])
            c -= SkirmisherStrength(x, y);
        limit = stacking * Tuning()[AITuning::ChateauStackPercent] / 100;
        // With a stacking limit of 1200 and a percentage of 50 the limit is 600, so a unit of 300
        // is refused by a hex holding 400.
        if (Record::IsInLine(unit) && Terrain(x, y) != TerrainType::Chateau)
            limit = stacking * Tuning()[AITuning::StackPercent] / 100;
    }
    return limit >= d + c;
}

void AIMove::DistanceBand(int, int, int& lo, int& hi) const
{
    // These starting values mean that no enemy distance has been recorded yet, so the whole range
    // is open.
    if (NearestEnemy() == INT_MAX && FarthestEnemy() == INT_MIN) {
        lo = 1;
        hi = Tuning()[AITuning::MaxDistance];
        return;
    }
    // Keeps the unit within 6 hexes of both extremes. Distances from 3 to 8 give a band of 2 to 9;
    // distances from 3 to 20 give 14 and 9, which are swapped.
    lo = FarthestEnemy() - 6;
    hi = NearestEnemy() + 6;
    if (hi < lo)
        std::swap(lo, hi);
}

// Prepares the group, walks it along its route step by step and leaves _marchHex for the next
// group. True means that something happened, even if fire destroyed the group; the caller's
// positions and count are then brought up to date. False means that nothing changed, and the
// caller may try another unit.
bool AIMove::AdvanceGroup(int x, int y, int positions[], int& count, int minDistance, int maxDistance, AIOrder& order,
                          bool inColumn, XCList<HexPos>& pathHexes)
{
    // A working copy with room for the detachments that join on the way.
    const int given = count;
    std::vector<int> group(positions, positions + count);
    ReportMoveStart(x, y, group.data(), count);
    const int here = AIEnemyDistance(x, y);
    bool changed = StopBreastworks(x, y, group.data(), count);

    _marchHex = AvoidChateau(x, y, _marchHex, group.data(), count);
    // The second search runs only if the first fails. Both fill pathHexes, whose first hex is the
    // start.
    if (FastPath(x, y, _marchHex.x, _marchHex.y, group.data(), count, pathHexes, true, 250) < 0)
        SlowPath(x, y, _marchHex.x, _marchHex.y, group.data(), count, pathHexes, true, 250);
    // Only the part of the route that the slowest unit's remaining movement could cover is
    // examined.
    bool crossing = RouteCrosses(pathHexes, LowestAllowance(x, y, group.data(), count));
    if (crossing)
        order.flags |= AIOrderFlag::Crossing;
    else
        crossing = inColumn;
    const bool far = HexDistance(x, y, _marchHex.x, _marchHex.y) > Tuning()[AITuning::RatingRadius] &&
                     here == Tuning()[AITuning::MaxDistance];
    if (crossing) {
        // Forming the whole formation into column is an action of its own and ends the move here;
        // a mere change of the selection lets it go on.
        if (FormFormationColumn(x, y, group.data(), count)) {
            pathHexes.Clear();
            pathHexes.Append(HexPos(x, y));
            if (!far)
                _marchHex = HexPos(x, y);
            return true;
        }
        // The call stands before the || so that it runs even if changed is already true. The same
        // order is kept for the changes on the way.
        changed = FormSelectionColumn(x, y, group.data(), count, false) || changed;
    }
    bool faced = false;
    // A group in column with ground still to cover does not turn first, and neither does one far
    // from both its goal and the enemy.
    if (!far && !(SelectionAllInColumn(x, y, group.data(), count) && !(HexPos(x, y) == _marchHex)))
        faced = FaceWithLeader(x, y, group.data(), count, order);
    // Changing or turning can draw fire; if nobody is left, the action ends in the starting hex.
    if ((changed || faced) && !FireOnGroup(x, y, group.data(), count)) {
        pathHexes.Clear();
        pathHexes.Append(HexPos(x, y));
        ReportMoveEnd(x, y, true);
        return true;
    }

    const HexPos leaderHex = order.leaderHex;
    // Taken before the first step, to be compared with the group's order at the end.
    const bool goodAtStart = !SelectionNoneInGoodOrder(x, y, group.data(), count);
    const bool mounted = SelectionHasMountedCavalry(x, y, group.data(), count);
    const bool guns = SelectionHasGuns(x, y, group.data(), count);
    const bool keepColumns =
        (AIFlags() & (_side == 0 ? AIFlagBits::KeepColumnsSide0 : AIFlagBits::KeepColumnsSide1)) != 0;
    const bool orderCrosses = (order.flags & AIOrderFlag::Crossing) != 0;
    const int close = Tuning()[AITuning::CloseDistance];
    HexPos cur(x, y);
    int entered = 0;
    bool turned = false;
    // Starts at the second hex, since the first is where the group stands. Each break leaves the
    // group in the last hex entered.
    for (const auto* node = pathHexes.First() ? pathHexes.First()->_next : nullptr; node && count > 0;
         node = node->_next) {
        const HexPos next = node->_item;
        const int dCur = AIEnemyDistance(cur.x, cur.y);
        const int dNext = AIEnemyDistance(next.x, next.y);
        // With a minimum of 3, the step from 4 to 3 is taken and the one from 3 to 2 is not. With
        // a maximum of 9, falling back from 8 to 9 is refused.
        if ((dNext < dCur && dCur <= minDistance) || (dNext > dCur && dNext >= maxDistance))
            break;
        if (!orderCrosses) {
            // The group turns before it steps next to the enemy, and once it has turned it does
            // not try again on this move.
            if (dCur == 2 && dNext == 1 && !turned)
                turned = FaceWithLeader(cur.x, cur.y, group.data(), count, order);
            // Sliding along the enemy's front is refused unless it is the last step or the group
            // has mounted cavalry.
            if (dCur == 1 && dNext == 1 && !(next == _marchHex) && !mounted)
                break;
        }
        const bool roadOnly = IsValidHex(leaderHex) && HexDistance(leaderHex.x, leaderHex.y, cur.x, cur.y) >= 6;
        if (MoveClashesWithHex(cur.x, cur.y, group.data(), count, next.x, next.y, _parameters._maxStacking) ||
            WouldMixOrganizations(group.data(), count, cur.x, cur.y, next.x, next.y) ||
            ((order.flags & AIOrderFlag::Weak) != 0 && HasSpentTwoThirds(cur.x, cur.y, group.data(), count)) ||
            IsBadCavalryStep(cur.x, cur.y, next.x, next.y, group.data(), count, roadOnly) ||
            IsDefendedObstacle(cur.x, cur.y, next.x, next.y, group.data(), count, order))
            break;
        if (HasLineInfantry(cur.x, cur.y)) {
            // Room for everyone in this hex, because AddSkirmishersFront writes into the array
            // without growing it.
            group.resize(static_cast<std::size_t>(count) + HexUnits(cur.x, cur.y).Count() + 1);
            AddSkirmishersFront(cur.x, cur.y, group.data(), count, order);
        }
        // The step is asked of the rules first, so that the walk never tries a refused one.
        std::vector<int> asked(group.begin(), group.begin() + count);
        int askedCount = count;
        if (!CanMove(cur.x, cur.y, next.x, next.y, asked.data(), askedCount) ||
            !Step(cur.x, cur.y, next.x, next.y, group.data(), count))
            break;
        cur = next;
        ++entered;
        const bool square = NeedsSquare(cur.x, cur.y);
        XCString text;
        // A group outside column forms square as soon as the hex calls for one. Otherwise a foot
        // column without guns deploys within CloseDistance if the ground allows it.
        if (!crossing && SelectionNoneInColumn(cur.x, cur.y, group.data(), count) && square) {
            changed = Move::ChangeSquare(cur.x, cur.y, group.data(), count, text) || changed;
        } else if (!keepColumns && !orderCrosses && !mounted && !guns && !square &&
                   SelectionAllInColumn(cur.x, cur.y, group.data(), count) && !IsDisorderTerrain(cur.x, cur.y, true) &&
                   AIEnemyDistance(cur.x, cur.y) <= close) {
            changed = ChangeFormation(cur.x, cur.y, group.data(), count, text) || changed;
        }
        // Fire is resolved after each step, so the next one is made by the survivors.
        if (!FireOnGroup(cur.x, cur.y, group.data(), count))
            break;
    }
    // One more than the hexes entered, because the starting hex is in the list.
    KeepFirst(pathHexes, entered + 1);
    // A group that found no route but changed or turned still names its hex.
    if (!pathHexes.First())
        pathHexes.Append(HexPos(x, y));
    if ((_rules & OptionalRule::ManualDefensiveFire) == 0)
        RecordUnitsInAreas(cur.x, cur.y, _side);
    ReportMoveEnd(cur.x, cur.y, count == 0);
    // Skirmishers may have joined on the way, so no more is copied back than the caller's array
    // held.
    std::copy_n(group.begin(), std::min(count, given), positions);
    if (count > 0) {
        if (ExitAtExitHex(cur.x, cur.y, group.data(), count)) {
            _marchHex = cur;
        } else {
            const bool moved = !(cur == HexPos(x, y));
            // Nothing at all took place: the route is cleared, so that the caller does not take a
            // planned path for a move.
            if (!changed && !faced && !turned && !moved) {
                pathHexes.Clear();
                return false;
            }
            if (moved && !far)
                FaceWithLeader(cur.x, cur.y, group.data(), count, order);
            // The next group aims at the hex reached, but not if this one lost its good order on
            // the way; then the earlier goal stands.
            if (!far && !(goodAtStart && SelectionNoneInGoodOrder(cur.x, cur.y, group.data(), count)))
                _marchHex = cur;
        }
    }
    count = std::min(count, given);
    return true;
}

// Keeps a group whose order holds its objective from walking into abatis or marsh. Leaders on
// their own are exempt.
bool AIMove::IsDefendedObstacle(int x, int y, int toX, int toY, const int positions[], int count,
                                const AIOrder& order) const
{
    return !SelectionAllLeaders(x, y, positions, count) && HoldsObjective(order, KindBrigade) &&
           (HasFortification(toX, toY, FortificationBits::Abatis) || Terrain(toX, toY) == TerrainType::Marsh);
}

// Puts free skirmishers of the hex at the head of the selection so that they go along. The array
// must have room for them.
void AIMove::AddSkirmishersFront(int x, int y, int positions[], int& count, const AIOrder& order) const
{
    const int lowest = LowestAllowance(x, y, positions, count);
    std::vector<int> front;
    int position = 1;
    for (const auto* node = HexUnits(x, y).First(); node; node = node->_next, ++position) {
        const UnitState& unit = node->_item;
        const Item* formation = unit.Formation();
        if (!Record::IsSkirmisher(unit) || !formation || !formation->Contains(order.item) ||
            std::find(positions, positions + count, position) != positions + count)
            continue;
        // Only skirmishers with at least as much movement left as the slowest selected unit join,
        // so they do not shorten the move.
        if (MovementAllowance(_parameters, unit, false) - unit.movementUsed >= lowest)
            front.push_back(position);
    }
    if (front.empty())
        return;
    // Copied from the back because source and target overlap: positions 4, 5 with a new 1 in front
    // become 1, 4, 5.
    std::copy_backward(positions, positions + count, positions + count + front.size());
    std::copy(front.begin(), front.end(), positions);
    count += static_cast<int>(front.size());
}

// The least movement left in the group: 12 with 4 used and 10 with 1 used leave 8 and 9, so 8. An
// empty selection gives 0 rather than INT_MAX.
int AIMove::LowestAllowance(int x, int y, const int positions[], int count) const
{
    int lowest = INT_MAX;
    for (const UnitState* unit : SelectedRecords(x, y, positions, count))
        lowest = std::min(lowest, MovementAllowance(_parameters, *unit, false) - unit->movementUsed);
    return lowest == INT_MAX ? 0 : lowest;
}

// The selection must be compacted after the fire, since its positions may no longer match the
// stack. False means that the group is gone.
bool AIMove::FireOnGroup(int x, int y, int positions[], int& count)
{
    XCString fire;
    TripFireChain(x, y, fire);
    CompactSelection(x, y, positions, count);
    return count > 0;
}

bool AIMove::NeedsSquare(int x, int y)
{
    const int cavalryDistance = Tuning()[AITuning::SquareCavalryDistance];
    // The cheap distance test comes first and spares the path searches in most of the map when
    // cavalry is far off.
    if (!IsOnMap(x, y) || IsDisorderTerrain(x, y, true) || AICavalryDistance(x, y) > cavalryDistance)
        return false;
    // The threat first: it costs less than the cavalry's paths, and both must hold.
    return EnemyThreat(x, y, _side, true) + 1 >= Tuning()[AITuning::SquareThreat] &&
           CavalryWithinReach(x, y, cavalryDistance);
}

// Checks whether enemy mounted cavalry can ride to the hex at a cost within the radius, not merely
// whether it stands that near. The path runs from the cavalry to the hex, the way a charge would
// come.
bool AIMove::CavalryWithinReach(int x, int y, int radius)
{
    const int enemy = OtherSide(_side);
    for (int cx = std::max(0, x - radius); cx <= std::min(Width() - 1, x + radius); ++cx)
        for (int cy = std::max(0, y - radius); cy <= std::min(Height() - 1, y + radius); ++cy) {
            if (HexDistance(x, y, cx, cy) > radius || SideOfHex(cx, cy) != enemy || !HasMountedCavalry(cx, cy))
                continue;
            XCList<HexPos> path;
            // Capped one above the radius: a path within it is found as without the cap.
            int cost = radius + 1;
            const int steps = ShortPath(cx, cy, x, y, path, cost, true, OrderCavalry, PathKeepsOrder, 100);
            // With a radius of 4 the cap is 5, so a path costing 5 can be found but is refused
            // here.
            if (steps == 0 || (steps > 0 && cost <= radius))
                return true;
        }
    return false;
}
