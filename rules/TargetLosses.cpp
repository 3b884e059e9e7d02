// What a fire costs the target and the firers: the loss roll on the running fire seed, the
// loss applied with its remnant, fatigue and morale marks, leader casualties, and the
// ammunition the firers spend.
#include "Target.h"

#include "GameMath.h"
#include "HexGeometry.h"
#include "OptionalRule.h"
#include "RandomGlobals.h"
#include "RandomHolder.h"
#include "RecordTraits.h"

#include <algorithm>

namespace {

// A remnant of at most this many men (times the unseeded draw) is lost with the rest.
constexpr int RemnantMen = 10;
// A loss is heavy against at least this strength.
constexpr int HeavyLossFloor = 25;
constexpr double DefensiveGunAmmunitionChance = 0.5;
constexpr double ShipAmmunitionChance = 0.01;
// In the first turns only isolated guns roll for their ammunition.
constexpr int SparedAmmunitionTurns = 4;

// Fates of Replace::AddCasualty.
constexpr int Killed = 0;
constexpr int Wounded = 1;

// Only exactly 1 takes the singular, so 0 reads as "0 Men".
std::string Counted(int n, const char* one, const char* many) { return std::to_string(n) + (n == 1 ? one : many); }

// Low ammunition becomes none; full ammunition becomes low; none stays none.
void WorsenAmmunition(UnitState& unit, int& low, int& out)
{
    // One call worsens the supply by a single step, and the counters record only real changes: a
    // unit with full ammunition needs two calls to run out, and a third changes nothing.
    if (Record::HasFlags(unit, UnitFlag::OutOfAmmunition))
        return;
    if (Record::HasFlags(unit, UnitFlag::LowAmmunition)) {
        unit.flags = (unit.flags & ~UnitFlag::LowAmmunition) | UnitFlag::OutOfAmmunition;
        ++out;
    } else {
        unit.flags |= UnitFlag::LowAmmunition;
        ++low;
    }
}

} // namespace

// Seeds the generator on each call, so the same strength on the same running seed gives the same
// loss, whatever was drawn in between.
int Target::LossRoll(int strength) const
{
    SeedRandom(_fireSeed, true);
    int loss = _parameters.FireLoss(strength, false);
    if (_rules & OptionalRule::OptionalFireResults) {
        // The optional rule averages two rolls, which makes extreme losses rarer. The inverted
        // seed gives the second roll its own sequence; losses of 9 and 4 become 6, rounded down.
        SeedRandom(~_fireSeed, true);
        loss = (loss + _parameters.FireLoss(strength, false)) / 2;
    }
    return loss;
}

std::string Target::LossText(const UnitState& unit, int amount)
{
    if (Record::IsWagon(unit))
        return Counted(amount, " Supply", " Supplies");
    if (Record::IsGun(unit))
        return Counted(amount, " Gun", " Guns");
    return Counted(amount, " Man", " Men");
}

bool Target::HeavyLossCheck(int loss, int strength) const
{
    // The strength is what remains after the loss. A loss of 25 with 300 left gives 25 / (30 +
    // 25), about 0.45; with 100 left the floor applies and the chance is 0.5. The floor also keeps
    // the divisor above zero.
    const double heavy = static_cast<double>(loss) / (std::max(HeavyLossFloor, strength / 10) + loss);
    return RandomNumber(false) < heavy;
}

// A value of 0 gives no chance and 100 gives one half. The chance nears certainty with larger
// values but does not reach it.
bool Target::LeaderCheck(int value) const { return RandomNumber(false) < static_cast<double>(value) / (value + 100); }

int Target::RandomDivide(int a, int b) const
{
    // A parameter table may say 0 men per gun: every man lost is then a gun.
    b = std::max(b, 1);
    return a / b + (RandomNumber(false) * b < a % b ? 1 : 0);
}

bool Target::RemnantLost(const UnitState& target, int loss) const
{
    if (Record::IsDetachment(target) || Record::IsGun(target) || Record::IsWagon(target))
        return false;
    // With 4 men left the remnant is lost on draws of 0.4 or more, six times in ten. More than ten
    // men left are kept, and nothing left always counts as lost.
    return RemnantMen * RandomNumber(false) >= target.strength - loss;
}

bool Target::ApplyFireLoss(std::string& text, UnitState& target, int x, int y, int tx, int ty, int& loss, int fatigue,
                           int leaderCheck)
{
    // The text is written before the remnant roll and so shows the loss as rolled. Men lost with
    // the remnant enter only the loss handed back to the caller.
    if (_numbersOnly)
        text += LossText(target, loss);
    else if (HexDistance(x, y, tx, ty) == 1)
        text += "Loss of " + std::to_string(loss) + " to " + target.item->Name().Text() + "\n";
    else
        text += "Loss of " + std::to_string(loss) + " to target unit\n";
    if (RemnantLost(target, loss))
        loss = target.strength;
    // Keeps the strength from going negative and makes the loss handed back equal to what was
    // really taken.
    loss = std::min(loss, target.strength);
    target.strength -= loss;
    std::string leaders;
    const bool eliminated = target.strength == 0;
    if (eliminated) {
        // Read before EliminateUnit, after which the record must not be used. The answer decides
        // who takes over the fatigue: after a lost skirmisher only other skirmishers, otherwise
        // other units too.
        const bool skirmisher = Record::IsSkirmisher(target);
        EliminateUnit(tx, ty, &target);
        if (!_numbersOnly)
            text += "*** Target unit was eliminated ***\n";
        MarkHiddenTarget(tx, ty);
        PassFatigueOn(tx, ty, !skirmisher, fatigue);
        // Runs after the elimination, so the combat strength tested there no longer includes the
        // lost unit.
        leaders = LeaderCasualty(tx, ty, true);
    } else {
        if (HeavyLossCheck(loss, target.strength))
            LossFatigue(target, fatigue, IsNight());
        else
            CombatFatigue(target, fatigue, IsNight());
        // The separate value is set only when the whole selection was skirmishers. Zero means that
        // the loss itself is rolled on.
        if (LeaderCheck(leaderCheck != 0 ? leaderCheck : loss))
            leaders = LeaderCasualty(tx, ty, false);
    }
    if (_numbersOnly)
        text += leaders.empty() ? "" : ", Leader casualty";
    else
        text += leaders;
    return eliminated;
}

// One unit left in the hex takes the whole fatigue of the eliminated one. Uncrewed units and guns
// ready to fire are passed over; when nobody qualifies the fatigue is lost.
void Target::PassFatigueOn(int x, int y, bool anyUnit, int fatigue)
{
    // A uniform choice: the holder draws afresh for every candidate.
    RandomHolder holder(&_randomSC);
    UnitState* chosen = nullptr;
    for (UnitState* record : HexRecords(x, y)) {
        const bool unlimberedGun = Record::IsGun(*record) && !Record::IsInTravel(*record);
        if (!Record::IsUnit(*record) || Record::IsUncrewed(*record) || unlimberedGun ||
            !(anyUnit || Record::IsSkirmisher(*record)))
            continue;
        if (holder.Offer(chosen ? RandomHolder::Rank::Equal : RandomHolder::Rank::Better))
            chosen = record;
    }
    if (chosen)
        LossFatigue(*chosen, fatigue, IsNight());
}

void Target::MarkHiddenTarget(int x, int y)
{
    if (_phase == OffensiveFirePhase && !UnitsShown(x, y) && !IsFullySpotted(x, y))
        MarkKnownOccupied(x, y);
}

std::string Target::LeaderCasualty(int x, int y, bool eliminated)
{
    std::string lines;
    std::vector<const UnitState*> hit;
    int position = 0;
    for (UnitState* record : HexRecords(x, y)) {
        // Counts the other records too, since the leader's place in the stack enters its seed.
        ++position;
        if (!Record::IsLeader(*record))
            continue;
        UnitState& leader = *record;
        leader.flags |= UnitFlag::FoughtThisTurn;
        // Each leader has a seed of its own, apart from the running fire seed. The same leader at
        // the same place in the same turn and phase therefore repeats its roll.
        SeedRandom(static_cast<int>(UnitEventSeed(leader, x, y, _turn, _phase, position)), true);
        const int roll = DieRoll(_parameters._leaderLossDenominator, true);
        const std::size_t slot = static_cast<std::size_t>(leader.item->NationSlot());
        const std::string name = leader.DisplayName().Text();
        // The wound limit is tested first, so the kill limit counts from the same start. With
        // limits of 3 and 5, rolls of 1 to 3 wound and 4 or 5 kill. A leader missed by both still
        // dies when the hex has lost its last combat strength.
        if (roll <= _parameters._fireWound[slot]) {
            lines += "Wounded: " + name + "\n";
            AddCasualty(leader, x, y, Wounded);
            hit.push_back(&leader);
        } else if (roll <= _parameters._fireKill[slot] || (eliminated && HexCombatStrength(x, y) == 0)) {
            lines += "Killed: " + name + "\n";
            AddCasualty(leader, x, y, Killed);
            hit.push_back(&leader);
        }
    }
    // Removed only after the walk, so that the stack does not change while its records are being
    // visited.
    for (const UnitState* leader : hit)
        RemoveRecord(x, y, leader);
    MarkHiddenTarget(x, y);
    return lines;
}

std::string Target::ExpendAmmunition(int x, int y, const int positions[], int count)
{
    int low = 0;
    int out = 0;
    bool shipChanged = false;
    int k = 0;
    const bool night = IsNight();
    for (UnitState* record : SelectedRecords(x, y, positions, count)) {
        ++k;
        UnitState& unit = *record;
        const std::size_t slot = unit.item ? static_cast<std::size_t>(unit.item->NationSlot()) : 0;
        const bool ownTurn = SideOfUnit(unit) == _side;
        if (Record::IsOfKind(unit, KindShip)) {
            unit.flags |= UnitFlag::Fired;
            MoveFatigue(unit, night);
            if (RandomNumber(false) < ShipAmmunitionChance) {
                int unusedLow = 0;
                int unusedOut = 0;
                WorsenAmmunition(unit, unusedLow, unusedOut);
                shipChanged = true;
            }
            continue;
        }
        if (!Record::IsUnit(unit))
            continue;
        unit.flags |= UnitFlag::Fired;
        MoveFatigue(unit, night);
        const bool gun = Record::IsGun(unit);
        if (gun) {
            // Guns draw on their nation's supply in each fire of their own turn, but only about
            // half the time in the other side's. No number is drawn in their own turn.
            if (ownTurn || RandomNumber(false) < DefensiveGunAmmunitionChance)
                UseAmmunition(static_cast<int>(slot), 1);
            if (!Record::HasFlags(unit, UnitFlag::Isolated))
                continue;
        } else if (_turn <= SparedAmmunitionTurns) {
            continue;
        }
        SeedRandom(static_cast<int>(UnitEventSeed(unit, x, y, _turn, _phase, k)), true);
        int roll = DieRoll(_parameters._ammoLossDenominator, true);
        // Doubling halves the risk outside the unit's own turn. With a limit of 5, rolls of 1 to 5
        // cost ammunition in its own turn, but only 1 and 2 in the other.
        if (!ownTurn)
            roll *= 2;
        const int limit = gun ? _parameters._artilleryAmmoLoss[slot] : _parameters._infantryAmmoLoss[slot];
        if (roll <= limit)
            WorsenAmmunition(unit, low, out);
    }
    std::string text;
    if (low > 0)
        text += Counted(low, " firing unit with low ammunition\n", " firing units with low ammunition\n");
    if (out > 0)
        text += Counted(out, " firing unit out of ammunition\n", " firing units out of ammunition\n");
    if (shipChanged)
        text += "Ship with loss of ammunition\n";
    return text;
}
