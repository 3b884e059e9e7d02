// One hex direction (a single bit, clockwise from straight up) or None, with its turns,
// its index and the names shown to the player.
#pragma once

#include "XCString.h"

#include <bit>

class Direction {
public:
    // The six hexside directions in clockwise order, and the absent direction.
    enum : int {
        Up = 1,        // straight up, the same column
        UpRight = 2,   // up and to the right
        DownRight = 4, // down and to the right
        Down = 8,      // straight down, the same column
        DownLeft = 16, // down and to the left
        UpLeft = 32,   // up and to the left
        None = 64      // no direction
    };

    constexpr Direction() : _value(None) {}
    constexpr Direction(int value) : _value(value) {}

    // The stored int, unchanged.
    constexpr int Value() const { return _value; }

    constexpr bool operator==(const Direction& other) const { return _value == other._value; }

    // True unless the value is None (64); other values outside the six bits count as valid here.
    constexpr bool IsValid() const { return _value != None; }
    // True for exactly one of the six direction bits.
    constexpr bool IsHexside() const;

    // Doubles the value: Up, Up-Right ... Up-Left, then None.
    constexpr Direction Next() const { return Direction(static_cast<int>(static_cast<unsigned>(_value) << 1)); }

    // One step clockwise / counter-clockwise; None (and any value outside the six bits) gives None.
    Direction Clockwise() const;
    Direction CounterClockwise() const;
    // n steps clockwise (n > 0) or -n steps counter-clockwise (n < 0); None stays None.
    Direction Rotate(int n) const;
    // The direction across the hex; any value outside the six bits gives None.
    constexpr Direction Opposite() const;

    // 0 for Up ... 5 for Up-Left; 6 for None or any other value.
    constexpr int Index() const;
    // 1 << n for n = 0..5, Up for n <= 0, None for n >= 6.
    static Direction FromIndex(int n);

    // True when neither is None and other is this direction or the next one clockwise
    // (the two hexsides of a front that faces this direction).
    bool IsSelfOrClockwise(Direction other) const;

    // The direction in which (x2, y2) lies as a neighbour of (x1, y1); None when it is not a
    // neighbour, the same hex included.
    static Direction FromAdjacent(int x1, int y1, int x2, int y2);

    // "Up", "Up-Right" ...; "None" for every value outside the six bits.
    XCString Name() const;
    // The way a front facing this direction looks, halfway between its two hexsides
    // (a front facing Up looks "Up-Right"); "None" outside the six bits.
    XCString AltName() const;

private:
    int _value;
};

constexpr bool Direction::IsHexside() const
{
    // One of the six lowest bits alone.
    return _value > 0 && _value <= UpLeft && (_value & (_value - 1)) == 0;
}

// Three steps round the six bits: each moves to the bit three places along, the last three
// wrapping. Inline: every weighed step asks it.
constexpr Direction Direction::Opposite() const
{
    if (!IsHexside()) {
        return None;
    }
    const auto bits = static_cast<unsigned>(_value);
    return static_cast<int>(((bits << 3) | (bits >> 3)) & 0x3fu);
}

constexpr int Direction::Index() const { return IsHexside() ? std::countr_zero(static_cast<unsigned>(_value)) : 6; }
