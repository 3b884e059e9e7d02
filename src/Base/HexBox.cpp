// Growing a hex box, its centre, its check against a map and its text.
#include "HexBox.h"

#include "GameMath.h"
#include "Map.h"

#include <algorithm>

void HexBox::SetHex(int x, int y)
{
    minX = maxX = x;
    minY = maxY = y;
}

void HexBox::Extend(int x, int y)
{
    // Without this case the -1 bounds would count as real ones: a first hex (5, 7) would leave
    // both minimums at -1.
    if (IsEmpty()) {
        SetHex(x, y);
        return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

HexPos HexBox::Centre() const
{
    if (IsEmpty())
        return {};
    // Columns 3 to 6 give 9 / 2 = 4, the lower of the two middle columns.
    return {(minX + maxX) / 2, (minY + maxY) / 2};
}

bool HexBox::FitsMap(const Map& map, std::string& why) const
{
    if (IsEmpty())
        return true;
    const std::string text =
        std::to_string(minX) + " " + std::to_string(maxX) + " " + std::to_string(minY) + " " + std::to_string(maxY);
    // The order is checked first, so that two opposite corners are enough for the map test below.
    // A box with only some bounds at -1 is not empty and is checked too.
    if (minX > maxX || minY > maxY) {
        why = "the box " + text + " has a minimum above its maximum";
        return false;
    }
    if (!map.IsOnMap(minX, minY) || !map.IsOnMap(maxX, maxY)) {
        why = "the box " + text + " is not inside the " + std::to_string(map.Width()) + " x " +
              std::to_string(map.Height()) + " map";
        return false;
    }
    return true;
}

std::istream& HexBox::Read(std::istream& in)
{
    // Read into a local box, so that a failure at any of the four numbers leaves this box as it
    // was.
    HexBox read;
    ReadIntRef(in, read.minX);
    ReadIntRef(in, read.maxX);
    ReadIntRef(in, read.minY);
    ReadIntRef(in, read.maxY);
    if (in)
        *this = read;
    return in;
}

std::ostream& HexBox::Write(std::ostream& out) const
{
    WriteInt(out, minX);
    for (const int value : {maxX, minY, maxY}) {
        out << ' ';
        WriteInt(out, value);
    }
    return out;
}
