// The text labels drawn on the map (place names) and their one-line form in map files.
#pragma once

#include "XCList.h"
#include "XCString.h"

#include <istream>
#include <ostream>

// A position in hex units, which may be fractional.
struct MapPoint {
    double x = 0.0;
    double y = 0.0;

    constexpr MapPoint() = default;
    constexpr MapPoint(double px, double py) : x(px), y(py) {}

    friend bool operator==(const MapPoint&, const MapPoint&) = default;

    // x, then y, separated by white space; the caller tests the stream.
    std::istream& Read(std::istream& in);
    // "x y", each as a stream writes a double by default ("12.5", "3"), with more digits
    // only where six would not read back to the same value.
    std::ostream& Write(std::ostream& out) const;
};

struct MapLabel {
    MapPoint position{-1.0, -1.0};
    int size = 0;      // font, 0 (smallest) to 5
    int alignment = 0; // 0 left ("+ " before the text), 1 centred, 2 right (" +" after)
    int colour = 0;    // 0 black, 1 blue, 2 dark green
    XCString text;

    MapLabel() = default;
    MapLabel(MapPoint at, int labelSize, int labelAlignment, int labelColour, const XCString& labelText);

    friend bool operator==(const MapLabel&, const MapLabel&) = default;

    // "x y size alignment colour text": the five numbers separated by white space, one
    // separator character, then the rest of the line as the text. A line that ends right
    // after the colour has an empty text. The label is left unchanged when the stream fails.
    std::istream& Read(std::istream& in);
    // The same line, the numbers separated by one blank, ended by a newline.
    std::ostream& Write(std::ostream& out) const;
};

// The value as a standard stream writes a double by default (six significant digits, no
// trailing zeros), in the classic "C" locale whatever the stream's own.
void WriteMapDouble(std::ostream& out, double value);

// Clears the list, then reads label lines until the stream fails; a label that was not
// read whole is not added.
void ReadMapLabels(std::istream& in, XCList<MapLabel>& labels);
// Writes every label in order; stops when the stream fails and answers whether it is good.
bool WriteMapLabels(std::ostream& out, const XCList<MapLabel>& labels);

// The label nearest to (x, y) by squared distance, the first on a tie; null for no labels.
const MapLabel* NearestLabel(const XCList<MapLabel>& labels, double x, double y);
