// The position of one hex on the map: its column and row, with (-1, -1) standing for no hex.
#pragma once

#include <istream>
#include <ostream>

struct HexPos {
    int x = -1; // column, counted from the left
    int y = -1; // row, counted from the top

    // The absent hex (-1, -1).
    constexpr HexPos() = default;
    constexpr HexPos(int column, int row) : x(column), y(row) {}

    friend constexpr bool operator==(const HexPos&, const HexPos&) = default;

    // Reads x, then y, as decimal integers separated by white space; the caller tests the stream.
    std::istream& Read(std::istream& in);
    // Writes "x y": no blank before, no line end after.
    std::ostream& Write(std::ostream& out) const;
};
