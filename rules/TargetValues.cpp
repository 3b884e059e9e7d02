// The fire values: what a firing unit's weapon is worth at a range, and the modifiers of
// the target, its terrain and the weather that make it a fire strength against one unit.
// Nothing here changes the battle.
#include "Target.h"

#include "HexGeometry.h"
#include "OptionalRule.h"
#include "RecordTraits.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Turns a unit's strength, weapon and condition into a fire value, and that value into a fire
// strength against one target. FireStrength calls FireValue first, then multiplies the result in
// turn for the target's kind and formation, the crowding of its hex and the weather. It does not
// call TargetModifier: the percentage for flank and terrain is worked out apart and can enter only
// through the modifier parameter. Values are integers and each step truncates, so changing the
// order of the steps can change the result.
constexpr int CavalryFireNear = 6;
constexpr int CavalryFireFar = 12;
constexpr int GreatestElevationSteps = 2;
// From this range artillery fire that needs a line of sight suffers from the weather.
constexpr int WeatherArtilleryRange = 5;
// Travel formation of infantry: column; with square, the formations fire hits hardest.
constexpr unsigned ColumnOrSquare = UnitFlag::Square | UnitFlag::Travel;

bool IsFormedInfantryTarget(const UnitState& target)
{
    return Record::IsInfantry(target) && !Record::IsSkirmisher(target) && Record::HasFlags(target, ColumnOrSquare);
}

// value x numerator / denominator without overflow; the denominator is positive.
int Scaled(int value, long long numerator, long long denominator)
{
    // The division truncates toward zero: 7 at 3/2 gives 10, not 11.
    return static_cast<int>(static_cast<long long>(value) * numerator / denominator);
}

} // namespace

// Scales in place and keeps the result at 1 or more, so repeated halving cannot wipe a fire out: 1
// at 1/2 truncates to 0 and is raised to 1. A zero denominator skips the scaling but not this
// floor.
void Target::ScaleFire(int& value, int numerator, int denominator)
{
    if (denominator != 0)
        value = Scaled(value, numerator, denominator);
    value = std::max(value, 1);
}

// Searches outward from range 1. A weapon without any value also gives MaxRange, so that result
// alone does not prove that it can fire there.
int Target::MinWeaponRange(char letter) const
{
    for (int range = 1; range <= WeaponTable::MaxRange; ++range)
        if (_parameters.WeaponValue(letter, range) != 0.0)
            return range;
    return WeaponTable::MaxRange;
}

// FireShares fills both vectors in the order of HexRecords, which is why one index serves all
// three. The unit is found by address: a copy of a record matches nothing and yields 0.0 with a
// share of 0.
double Target::FireShareOf(const UnitState& unit, int x, int y, int& share) const
{
    std::vector<int> shares;
    std::vector<double> multipliers;
    FireShares(shares, multipliers, x, y);
    const auto records = HexRecords(x, y);
    share = 0;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i] == &unit) {
            share = shares[i];
            return multipliers[i];
        }
    return 0.0;
}

// Halvings come first and stack, each truncating; the percentages are summed and applied once at
// the end. A value of 40 for a disordered unit that has moved goes to 20, then 10; quality 6 (+20)
// with fatigue level 1 (-10) makes +10, giving 11.
int Target::FireValue(const UnitState& unit, int x, int y, int range, int modifier, bool counterCharge) const
{
    int share = 0;
    const int strength = static_cast<int>(FireShareOf(unit, x, y, share));
    const char letter = unit.item ? unit.item->Weapon() : ' ';
    double raw = _parameters.WeaponValue(letter, range) * strength;
    if (Record::IsGun(unit))
        raw *= GunFireFactor;
    int value = static_cast<int>(raw);
    if (Record::IsDisordered(unit))
        ScaleFire(value, 1, 2);
    if (unit.movementUsed != 0)
        ScaleFire(value, 1, 2);
    if (Record::HasFlags(unit, UnitFlag::MakingBreastworks | UnitFlag::RepairingBridge))
        ScaleFire(value, 1, 2);
    // A unit of the side other than _side fires at half value, unless counterCharge is set.
    // FireStrength sets it from the target's Committed flag.
    if (SideOfUnit(unit) != _side && !counterCharge)
        ScaleFire(value, 1, 2);
    int m = modifier;
    const int quality = unit.Quality();
    if (quality >= 6)
        m += 20;
    else if (quality <= 2)
        m -= 20;
    const int level = FatigueLevel(unit);
    // At level 2 the penalty doubles from 20 to 40 once fatigue stands exactly at its maximum.
    if (level == 1)
        m -= 10;
    else if (level == 2)
        m -= unit.fatigue == _parameters._maxFatigue ? 40 : 20;
    if (m != 0) {
        // Without this bound a sum such as -130 would turn the value negative; at -100 it becomes
        // 0.
        m = std::max(m, -100);
        value = Scaled(value, m + 100, 100);
    }
    return value;
}

int Target::FireStrength(const UnitState& firer, const UnitState& target, int range, int x, int y, int tx, int ty,
                         int modifier) const
{
    int v = FireValue(firer, x, y, range, modifier, Record::HasFlags(target, UnitFlag::Committed));
    const bool gunFires = Record::IsGun(firer);
    // The hex's whole skirmisher strength decides, not the target's own. With a stacking limit of
    // 100 the bound is 12: at 12 the fire is quartered, at 13 it keeps its full value.
    if (Record::IsSkirmisher(target) && SkirmisherStrength(tx, ty) <= _parameters._maxStacking / 8)
        ScaleFire(v, 1, 4);
    if (gunFires && IsFormedInfantryTarget(target))
        ScaleFire(v, 3, 2);
    if (Record::IsGun(target) && Record::IsInTravel(target))
        ScaleFire(v, 3, 2);
    // Excludes the gun case above, so a formed target gets one of the two factors: a value of 10
    // becomes 15 from a gun and 12 from other weapons.
    if (!gunFires && IsFormedInfantryTarget(target))
        ScaleFire(v, 5, 4);
    if (Record::IsWagon(target))
        v *= 2;
    if (_rules & OptionalRule::TargetDensityModifier) {
        // A stacking limit of 1 would make the threshold 0: the rule then has nothing to scale by.
        const int threshold = 2 * _parameters._maxStacking / 3;
        const int stacked = HexStackStrength(tx, ty);
        // Crowding only raises the fire, in proportion to the excess. With a limit of 90 the
        // threshold is 60, and a hex holding 75 turns 40 into 50; below 60 nothing changes.
        if (threshold > 0 && stacked >= threshold)
            v = Scaled(v, stacked, threshold);
    }
    // Other weapons take their weather percentage at every range and leave here, so the artillery
    // percentage below is for guns alone.
    if (!gunFires)
        return Scaled(v, _parameters.WeatherFireMod(_weather), 100);
    const char letter = firer.item ? firer.item->Weapon() : ' ';
    if (range >= WeatherArtilleryRange && !_parameters.CanFireIndirect(letter))
        return Scaled(v, _parameters.WeatherArtilleryMod(_weather), 100);
    return v;
}

int Target::TargetModifier(int x, int y, int tx, int ty, const UnitState& target, bool allSkirmishers) const
{
    return FlankFireModifier(x, y, tx, ty, target, allSkirmishers) + TerrainFireModifier(x, y, tx, ty, target);
}

// The target is enfiladed when the firer's hex lies outside the arc of its facing. Columns,
// squares, ships and a target passed as all skirmishers have no flank to hit.
bool Target::IsEnfiladed(int x, int y, int tx, int ty, const UnitState& target, bool allSkirmishers) const
{
    return !allSkirmishers && !Record::HasFlags(target, ColumnOrSquare) && !Record::IsOfKind(target, KindShip) &&
           !IsInArc(tx, ty, target.facing, x, y);
}

// Mounted cavalry takes the full modifier up to range 6, half of it from 7 to 12 and none beyond.
// Enfilade is added on top, so both can apply to one fire.
int Target::FlankFireModifier(int x, int y, int tx, int ty, const UnitState& target, bool allSkirmishers) const
{
    int modifier = 0;
    if (IsMountedCavalry(target)) {
        const int range = HexDistance(x, y, tx, ty);
        if (range <= CavalryFireNear)
            modifier = _parameters._cavalryFire;
        else if (range <= CavalryFireFar)
            modifier = _parameters._cavalryFire / 2;
    }
    if (IsEnfiladed(x, y, tx, ty, target, allSkirmishers))
        modifier += _parameters._enfiladedFire;
    return modifier;
}

int Target::TerrainFireModifier(int x, int y, int tx, int ty, const UnitState& target) const
{
    Direction first;
    Direction second;
    DirectionsTowards(x, y, tx, ty, first, second);
    // The line to the target may run between two hex directions, so the target has two sides
    // toward the firer, and cover on either one counts.
    const Direction towardFirer[] = {first.Opposite(), second.Opposite()};
    const auto facesFirer = [&](DirectionSet sides) {
        return sides.Contains(towardFirer[0]) || sides.Contains(towardFirer[1]);
    };
    int modifier = _parameters._terrainCombat[static_cast<std::size_t>(Terrain(tx, ty))];
    // Only skirmishers keep the modifier of building or rough terrain.
    if (!Record::IsSkirmisher(target) && IsBuildingOrRough(tx, ty))
        modifier = 0;
    // A gun out of travel formation loses the modifier of its village or forest when a hex next to
    // it toward the firer lies on the map and is neither.
    if (Record::IsGun(target) && !Record::IsInTravel(target) && IsVillageOrForest(tx, ty))
        for (Direction d : towardFirer) {
            HexPos neighbour;
            if (Neighbour(d, tx, ty, neighbour) && !IsVillageOrForest(neighbour.x, neighbour.y))
                modifier = 0;
        }
    // Hexsides and breastworks count only for a target that has not moved.
    if (target.movementUsed == 0) {
        // The table holds the hexside layers directly after the terrain types, hence the offset in
        // the index.
        for (int k = 0; k < HexsideLayerCount; ++k)
            if (facesFirer(Hexsides(tx, ty, LayerOf(k))))
                modifier += _parameters._terrainCombat[static_cast<std::size_t>(TerrainTypeCount + k)];
        if (facesFirer(Breastworks(tx, ty)))
            modifier += _parameters._breastworksFireModifier;
    }
    if (HasFortification(tx, ty, FortificationBits::Abatis))
        modifier += _parameters._abatisFire;
    else if (HasFortification(tx, ty, FortificationBits::Trench))
        modifier += _parameters._trenchFire;
    // Only a target above the firer gets this modifier, and for two steps at most: a climb of 5
    // counts as 2.
    const int climb = Elevation(tx, ty) - Elevation(x, y);
    if (climb > 0)
        modifier += _parameters._elevationCombat * std::min(climb, GreatestElevationSteps);
    if (FiresThroughSkirmishers(x, y, tx, ty))
        modifier -= ThroughSkirmishersModifier;
    // The bound covers terrain alone; TargetModifier adds the flank part afterwards.
    return std::max(modifier, LeastTerrainModifier);
}

bool Target::FiresThroughSkirmishers(int x, int y, int tx, int ty) const
{
    // The line of this firer and this target, whatever test ran last; the sight layer's
    // state is left as it was.
    return LineThroughSkirmishers(x, y, tx, ty);
}
