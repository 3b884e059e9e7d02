// The Scenario layer: a battle opened or read, the phase advance, the processing on
// entering each phase, the status line, the victory points and the title.
#include "Scenario.h"

#include "OptionalRule.h"
#include "Sides.h"

#include <string>

// The report is emptied and the cursor, melee and trip fire are reset before the file is read, so
// a failed read returns false with an empty report and those resets already done.
bool Scenario::StartBattle(std::istream& scenario, XCString& report, TurnNumbers& numbers, XCList<HexPos>& changedHexes,
                           const std::string& source)
{
    _cursor = HexPos(-1, -1);
    ClearMelee();
    ResetTripFire();
    report = "";
    if (!ReadScenario(scenario, source))
        return false;
    // Both splits come before the first arrivals, so scheduled cavalry is already divided when
    // ReinforcementArrivals deals with it.
    SplitOversizedCavalry();
    SplitReinforcementCavalry();
    InitialWeather();
    CommandAtStart();
    ReserveArrivalsAmmo();
    // One scratch string serves all the steps; each returned text is added to the report before
    // part goes to the next call.
    XCString part;
    report += ReinforcementArrivals(part, numbers.reinforcements);
    report += ReleaseUnits(part, numbers.releases, changedHexes);
    report += Withdrawals(part, numbers.withdrawals, changedHexes);
    // Recomputed after the arrivals, releases and withdrawals, so that the spotting release below
    // works from the positions they leave.
    RecomputeAll();
    report += ReleaseSpottedFixedUnits(part, changedHexes);
    return true;
}

bool Scenario::ReadBattle(std::istream& battle, bool upgrade, const std::string& source)
{
    _cursor = HexPos(-1, -1);
    ClearMelee();
    ResetTripFire();
    if (!Read(battle, upgrade, source))
        return false;
    SplitOversizedCavalry();
    SplitReinforcementCavalry();
    return true;
}

void Scenario::ResetTurnState()
{
    _cursor = HexPos(-1, -1);
    ClearMelee();
    ResetTripFire();
    Reset();
}

// Daylight is tested before the base step, so the minutes passed on go by the light of the phase
// being left.
bool Scenario::AdvancePhase()
{
    _cursor = HexPos(-1, -1);
    const int minutes = IsDaylight() ? _parameters._dayTurnMinutes : _parameters._nightTurnMinutes;
    return Units::AdvancePhase(_parameters._firstSide, minutes);
}

// The turn start report runs for each phase. Offensive Fire then adds only disorder checks and
// Melee nothing, both returning before the recompute; Movement runs the long sequence, and the
// remaining phases go straight to the recompute and the spotting release.
const XCString& Scenario::EnterPhase(XCString& report, XCList<HexPos>& changedHexes, XCList<HexPos>& secondHexes,
                                     TurnNumbers& numbers)
{
    XCString part;
    report = TurnStartReport(part, numbers.reinforcements, numbers.releases, numbers.withdrawals, changedHexes);
    if (_phase == OffensiveFirePhase) {
        report += DisorderChecks(part, changedHexes);
        return report;
    }
    if (_phase == MeleePhase)
        return report;
    if (_phase == MovementPhase) {
        // Both sides enter a Movement phase, so this test keeps the weather to one advance per
        // round.
        if (_side == _parameters._firstSide)
            WeatherAdvance();
        ClearMelee();
        DisorderMarkedUnits(changedHexes);
        if (_rules & OptionalRule::IsolationRules)
            report += IsolationReport(part, changedHexes);
        report += CommandPhase(part, changedHexes);
        // Rally must come before RoutPhase, which clears the turn's rally marks as well as those
        // of the rout checks.
        report += Rally(part, changedHexes);
        report += RecoverFatigue(part, changedHexes);
        report += RoutPhase(part, changedHexes);
        report += Resupply(part, changedHexes);
        report += ReplaceLeaders(part, changedHexes, -1);
        report += BreastworksBuilt(part, changedHexes);
        report += BridgesRepaired(part, changedHexes);
        report += RandomBridgeDamage(part, changedHexes);
        report += BatteriesRecrewed(part, changedHexes);
        // Flight comes last, so it takes in units that RoutPhase has just routed and spares those
        // that rallied. For a unit fleeing from A through B and C to D, A and D go to
        // changedHexes, B and C to secondHexes.
        EndOfTurn(changedHexes, secondHexes);
    }
    RecomputeAndListChanges(changedHexes);
    report += ReleaseSpottedFixedUnits(part, changedHexes);
    return report;
}

const XCString& Scenario::StatusText(XCString& out) const
{
    Forces::StatusText(out);
    out += ", ";
    out += IsDawn() ? "Dawn" : IsDusk() ? "Dusk" : IsFullDay() ? "Day" : "Night";
    const int visibility = CurrentVisibility();
    out += (" (Visibility: " + std::to_string(visibility) + (visibility == 1 ? " hex" : " hexes")).c_str();
    // Closes the bracket opened before the visibility, with or without the fatigue note.
    out += IsNight() && (_rules & OptionalRule::NightMovementFatigue) ? ", Move Fatigue)" : ")";
    // Weather entries are numbered from 1; outside 1 to Count the text ends after the visibility,
    // which also keeps the lookups below in range.
    if (_weather < 1 || _weather > _parameters.Weather().Count())
        return out;
    const ParameterData& p = _parameters;
    const std::string weather = ", " + std::string(p.WeatherName(_weather).Text()) +
                                " (Move Cost: " + std::to_string(p.WeatherMoveCost(_weather)) +
                                "%, Art. Fire: " + std::to_string(p.WeatherArtilleryMod(_weather)) +
                                "%, Non Art. Fire: " + std::to_string(p.WeatherFireMod(_weather)) +
                                "%, Attack Mod: " + std::to_string(p.WeatherAttackMod(_weather)) + "%";
    out += weather.c_str();
    out += p.WeatherHasFlag(ParameterData::NoChargesFlag, _weather) ? ", No Charges allowed)" : ")";
    return out;
}

int Scenario::VictoryPoints() const
{
    const int first = _parameters._firstSide;
    int points = 0;
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y) {
            const ObjectiveHex objective = Objective(x, y);
            // A negative holder means nobody, and is tested first so that SideOfSlot is not asked
            // about it.
            const bool heldByFirst = objective.holder >= 0 && SideOfSlot(objective.holder) == first;
            if (objective.value > 0 && heldByFirst)
                points += objective.value;
            else if (objective.value < 0) {
                // An exit hex: worth -value - 1 to whoever holds it, against the first side
                // when nobody does.
                const int worth = -objective.value - 1;
                // A value of -11 gives a worth of 10: +10 if the first side holds the hex, -10 if
                // the other side or nobody does. An ordinary objective, by contrast, adds nothing
                // unless the first side holds it.
                points += heldByFirst ? worth : -worth;
            }
        }
    return points;
}

XCString Scenario::Title() const { return _title.Length() != 0 ? _title : _parameters._title; }
