// The Fatigue layer: the battle's parameter table, read from the battle's parameter data
// file when a battle is loaded, and the fatigue of units: levels, the gains of units that
// fire, fight, take losses or move, and the extra fatigue of night activity.
#pragma once

#include "ParameterData.h"
#include "Replace.h"

#include <string>

class Fatigue : public Replace {
public:
    Fatigue() = default;
    ~Fatigue() override = default;

    // Loads the battle's files through the layers below, then the parameter table: its
    // defaults for the order of battle's nations, then the battle's parameter data file
    // from "Data" when the battle names one. False when any part fails; the parameter
    // layer's own error then says why the parameter file failed, and so does LoadError
    // when the map and the order of battle were loaded.
    bool Load() override;

    // 0 below 300, 1 below 600, 2 from 600.
    static int FatigueLevel(const UnitState& unit);

    ParameterData _parameters;

protected:
    // 2a plus a random part of up to (factor - 2) a, at least a.
    int RandomFatigue(int base) const;
    // A unit (or ship) fires or fights.
    void CombatFatigue(UnitState& unit, int amount, bool night) const;
    // A unit (or ship) takes losses; it is also marked for a morale check.
    void LossFatigue(UnitState& unit, int amount, bool night) const;
    // A unit (or ship) moves or changes formation or facing.
    void MoveFatigue(UnitState& unit, bool night) const;
    // Night work on breastworks or a bridge begins (starting) or ends.
    void WorkFatigue(UnitState& unit, bool night, bool starting) const;

private:
    template <typename Engine> friend class FatigueView;

    // Fatigue from which a unit is tired (level 1) and exhausted (level 2).
    static constexpr int TiredFatigue = 300;
    static constexpr int ExhaustedFatigue = 600;
    // The fatigue of the first activity of a night turn under Night Movement Fatigue.
    static constexpr int NightActivityFatigue = 50;
    // The extra fatigue of each move of a charging unit.
    static constexpr int ChargeMoveFatigue = 15;

    // Adds amount (it may be negative), up to "Max Fatigue" and never below 0; a unit
    // already at the maximum keeps its fatigue and, with markAtMaximum, is marked for a
    // morale check. An uncrewed gun never changes.
    void AddFatigue(UnitState& unit, int amount, bool markAtMaximum) const;
    // Why the parameter file of the last Load failed.
    const FileError& ParameterLoadError() const { return _parameterLoadError; }

    bool LoadParameters();
    // What every activity does: work stops and the first activity of the turn counts.
    void Activity(UnitState& unit, bool night) const;
    bool NightFatigue(bool night) const;
    static bool TakesFatigue(const UnitState& unit);

    FileError _parameterLoadError;
};
