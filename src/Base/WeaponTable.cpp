// Letter lookup, attributes, fire values and ranges of the weapon table.
#include "WeaponTable.h"

int WeaponTable::IndexOf(char letter)
{
    if (letter >= 'A' && letter <= 'Z')
        return letter - 'A';
    if (letter >= 'a' && letter <= 'z')
        return 26 + (letter - 'a');
    return -1;
}

// The reverse of IndexOf, without a range check: the caller must keep to 0 to 51. Index 27 gives
// 'a' + 1, which is "b".
char WeaponTable::LetterOf(int index) { return static_cast<char>(index < 26 ? 'A' + index : 'a' + (index - 26)); }

void WeaponTable::Clear() { _weapons.fill(Weapon{}); }

const WeaponTable::Weapon* WeaponTable::Find(char letter) const
{
    const int index = IndexOf(letter);
    return index < 0 ? nullptr : &_weapons[index];
}

WeaponTable::Weapon* WeaponTable::Find(char letter)
{
    const int index = IndexOf(letter);
    return index < 0 ? nullptr : &_weapons[index];
}

bool WeaponTable::HasBayonet(char letter) const
{
    const Weapon* weapon = Find(letter);
    return weapon && weapon->bayonet;
}

bool WeaponTable::CanFireIndirect(char letter) const
{
    const Weapon* weapon = Find(letter);
    return weapon && weapon->fireIndirect;
}

bool WeaponTable::FiresMounted(char letter) const
{
    const Weapon* weapon = Find(letter);
    return weapon && weapon->firesMounted;
}

// Range 1 is stored at index 0, hence the subtraction; the range is tested before it is used as an
// index.
double WeaponTable::Value(char letter, int range) const
{
    const Weapon* weapon = Find(letter);
    if (!weapon || range < 1 || range > MaxRange)
        return 0.0;
    return weapon->values[range - 1];
}

void WeaponTable::Ranges(char letter, int& medium, int& maximum) const
{
    // Going down from MaxRange, the first non-zero value is the largest range, whatever zeros lie
    // below it, and setting maximum ends the loop. A last value at range 7 gives maximum 7 and
    // medium 4; a weapon without values gives 0 and 1. The caller must set maximum beforehand, as
    // it is read first.
    for (int range = MaxRange; maximum == 0 && range >= 1; --range)
        if (Value(letter, range) != 0.0)
            maximum = range;
    medium = maximum / 2 + 1;
}
