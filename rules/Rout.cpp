// The Rout layer: disorder and rout checks, rally, fatigue recovery and the flight of routed units.
#include "Rout.h"

#include "GameMath.h"
#include "HexGeometry.h"
#include "MovementAllowance.h"
#include "OptionalRule.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>
#include <sstream>

namespace {

// The marks the turn's rout checks and rally leave on units.
constexpr unsigned TurnMarks = UnitFlag::RoutChecked | UnitFlag::RoutCheckFailed | UnitFlag::Enfiladed;

// Units that rest do not recover fatigue: routed, uncrewed, active, making breastworks, repairing.
constexpr unsigned NoRecovery =
    UnitFlag::Routed | UnitFlag::Uncrewed | UnitFlag::Active | UnitFlag::MakingBreastworks | UnitFlag::RepairingBridge;

// Both flags are also part of NoRecovery, so a working unit gains no rest in the turn in which it
// is charged for its work.
constexpr unsigned Working = UnitFlag::RepairingBridge | UnitFlag::MakingBreastworks;

bool IsUnlimberedGun(const UnitState& unit) { return Record::IsGun(unit) && !Record::IsInTravel(unit); }

void ListHex(XCList<HexPos>& hexes, int x, int y) { hexes.Append(HexPos(x, y)); }

} // namespace

// Gives an empty string when nothing was checked. RoutPhase relies on this to tell whether there
// was any check at all.
XCString Rout::CountLine(int done, const char* phrase, int checked)
{
    if (checked == 0)
        return XCString();
    std::ostringstream line;
    line << "***** " << done << phrase << checked << " units checked *****\n";
    return XCString(line);
}

// ---- Disorder ----

const XCString& Rout::DisorderChecks(XCString& report, XCList<HexPos>& changedHexes)
{
    int checked = 0;
    int disordered = 0;
    // The records of a hex are visited one after another, so remembering the last listed hex is
    // enough to list each hex once.
    HexPos lastListed(-1, -1);
    ForEachRecordOfSide(_side, [&](UnitState& record, int x, int y) {
        if (!Record::HasFlags(record, UnitFlag::MoraleCheck))
            return;
        // The mark is used up whether the check passes or fails, so each request leads to a single
        // roll.
        record.flags &= ~UnitFlag::MoraleCheck;
        ++checked;
        if (!DisorderCheck(record, x, y, checked))
            return;
        ++disordered;
        if (!(lastListed == HexPos(x, y)))
            ListHex(changedHexes, x, y);
        lastListed = HexPos(x, y);
    });
    report = CountLine(disordered, " units disordered out of ", checked);
    return report;
}

// Returns true only when the unit goes from good order to disorder. A unit already disordered that
// fails again is passed to Disorder but not reported as newly disordered.
bool Rout::DisorderCheck(UnitState& unit, int x, int y, int salt)
{
    // A gun whose fatigue level is below 1 is exempt and makes no roll.
    if (Record::IsGun(unit) && FatigueLevel(unit) < 1)
        return false;
    const int morale = MoraleValue(unit, x, y, true);
    // The seed comes from the unit, its hex, the turn, the phase and the salt, so the same
    // situation gives the same roll. The running count as salt ties the result to the order in
    // which units are checked.
    SeedRandom(static_cast<int>(UnitEventSeed(unit, x, y, _turn, _phase, salt)), true);
    // A roll up to the morale passes: with morale 4, a 5 or 6 fails.
    if (DieRoll(6, true) <= morale)
        return false;
    const bool wasInOrder = Record::IsInGoodOrder(unit);
    Disorder(unit, false);
    return wasInOrder && Record::IsDisordered(unit);
}

// Works on the side that is not moving: each unit still marked as charging is passed to Disorder
// and loses the mark, so it is not handled again.
void Rout::DisorderMarkedUnits(XCList<HexPos>& changedHexes)
{
    HexPos lastListed(-1, -1);
    ForEachRecordOfSide(OtherSide(_side), [&](UnitState& record, int x, int y) {
        if (!Record::IsCharging(record))
            return;
        Disorder(record, false);
        record.flags &= ~UnitFlag::Charging;
        if (!(lastListed == HexPos(x, y)))
            ListHex(changedHexes, x, y);
        lastListed = HexPos(x, y);
    });
}

// ---- Rally and fatigue ----

const XCString& Rout::Rally(XCString& report, XCList<HexPos>& changedHexes)
{
    int checked = 0;
    int rallied = 0;
    HexPos lastListed(-1, -1);
    ForEachRecordOfSide(_side, [&](UnitState& record, int x, int y) {
        if (RallyUnit(record, x, y, checked, rallied) && !(lastListed == HexPos(x, y))) {
            ListHex(changedHexes, x, y);
            lastListed = HexPos(x, y);
        }
    });
    report = CountLine(rallied, " units rallied out of ", checked);
    return report;
}

// Returns true when the hex needs redrawing, which is wider than a rally: releasing a fixed unit
// also counts, without raising either total.
bool Rout::RallyUnit(UnitState& unit, int x, int y, int& checked, int& rallied)
{
    if (Record::IsRouted(unit)) {
        ++checked;
        const int rating = LeaderRatingNear(unit, x, y);
        SeedRandom(static_cast<int>(UnitEventSeed(unit, x, y, _turn, _phase, checked)), true);
        // The roll must be below the leader's rating, so a rating of 3 rallies on 1 or 2. A unit
        // that fails SkirmisherNearParent stays routed without a roll.
        if (!SkirmisherNearParent(unit, x, y) || DieRoll(6, true) >= rating)
            return false;
        Changes::Rally(unit);
        // The mark exempts the unit from rout checks until the turn's marks are cleared, so it
        // cannot rout again right after rallying.
        unit.flags |= UnitFlag::RoutChecked;
        UpdateObjectiveHolder(x, y);
        ++rallied;
        return true;
    }
    // An enemy zone of control over its hex frees a fixed unit. A routed unit does not get this
    // far, as the branch above has already returned.
    if (Record::HasFlags(unit, UnitFlag::Fixed) && InEnemyZoc(x, y, SideOfHex(x, y))) {
        unit.flags &= ~UnitFlag::Fixed;
        return true;
    }
    return false;
}

const XCString& Rout::RecoverFatigue(XCString& report, XCList<HexPos>& changedHexes)
{
    int checked = 0;
    int recovered = 0;
    const bool night = IsNight();
    HexPos lastListed(-1, -1);
    ForEachRecordOfSide(_side, [&](UnitState& record, int x, int y) {
        // Recovery has to come before the Active mark is cleared below, since that mark is what
        // denies rest to units that were active.
        const bool changed = RecoverUnitFatigue(record, checked, recovered);
        if (Record::HasFlags(record, Working))
            WorkFatigue(record, night, true);
        record.flags &= ~UnitFlag::Active;
        if (changed && !(lastListed == HexPos(x, y))) {
            ListHex(changedHexes, x, y);
            lastListed = HexPos(x, y);
        }
    });
    report = CountLine(recovered, " units recovered all fatigue out of ", checked);
    return report;
}

// Only units that have fatigue and are free to rest are counted as checked. A unit whose recovery
// comes out as 0 is counted too but reports no change.
bool Rout::RecoverUnitFatigue(UnitState& unit, int& checked, int& recovered)
{
    if (unit.fatigue == 0 || Record::HasFlags(unit, NoRecovery))
        return false;
    ++checked;
    const int rate = IsNight() ? _parameters._nightRecovery : _parameters._dayRecovery;
    // The amount is random and scales with the rate, fractions dropped. With a rate of 10 and a
    // random number of 0.5 it is 0.5 * 2 * 11 = 11, so a fatigue of 8 falls to 0 and one of 15 to
    // 4.
    const int recovery = static_cast<int>(RandomNumber(false) * 2 * (rate + 1));
    const int left = unit.fatigue - recovery;
    unit.fatigue = std::max(0, left);
    if (left < 1)
        ++recovered;
    return recovery > 0;
}

// ---- Rout ----

const XCString& Rout::RoutPhase(XCString& report, XCList<HexPos>& changedHexes)
{
    // The checks only mark the units that fail, and StragglersReport then turns those marks into
    // routs. An empty report means no unit was checked, so clearing the marks is all that remains.
    RoutChecks(report, changedHexes);
    if (report.Length() > 0)
        StragglersReport(report, changedHexes);
    else
        ClearTurnMarks();
    return report;
}

// Rolls for the side's marked units hex by hex. A failure draws in the rest of the hex and then
// the neighbouring hexes. Which units are drawn in depends on who failed.
const XCString& Rout::RoutChecks(XCString& report, XCList<HexPos>& changedHexes)
{
    RoutTally tally;
    const int side = _side;
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y) {
            if (SideOfHex(x, y) != side)
                continue;
            bool checked = false;
            bool failed = false;
            bool general = false;
            for (UnitState* record : HexRecords(x, y)) {
                if (!Record::HasFlags(*record, UnitFlag::MoraleCheck))
                    continue;
                record->flags &= ~UnitFlag::MoraleCheck;
                const bool failure = RoutCheck(*record, x, y, 0, tally.checked + 1);
                ++tally.checked;
                checked = true;
                if (!failure)
                    continue;
                ++tally.routed;
                failed = true;
                // When only skirmishers failed, the rout spreads to skirmishers alone. One failure
                // by any other unit exposes all units.
                general = general || !Record::IsSkirmisher(*record);
            }
            // The Enfiladed mark has served the checks of the marked units and is removed before
            // the rest of the hex rolls.
            ClearUnitFlagsInHex(x, y, UnitFlag::Enfiladed);
            if (failed) {
                // The other units of the same hex check first, with modifier 0. The neighbours
                // follow from depth 1.
                RoutHex(x, y, general, side, 0, tally, changedHexes);
                SpreadRout(x, y, general, 1, tally, changedHexes);
            } else if (checked) {
                ListHex(changedHexes, x, y);
            }
        }
    report = CountLine(tally.routed, " units routed out of ", tally.checked);
    return report;
}

// Gives a unit its one rout check and returns true if it fails. A unit that passes is still passed
// to Disorder, unless it is already routed. A failure sets a mark here, and the rout itself
// follows in StragglersReport.
bool Rout::RoutCheck(UnitState& unit, int x, int y, int modifier, int salt)
{
    if (Record::HasFlags(unit, UnitFlag::RoutChecked))
        return false;
    // Set before anything else, so that units exempt from the roll count as checked too. This mark
    // also keeps the spreading of a rout from coming back to the same unit.
    unit.flags |= UnitFlag::RoutChecked;
    if (IsUnlimberedGun(unit))
        return false;
    int morale = MoraleValue(unit, x, y, true);
    // Under RoutLimiting the distance from the first rout helps morale: morale 3 at depth 2
    // becomes 5, so only a 6 fails. Units still waiting for their own check get no such help.
    if ((_rules & OptionalRule::RoutLimiting) && !Record::HasFlags(unit, UnitFlag::MoraleCheck))
        morale += modifier;
    SeedRandom(static_cast<int>(UnitEventSeed(unit, x, y, _turn, _phase, salt)), true);
    const int roll = DieRoll(6, true);
    if (roll <= morale) {
        if (!Record::IsRouted(unit))
            Disorder(unit, false);
        return false;
    }
    if (Record::IsRouted(unit)) {
        // An already routed unit loses men by the margin of failure. A roll of 5 against morale 3
        // costs a gun 2 points and other units twice _strengthPoint.
        const int stragglers = Record::IsGun(unit) ? roll - morale : (roll - morale) * _parameters._strengthPoint;
        // At least one point of strength survives, and the booked loss is capped to match. A unit
        // of 80 facing 100 stragglers loses 79.
        AddLoss(unit.item, -1, -1, std::min(stragglers, unit.strength - 1), true, false);
        unit.strength = std::max(1, unit.strength - stragglers);
    }
    unit.flags |= UnitFlag::RoutCheckFailed;
    return true;
}

// Checks the units of one hex that have not been checked yet and tells whether any failed. Hexes
// not held by the given side are left untouched, so a rout does not cross to the enemy.
bool Rout::RoutHex(int x, int y, bool allUnits, int side, int modifier, RoutTally& tally, XCList<HexPos>& changedHexes)
{
    if (SideOfHex(x, y) != side)
        return false;
    bool failed = false;
    for (UnitState* record : HexRecords(x, y)) {
        if (!Record::IsUnit(*record) || Record::HasFlags(*record, UnitFlag::RoutChecked))
            continue;
        if (!allUnits && !Record::IsSkirmisher(*record))
            continue;
        const bool failure = RoutCheck(*record, x, y, modifier, tally.checked + 1);
        ++tally.checked;
        if (failure) {
            ++tally.routed;
            failed = true;
        }
    }
    ListHex(changedHexes, x, y);
    return failed;
}

// Follows the rout outward, going on from a neighbour only if a unit failed there. Each failure
// uses up a unit not checked before, so the recursion must come to an end.
void Rout::SpreadRout(int x, int y, bool allUnits, int depth, RoutTally& tally, XCList<HexPos>& changedHexes)
{
    const int side = SideOfHex(x, y);
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        if (!Neighbour(d, x, y, n))
            continue;
        if (RoutHex(n.x, n.y, allUnits, side, depth, tally, changedHexes))
            SpreadRout(n.x, n.y, allUnits, depth + 1, tally, changedHexes);
    }
}

// Appends to the count line already in report, so it has to run after RoutChecks.
void Rout::StragglersReport(XCString& report, XCList<HexPos>& changedHexes)
{
    int routed = 0;
    ForEachRecord([&](UnitState& record, int x, int y) {
        if (!Record::HasFlags(record, UnitFlag::RoutCheckFailed))
            return;
        // Read before Changes::Rout, since afterwards a unit that was routed before could not be
        // told from a new rout.
        const bool wasRouted = Record::IsRouted(record);
        Changes::Rout(record);
        ListHex(changedHexes, x, y);
        ++routed;
        if (routed <= NamedStragglers) {
            report += record.DisplayName() + AtHexText(x, y);
            if (wasRouted)
                report += " [lost stragglers]";
            // Units beyond NamedStragglers still rout and have their hexes listed. They share a
            // single closing line.
            report += "\n";
        } else if (routed == NamedStragglers + 1) {
            report += "and others...\n";
        }
    });
    // The marks are cleared after the loop because RoutCheckFailed is what selects the units
    // above.
    ClearUnitFlags(UnitFlag::MoraleCheck | TurnMarks);
}

void Rout::ClearTurnMarks() { ClearUnitFlags(TurnMarks); }

// ---- Flight ----

void Rout::EndOfTurn(XCList<HexPos>& first, XCList<HexPos>& second)
{
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y) {
            if (SideOfHex(x, y) != _side)
                continue;
            // The routed units are gathered before any of them moves, because each flight changes
            // the hex's records. The test on movementUsed keeps a unit that fled into a hex
            // scanned later from fleeing again.
            std::vector<UnitState*> fleeing;
            for (UnitState* record : HexRecords(x, y))
                if (Record::IsRouted(*record) && record->movementUsed == 0)
                    fleeing.push_back(record);
            for (UnitState* record : fleeing)
                RoutMove(*record, x, y, first, second);
        }
}

// Returns the positions, counted from 1, of the leaders who go along with a routed unit. All of
// them leave a hex without fighting units. Otherwise only a computer-run side sends leaders away:
// commanding ones and those of a formation above the unit's.
std::vector<int> Rout::FleeingLeaders(const UnitState& unit, int x, int y) const
{
    const bool noFightersLeft = HexFightingUnitCount(x, y) == 0;
    const bool computerSide = AIMode(SideOfHex(x, y)) != 0;
    const Item* formation = unit.Formation();
    std::vector<int> positions;
    int position = 0;
    for (const UnitState* record : HexRecords(x, y)) {
        ++position;
        if (!Record::IsLeader(*record))
            continue;
        const Item* own = record->Formation();
        const bool above = formation && own && own != formation && own->Contains(formation);
        if (noFightersLeft || (computerSide && (record->IsCommandingLeader() || above)))
            positions.push_back(position);
    }
    return positions;
}

bool Rout::MayFleeOn(HexPos hex, int steps) const
{
    if (steps >= MaxFlightSteps)
        return false;
    // The first steps are free. After that the unit runs on only while its hex is spotted and is
    // not disorder terrain, up to MaxFlightSteps.
    return steps < SureFlightSteps || (SpottedLevel(hex.x, hex.y) != 0 && !IsDisorderTerrain(hex.x, hex.y, true));
}

void Rout::RoutMove(UnitState& unit, int x, int y, XCList<HexPos>& first, XCList<HexPos>& second)
{
    // An earlier flight from the same hex may already have removed this unit, so its position is
    // looked up again.
    const int position = PositionOf(x, y, &unit);
    if (position == 0)
        return;
    unit.flags &= ~UnitFlag::Fixed;
    // Flight costs half the allowance. A unit that finds no way out gets this back below.
    unit.movementUsed = MovementAllowance(_parameters, unit, false) / 2;
    const Item* formation = unit.Formation();
    const bool organisation = formation && (formation->Kind() == KindBrigade || formation->Kind() == KindDivision);
    std::vector<int> group{position};
    const std::vector<int> leaders = FleeingLeaders(unit, x, y);
    group.insert(group.end(), leaders.begin(), leaders.end());
    int count = static_cast<int>(group.size());

    HexPos at(x, y);
    std::vector<HexPos> passed{at};
    int steps = 0;
    while (MayFleeOn(at, steps)) {
        const HexPos next = RetreatHex(at.x, at.y, group.data(), count, organisation, false);
        // Returning to a hex already passed ends the flight, so the unit does not run back and
        // forth.
        if (next == HexPos(-1, -1) || std::find(passed.begin(), passed.end(), next) != passed.end())
            break;
        const int fleeingSide = SideOfHex(at.x, at.y);
        // Any enemy stack in the way is eliminated first, so that the fleeing group enters a
        // cleared hex.
        if (SideOfHex(next.x, next.y) == OtherSide(fleeingSide))
            EliminateStack(next.x, next.y, NationOfHex(at.x, at.y));
        count = Changes::MoveUnits(at.x, at.y, next.x, next.y, group.data(), count);
        MarkStep(at.x, at.y, next.x, next.y);
        // The starting hex and the final one go into first, and the hexes passed between them into
        // second.
        ListHex(steps == 0 ? first : second, at.x, at.y);
        passed.push_back(next);
        at = next;
        ++steps;
        if (count == 0)
            break;
    }
    if (steps == 0)
        unit.movementUsed = 0;
    ListHex(first, at.x, at.y);
}
