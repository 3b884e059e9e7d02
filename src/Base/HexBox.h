// The rectangle of hexes that holds a set of pieces: its bounds, its centre and its text
// of four numbers.
#pragma once

#include "HexPos.h"

#include <istream>
#include <ostream>
#include <string>

class Map;

struct HexBox {
    // All four bounds -1: the empty box.
    int minX = -1;
    int maxX = -1;
    int minY = -1;
    int maxY = -1;

    friend bool operator==(const HexBox&, const HexBox&) = default;

    void Clear() { *this = HexBox(); }
    // The box of the one hex.
    void SetHex(int x, int y);
    // Widens the box as far as needed to hold the hex; an empty box becomes that hex.
    void Extend(int x, int y);
    bool IsEmpty() const { return minX == -1 && maxX == -1 && minY == -1 && maxY == -1; }
    // ((minX + maxX) / 2, (minY + maxY) / 2), truncating; (-1, -1) for the empty box.
    HexPos Centre() const;
    bool Holds(int x, int y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }

    // Whether a box read from a file can be used on the map: empty, or with each minimum
    // at most its maximum and all four bounds on the map. Otherwise why says what is wrong.
    bool FitsMap(const Map& map, std::string& why) const;

    // Reads the four bounds, white-space separated, in field order; the caller tests the stream.
    std::istream& Read(std::istream& in);
    // "minX maxX minY maxY": no blank before or after, no line end.
    std::ostream& Write(std::ostream& out) const;
};
