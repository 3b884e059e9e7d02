// Turning, indexing and naming hex directions.
#include "Direction.h"

#include "HexGeometry.h"

namespace {

constexpr int kDirectionCount = 6;

const char* const kNames[] = {"Up", "Up-Right", "Down-Right", "Down", "Down-Left", "Up-Left", "None"};
const char* const kAltNames[] = {"Up-Right", "Right", "Down-Right", "Down-Left", "Left", "Up-Left", "None"};

} // namespace

Direction Direction::Clockwise() const { return Rotate(1); }

Direction Direction::CounterClockwise() const { return Rotate(-1); }

Direction Direction::Rotate(int n) const
{
    if (!IsHexside()) {
        return None;
    }
    const int steps = ((n % kDirectionCount) + kDirectionCount) % kDirectionCount;
    return FromIndex((Index() + steps) % kDirectionCount);
}

Direction Direction::Opposite() const { return Rotate(kDirectionCount / 2); }

Direction Direction::FromIndex(int n)
{
    if (n <= 0) {
        return Up;
    }
    if (n >= kDirectionCount) {
        return None;
    }
    return 1 << n;
}

bool Direction::IsSelfOrClockwise(Direction other) const
{
    return IsValid() && other.IsValid() && (other == *this || other == Clockwise());
}

Direction Direction::FromAdjacent(int x1, int y1, int x2, int y2)
{
    for (Direction d = Up; d.IsValid(); d = d.Next()) {
        HexPos neighbour;
        if (Neighbour(d, x1, y1, neighbour) && neighbour == HexPos(x2, y2)) {
            return d;
        }
    }
    return None;
}

XCString Direction::Name() const { return kNames[Index()]; }

XCString Direction::AltName() const { return kAltNames[Index()]; }
