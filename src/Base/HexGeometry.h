// Geometry of the map's offset-column hex grid: neighbours, distances, the sector and arc a hex
// lies in, hex centres and the crossing of a line of sight with a hexside. All pure functions.
//
// Columns x count from the left, rows y from the top; hexes have flat tops, and even columns sit
// half a hex lower than odd ones. Centres are in units of one hex height, y growing downwards.
#pragma once

#include "Direction.h"
#include "HexPos.h"

#include <cstdint>
#include <limits>

// The hex across the side of (x, y) of the given index (Direction::Index, 0 to 5), with no
// grid bounds; false, out untouched, when the neighbour's coordinates would not fit in an int.
// Inline: the path searches ask it for every step they weigh, the sight lines for every hex.
inline bool NeighbourAcross(int side, int x, int y, HexPos& out)
{
    // Column step and row steps (from an even and from an odd column) of each direction, by index.
    struct Step {
        int dx;
        int dyEven;
        int dyOdd;
    };
    static constexpr Step Steps[] = {{0, -1, -1}, {1, 0, -1}, {1, 1, 0}, {0, 1, 1}, {-1, 1, 0}, {-1, 0, -1}};
    const Step& step = Steps[side];
    const std::int64_t nx = std::int64_t{x} + step.dx;
    const std::int64_t ny = std::int64_t{y} + ((x & 1) ? step.dyOdd : step.dyEven);
    constexpr std::int64_t Lowest = std::numeric_limits<int>::min();
    constexpr std::int64_t Highest = std::numeric_limits<int>::max();
    if (nx < Lowest || nx > Highest || ny < Lowest || ny > Highest) {
        return false;
    }
    out = HexPos(static_cast<int>(nx), static_cast<int>(ny));
    return true;
}

// The same across side d; false, out untouched, also when d is not one of the six directions.
inline bool Neighbour(Direction d, int x, int y, HexPos& out)
{
    return d.IsHexside() && NeighbourAcross(d.Index(), x, y, out);
}

// The same within a width x height grid: false, out untouched, also when the neighbour lies
// outside the grid.
inline bool NeighbourAcrossInGrid(int side, int x, int y, HexPos& out, int width, int height)
{
    HexPos neighbour;
    if (!NeighbourAcross(side, x, y, neighbour) || neighbour.x < 0 || neighbour.x >= width || neighbour.y < 0 ||
        neighbour.y >= height) {
        return false;
    }
    out = neighbour;
    return true;
}

inline bool NeighbourInGrid(Direction d, int x, int y, HexPos& out, int width, int height)
{
    return d.IsHexside() && NeighbourAcrossInGrid(d.Index(), x, y, out, width, height);
}

// Integer formulas of the grid, worked in 64 bits so that no pair of hexes, however far apart or
// off the map, overflows them.
namespace hexgrid {

using Wide = std::int64_t;

inline int Saturated(Wide value)
{
    return value > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(value);
}

inline Wide Parity(int x) { return x & 1; }

inline Wide ColumnsApart(int x1, int x2)
{
    const Wide apart = Wide{x2} - x1;
    return apart < 0 ? -apart : apart;
}

// The row reached after the columns between x1 and x2 by stepping up diagonally from row y1
// (the ray through the Up-Right or Up-Left neighbours), and by stepping down diagonally.
inline Wide RayRowUp(int x1, int y1, int x2) { return y1 - (ColumnsApart(x1, x2) + Parity(x1)) / 2; }
inline Wide RayRowDown(int x1, int y1, int x2) { return y1 + (ColumnsApart(x1, x2) - Parity(x1) + 1) / 2; }

} // namespace hexgrid

// The number of steps of the shortest chain of neighbours between the two hexes (symmetric).
// Inline: spotting asks it for every pair of hexes it weighs and every hex on a sight line.
inline int HexDistance(int x1, int y1, int x2, int y2)
{
    using namespace hexgrid;
    const Wide n = ColumnsApart(x1, x2);
    const Wide top = RayRowUp(x1, y1, x2);
    const Wide bottom = RayRowDown(x1, y1, x2);
    if (y2 < top) {
        return Saturated(n + (top - y2));
    }
    if (y2 > bottom) {
        return Saturated(n + (y2 - bottom));
    }
    return Saturated(n);
}

// The row offsets, above and below row y1, of the hex of column x2 whose centre lies on one of
// the two lines through the centre of a hex in column x1 at 30 degrees off the vertical.
int ArcSpanUp(int x1, int x2);
int ArcSpanDown(int x1, int x2);

// The direction whose 60-degree sector, seen from (x1, y1), holds (x2, y2). Both receive it,
// except on a sector boundary, where first gets the counter-clockwise one of the two directions
// and second the clockwise one; None in both for the same hex.
void DirectionsTowards(int x1, int y1, int x2, int y2, Direction& first, Direction& second);

// True when (x2, y2) lies in the wedge from the ray of d clockwise to the ray of the next
// direction, both rays included (the first hex lies in every wedge); false when d is not one
// of the six directions.
bool IsInArc(int x1, int y1, Direction d, int x2, int y2);

// Inline: the line-of-sight walkers ask them for every hexside they test.
inline double HexCentreX(int x, int /*y*/) { return x * 0.8660254037844386; }
inline double HexCentreY(int x, int y) { return (x & 1) == 0 ? y + 0.5 : static_cast<double>(y); }

// The line y = slope * x + intercept through both hexes' centres. Hexes in one column have no
// such line: both values are then NaN, which no hexside crossing test accepts.
void SightLine(int x1, int y1, int x2, int y2, double& slope, double& intercept);

// True when b lies between a and c (either order, ends included), all three first rounded to
// single precision; false when any is not a number.
inline bool IsBetween(double a, double b, double c)
{
    const float fa = static_cast<float>(a);
    const float fb = static_cast<float>(b);
    const float fc = static_cast<float>(c);
    return (fa <= fb && fb <= fc) || (fc <= fb && fb <= fa);
}

// True when the line meets the segment between its two ends; a parallel line never does.
inline bool SegmentCrossesLine(double x1, double y1, double x2, double y2, double slope, double intercept)
{
    if (x1 == x2) {
        // A vertical segment has no slope: the line crosses it where it passes at x1.
        return IsBetween(y1, slope * x1 + intercept, y2);
    }
    if (y1 == y2) {
        // A level segment: the general formula below with t = 0 gives the same crossing, as
        // 0 - slope is exactly -slope, without the division that finds t.
        return slope != 0.0 && IsBetween(x1, (intercept - y1) / -slope, x2);
    }
    const double t = (y2 - y1) / (x2 - x1);
    if (t == slope) {
        return false;
    }
    const double x = (intercept - (y1 - t * x1)) / (t - slope);
    return IsBetween(x1, x, x2);
}

// True when the line crosses the side of hex (x, y) of the given index (Direction::Index), 0 to 5.
inline bool CrossesHexsideAt(int side, int x, int y, double slope, double intercept)
{
    constexpr double Side = 0.5773502691896257;
    constexpr double HalfSide = 0.28867513459481287;
    // The two ends of each hexside relative to the centre, by direction index.
    struct Corner {
        double dx;
        double dy;
    };
    static constexpr Corner Hexsides[][2] = {
        {{-HalfSide, -0.5}, {HalfSide, -0.5}}, // Up
        {{HalfSide, -0.5}, {Side, 0.0}},       // Up-Right
        {{Side, 0.0}, {HalfSide, 0.5}},        // Down-Right
        {{HalfSide, 0.5}, {-HalfSide, 0.5}},   // Down
        {{-HalfSide, 0.5}, {-Side, 0.0}},      // Down-Left
        {{-Side, 0.0}, {-HalfSide, -0.5}},     // Up-Left
    };
    const double cx = HexCentreX(x, y);
    const double cy = HexCentreY(x, y);
    const Corner& from = Hexsides[side][0];
    const Corner& to = Hexsides[side][1];
    return SegmentCrossesLine(cx + from.dx, cy + from.dy, cx + to.dx, cy + to.dy, slope, intercept);
}

// True when the line crosses side d of hex (x, y); false when d is not one of the six directions.
inline bool CrossesHexside(Direction d, int x, int y, double slope, double intercept)
{
    return d.IsHexside() && CrossesHexsideAt(d.Index(), x, y, slope, intercept);
}
