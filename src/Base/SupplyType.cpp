// A supply line: "S", amount, number and name; files of version 1 count the amount
// in units of 50.
#include "SupplyType.h"

#include "GameMath.h"
#include "ItemReader.h"

namespace {
constexpr int OldFormatAmountFactor = 50;
}

SupplyType::SupplyType(int nationCode, int nationSlot, CompoundItem* parent, bool oldFormat, int amount)
    : Item(nationCode, nationSlot, parent, oldFormat), _amount(amount)
{
}

bool SupplyType::Read(ItemReader& in)
{
    const int factor = _oldFormat ? OldFormatAmountFactor : 1;
    if (!in.Number(_amount, "amount of a supply item", 0, MaxItemStrength / factor) ||
        !in.Number(_number, "number of a supply item", 0, MaxItemPicture))
        return false;
    _amount *= factor;
    ReadName(in);
    return true;
}

void SupplyType::Write(std::ostream& out, int tabs) const
{
    WriteTabs(out, tabs);
    out << "S ";
    WriteInt(out, _amount) << ' ';
    WriteInt(out, _number);
    WriteName(out);
}
