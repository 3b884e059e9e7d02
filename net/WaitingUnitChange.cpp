// The judgement of one waiting unit's change, bit by bit of its flag words.
#include "WaitingUnitChange.h"

#include "RecordTraits.h"

namespace {

using F = UnitFlag;

// Marks a fire, a melee or an overrun can put on the units it strikes, and on a waiting unit
// that fires at a mover (opportunity fire); a lost detachment hands its parent mark on.
constexpr unsigned CombatMarks = F::Routed | F::Fired | F::LowAmmunition | F::OutOfAmmunition | F::Meleed |
                                 F::MoraleCheck | F::Disordered | F::FoughtThisTurn | F::Enfiladed | F::Active |
                                 F::OpportunityFired | F::Uncrewed | F::DetachmentParent;
// What a combat takes away: a unit fired at or meleed is no longer fixed, work and charges
// stop, and a retreat from a zone of control clears the opportunity fire mark.
constexpr unsigned CombatClears =
    F::Fixed | F::MakingBreastworks | F::RepairingBridge | F::Charging | F::OpportunityFired;
// The moving side's turn start disorders the waiting units that charged, routs those that
// failed a rout check, and clears the morale marks of the whole map.
unsigned TurnStartMarks(const UnitState& before)
{
    return (before.flags & F::Charging ? F::Disordered : 0u) | (before.flags & F::RoutCheckFailed ? F::Routed : 0u);
}
constexpr unsigned TurnStartClears = F::Charging | F::MoraleCheck | F::RoutChecked | F::RoutCheckFailed | F::Enfiladed |
                                     F::MakingBreastworks | F::RepairingBridge;
// A unit that routs leaves its square, its work and its fixed post, and is no longer merely
// disordered; an abandoned gun is neither routed nor disordered; running out of ammunition
// ends being low on it.
constexpr unsigned RoutClears = F::Fixed | F::Disordered | F::Square | F::MakingBreastworks | F::RepairingBridge;
constexpr unsigned UncrewClears = F::Routed | F::Disordered;

bool Became(const UnitState& before, const UnitState& after, unsigned bit)
{
    return !(before.flags & bit) && (after.flags & bit);
}

unsigned Flags(const UnitState& unit) { return unit.flags & ~F::Committed; }

} // namespace

bool WaitingUnitChange::Unchanged(const UnitState& before, const UnitState& after)
{
    return before.item == after.item && before.facing == after.facing && before.strength == after.strength &&
           before.fatigue == after.fatigue && before.movementUsed == after.movementUsed &&
           Flags(before) == Flags(after) && before.flags2 == after.flags2;
}

bool WaitingUnitChange::Harmed(const UnitState& before, const UnitState& after, Cause cause)
{
    if (before.item != after.item || !FlagsHarmed(before, after, cause) || !SecondFlagsHarmed(before, after) ||
        !FacingHarmed(before, after, cause))
        return false;
    if (cause == Cause::TurnStart)
        return after.strength == before.strength && after.fatigue == before.fatigue &&
               after.movementUsed == before.movementUsed;
    return after.strength <= before.strength && after.fatigue >= before.fatigue &&
           after.movementUsed >= before.movementUsed;
}

bool WaitingUnitChange::Overrunnable(const UnitState& record)
{
    return Record::IsLeader(record) || Record::IsWagon(record) || Record::IsUncrewed(record) || Record::IsGun(record) ||
           Record::IsSkirmisher(record);
}

bool WaitingUnitChange::FlagsHarmed(const UnitState& before, const UnitState& after, Cause cause)
{
    const bool combat = cause == Cause::Combat;
    unsigned marks = combat ? CombatMarks : TurnStartMarks(before);
    unsigned clears = combat ? CombatClears : TurnStartClears;
    if (Became(before, after, F::Routed)) {
        clears |= RoutClears;
        marks |= F::Travel;
    }
    if (Became(before, after, F::Uncrewed))
        clears |= UncrewClears;
    if (Became(before, after, F::OutOfAmmunition))
        clears |= F::LowAmmunition;
    const unsigned set = Flags(after) & ~Flags(before);
    const unsigned cleared = Flags(before) & ~Flags(after);
    return (set & ~marks) == 0 && (cleared & ~clears) == 0;
}

bool WaitingUnitChange::SecondFlagsHarmed(const UnitState& before, const UnitState& after)
{
    // A unit that retreats out of a zone of control is marked so; one that becomes disordered
    // by its own step may be marked as such, and any may lose that mark.
    unsigned marks = UnitFlag2::RetreatedFromZone;
    if (Became(before, after, F::Disordered))
        marks |= UnitFlag2::SelfDisordered;
    const unsigned set = after.flags2 & ~before.flags2;
    const unsigned cleared = before.flags2 & ~after.flags2;
    return (set & ~marks) == 0 && (cleared & ~UnitFlag2::SelfDisordered) == 0;
}

bool WaitingUnitChange::FacingHarmed(const UnitState& before, const UnitState& after, Cause cause)
{
    return after.facing == before.facing || cause == Cause::Combat || Became(before, after, F::Routed);
}
