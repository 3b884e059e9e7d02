// A ship's line: "G", strength, quality, weapon, number, icon and name.
#include "Ship.h"

#include "GameMath.h"
#include "ItemReader.h"

// The false is the old-format flag of Item: a ship's numbers are read as they stand, with no
// factor.
Ship::Ship(int nationCode, int nationSlot, CompoundItem* parent) : Item(nationCode, nationSlot, parent, false) {}

bool Ship::Read(ItemReader& in)
{
    // The leading G is not read here, so the caller must have taken it already. The fields come in
    // the order Write puts them out; the first that fails ends the read, with the name left
    // unread.
    if (!in.Number(_strength, "strength of a ship", 0, MaxItemStrength) ||
        !in.Number(_quality, "quality of a ship", 0, MaxItemQuality) || !in.Character(_weapon, "weapon of a ship") ||
        !in.Number(_number, "number of a ship", 0, MaxItemPicture) ||
        !in.Number(_icon, "icon of a ship", 0, MaxItemPicture))
        return false;
    ReadName(in);
    return true;
}

void Ship::Write(std::ostream& out, int tabs) const
{
    WriteTabs(out, tabs);
    out << "G ";
    WriteInt(out, _strength) << ' ';
    WriteInt(out, _quality) << ' ' << _weapon << ' ';
    WriteInt(out, _number) << ' ';
    WriteInt(out, _icon);
    WriteName(out);
}
