// The Count layer: size tests, counting and sums of the units of a hex or a selection,
// and the tests of hexes and units that the checks above ask.
#include "Count.h"

#include "HexGeometry.h"
#include "Item.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>

namespace {

bool IsCavalryUnit(const UnitState& r) { return Record::IsUnit(r) && Record::IsCavalry(r); }
bool IsGunUnit(const UnitState& r) { return Record::IsUnit(r) && Record::IsGun(r); }
int Strength(const UnitState& r) { return r.strength; }

// The map label's rounding of a strength.
int RoundedStrength(int strength)
{
    // Anything below 10 is shown as 1, a strength of 0 included, so a unit on the map is not
    // labelled 0.
    if (strength < 10)
        return 1;
    // Integer division cuts the remainder off, so the label rounds down: 87 gives 80.
    if (strength < 100)
        return strength / 10 * 10;
    // Thousands keep one step of 1000, so 2750 gives 2000, while 999 falls through to the hundreds
    // and gives 900.
    if (strength > 999)
        return strength / 1000 * 1000;
    return strength / 100 * 100;
}

} // namespace

// ---- Size tests ----

bool Count::IsOversizedLine(const UnitState& unit) const
{
    // A strength equal to the limit is not oversized: IsSmallUnit takes it with <=, so a two-rank
    // unit passes exactly one of the two tests. IsLargeUnit and IsModerateUnit split the other
    // units in the same way, and a record without an item fails all four.
    return unit.item && unit.item->IsTwoRankLine() &&
           unit.strength > _parameters._extendedLineValue[ExtendedTwoRankLine];
}

bool Count::IsLargeUnit(const UnitState& unit) const
{
    return unit.item && !unit.item->IsTwoRankLine() &&
           unit.strength > _parameters._extendedLineValue[ExtendedThreeRankLine];
}

bool Count::IsSmallUnit(const UnitState& unit) const
{
    return unit.item && unit.item->IsTwoRankLine() &&
           unit.strength <= _parameters._extendedLineValue[ExtendedTwoRankLine];
}

bool Count::IsModerateUnit(const UnitState& unit) const
{
    return unit.item && !unit.item->IsTwoRankLine() &&
           unit.strength <= _parameters._extendedLineValue[ExtendedThreeRankLine];
}

bool Count::CanExtendLine(const UnitState& unit) const
{
    if (!unit.item)
        return false;
    // The gun test comes first, so artillery is measured against its own limit whatever
    // IsTwoRankLine says of its item.
    const ExtendedLineKind kind = Record::IsGun(unit)          ? ExtendedArtillery
                                  : unit.item->IsTwoRankLine() ? ExtendedTwoRankLine
                                                               : ExtendedThreeRankLine;
    return unit.strength > _parameters._extendedLineValue[kind];
}

// ---- Counting and sums ----

int Count::CounterPoints(const UnitState& unit) const
{
    if (Record::IsLeader(unit))
        return 0;
    // Despite its name, the parameter is not divided by: it is the number of points that one
    // cavalry unit counts for.
    if (IsCavalryUnit(unit))
        return _parameters._cavalryCounterDivisor;
    if (IsGunUnit(unit))
        return _parameters._artilleryCounterDivisor;
    // Every other record that is not a leader counts one point, whatever its strength.
    return 1;
}

int Count::SelectionCounterPoints(int x, int y, const int positions[], int count) const
{
    return SumInSelection(x, y, positions, count, [this](const UnitState& r) { return CounterPoints(r); });
}

int Count::HexCounterPoints(int x, int y) const
{
    return SumInHex(x, y, [this](const UnitState& r) { return CounterPoints(r); });
}

int Count::StackStrength(const UnitState& unit) const
{
    if (!Record::IsUnit(unit))
        return 0;
    // The parameter multiplies the strength here: with a value of 3, 200 cavalry fill the room of
    // 600 infantry.
    if (Record::IsCavalry(unit))
        return unit.strength * _parameters._cavalryStackingDivisor;
    if (Record::IsGun(unit))
        return unit.strength * _parameters._artilleryStackingDivisor;
    // A unit that is neither cavalry, gun nor infantry takes no stacking room.
    return Record::IsInfantry(unit) ? unit.strength : 0;
}

int Count::SelectionStackStrength(int x, int y, const int positions[], int count) const
{
    return SumInSelection(x, y, positions, count, [this](const UnitState& r) { return StackStrength(r); });
}

int Count::HexStackStrength(int x, int y) const
{
    return SumInHex(x, y, [this](const UnitState& r) { return StackStrength(r); });
}

int Count::NonLeaderCount(int x, int y) const { return CountUnits(x, y); }

int Count::SelectionNonLeaderCount(int x, int y, const int positions[], int count) const
{
    return SumInSelection(x, y, positions, count, [](const UnitState& r) { return Record::IsLeader(r) ? 0 : 1; });
}

int Count::HexFightingUnitCount(int x, int y) const
{
    return SumInHex(x, y, [](const UnitState& r) {
        return !Record::IsLeader(r) &&
                       !Record::HasFlags(r, UnitFlag::Skirmishers | UnitFlag::Routed | UnitFlag::Uncrewed)
                   ? 1
                   : 0;
    });
}

int Count::HexStrength(int x, int y, bool guns) const
{
    // The flag picks one of two separate groups: true sums only the guns, false only the units
    // that are not guns. The two are never added together, since their strengths are in different
    // measures.
    return SumInHex(
        x, y, [guns](const UnitState& r) { return Record::IsUnit(r) && Record::IsGun(r) == guns ? r.strength : 0; });
}

int Count::SelectionUnitStrength(int x, int y, const int positions[], int count) const
{
    return SumInSelection(x, y, positions, count,
                          [](const UnitState& r) { return Record::IsUnit(r) ? r.strength : 0; });
}

int Count::SelectionArtilleryStrength(int x, int y, const int positions[], int count) const
{
    return SumInSelection(x, y, positions, count, [](const UnitState& r) { return IsGunUnit(r) ? r.strength : 0; });
}

int Count::HexArtilleryStrength(int x, int y) const { return HexStrength(x, y, true); }

int Count::HexCombatStrength(int x, int y) const
{
    return SumInHex(x, y, [](const UnitState& r) {
        if (!Record::IsUnit(r) || Record::IsUncrewed(r))
            return 0;
        // Each strength point of a crewed gun weighs as 50 men, so a hex with 400 infantry and 6
        // guns gives 400 + 300 = 700.
        return Record::IsGun(r) ? r.strength * 50 : r.strength;
    });
}

int Count::HexLineStrength(int x, int y) const
{
    return SumInHex(x, y, [](const UnitState& r) {
        if (Record::IsInfantry(r))
            return r.strength;
        // Multiplying before dividing keeps the integer result close: 250 gives 750 / 4 = 187,
        // whereas 3 / 4 worked out first would be 0.
        return Record::IsDismountedCavalry(r) ? r.strength * 3 / 4 : 0;
    });
}

int Count::SkirmisherStrength(int x, int y) const
{
    return SumInHex(x, y, [](const UnitState& r) { return Record::IsSkirmisher(r) ? Strength(r) : 0; });
}

int Count::HexCavalryStrength(int x, int y, bool withDisordered) const
{
    return SumInHex(x, y, [withDisordered](const UnitState& r) {
        return Record::IsMountedCavalry(r) && (withDisordered || !Record::IsDisordered(r)) ? r.strength : 0;
    });
}

int Count::HexMountedCavalryStrength(int x, int y, Direction d) const
{
    return SumInHex(x, y, [d](const UnitState& r) {
        // Only cavalry that faces d, is in good order and has not yet used any movement adds its
        // strength.
        return Record::IsMountedCavalry(r) && r.facing == d && !Record::IsDisordered(r) && r.movementUsed == 0
                   ? r.strength
                   : 0;
    });
}

int Count::FiredStrength(int x, int y, bool withSkirmishers) const
{
    return SumInHex(x, y, [this, withSkirmishers](const UnitState& r) {
        if (!Record::HasFlags(r, UnitFlag::Fired) || (Record::IsSkirmisher(r) && !withSkirmishers))
            return 0;
        // Guns are scaled by the factor StackStrength uses, so their fire can be added to the men
        // of the other arms.
        return Record::IsGun(r) ? r.strength * _parameters._artilleryStackingDivisor : r.strength;
    });
}

int Count::DisplayStrength(int x, int y, bool, bool& limbered, bool guns) const
{
    // Set before either branch, so the caller gets a defined value; it stays false when guns are
    // not asked for.
    limbered = false;
    if (guns) {
        // Guns in travel formation only raise the flag and are left out of the sum below: 4
        // deployed and 6 travelling guns return 4 with limbered true.
        ForEachInHex(x, y, [&](const UnitState& r) { limbered = limbered || (IsGunUnit(r) && Record::IsInTravel(r)); });
        return SumInHex(x, y,
                        [](const UnitState& r) { return IsGunUnit(r) && !Record::IsInTravel(r) ? r.strength : 0; });
    }
    // Each unit is rounded before the sum, so two units of 150 show as 100 + 100 = 200, not 300.
    return SumInHex(x, y, [](const UnitState& r) {
        return Record::IsUnit(r) && !Record::IsGun(r) ? RoundedStrength(r.strength) : 0;
    });
}

// ---- Hex and unit tests ----

bool Count::HasShip(int x, int y) const
{
    return AnyInHex(x, y, [](const UnitState& r) { return Record::IsOfKind(r, KindShip); });
}

bool Count::HasEngagedUnit(int x, int y, const Item* formation) const
{
    return AnyInHex(x, y, [formation](const UnitState& r) {
        return Record::HasFlags(r, UnitFlag::FoughtThisTurn) && (!formation || r.Formation() == formation);
    });
}

bool Count::IsMountedCavalry(const UnitState& unit) { return Record::IsMountedCavalry(unit); }

bool Count::IsInfantryColumn(const UnitState& unit)
{
    return Record::IsInfantry(unit) && Record::IsInTravel(unit) && !Record::IsSkirmisher(unit) &&
           !Record::IsRouted(unit);
}

bool Count::CanChangeFacingInLine(const UnitState& unit, bool squareMatters)
{
    // A square prevents the turn only when the caller asks for it; a rout always does.
    if (Record::IsRouted(unit) || (squareMatters && Record::IsInSquare(unit)))
        return false;
    return (Record::IsInfantry(unit) || Record::IsCavalry(unit)) && !Record::IsInTravel(unit);
}

bool Count::SameHexSelectionComplete(int x, int y, const int positions[], int count) const
{
    const auto selected = SelectedRecords(x, y, positions, count);
    const auto inLine = [](const UnitState* r) { return CanChangeFacingInLine(*r, true); };
    // With nobody in the selection able to turn in line, an empty selection included, there is
    // nothing to complete.
    if (std::none_of(selected.begin(), selected.end(), inLine))
        return true;
    // Once one selected unit can turn in line, all such units of the hex must be selected. With A
    // and B in line and C in column, A alone fails, while A and B pass without C.
    for (const UnitState* record : HexRecords(x, y))
        if (inLine(record) && std::find(selected.begin(), selected.end(), record) == selected.end())
            return false;
    return true;
}

int Count::NationOfSideInSelection(int x, int y, const int positions[], int count) const
{
    // The first match in the selection decides, even if later units belong to another nation of
    // the side.
    for (const UnitState* record : SelectedRecords(x, y, positions, count))
        if (SideOfUnit(*record) == _side)
            return record->item->NationSlot();
    return -1;
}

bool Count::IsFrontOfStack(const UnitState& unit, int x, int y) const
{
    // Only records listed before the unit can deny it the front; the walk ends when it reaches the
    // unit itself.
    for (const UnitState* record : HexRecords(x, y)) {
        if (record == &unit)
            return true;
        if (Record::IsInSquare(*record) || Record::IsInTravel(*record) || !Record::IsUnit(*record))
            continue;
        if (Record::IsInfantry(*record) || Record::IsCavalry(*record))
            return false;
        // A crewed gun unit blocks from strength 6 up; one of 5 or less leaves the front open to
        // those behind it.
        if (Record::IsGun(*record) && !Record::IsUncrewed(*record) && record->strength > 5)
            return false;
    }
    return true;
}

bool Count::ShelteredInSquare(const UnitState& unit, int x, int y) const
{
    return (Record::IsGun(unit) || Record::IsSkirmisher(unit)) && EnemyCavalryAdjacent(x, y, SideOfUnit(unit)) &&
           FormedInSquare(x, y);
}

bool Count::MixedOrganization(int x, int y, const UnitState& unit) const
{
    const auto formed = [](const UnitState& r) {
        return Record::IsUnit(r) && !Record::IsGun(r) && !Record::IsSkirmisher(r);
    };
    if (!formed(unit))
        return false;
    const Item* formation = unit.Formation();
    // The unit may itself stand in the hex without harm, as its own formation never differs.
    return AnyInHex(x, y, [&](const UnitState& r) { return formed(r) && r.Formation() != formation; });
}

bool Count::HexHoldsParentOf(const UnitState& unit, int x, int y) const
{
    // Skirmishers carry the same item as their parent unit, so they must be excluded; otherwise a
    // skirmisher would find itself as its parent at distance 0.
    return AnyInHex(x, y, [&](const UnitState& r) { return r.item == unit.item && !Record::IsSkirmisher(r); });
}

int Count::DistanceToParentUnit(const UnitState& unit, int x, int y) const
{
    for (int hx = 0; hx < Width(); ++hx)
        for (int hy = 0; hy < Height(); ++hy)
            if (HexHoldsParentOf(unit, hx, hy))
                return HexDistance(x, y, hx, hy);
    // A parent that is nowhere on the map gives 0, the same as one in the hex itself, so
    // SkirmisherNearParent then places no limit.
    return 0;
}

bool Count::SkirmisherNearParent(const UnitState& unit, int x, int y) const
{
    // Units that are not skirmishing, and those whose item is light, guard or skirmisher, are free
    // of the distance rule.
    if (!Record::IsSkirmisher(unit) || !unit.item || unit.item->IsLight() || unit.item->IsGuard() ||
        unit.item->IsSkirmisher())
        return true;
    return DistanceToParentUnit(unit, x, y) < 4;
}

bool Count::AdjacentToSide(int x, int y, int side) const
{
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos neighbour;
        if (IsOnMap(x, y) && Neighbour(d, x, y, neighbour) && SideOfHex(neighbour.x, neighbour.y) == side)
            return true;
    }
    return false;
}

bool Count::EnemyCombatUnitsNear(int x, int y, int side) const
{
    if (!IsOnMap(x, y))
        return false;
    // A side other than 0 or 1, such as -1, stands for _side.
    const int enemy = OtherSide(side == 0 || side == 1 ? side : _side);
    const auto combat = [](const UnitState& r) {
        return !Record::IsLeader(r) && !Record::IsSkirmisher(r) && !Record::IsRouted(r) && !Record::IsWagon(r);
    };
    if (SideOfHex(x, y) == enemy && AnyInHex(x, y, combat))
        return true;
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        // A high hexside or gate shuts out the enemy behind it; the test of the hex itself above
        // has no such exception.
        if (Neighbour(d, x, y, n) && !HasHighOrGate(x, y, d) && SideOfHex(n.x, n.y) == enemy &&
            AnyInHex(n.x, n.y, combat))
            return true;
    }
    return false;
}

bool Count::HexCannotFire(int x, int y) const
{
    // One armed record with ammunition is enough to make this false; an empty hex or one off the
    // map gives true.
    return !AnyInHex(x, y, [this](const UnitState& r) {
        return r.item && MaxWeaponRange(r.item->Weapon()) != 0 && !Record::HasFlags(r, UnitFlag::OutOfAmmunition);
    });
}

int Count::MaxWeaponRange(char letter) const
{
    // Searching downwards makes the first hit the longest range, even when the weapon has no value
    // at some shorter ones.
    for (int range = 100; range >= 1; --range)
        if (_parameters.WeaponValue(letter, range) != 0)
            return range;
    return 0;
}

int Count::ArtilleryInRangeCount(const UnitState& unit) const
{
    if (!unit.item)
        return 0;
    const int slot = unit.item->NationSlot();
    // For a computer side only guns that can reach the enemy distance of their hex count; for
    // other sides, all deployed and crewed guns of the nation do.
    const bool computer = AIMode(SideOfUnit(unit)) != 0;
    int count = 0;
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y)
            count += SumInHex(x, y, [&](const UnitState& r) {
                if (!IsGunUnit(r) || r.item->NationSlot() != slot || Record::IsInTravel(r) || Record::IsUncrewed(r))
                    return 0;
                // Each gun unit adds one, whatever its strength.
                return !computer || MaxWeaponRange(r.item->Weapon()) >= AIEnemyDistance(x, y) ? 1 : 0;
            });
    return count;
}

bool Count::ArtilleryAmmoPlentiful(const UnitState& unit) const
{
    if (!unit.item)
        return false;
    const int guns = ArtilleryInRangeCount(unit);
    // The nation's stock is shared evenly among the counted gun units, rounded down; the test for
    // zero avoids a division by zero.
    const int perGun = guns == 0 ? 0 : _artilleryAmmo[unit.item->NationSlot()] / guns;
    // The share must be at least the number of turns after this one. With 40 rounds, 8 gun units
    // and turn 10 of 15, 5 > 4 holds; with 39 the share is 4 and it fails. On the last turn even a
    // share of 0 passes.
    return perGun > _lastTurn - _turn - 1;
}

// The -1 for a record without an item matches neither side, so NationOfSideInSelection passes over
// such a record before it reads the item.
int Count::SideOfUnit(const UnitState& unit) const { return unit.item ? SideOfSlot(unit.item->NationSlot()) : -1; }
