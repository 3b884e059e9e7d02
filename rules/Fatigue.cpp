// The Fatigue layer: parameter table loading and unit fatigue.
#include "Fatigue.h"

#include "Auxiliary.h"
#include "DataFileOpener.h"
#include "GameMath.h"
#include "OptionalRule.h"
#include "RecordTraits.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Loads the parameter table and keeps unit fatigue between 0 and the maximum that table sets. Load
// has to come first, since AddFatigue and RandomFatigue read the table. Combat, losses and moves
// each pass TakesFatigue, then change the fatigue through AddFatigue and call Activity, which ends
// any work and adds the night charge. The Active flag on the unit keeps that charge from being
// added twice.
const char* const DataFolder = "Data";

} // namespace

bool Fatigue::Load()
{
    const bool loaded = Replace::Load();
    // Runs even when the base load failed, but after it, because the table is sized by the order
    // of battle's slots.
    const bool parameters = LoadParameters();
    // The battle's files failed already when loaded is false, and say why.
    if (loaded && !parameters)
        return RefuseLoad(_parameterLoadError);
    return loaded && parameters;
}

bool Fatigue::LoadParameters()
{
    _parameterLoadError = {};
    // Resetting before the path is looked at leaves a battle without a parameter file on the
    // defaults, not on the previous battle's values.
    _parameters.Reset(_oob.SlotCount());
    if (ParameterPath().Length() == 0)
        return true;
    std::string path;
    std::string problem;
    // The name comes from the battle file, which may come from the other player: it must
    // name a file below the game's folder.
    if (!ResolveGameFile(XCString(DataFolder), ParameterPath().Text(), path, problem)) {
        // No file is named yet: the record's field names the refused reference.
        _parameterLoadError =
            FileError{{}, 0, std::string("parameter data \"") + ParameterPath().Text() + "\"", problem};
        return false;
    }
    const std::unique_ptr<std::istream> in = OpenDataFile(path, "parameter data file", problem);
    if (!in) {
        _parameterLoadError = WholeFileError(path, problem);
        return false;
    }
    return _parameters.Read(*in, path, _parameterLoadError);
}

int Fatigue::FatigueLevel(const UnitState& unit)
{
    if (unit.fatigue >= ExhaustedFatigue)
        return 2;
    return unit.fatigue >= TiredFatigue ? 1 : 0;
}

void Fatigue::AddFatigue(UnitState& unit, int amount, bool markAtMaximum) const
{
    if (Record::IsUncrewed(unit))
        return;
    const int maximum = _parameters._maxFatigue;
    // With a maximum of 900, 880 + 50 stops at 900 without a mark; the next call finds the unit at
    // the maximum and may mark it. A negative amount does not lower a unit that stands at the
    // maximum.
    if (unit.fatigue < maximum)
        unit.fatigue = std::max(0, std::min(maximum, unit.fatigue + amount));
    else if (markAtMaximum)
        unit.flags |= UnitFlag::MoraleCheck;
}

int Fatigue::RandomFatigue(int base) const
{
    const double factor = _parameters._randomFatigueFactor;
    // With base 10, factor 5 and a draw of 0.5 this is 0.5 * 31, cut to 15, and the result is 35.
    // The added 1 lets a draw just below 1 reach the full 30.
    const double spread = std::trunc(RandomNumber(false) * ((factor - 2.0) * base + 1.0));
    // A factor below 2 makes the spread negative, so the result is held at base.
    return std::max(base, 2 * base + static_cast<int>(spread));
}

bool Fatigue::TakesFatigue(const UnitState& unit) { return Record::IsUnit(unit) || Record::IsOfKind(unit, KindShip); }

bool Fatigue::NightFatigue(bool night) const { return night && (_rules & OptionalRule::NightMovementFatigue) != 0; }

void Fatigue::Activity(UnitState& unit, bool night) const
{
    const unsigned work = UnitFlag::RepairingBridge | UnitFlag::MakingBreastworks;
    if (unit.flags & work) {
        unit.flags &= ~work;
        // Takes back what WorkFatigue added when the work began. A unit not yet active then pays
        // the same amount below, so 120 goes to 70 and back to 120.
        if (NightFatigue(night))
            AddFatigue(unit, -NightActivityFatigue, false);
    }
    if (!(unit.flags & UnitFlag::Active)) {
        unit.flags |= UnitFlag::Active;
        if (NightFatigue(night))
            AddFatigue(unit, NightActivityFatigue, false);
    }
}

void Fatigue::CombatFatigue(UnitState& unit, int amount, bool night) const
{
    if (!TakesFatigue(unit))
        return;
    AddFatigue(unit, amount, true);
    unit.flags |= UnitFlag::FoughtThisTurn;
    Activity(unit, night);
}

void Fatigue::LossFatigue(UnitState& unit, int amount, bool night) const
{
    if (!TakesFatigue(unit))
        return;
    AddFatigue(unit, amount, true);
    // Losses mark the unit for a morale check at any fatigue, where CombatFatigue does so just at
    // the maximum.
    unit.flags |= UnitFlag::FoughtThisTurn | UnitFlag::MoraleCheck;
    Activity(unit, night);
}

void Fatigue::MoveFatigue(UnitState& unit, bool night) const
{
    if (!TakesFatigue(unit))
        return;
    Activity(unit, night);
    // Added on every charging move, unlike the night charge in Activity.
    if (Record::IsCharging(unit))
        AddFatigue(unit, ChargeMoveFatigue, false);
}

void Fatigue::WorkFatigue(UnitState& unit, bool night, bool starting) const
{
    // Leaves the Active flag and the work flags as they are.
    if (NightFatigue(night))
        AddFatigue(unit, starting ? NightActivityFatigue : -NightActivityFatigue, false);
}
