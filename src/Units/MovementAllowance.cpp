// The movement allowances of units by kind, arm and state, from the battle's parameter table.
#include "MovementAllowance.h"

#include "Item.h"

namespace {

// Ships move the same distance whatever the table says.
constexpr int ShipAllowance = 6;

} // namespace

int CavalryAllowance(const ParameterData& table, const UnitState& unit)
{
    // The fifth is a whole-number division, so 12 gives light cavalry 12 + 2 = 14 and anything
    // below 5 gives no gain.
    const int heavy = table._allowance[AllowHeavyCavalry];
    return unit.item && unit.item->IsLightCavalry() ? heavy + heavy / 5 : heavy;
}

int MovementAllowance(const ParameterData& table, const UnitState& unit, bool reduced)
{
    if (!unit.item)
        return 0;
    const Item& item = *unit.item;
    const unsigned flags = unit.flags;
    int allowance = 0;
    switch (item.Kind()) {
    // Leaders take the light cavalry rate directly, because CavalryAllowance would grant it only
    // to an item that is light cavalry.
    case KindLeader: allowance = table._allowance[AllowHeavyCavalry] + table._allowance[AllowHeavyCavalry] / 5; break;
    case KindUnit:
        switch (item.Arm()) {
        case ArmInfantry: allowance = (flags & UnitFlag::Square) ? 1 : table._allowance[AllowInfantry]; break;
        case ArmArtillery: allowance = table._allowance[AllowArtillery]; break;
        case ArmCavalry:
            if (flags & UnitFlag::Travel) {
                allowance = CavalryAllowance(table, unit);
                // A charge carries mounted cavalry beyond its allowance, undiminished.
                if ((flags & UnitFlag::Charging) && unit.movementUsed > allowance)
                    return allowance + table._cavalryChargeMultiple;
            } else {
                // Cavalry out of travel formation is dismounted and walks at the infantry rate.
                allowance = table._allowance[AllowInfantry];
            }
            break;
        case ArmHorseArtillery: allowance = table._allowance[AllowHeavyCavalry]; break;
        default: break;
        }
        break;
    case KindSupply: allowance = table._allowance[AllowSupplyWagon]; break;
    case KindShip: allowance = ShipAllowance; break;
    default: break;
    }
    // Without the test for more than 1, a disordered square's single hex would round down to 0
    // under a fraction such as 1/2. The reduced argument applies the fraction whatever the
    // allowance is.
    const bool disorderedUnit = item.Kind() == KindUnit && (flags & UnitFlag::Disordered) && allowance > 1;
    // Multiplying first keeps the whole-number division exact enough: 5 at 2/3 gives 10 / 3 = 3,
    // where dividing first would give 0. The fraction applies once even when both causes hold, and
    // a zero denominator means no reduction.
    if ((reduced || disorderedUnit) && table._disorderMoveDenominator != 0)
        allowance = allowance * table._disorderMoveNumerator / table._disorderMoveDenominator;
    return allowance;
}
