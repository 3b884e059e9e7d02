// The tests that keep the computer opponent's units in place: which units are free to act for
// their formation, which must stay where they are, whether a defend order holds its objective,
// and the reaches of a unit's fire and of a leader's presence.
#include "AIMove.h"

#include "CompoundItem.h"
#include "HexGeometry.h"
#include "Item.h"
#include "RecordTraits.h"

#include <algorithm>
#include <climits>

namespace {

// The item is the formation or lies below it.
bool IsInFormation(const Item* item, const Item* formation)
{
    // The walk ends at the item without a parent, so a null item or a null formation gives false.
    for (const Item* at = item; at; at = at->Parent())
        if (at == formation)
            return true;
    return false;
}

} // namespace

// With unmovedOnly, a unit that has used any movement or carries the Moving flag is refused.
// AdvanceInHex drops this demand after a deployment, so that the units it changed can still go on.
bool AIMove::IsFreeUnit(const Item* formation, const UnitState& unit, bool unmovedOnly) const
{
    if (!formation || !IsInFormation(unit.Formation(), formation))
        return false;
    if (unmovedOnly && (unit.movementUsed != 0 || (unit.flags2 & UnitFlag2::Moving) != 0))
        return false;
    return Record::IsUnit(unit) &&
           !Record::HasFlags(unit, UnitFlag::Skirmishers | UnitFlag::Fixed | UnitFlag::Uncrewed | UnitFlag::Routed);
}

// The objective must lie inside the order's area and within CloseDistance of its centre. With a
// CloseDistance of 5, an objective 6 hexes from the centre is not held even though the area
// contains it.
bool AIMove::HoldsObjective(const AIOrder& order, int minKind) const
{
    const HexPos objective = order.objective;
    if (!order.item || !IsOnMap(objective.x, objective.y) || order.item->Kind() < minKind)
        return false;
    if (IsOwnExitHex(objective.x, objective.y, _side) || !AIOrderKind::IsDefend(order.kind))
        return false;
    if (order.area.IsEmpty() || !order.area.Holds(objective.x, objective.y))
        return false;
    const HexPos centre = order.AreaCentre();
    return HexDistance(centre.x, centre.y, objective.x, objective.y) <= Tuning()[AITuning::CloseDistance];
}

// The tests run from the ground to the unit: water and crossings release it first, then the defend
// rules can hold it, and pioneers and guns have rules of their own. Other units that no defend
// rule holds are free to move.
bool AIMove::HoldsPosition(const UnitState& unit, int x, int y) const
{
    AIOrder order;
    const bool hasOrder = FindUnitOrder(unit, order);
    const bool holdsObjective = hasOrder && HoldsObjective(order, KindBrigade);
    const int enemy = AIEnemyDistance(x, y);
    const int holdDistance = Tuning()[AITuning::RatingRadius];

    if (Terrain(x, y) == TerrainType::Water)
        return false;
    // A unit near a crossing is released unless its order holds its objective, which may require
    // standing there.
    if (!holdsObjective && IsNearCrossing(x, y, false))
        return false;

    if (hasOrder && AIOrderKind::IsDefend(order.kind) &&
        !Record::HasFlags(unit, UnitFlag::Travel | UnitFlag::Uncrewed | UnitFlag::Routed)) {
        if (Record::IsInfantry(unit) && HasUnlimberedGuns(x, y) && AIFormedDistance(x, y) <= holdDistance)
            return true;
        if (Record::IsInfantry(unit) && Terrain(x, y) == TerrainType::Chateau && enemy <= holdDistance)
            return true;
        if (Record::IsGun(unit) && Objective(x, y).value > 0)
            return true;
        if (holdsObjective && HexDistance(x, y, order.objective.x, order.objective.y) <= holdDistance)
            return true;
    }

    // Pioneers are settled here in full; the gun rules below are not reached for them.
    if (hasOrder && unit.item && unit.item->IsPioneer())
        return GuardsGun(order, x, y);

    if (!Record::IsGun(unit))
        return false;
    const bool objectiveKnown = hasOrder && IsOnMap(order.objective.x, order.objective.y);
    if (objectiveKnown && order.objective == HexPos(x, y))
        return true;
    const bool seen = SpottedLevel(x, y) == 1;
    // The limit is inclusive: a spotted gun with a reach of 4 stays for an enemy at 4 hexes.
    if (seen && FireReach(unit) >= enemy)
        return true;
    // A spotted, unlimbered gun also stays if its objective is nearer the enemy than it is now:
    // with the objective at 4 and the gun at 6, it does not go forward.
    return seen && !Record::IsInTravel(unit) && objectiveKnown &&
           AIEnemyDistance(order.objective.x, order.objective.y) < enemy;
}

// Finds the crewed gun of the order's formation that is cheapest to reach, then holds the pioneers
// if that gun is no nearer the enemy than they are. With the gun at 7 and the pioneers at 5 they
// stay; with the gun at 4 they are free to move up.
bool AIMove::GuardsGun(const AIOrder& order, int x, int y) const
{
    if (order.area.IsEmpty())
        return false;
    // The path queries change only the search's caches, not the battle.
    auto& self = const_cast<AIMove&>(*this);
    int bestCost = INT_MAX;
    HexPos gunHex(-1, -1);
    const int x1 = std::min(order.area.maxX, Width() - 1);
    const int y1 = std::min(order.area.maxY, Height() - 1);
    for (int gx = std::max(order.area.minX, 0); gx <= x1; ++gx)
        for (int gy = std::max(order.area.minY, 0); gy <= y1; ++gy)
            for (const UnitState* record : HexRecords(gx, gy)) {
                // A limbered gun counts only in the pioneers' own hex.
                const bool placed = !Record::IsInTravel(*record) || HexPos(gx, gy) == HexPos(x, y);
                if (!Record::IsGun(*record) || Record::IsUncrewed(*record) || !placed ||
                    !IsInFormation(record->Formation(), order.item))
                    continue;
                XCList<HexPos> path;
                int cost = 0;
                const int steps =
                    self.ShortPath(x, y, gx, gy, path, cost, true, GuardPathKind, GuardPathMode, GuardPathBudgetMs);
                const bool found = steps > 0 || (steps == 0 && HexPos(gx, gy) == HexPos(x, y));
                // A gun without a path is still considered, at two points per hex: one 3 hexes off
                // costs 6 and loses to a path of 5.
                if (!found)
                    cost = 2 * HexDistance(x, y, gx, gy);
                if (cost < bestCost) {
                    bestCost = cost;
                    gunHex = HexPos(gx, gy);
                }
            }
    return gunHex.x != -1 && AIEnemyDistance(gunHex.x, gunHex.y) >= AIEnemyDistance(x, y);
}

// Ranges up to 5 are used in full, longer ones at half plus one: 5 gives 5, 6 gives 4 and 10 gives
// 6. A unit without an item has no reach.
int AIMove::FireReach(const UnitState& unit) const
{
    if (!unit.item)
        return 0;
    const int range = MaxWeaponRange(unit.item->Weapon());
    return range / 2 < 3 ? range : range / 2 + 1;
}

// Twice CloseDistance serves while it covers the command radius. With a CloseDistance of 4, a
// command radius of 7 gives 8, while one of 10 gives 10 if MaxDistance allows it, and 12 is the
// most it can give.
int AIMove::LeaderRadius(const UnitState& leader) const
{
    const int close = Tuning()[AITuning::CloseDistance];
    const int command = CommandRadius(leader, true);
    if (2 * close >= command)
        return 2 * close;
    return std::min({3 * close, Tuning()[AITuning::MaxDistance], command});
}
