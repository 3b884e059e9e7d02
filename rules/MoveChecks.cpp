// The move checks: a step of a stack into an adjacent hex, the per-unit part of it, boats,
// stacking order, removal from the map and placement.
#include "Move.h"

#include "HexGeometry.h"
#include "OptionalRule.h"
#include "RecordTraits.h"
#include "Sides.h"

// Decides whether selected units may step into an adjacent hex, sail, restack, leave the map or be
// placed on it. A land step narrows by stages: CanMove trims the selection, CanMoveFromHex tests
// the stack as a whole, and CanUnitEnter then tests the records one by one through
// CanUnitEnterOne. The first test that fails ends the check and picks the message, so the order of
// the tests decides what the player reads. Most checks answer with a bool and leave the text to
// Refuse. CanChangeStackOrder and CanPlace return the text itself, empty on success, and on
// success they also carry out a change: the first charges movement, the second places the unit.
bool Move::InPhaseOnOwnHex(int x, int y, int count, const char* nothingSelected, const char* wrongPhase,
                           const char* otherSide)
{
    if (count == 0)
        return Refuse(nothingSelected);
    if (_phase != MovementPhase)
        return Refuse(wrongPhase);
    if (OtherSidesHex(x, y))
        return Refuse(otherSide);
    return true;
}

// The count is passed by reference because trimming can lower it. The caller must go on with the
// trimmed selection, since that is the one the answer holds for.
bool Move::CanMove(int fromX, int fromY, int toX, int toY, const int positions[], int& count)
{
    TrimSelectionToLimits(fromX, fromY, positions, count);
    if (count == 0)
        return Refuse("No units have been selected to move");
    return CanMoveFromHex(fromX, fromY, toX, toY, positions, count);
}

bool Move::CanMoveFromHex(int fromX, int fromY, int toX, int toY, const int positions[], int count)
{
    // An extra move is a property of the whole selection and of this destination. It lifts the
    // phase test here and the zone of control test below, and CanUnitEnterOne uses it to spare
    // leaders the allowance test.
    const bool extra = SelectionAllExtraMove(fromX, fromY, positions, count, toX, toY);
    if (_phase != MovementPhase && !extra)
        return Refuse("Cannot move units unless in Movement Phase");
    if (OtherSidesHex(fromX, fromY))
        return Refuse("Cannot move units from other side");
    const Direction d = Direction::FromAdjacent(fromX, fromY, toX, toY);
    // The map test has to come before the terrain and bridge lookups, because _bridges is indexed
    // directly with the destination coordinates.
    if (!d.IsHexside() || !IsOnMap(fromX, fromY) || !IsOnMap(toX, toY))
        return Refuse("Cannot move units to non-adjacent hex");
    const int fromSide = SideOfHex(fromX, fromY);
    const int toSide = SideOfHex(toX, toY);
    const bool overrun = CanOverrun(fromX, fromY, toX, toY, positions, count);
    // A hex held by the enemy can be entered by overrun or by pushing back. CanPushBack is asked
    // only when the hex is hostile and an overrun has already been ruled out.
    if (toSide == OtherSide(fromSide) && !overrun && !CanPushBack(fromX, fromY, toX, toY, positions, count))
        return Refuse("Cannot overrun or pushback enemy units in destination hex");
    if (toSide == fromSide && NationOfHex(toX, toY) != NationOfHex(fromX, fromY))
        return Refuse("Cannot move into hex containing units from other nations");
    if (Terrain(toX, toY) == TerrainType::Blocked)
        return Refuse("Cannot move units into blocked hex");
    const int weight = SelectionBridgeWeight(fromX, fromY, positions, count);
    // A bridge whose capacity equals the weight still carries the selection. The weight is that of
    // all selected units together, not of the heaviest one.
    if (HasBridge(toX, toY) && _bridges[toX][toY].capacity < weight)
        return Refuse("Bridge too weak to support movement");
    const bool column = SelectionAllInColumn(fromX, fromY, positions, count);
    const bool road =
        CanUseRoad(fromX, fromY, toX, toY, SelectionNonLeaderCount(fromX, fromY, positions, count), weight, true);
    // Open water at either end counts, so leaving a water hex is tested like entering one. Without
    // flagged units the selection needs both conditions, column and road; a column off the road is
    // refused, and so is a road step by units that are not all in column.
    if ((IsOpenWater(fromX, fromY) || IsOpenWater(toX, toY)) && !SelectionAllFlagged(fromX, fromY, positions, count) &&
        !(column && road))
        return Refuse("Crossing water without boats only possible by road movement across bridges or fords");
    if (CreekRoadCrossing(fromX, fromY, d) && !(column && road))
        return Refuse("Cannot cross creek except by road movement");
    // The stacking limits are tested only where the destination already belongs to the moving
    // side. A total exactly at a limit is accepted. A selection with strength 0 skips the strength
    // test, so it can join a hex that is already full in strength, but its counters are still
    // added up.
    if (toSide == fromSide) {
        const int strength = SelectionStackStrength(fromX, fromY, positions, count);
        if (strength != 0 && strength + HexStackStrength(toX, toY) > _parameters._maxStacking)
            return Refuse("Movement exceeds maximum stacking limitation");
        if (SelectionCounterPoints(fromX, fromY, positions, count) + HexCounterPoints(toX, toY) >
            _parameters._maxCounters)
            return Refuse("Movement exceeds maximum counter limitation");
    }
    // Both hexes must lie in an enemy zone for this refusal. An overrun, an extra move or the
    // WeakZoneOfControl rule each lifts it on its own.
    if (InEnemyZoc(fromX, fromY, -1) && InEnemyZoc(toX, toY, -1) && !overrun && !extra &&
        !(_rules & OptionalRule::WeakZoneOfControl))
        return Refuse("Cannot move units from enemy ZOC to enemy ZOC");
    if (IsOpenWater(fromX, fromY) && !HasBridge(fromX, fromY) && !IsFord(fromX, fromY) &&
        LeavesOnlyLeaders(fromX, fromY, positions, count))
        return Refuse("Cannot leave leaders behind in water hexes");
    // This applies to selections of leaders alone, and only while AIMode of the side is 0. With
    // the enemy at distance 3 from the start and 2 from the destination, the step is refused if
    // the nearest friendly unit is 2 or more from the destination. A friendly unit at distance 1
    // makes c smaller than b and allows it.
    if (SelectionAllLeaders(fromX, fromY, positions, count) && AIMode(_side) == 0) {
        const int enemy = OtherSide(_side);
        const int a = NearestVisibleDistance(fromX, fromY, enemy, 4);
        const int b = NearestVisibleDistance(toX, toY, enemy, 4);
        const int c = NearestUnitOfSide(toX, toY, _side, 4, fromX, fromY);
        if (b != 0 && a >= b && c >= b && !UnitsShown(toX, toY))
            return Refuse("Leader movement prevent by enemy threat");
    }
    return CanUnitEnter(fromX, fromY, d, positions, count);
}

// Tests the selection unit by unit, and one unit that fails stops the whole stack. The values that
// depend on the selection as a whole are worked out once before the loop, since each unit's cost
// is computed from the same count, weight and flags.
bool Move::CanUnitEnter(int fromX, int fromY, Direction d, const int positions[], int count)
{
    HexPos to;
    // Neighbour also fills in the destination that the rest of the method uses, so this test
    // cannot be moved below the first use of it.
    if (!IsOnMap(fromX, fromY) || !Neighbour(d, fromX, fromY, to))
        return Refuse("Cannot move off map");
    const bool extra = SelectionAllExtraMove(fromX, fromY, positions, count, to.x, to.y);
    const int nonLeaders = SelectionNonLeaderCount(fromX, fromY, positions, count);
    const bool allFlagged = SelectionAllFlagged(fromX, fromY, positions, count);
    const int weight = SelectionBridgeWeight(fromX, fromY, positions, count);
    for (UnitState* record : SelectedRecords(fromX, fromY, positions, count))
        if (!CanUnitEnterOne(*record, fromX, fromY, to, d, nonLeaders, allFlagged, weight, extra))
            return false;
    return true;
}

bool Move::CanUnitEnterOne(UnitState& record, int fromX, int fromY, HexPos to, Direction d, int nonLeaders,
                           bool allFlagged, int weight, bool extra)
{
    if (Record::IsGun(record) && !Record::IsInTravel(record))
        return Refuse("Artillery must be limbered to move");
    // The parts of an extended unit may drift apart up to distance 3. Going from 2 to 3 is allowed
    // and from 3 to 4 is refused, while going from 5 to 4 is allowed because it closes the gap.
    // Routed units are exempt, and so is a unit whose partner is not found.
    if (Record::IsExtended(record) && !Record::IsRouted(record)) {
        HexPos partnerHex;
        if (FindExtendedPartner(record, fromX, fromY, partnerHex)) {
            const int d1 = HexDistance(partnerHex.x, partnerHex.y, fromX, fromY);
            const int d2 = HexDistance(partnerHex.x, partnerHex.y, to.x, to.y);
            if (d1 < d2 && d2 > 3)
                return Refuse("Cannot move part of extended unit further away from other part");
        }
    }
    // The same distance rule ties skirmishers to their parent unit. It is skipped for routed units
    // and for those whose item is light, guard or skirmisher, so these may roam freely. A record
    // without an item is skipped as well, which keeps the item calls from using a null pointer.
    if (Record::IsSkirmisher(record) && !Record::IsRouted(record) && record.item && !record.item->IsLight() &&
        !record.item->IsGuard() && !record.item->IsSkirmisher()) {
        const int d1 = DistanceToParentUnit(record, fromX, fromY);
        const int d2 = DistanceToParentUnit(record, to.x, to.y);
        if (d1 < d2 && d2 > 3)
            return Refuse("Cannot move skirmishers further away from parent unit");
    }
    // CanUnitMove has already given its own reason, so nothing is refused a second time here;
    // another text would hide the precise one.
    if (!CanUnitMove(record))
        return false;
    const bool chateau = Terrain(to.x, to.y) == TerrainType::Chateau;
    if (chateau && Record::IsCavalry(record))
        return Refuse("Cavalry is not allowed to enter Chateau hexes");
    if (chateau && Record::IsGun(record))
        return Refuse("Artillery is not allowed to enter Chateau hexes");
    // A cost of 0 means the step is forbidden, not free. It has to be caught before the allowance
    // test, which a cost of 0 would pass for a unit with movement left.
    const int cost = MoveCost(record, fromX, fromY, d, nonLeaders, allFlagged, weight);
    if (cost == 0)
        return Refuse("Unit is not allowed to make requested move");
    // With allowance 4, a fresh unit may pay a step of 6, but one that has used 2 cannot pay 3,
    // since 5 exceeds 4. An allowance of 0 gets no free first step.
    const int allowance = Allowance(record);
    // A unit that has not moved may always make one step, however expensive.
    if (!(Record::IsLeader(record) && extra) && (record.movementUsed != 0 || allowance == 0) &&
        record.movementUsed + cost > allowance)
        return Refuse("Movement allowance exceeded");
    if (Record::IsRouted(record) && !RoutedMoveAllowed(record, fromX, fromY, to))
        return Refuse("Routed units can only increase distance to nearby enemies");
    if (Record::IsWagon(record) && HasSupplyWagon(to.x, to.y))
        return Refuse("Cannot move supply unit into hex with another supply unit");
    if (Record::IsCharging(record) && !record.facing.IsSelfOrClockwise(d))
        return Refuse("Cavalry cannot change facing during charge");
    return true;
}

// Both sides are taken from the unit's own item and not from _side, so the answer does not depend
// on whose turn it is. A record without an item gets side -1.
bool Move::RoutedMoveAllowed(const UnitState& record, int fromX, int fromY, HexPos to)
{
    const int side = record.item ? SideOfSlot(record.item->NationSlot()) : -1;
    const int enemy = OtherSide(side);
    const int a = NearestVisibleDistance(fromX, fromY, enemy, 7);
    const int b = NearestVisibleDistance(to.x, to.y, enemy, 7);
    const int c = NearestUnitOfSide(to.x, to.y, side, 7, fromX, fromY);
    // An enemy at distance b from the destination forbids the step when it would be no farther
    // away than before and no friendly unit is closer. With a = 3, b = 2 and c = 4 the move is
    // refused; with c = 1 it is allowed. Next to an enemy, at b = 1, friendly units no longer
    // help. Keeping the same distance, such as a = 2 and b = 2, counts as not getting away.
    return !(b != 0 && b <= 6 && a >= b && (b == 1 || c >= b));
}

// Holds the conditions that pin a unit whatever its destination, so that land steps and boat steps
// share them. Movement points are not looked at here; both callers test them separately.
bool Move::CanUnitMove(const UnitState& record)
{
    if (Record::HasFlags(record, UnitFlag::Fired))
        return Refuse("Unit that has fired cannot move");
    if (Record::HasFlags(record, UnitFlag::Meleed))
        return Refuse("Unit that has meleed cannot move");
    if (Record::HasFlags(record, UnitFlag::Fixed))
        return Refuse("Fixed unit cannot move");
    if (Record::IsUncrewed(record))
        return Refuse("Uncrewed unit cannot move");
    if (Record::HasFlags(record, UnitFlag::MakingBreastworks))
        return Refuse("Units making breastworks cannot move");
    return true;
}

// Tells whether the selection can go on with an overrun. One unit with its allowance used up stops
// all of them, while leaders are not counted. The allowance test sets no refusal text, so a false
// from it carries no message.
bool Move::CanStillMove(int fromX, int fromY, int toX, int toY, const int positions[], int count)
{
    if (!CanOverrun(fromX, fromY, toX, toY, positions, count))
        return false;
    for (const UnitState* record : SelectedRecords(fromX, fromY, positions, count))
        if (!Record::IsLeader(*record) && record->movementUsed >= Allowance(*record))
            return false;
    return true;
}

// Runs the normal move check while the selected units are marked as moving, then takes the mark
// away again. The mark exists only for the duration of CanMove, and the caller gets records with
// the same flags2 as before.
bool Move::CanPushBackMove(int fromX, int fromY, int toX, int toY, int positions[], int& count)
{
    if (!CanPushBack(fromX, fromY, toX, toY, positions, count))
        return false;
    const auto records = SelectedRecords(fromX, fromY, positions, count);
    std::vector<unsigned> saved;
    // The complete flags2 value is kept, not just the bit, so a unit that was already marked as
    // moving stays marked afterwards.
    for (UnitState* record : records) {
        saved.push_back(record->flags2);
        record->flags2 |= UnitFlag2::Moving;
    }
    const bool allowed = CanMove(fromX, fromY, toX, toY, positions, count);
    // The flags are restored on refusal too. The loop runs over the records gathered before the
    // check, not over count, because CanMove may have trimmed the count and the dropped units
    // would keep the mark.
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i]->flags2 = saved[i];
    return allowed;
}

XCString Move::CanChangeStackOrder(int x, int y, const int positions[], int count)
{
    if (count == 0)
        return "No units have been selected to change position";
    if (OtherSidesHex(x, y))
        return "Cannot change units from other side";
    if (_phase != MovementPhase)
        return "Cannot change stacking order except in Movement Phase";
    // One unit in the hex that has fired blocks the change even if it is not selected. Only a
    // selection made up of leaders gets past this test.
    if (FiredStrength(x, y, true) != 0 && !SelectionAllLeaders(x, y, positions, count))
        return "Cannot change stacking order if a unit has already fired";
    const auto records = SelectedRecords(x, y, positions, count);
    // All units are tested before any is charged, so a refusal leaves no unit with part of the
    // cost paid.
    for (const UnitState* record : records) {
        if (Record::IsGun(*record) && (!Record::IsInTravel(*record) || Record::IsUncrewed(*record)))
            return "Cannot change stacking order of unlimbered or uncrewed artillery";
        if (Record::IsInSquare(*record))
            return "Cannot change stacking order of square formations";
        if (Record::HasFlags(*record, UnitFlag::Fired))
            return "Cannot change stacking order if a unit has already fired";
        // The change costs a third of the allowance, rounded down. With an allowance of 10 the
        // cost is 3: a unit that has used 7 can still pay, one that has used 8 cannot.
        if (!Record::IsLeader(*record) && record->movementUsed + Allowance(*record) / 3 > Allowance(*record))
            return "Cannot change stacking order - not enough movement left";
    }
    const bool night = IsNight();
    // The price is paid here, so each successful call costs movement again. Leaders pay nothing.
    // An allowance below 3 gives a third of 0, and then no fatigue is added either.
    for (UnitState* record : records) {
        if (Record::IsLeader(*record))
            continue;
        const int third = Allowance(*record) / 3;
        record->movementUsed += third;
        if (third != 0)
            MoveFatigue(*record, night);
    }
    return "";
}

// Removal has its own list of forbidding states instead of using CanUnitMove: units that have
// fired or meleed may still leave the map.
bool Move::CanRemoveFromMap(int x, int y, const int positions[], int count)
{
    if (!InPhaseOnOwnHex(x, y, count, "No units have been selected to remove",
                         "Cannot remove units unless in Movement Phase", "Cannot remove units from other side"))
        return false;
    if (!IsExitHex(x, y))
        return Refuse("Units are not on a valid exit hex");
    for (const UnitState* record : SelectedRecords(x, y, positions, count)) {
        if (Record::HasFlags(*record, UnitFlag::Fixed))
            return Refuse("Fixed unit cannot be removed");
        if (Record::IsUncrewed(*record))
            return Refuse("Uncrewed unit cannot be removed");
        if (Record::HasFlags(*record, UnitFlag::MakingBreastworks))
            return Refuse("Units making breastworks cannot be removed");
    }
    return true;
}

// Boats do not go through CanMoveFromHex, so bridge weight, stacking and zones of control play no
// part in their step.
bool Move::CanMoveBoats(int fromX, int fromY, int toX, int toY, const int positions[], int count)
{
    if (!InPhaseOnOwnHex(fromX, fromY, count, "Unit is not allowed to make requested move",
                         "Cannot move units unless in Movement Phase", "Cannot move units from other side"))
        return false;
    if (!Direction::FromAdjacent(fromX, fromY, toX, toY).IsHexside() || !IsOnMap(fromX, fromY) || !IsOnMap(toX, toY))
        return Refuse("Cannot move units to non-adjacent hex");
    // Boats ask for water whatever the season.
    if (Terrain(fromX, fromY) != TerrainType::Water)
        return Refuse("Unit cannot move");
    if (Terrain(toX, toY) != TerrainType::Water)
        return Refuse("Must move boat units from one water hex to another");
    if (HasBridge(toX, toY))
        return Refuse("Boats cannot move under bridges");
    // An enemy in the destination always stops boats, since they have no overrun or pushback.
    if (SideOfHex(toX, toY) == OtherSide(_side))
        return Refuse("Cannot overrun or pushback enemy units in destination hex");
    for (const UnitState* record : SelectedRecords(fromX, fromY, positions, count)) {
        if (!CanUnitMove(*record))
            return false;
        // The cost of the step is not considered, only whether movement is left: 3 used of 4
        // passes, 4 of 4 does not.
        if (record->movementUsed >= Allowance(*record))
            return Refuse("Movement allowance exceeded");
        if (Record::IsOfKind(*record, KindShip) && HasShip(toX, toY))
            return Refuse("Cannot move ship into hex with another ship");
    }
    return true;
}

XCString Move::CanPlace(const UnitState& record, int x, int y)
{
    if (!IsOnMap(x, y))
        return "Placement exceeds maximum stack limitation";
    const int side = record.item ? SideOfSlot(record.item->NationSlot()) : -1;
    if (side == OtherSide(SideOfHex(x, y)))
        return "Cannot mix units from different sides in same hex";
    const int counters = HexCounterPoints(x, y);
    // Exit hexes are free of both limits. Elsewhere the strength limit applies only when the hex
    // already holds counters, so a unit stronger than the limit can still be placed alone in an
    // empty hex.
    if (!IsExitHex(x, y) &&
        (counters >= _parameters._maxCounters ||
         (counters != 0 && StackStrength(record) + HexStackStrength(x, y) > _parameters._maxStacking)))
        return "Placement exceeds maximum stack limitation";
    if (HasBridge(x, y) && _bridges[x][y].capacity < BridgeWeightClass(record))
        return "Bridge is too weak to support unit";
    // An empty answer means that the unit has already been put on the map, so the caller must not
    // place it again.
    PlaceUnit(record, x, y, true);
    return "";
}
