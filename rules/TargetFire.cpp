// The resolution of a fire: at the units of the target hex (with the units behind them
// that artillery fire passes through), at its leaders alone, or at its bridge; each
// firer's loss rolled on a seed made of the firers, the places, the turn and the phase,
// so that the same fire gives the same losses. Also the helpers the windows call around
// a fire: the fire record, skirmishers turning to the target, scatter and a random target.
#include "Target.h"

#include "GameMath.h"
#include "HexGeometry.h"
#include "OptionalRule.h"
#include "RandomGlobals.h"
#include "RandomHolder.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>
#include <utility>

namespace {

const char* const NoEffect = "Fire had no effect\n";
const char* const NoEffectNumeric = "No Effect";

// Opens the line of numbers that ends a full report. The caller adds a space and a number for each
// firer that rolls, then a line break, so a fire at range 2 may read "Range = 2" and below it the
// values 40 and 25.
std::string FireLineStart(int range) { return "Range = " + std::to_string(range) + "\n" + "Fire = "; }

} // namespace

// Picks one of three fires by what is known of the target hex: at a unit, at leaders alone, or at
// the bridge. Both refusals come before the first change to the battle, so a false answer has
// touched only the two texts and the refusal reason. Only sight and the target number are tested
// here.
bool Target::Fire(XCString& report, int x, int y, int tx, int ty, const int positions[], int count, int n,
                  XCString& ammunition)
{
    report = "";
    ammunition = "";
    const auto firers = SelectedRecords(x, y, positions, count);
    // One firer that cannot fire indirectly is enough to demand a line of sight for the whole
    // selection. Leaders do not count, and a record without an item is looked up with a blank
    // weapon letter.
    const bool needsSight = std::any_of(firers.begin(), firers.end(), [&](const UnitState* r) {
        return !Record::IsLeader(*r) && !_parameters.CanFireIndirect(r->item ? r->item->Weapon() : ' ');
    });
    // Checked before anything changes: a refused fire leaves the battle and the fire record as they were.
    if (needsSight && !LineOfSight(x, y, tx, ty, false)) {
        _refusal = "No LOS from firing unit to target";
        return false;
    }
    // The target number comes from the window, the computer opponent or the other player's
    // message: a number that names no unit of a hex with units is refused, never taken as
    // a fire at the hex's leaders.
    const bool knownUnits = UnitsShown(tx, ty) || IsFullySpotted(tx, ty);
    // A hex where CountUnits gives 0 passes this test and becomes a fire at leaders below. The
    // number has to be tested here because FireAtTargetUnits dereferences the record it finds for
    // n without a test of its own.
    if (knownUnits && !NthNonLeader(tx, ty, n) && CountUnits(tx, ty) > 0) {
        _refusal = "Target unit is not in target hex";
        return false;
    }
    // Empties the two unit copies but keeps the hexes. FireAtUnits fills a copy only while its
    // item is null, so without this step the units of the previous fire would stay in the record.
    _fireReport.ClearUnits();
    std::string text;
    if (knownUnits) {
        if (SideOfHex(tx, ty) != _side)
            ClearUnitFlagsInHex(tx, ty, UnitFlag::Fixed);
        if (!NthNonLeader(tx, ty, n)) {
            SpotHex(x, y);
            text = FireAtLeaders(x, y, tx, ty, positions, count, ammunition);
        } else {
            text = FireAtTargetUnits(x, y, tx, ty, positions, count, n);
            // Ammunition is spent once, after the losses, even when the fire passed through
            // several targets. The fires at leaders and at a bridge call ExpendAmmunition
            // themselves, so a second call for them here would charge the firers twice.
            ammunition = ExpendAmmunition(x, y, positions, count).c_str();
            SpotHex(x, y);
        }
    } else {
        text = FireAtBridge(x, y, tx, ty, positions, count, ammunition);
    }
    report = text.c_str();
    return true;
}

std::string Target::FireAtTargetUnits(int x, int y, int tx, int ty, const int positions[], int count, int n)
{
    UnitState* chosen = NthNonLeader(tx, ty, n);
    // Fire passes through only when the selection holds a gun and the chosen unit itself
    // qualifies. Otherwise, or when the list has no second target, the chosen unit alone is fired
    // at by the last line of the method.
    if (SelectionHasGuns(x, y, positions, count) && IsPassThroughTarget(*chosen, tx, ty, true)) {
        std::vector<UnitState*> targets = PassThroughTargets(tx, ty, chosen);
        if (targets.size() > 1) {
            std::string text;
            std::size_t i = 1;
            while (i <= targets.size()) {
                UnitState& target = *targets[i - 1];
                const bool isChosen = &target == chosen;
                // The salt gives each target its own rolls from the same firers. The name hash is
                // divided by the place in the list, so the second target uses half of its hash and
                // the third a third, rounded down. The place starts at 1, which keeps the divisor
                // above zero.
                const std::uint32_t salt = HashName(target.DisplayName().Text()) / static_cast<std::uint32_t>(i);
                const int before = _hexUnits[tx][ty].Count();
                if (!text.empty() && _numbersOnly)
                    text += ", ";
                text += FireAtUnits(x, y, tx, ty, positions, count, target, isChosen, salt);
                if (_hexUnits[tx][ty].Count() < before) {
                    if (isChosen)
                        chosen = nullptr;
                    targets = PassThroughTargets(tx, ty, chosen);
                } else {
                    ++i;
                }
            }
            return text;
        }
    }
    return FireAtUnits(x, y, tx, ty, positions, count, *chosen, true, HashName(chosen->DisplayName().Text()));
}

// The order of the tests matters. Skirmishers are hit only when chosen. For infantry with the
// square or travel flags the optional rule decides alone, so without it even a chosen one does not
// qualify and takes the fire by itself. Other infantry and dismounted cavalry are hit when chosen
// or when they have no fire share in their stack.
bool Target::IsPassThroughTarget(const UnitState& unit, int tx, int ty, bool chosen) const
{
    if (Record::IsSkirmisher(unit))
        return chosen;
    if (Record::IsInfantry(unit) && Record::HasFlags(unit, UnitFlag::Square | UnitFlag::Travel))
        return (_rules & OptionalRule::ColumnPassThroughFire) != 0;
    if (Record::IsInfantry(unit) || Record::IsDismountedCavalry(unit))
        return chosen || !HasFireShare(unit, tx, ty);
    return false;
}

// A null chosen matches no record, so the list then holds only the units that qualify without
// being chosen. The pointers lead to the hex's own records, and the losses are applied through
// them.
std::vector<UnitState*> Target::PassThroughTargets(int tx, int ty, const UnitState* chosen)
{
    std::vector<UnitState*> targets;
    for (UnitState* record : HexRecords(tx, ty))
        if (IsPassThroughTarget(*record, tx, ty, record == chosen))
            targets.push_back(record);
    return targets;
}

void Target::AddFirerSeed(const UnitState& firer, int position, int tx, int ty, int x, int y, std::uint32_t salt)
{
    const std::uint32_t eventSalt =
        static_cast<std::uint32_t>(position) + static_cast<std::uint32_t>(PackPair(x, y)) + salt;
    // The seed grows with each firer, so a later firer's roll also depends on those before it, and
    // adding or dropping a unit changes the rolls that follow. The sum is made in unsigned numbers
    // because it may wrap, which is undefined for signed ones.
    const std::uint32_t seed = static_cast<std::uint32_t>(_fireSeed) +
                               UnitEventSeed(firer, tx, ty, _turn, _phase, static_cast<int>(eventSalt));
    _fireSeed = static_cast<int>(seed);
}

// Needs AddFirerSeed to have run for this firer, since LossRoll reads the running seed. The value
// carries no target modifier, which suits leaders and bridges, where no target unit exists to take
// one from.
int Target::BasicFireLoss(const UnitState& firer, int x, int y, int range, std::string& fireLine)
{
    const int value = FireValue(firer, x, y, range, 0, false);
    fireLine += " " + std::to_string(value);
    return LossRoll(value);
}

std::string Target::FireAtUnits(int x, int y, int tx, int ty, const int positions[], int count, UnitState& target,
                                bool chosen, std::uint32_t salt)
{
    // The copy is made before any loss, so it keeps the strength the target had when the fire
    // began. In a pass-through fire the first target stays recorded, as the item is no longer null
    // for the next.
    if (!_fireReport.target.item)
        _fireReport.target = target;
    // Starting from zero for each target keeps its rolls free of what an earlier target or an
    // earlier fire left in the seed.
    _fireSeed = 0;
    const bool allSkirmishers = SelectionAllSkirmishers(x, y, positions, count);
    int modifier = TargetModifier(x, y, tx, ty, target, allSkirmishers);
    if (!chosen)
        modifier -= PassThroughPenalty;
    // The value above only reads the battle; the fire itself marks a target taken in its flank.
    if (IsEnfiladed(x, y, tx, ty, target, allSkirmishers))
        target.flags |= UnitFlag::Enfiladed;
    FireTally tally;
    tally.fireLine = FireLineStart(HexDistance(x, y, tx, ty));
    for (const UnitState* record : SelectedRecords(x, y, positions, count)) {
        const UnitState& firer = *record;
        // Leaders in the selection do not fire, and at a unit that was not chosen only guns do.
        // With a battery and a battalion selected, both fire at the chosen unit but only the
        // battery at the others.
        if ((!Record::IsUnit(firer) && !Record::IsOfKind(firer, KindShip)) || (!chosen && !Record::IsGun(firer)))
            continue;
        if (!_fireReport.firer.item)
            _fireReport.firer = firer;
        AddFirerSeed(firer, PositionOf(x, y, &firer), tx, ty, x, y, salt);
        TallyFirer(tally, firer, target, x, y, tx, ty, modifier, allSkirmishers);
        // The fire stops once the target is used up. Against a strength of 300, losses of 180 and
        // 150 make 330, which is cut to 300, and a third firer neither rolls nor appears in the
        // fire line. It is still marked as fired, because ExpendAmmunition goes through the whole
        // selection.
        if (tally.total >= target.strength) {
            tally.total = target.strength;
            break;
        }
    }
    tally.fireLine += "\n";
    const std::string text = FireResult(tally, target, x, y, tx, ty);
    return _numbersOnly ? text : text + tally.fireLine;
}

void Target::TallyFirer(FireTally& tally, const UnitState& firer, const UnitState& target, int x, int y, int tx, int ty,
                        int modifier, bool allSkirmishers)
{
    const int range = HexDistance(x, y, tx, ty);
    // Skirmishers firing alone threaten leaders more: twice the loss of their unmodified fire is
    // kept for the leader check, so a roll of 7 adds 14. This extra roll does not disturb the real
    // one below, because LossRoll seeds the generator anew each time.
    if (allSkirmishers) {
        std::string unused;
        tally.leaderCheck += 2 * BasicFireLoss(firer, x, y, range, unused);
    }
    const int strength = FireStrength(firer, target, range, x, y, tx, ty, modifier);
    tally.fireLine += " " + std::to_string(strength);
    int loss = LossRoll(strength);
    ApplyAdvantage(loss, target.strength, SideOfUnit(target));
    // Fatigue is drawn from the loss in men, after the advantage and before the division into
    // guns. A fire too weak to destroy a gun can therefore still tire its crew.
    tally.fatigue += RandomFatigue(loss);
    if (Record::IsGun(target)) {
        // Guns are lost whole; the crew's losses are drawn apart.
        const int menPerGun = _parameters._artilleryFireValue;
        // With 50 men per gun, a loss of 70 costs one gun and, with a chance of 20 in 50, a
        // second. The crew's figure on the next line comes from a separate draw and may differ by
        // one.
        tally.total += RandomDivide(loss, menPerGun);
        tally.crew += RandomDivide(loss, menPerGun);
    } else {
        tally.total += loss;
    }
    (Record::IsGun(firer) ? tally.gunFired : tally.otherFired) = true;
}

std::string Target::FireResult(FireTally& tally, UnitState& target, int x, int y, int tx, int ty)
{
    // Taken before the loss is applied, because an eliminated target's record must not be read
    // afterwards, while AddLoss still needs its item.
    const Item* item = target.item;
    const bool takesFatigue = Record::IsUnit(target) || Record::IsOfKind(target, KindShip);
    std::string text;
    bool survivor = true;
    if (tally.total > 0) {
        survivor = !ApplyFireLoss(text, target, x, y, tx, ty, tally.total, tally.fatigue, tally.leaderCheck);
    } else if (tally.fatigue > 0 && takesFatigue) {
        CombatFatigue(target, tally.fatigue, IsNight());
        text = _numbersOnly ? "Fatigue" : "Fire increased fatigue of target unit\n";
    } else {
        text = _numbersOnly ? NoEffectNumeric : NoEffect;
    }
    // The survivor test comes first so that the record of an eliminated target is not touched.
    // Crew losses arise only for gun targets, so this is a morale mark for guns that are already
    // fatigued.
    if (survivor && tally.crew != 0 && FatigueLevel(target) > 0)
        target.flags |= UnitFlag::MoraleCheck;
    // The total passed here may be higher than the one rolled, since ApplyFireLoss raises it
    // through its reference when the remnant is lost too.
    AddLoss(item, tx, ty, tally.total, tally.otherFired, tally.gunFired);
    return text;
}

std::string Target::FireAtLeaders(int x, int y, int tx, int ty, const int positions[], int count, XCString& ammunition)
{
    _fireReport.target = UnitState();
    _fireSeed = 0;
    const int range = HexDistance(x, y, tx, ty);
    std::string fireLine = FireLineStart(range);
    int sum = 0;
    for (const UnitState* record : SelectedRecords(x, y, positions, count)) {
        if (!Record::IsUnit(*record))
            continue;
        AddFirerSeed(*record, PositionOf(x, y, record), tx, ty, x, y, 0);
        // The rolled losses are not taken from anyone; their sum only sets the chance of the
        // leader check.
        sum += BasicFireLoss(*record, x, y, range, fireLine);
    }
    fireLine += "\n";
    // A sum of 50 gives a chance of one in three in LeaderCheck; doubled to 100 it gives one in
    // two.
    if (SelectionAllSkirmishers(x, y, positions, count))
        sum *= 2;
    std::string text;
    if (LeaderCheck(sum)) {
        if (!_numbersOnly)
            text = "Fire caused check for leader loss\n";
        text += LeaderCasualty(tx, ty, false);
        // In numbers mode a passed check that hits no leader would leave the text empty, so it is
        // reported as no effect.
        if (text.empty())
            text = NoEffectNumeric;
    } else {
        text = _numbersOnly ? NoEffectNumeric : NoEffect;
    }
    ammunition = ExpendAmmunition(x, y, positions, count).c_str();
    return _numbersOnly ? text : text + fireLine;
}

std::string Target::FireAtBridge(int x, int y, int tx, int ty, const int positions[], int count, XCString& ammunition)
{
    // Off the map the capacity is 0. The damage is then cut to 0 after the first gun, so the
    // branch that writes to the bridge is not entered and the hex is not indexed.
    const int capacity = IsOnMap(tx, ty) ? std::as_const(_bridges)[tx][ty].capacity : 0;
    _fireSeed = 0;
    const int range = HexDistance(x, y, tx, ty);
    std::string fireLine = FireLineStart(range);
    int damage = 0;
    for (const UnitState* record : SelectedRecords(x, y, positions, count)) {
        if (!Record::IsGun(*record))
            continue;
        AddFirerSeed(*record, PositionOf(x, y, record), tx, ty, x, y, 0);
        int loss = BasicFireLoss(*record, x, y, range, fireLine);
        if (loss >= 1) {
            ApplyAdvantage(loss, capacity, OtherSide(_side));
            damage += loss;
        }
        // The cut keeps the capacity from falling below zero when the damage is subtracted.
        // Further guns do not roll.
        if (damage >= capacity) {
            damage = capacity;
            break;
        }
    }
    fireLine += "\n";
    std::string text;
    if (damage > 0) {
        text = _numbersOnly ? std::to_string(damage) : "Loss of " + std::to_string(damage) + " to target bridge\n";
        _bridges[tx][ty].capacity -= damage;
    } else {
        text = _numbersOnly ? NoEffectNumeric : NoEffect;
    }
    ammunition = ExpendAmmunition(x, y, positions, count).c_str();
    return _numbersOnly ? text : text + fireLine;
}

void Target::SetFireReport(const int positions[], int count, int x, int y, int tx, int ty, int n)
{
    _fireReport.firerHex = HexPos(x, y);
    _fireReport.targetHex = HexPos(tx, ty);
    const UnitState* target = NthNonLeader(tx, ty, n);
    _fireReport.target = target ? *target : UnitState();
    _fireReport.firer = UnitState();
    for (const UnitState* record : SelectedRecords(x, y, positions, count))
        if (!Record::IsLeader(*record)) {
            _fireReport.firer = *record;
            break;
        }
}

// Searches both ways at once, one step at a time. A facing covers its own direction and the next
// one clockwise. Numbering directions clockwise from 0, a unit facing 0 with its target at 2 turns
// to 1, which covers 1 and 2; with the target at 4 it turns to 4. With the target at 0 or 1 it
// stays.
Direction Target::TurnTowards(Direction facing, Direction d1, Direction d2)
{
    if (!facing.IsHexside())
        return facing;
    Direction counterClockwise = facing;
    Direction clockwise = facing.Clockwise();
    for (int step = 0; step < 6; ++step) {
        if (counterClockwise == d1)
            return d1;
        if (clockwise == d2)
            return d2.CounterClockwise();
        counterClockwise = counterClockwise.CounterClockwise();
        clockwise = clockwise.Clockwise();
    }
    return facing;
}

void Target::TurnSkirmishersToTarget(const int positions[], int count, int x, int y, int tx, int ty)
{
    // A target in the same hex lies in no direction, so the facings stay.
    if (x == tx && y == ty)
        return;
    Direction d1;
    Direction d2;
    DirectionsTowards(x, y, tx, ty, d1, d2);
    for (UnitState* record : SelectedRecords(x, y, positions, count))
        if (Record::IsSkirmisher(*record))
            record->facing = TurnTowards(record->facing, d1, d2);
}

void Target::ScatterHex(HexPos& hex) const
{
    for (int step = 0; step < 2; ++step) {
        const Direction d = Direction::FromIndex(DieRoll(6, false) - 1);
        HexPos next;
        // A step that would leave the map is dropped, not rolled again. The hex may thus move less
        // than two steps, and two opposite steps bring it back to where it began.
        if (Neighbour(d, hex.x, hex.y, next))
            hex = next;
    }
}

UnitState* Target::RandomCombatUnit(int x, int y)
{
    // A uniform choice: the holder draws afresh for every candidate.
    RandomHolder holder(&_randomSC);
    UnitState* chosen = nullptr;
    for (UnitState* record : HexRecords(x, y))
        if (Record::IsUnit(*record) && holder.Offer(chosen ? RandomHolder::Rank::Equal : RandomHolder::Rank::Better))
            chosen = record;
    return chosen;
}
