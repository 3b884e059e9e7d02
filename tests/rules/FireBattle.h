// The small battle the fire tests shoot in: the rule tests' battle with a weapon table whose
// values are easy to multiply by hand, artillery ammunition for every nation, daylight, turn
// 5, and losses that are a fixed part of the fire strength unless a test asks for dice.
#pragma once

#include "FixedWeek.h"
#include "GameClock.h"
#include "GameMath.h"
#include "RulesBattle.h"
#include "RulesView.h"
#include "SightView.h"
#include "Target.h"
#include "TargetView.h"

#include <chrono>
#include <ctime>
#include <set>
#include <utility>

namespace rulesbattle {

// The Target layer with hexes whose units can be hidden from the enemy.
class FireEngine : public TargetView<SightView<RulesView<Target>>> {
public:
    bool UnitsShown(int x, int y) const override { return Target::UnitsShown(x, y) && !hidden.count({x, y}); }

    std::set<std::pair<int, int>> hidden;
};

// Weapon values by range, from range 1.
inline void SetWeapon(ParameterData& p, char letter, std::initializer_list<double> values, bool indirect = false,
                      bool mounted = false)
{
    WeaponTable::Weapon& weapon = *p.Weapons().Find(letter);
    weapon.values.fill(0.0);
    int range = 0;
    for (double value : values)
        weapon.values[static_cast<std::size_t>(range++)] = value;
    weapon.fireIndirect = indirect;
    weapon.firesMounted = mounted;
}

// Muskets "M" reach 3 hexes, rifles "R" 4, cannon "C" and naval guns "N" 10, carbines "S"
// 1; a 600-man line fires with 600 men and a battery with each of its guns (up to 8).
// "Fire Low" = "Fire High" = 200 per mille: a fire strength of f costs exactly f / 5.
template <typename Engine> void SetFireBattle(Engine& engine)
{
    ParameterData& p = engine._parameters;
    p._maxStacking = 2000;
    p._maxCounters = 8;
    p._extendedLineValue = {600, 900, 8};
    p._columnFire = AllNations(5);
    p._maxFatigue = 900;
    p._fireLow = 200.0;
    p._fireHigh = 200.0;
    p._artilleryFireValue = 50;
    p._leaderLossDenominator = 100;
    SetWeapon(p, 'M', {0.1, 0.05, 0.02});
    SetWeapon(p, 'R', {0.1, 0.1, 0.05, 0.05});
    SetWeapon(p, 'C', {1.0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
    SetWeapon(p, 'N', {0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
    SetWeapon(p, 'S', {0.05});
    for (int slot = 0; slot < NationSlotCount; ++slot)
        engine.SetArtilleryAmmo(slot, 100);
    p._dawnHour = 5;
    p._duskHour = 21;
    static_cast<Date&>(engine) = Date(1809, 5, 21, 12, 0);
    engine._side = 0;
    engine._phase = MovementPhase;
    engine._turn = 5;
    engine._lastTurn = 20;
}

using ::FixWeekOfYear;

// Seeds the unseeded generator so that its draw after the skipped ones is (close to) value,
// from 0 to 1.
inline void NextUnseededDraw(double value, int skipped = 0)
{
    // A draw is (s & 0x7FFFFFFF) / 2^31 after the step s = s * 1103515245 + 12345: the seed
    // is found by taking the steps back, with the multiplier's inverse modulo 2^32.
    const std::uint32_t multiplier = 1103515245u;
    std::uint32_t inverse = 1;
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - multiplier * inverse;
    std::uint32_t seed = static_cast<std::uint32_t>(value * 2147483648.0);
    for (int step = 0; step <= skipped; ++step)
        seed = (seed - 12345u) * inverse;
    SeedRandom(static_cast<int>(seed), false);
}

} // namespace rulesbattle
