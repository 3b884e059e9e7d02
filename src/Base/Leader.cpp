// A leader's line: "L", rating, leadership, number and name.
#include "Leader.h"

#include "GameMath.h"
#include "ItemReader.h"
#include "Sides.h"

Leader::Leader(int nationCode, int nationSlot, CompoundItem* parent) : Item(nationCode, nationSlot, parent, false) {}

bool Leader::Read(ItemReader& in)
{
    if (!in.Number(_rating, "rating of a leader", 0, MaxItemQuality) ||
        !in.Number(_leadership, "leadership of a leader", 0, MaxItemQuality) ||
        !in.Number(_number, "number of a leader", 0, MaxItemPicture))
        return false;
    ReadName(in);
    return true;
}

void Leader::Write(std::ostream& out, int tabs) const
{
    WriteTabs(out, tabs);
    out << "L ";
    WriteInt(out, _rating) << ' ';
    WriteInt(out, _leadership) << ' ';
    // The number is the leader's portrait: it is written back, never replaced by 0.
    WriteInt(out, _number);
    WriteName(out);
}

void Leader::CollectLeaders(int side, ItemView& list)
{
    if (SideOfSlot(_nationSlot) == side)
        list.Append(this);
}
