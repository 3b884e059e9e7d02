// Display words of order-of-battle items.
#include "ItemWords.h"

#include "Item.h"

namespace {

// The first match wins, so a militia dragoon is a "Cossack". Light cavalry without a lance gets
// null, which lets UnitKindName go on to its guard test.
const char* CavalryKindName(const Item& item)
{
    if (item.IsMilitia())
        return "Cossack";
    if (item.IsDragoon())
        return "Dragoon";
    // Past this test the unit is light, so weapon 'L' on cavalry that is not light still gives
    // "Heavy".
    if (!item.IsLight())
        return "Heavy";
    if (item.Weapon() == 'L')
        return "Lancer";
    return nullptr;
}

// Never null, so a guard battery is named by its guns and not "Guard".
const char* GunKindName(const Item& item)
{
    if (item.Arm() == ArmHorseArtillery)
        return "Horse Artillery";
    return item.IsLight() ? "Light" : "Heavy";
}

const char* OtherKindName(const Item& item)
{
    if (item.IsLight())
        return "Light";
    if (item.IsMilitia())
        return "Militia";
    return nullptr;
}

} // namespace

const char* UnitNoun(const Item* item, int count)
{
    const bool one = count == 1;
    // A null item fails both tests and is counted in men.
    if (item && item->Kind() == KindSupply)
        return one ? "Supply" : "Supplies";
    if (item && item->IsGun())
        return one ? "Gun" : "Guns";
    return one ? "Man" : "Men";
}

const char* ArmName(const Item* item)
{
    if (!item)
        return "Unknown";
    if (item->Kind() == KindSupply)
        return "Wagons";
    if (item->Kind() == KindShip)
        return "Ship";
    switch (item->Arm()) {
    case ArmInfantry: return "Infantry";
    case ArmArtillery:
    case ArmHorseArtillery: return "Artillery";
    case ArmCavalry: return "Cavalry";
    default: return "Unknown";
    }
}

const char* UnitKindName(const Item* item)
{
    if (!item)
        return "";
    const char* name = nullptr;
    if (item->Arm() == ArmCavalry)
        name = CavalryKindName(*item);
    else if (item->IsGun())
        name = GunKindName(*item);
    else
        name = OtherKindName(*item);
    // A kind outranks the guard: guard infantry that is light reads "Light", and "Guard" is left
    // for units without another word.
    if (name)
        return name;
    return item->IsGuard() ? "Guard" : "";
}

const char* KindName(int kind)
{
    // Indexed by ItemKind, so the order must follow the enumeration's values from 0 to 8.
    static const char* const names[] = {"Army",   "Wing", "Corps",       "Division", "Brigade",
                                        "leader", "unit", "supply item", "ship"};
    return kind >= KindArmy && kind <= KindShip ? names[kind] : "item";
}
