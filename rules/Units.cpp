// The Units layer: phase step, advantage, hex lookups and bulk flag clearing.
#include "Units.h"

#include "GameMath.h"
#include "OptionalRule.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>
#include <array>
#include <cstdlib>

// Steps the battle from phase to phase and answers questions about the records in a hex.
// AdvancePhase asks BattleContinues first, lets Advance change the side and phase, and then clears
// the flags that the new phase makes stale. The queries on fog, sight and computer distances give
// fixed answers here: no fog, clear sight, distance 0. The remaining methods find records, clear
// flags in bulk, draw supply and shift a value by the advantage.
bool Units::HasFogOfWar(int) const { return false; }
void Units::RebuildAIMaps() {}
int Units::AIEnemyDistance(int, int) const { return 0; }
int Units::AICavalryDistance(int, int) const { return 0; }
int Units::AIInfantryDistance(int, int) const { return 0; }
int Units::AIArtilleryDistance(int, int) const { return 0; }
int Units::AIFormedDistance(int, int) const { return 0; }
bool Units::HasLineOfSight(int, int, int, int) const { return true; }
bool Units::IsOversizedLine(const UnitState&) const { return false; }

// The battle goes on while a side that is present still has an objective to play for. If no
// occupied hex provides one, it goes on regardless.
bool Units::BattleContinues() const
{
    std::array<bool, 2> present{};
    std::array<bool, 2> hasObjective{};
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y) {
            const int side = SideOfHex(x, y);
            if (side < 0)
                continue;
            present[side] = true;
            const ObjectiveHex& objective = _objectiveHexes[x][y];
            // A hex worth more than 0 is a goal for the holder's enemy; one worth 0 or less counts
            // for the holder. It is considered only while the holder's own side occupies it.
            if (objective.holder >= 0 && SideOfSlot(objective.holder) == side)
                hasObjective[objective.value <= 0 ? side : OtherSide(side)] = true;
        }
    if (!hasObjective[0] && !hasObjective[1])
        return true;
    // Units still on the schedule count as present, so a side with an empty map but reinforcements
    // to come is not finished.
    for (const auto* node = _schedule.First(); node; node = node->_next) {
        const int side = node->_item.group.Side();
        if (side == 0 || side == 1)
            present[side] = true;
    }
    return (present[0] && hasObjective[0]) || (present[1] && hasObjective[1]);
}

bool Units::AdvancePhase(int firstSide, int minutesPerTurn)
{
    if (!BattleContinues())
        return false;
    if (!Advance(firstSide, minutesPerTurn, (_rules & OptionalRule::ManualDefensiveFire) != 0,
                 (_rules & OptionalRule::OptionalMeleeResolution) != 0))
        return false;
    // Read after Advance, which may have passed the turn to the other side.
    const int side = _side;
    if (_phase == MovementPhase || _phase == OffensiveFirePhase)
        ClearUnitFlags(UnitFlag::Meleed);
    // On entering the melee phase the marks for fire and fighting are kept.
    if (_phase == MeleePhase)
        return true;
    ClearSideUnitFlags(UnitFlag::Fired, side);
    ClearSideUnitFlags(UnitFlag::FoughtThisTurn, OtherSide(side));
    if (_phase == MovementPhase)
        StartMovementPhase();
    return true;
}

void Units::StartMovementPhase()
{
    ForEachRecord([](UnitState& record, int, int) {
        // Only units that moved are set Active again; their used movement then returns to 0, which
        // also ends the halving of their fire in FireValue.
        if (record.movementUsed != 0) {
            record.flags |= UnitFlag::Active;
            record.movementUsed = 0;
        }
        record.flags2 &= ~(UnitFlag2::RetreatedFromZone | UnitFlag2::MovedByComputer);
    });
}

// A positive advantage lowers the value for side 0, a negative one for side 1; the other side's
// value is raised, up to maximum.
void Units::ApplyAdvantage(int& value, int maximum, int side) const
{
    if ((_advantage > 0 && side == 0) || (_advantage < 0 && side == 1))
        AdvantageLower(value);
    else
        AdvantageRaise(value, maximum);
}

void Units::AdvantageLower(int& value) const
{
    const double chance = AdvantageChance();
    // Each step needs a fresh successful draw, so the value can drop by several points or none. An
    // advantage of 20 gives a chance of 0.2 per draw.
    while (chance > RandomNumber(false) && value >= 1)
        --value;
}

void Units::AdvantageRaise(int& value, int maximum) const
{
    const double chance = AdvantageChance();
    while (chance > RandomNumber(false) && value < maximum)
        ++value;
}

double Units::AdvantageChance() const { return std::abs(static_cast<double>(_advantage)) / 100.0; }

const UnitState* Units::FirstUnitOfClass(int x, int y, ItemKind kind) const
{
    for (const UnitState* record : HexRecords(x, y))
        if (Record::IsOfKind(*record, kind))
            return record;
    return nullptr;
}

UnitState* Units::FirstUnitOfClass(int x, int y, ItemKind kind)
{
    // The const_cast only removes the const added by the cast inside it; the search itself stays
    // in one place.
    return const_cast<UnitState*>(static_cast<const Units&>(*this).FirstUnitOfClass(x, y, kind));
}

bool Units::HasLeader(int x, int y) const { return FirstUnitOfClass(x, y, KindLeader) != nullptr; }
bool Units::HasSupplyWagon(int x, int y) const { return FirstUnitOfClass(x, y, KindSupply) != nullptr; }

const UnitState* Units::LoadedSupplyWagon(int x, int y) const
{
    const XCList<UnitState>* units = UnitList(x, y);
    for (const auto* node = units ? units->First() : nullptr; node; node = node->_next)
        if (Record::IsWagon(node->_item) && node->_item.strength >= 1)
            return &node->_item;
    return nullptr;
}

UnitState* Units::LoadedSupplyWagon(int x, int y)
{
    return const_cast<UnitState*>(static_cast<const Units&>(*this).LoadedSupplyWagon(x, y));
}

bool Units::HasInfantry(int x, int y) const
{
    const auto records = HexRecords(x, y);
    return std::any_of(records.begin(), records.end(), [](const UnitState* r) { return Record::IsInfantry(*r); });
}

bool Units::HasBridge(int x, int y) const
{
    return IsOnMap(x, y) && !(_bridges[x][y].hexsides == DirectionSet(Direction::None));
}

// n counts from 1 and passes over leaders: with leader, A, B, n = 2 gives B. Wagons do count here,
// unlike in the target numbers of TripFire. An n below 1 matches nothing.
UnitState* Units::NthNonLeader(int x, int y, int n)
{
    for (UnitState* record : HexRecords(x, y))
        if (!Record::IsLeader(*record) && --n == 0)
            return record;
    return nullptr;
}

void Units::ClearUnitFlagsInHex(int x, int y, unsigned bits)
{
    for (UnitState* record : HexRecords(x, y))
        record->flags &= ~bits;
}

void Units::ClearUnitFlags(unsigned bits)
{
    ForEachRecord([bits](UnitState& record, int, int) { record.flags &= ~bits; });
}

void Units::ClearSideUnitFlags(unsigned bits, int side)
{
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y)
            if (SideOfHex(x, y) == side)
                ClearUnitFlagsInHex(x, y, bits);
}

// A loaded wagon is preferred; otherwise the first supply unit is taken, even if empty. With
// strength 5 and an amount of 8 it falls to 0 and is removed, unless it stands in the keep hex.
void Units::DrawWagonSupply(int amount, int keepX, int keepY, int x, int y)
{
    UnitState* wagon = LoadedSupplyWagon(x, y);
    if (!wagon)
        wagon = FirstUnitOfClass(x, y, KindSupply);
    if (!wagon)
        return;
    // A negative supply would make the saved battle unreadable.
    wagon->strength = std::max(0, wagon->strength - amount);
    if (wagon->strength <= 0 && !(x == keepX && y == keepY))
        RemoveRecord(x, y, wagon);
}
