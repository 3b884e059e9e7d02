// Counting the pieces of a formation and rolling lower formations' totals up.
#include "AIGroup.h"

#include "Item.h"
#include "ItemTypes.h"

namespace {

// What a unit adds to effective strength: nothing when routed or uncrewed, half when
// disordered, and that again halved when tired or nothing when exhausted.
int EffectiveStrength(const UnitState& record, int strength)
{
    // The tests run from the most severe state down, and each halving truncates: a disordered unit
    // of 101 counts 101 / 2 = 50, and 50 / 2 = 25 from fatigue 300. At exactly 600 it counts 0, as
    // both limits compare with <.
    if (record.flags & (UnitFlag::Routed | UnitFlag::Uncrewed))
        return 0;
    const int effective = (record.flags & UnitFlag::Disordered) ? strength / 2 : strength;
    if (record.fatigue < AIGroup::TiredFatigue)
        return effective;
    if (record.fatigue < AIGroup::ExhaustedFatigue)
        return effective / 2;
    return 0;
}

} // namespace

void AIGroup::AddUnit(const UnitState& record, int x, int y, bool isArriving)
{
    const Item* piece = record.item;
    if (!piece || piece->Kind() == KindSupply)
        return;
    area.Extend(x, y);
    const bool isLeader = piece->Kind() == KindLeader;
    if (!isLeader) {
        const int men = piece->IsGun() ? record.strength * MenPerGun : record.strength;
        strength += men;
        sumX += x;
        sumY += y;
        count += 1;
        ownSumX += x;
        ownSumY += y;
        ownCount += 1;
        effective += EffectiveStrength(record, men);
        if (!(record.flags & UnitFlag::Fixed))
            allFixed = false;
    }
    // A leader who does not command goes through the tests for guns and mounted arms like a unit;
    // a commanding one is copied instead, and a later one replaces him.
    if (record.IsCommandingLeader()) {
        leader = record;
        leaderHex = HexPos(x, y);
    } else {
        if (!piece->IsGun())
            allGuns = false;
        if (piece->Arm() != ArmCavalry && piece->Arm() != ArmHorseArtillery)
            allMounted = false;
    }
    if (isArriving)
        arriving = true;
    else if (!isLeader)
        notOnMap = false;
}

void AIGroup::Absorb(const AIGroup& other)
{
    // Only the other group's own strength is taken, not its subStrength, because RollUp hands
    // every lower group directly to each group above it. The leader, the area and the arriving
    // mark stay behind.
    subStrength += other.strength;
    subEffective += other.effective;
    sumX += other.ownSumX;
    sumY += other.ownSumY;
    count += other.ownCount;
    allGuns = allGuns && other.allGuns;
    allMounted = allMounted && other.allMounted;
    allFixed = allFixed && other.allFixed;
    notOnMap = notOnMap && other.notOnMap;
}

HexPos AIGroup::Centre() const
{
    // Leaders do not raise count, so a group of leaders alone ends here too instead of dividing by
    // zero.
    if (count == 0)
        return {};
    return {sumX / count, sumY / count};
}
