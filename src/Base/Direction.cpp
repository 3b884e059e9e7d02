// Turning, indexing and naming hex directions.
#include "Direction.h"

#include <cstdint>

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

// The steps of Neighbour read backwards: the same column one row up or down, or a column to
// either side in the two rows that touch the hex (y and y + 1 from an even column, y - 1 and y
// from an odd one). The differences are taken wide, as Neighbour adds them.
Direction Direction::FromAdjacent(int x1, int y1, int x2, int y2)
{
    const std::int64_t dx = std::int64_t{x2} - x1;
    const std::int64_t dy = std::int64_t{y2} - y1;
    if (dx == 0) {
        return dy == -1 ? Up : dy == 1 ? Down : None;
    }
    if (dx != 1 && dx != -1) {
        return None;
    }
    const std::int64_t upper = (x1 & 1) ? -1 : 0;
    if (dy == upper) {
        return dx == 1 ? UpRight : UpLeft;
    }
    if (dy == upper + 1) {
        return dx == 1 ? DownRight : DownLeft;
    }
    return None;
}

XCString Direction::Name() const { return kNames[Index()]; }

XCString Direction::AltName() const { return kAltNames[Index()]; }
