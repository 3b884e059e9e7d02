// Geometry of the offset-column hex grid. Integer formulas are worked in 64 bits (hexgrid), so
// that no pair of hexes, however far apart or off the map, overflows them.
#include "HexGeometry.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

using namespace hexgrid;

Wide WideArcSpanUp(int x1, int x2)
{
    const Wide n = ColumnsApart(x1, x2);
    return n + (n + Parity(x1)) / 2;
}

// The mirror of the upward span with the parity reversed, so the two add up to 3n: three columns
// from an even column give 4 up and 5 down.
Wide WideArcSpanDown(int x1, int x2)
{
    const Wide n = ColumnsApart(x1, x2);
    return n + (n + 1 - Parity(x1)) / 2;
}

void Assign(Direction& first, Direction& second, Direction one, Direction other)
{
    first = one;
    second = other;
}

} // namespace

// A span can reach one and a half times the 32-bit column range, so the result is capped at the
// largest int. DirectionsTowards compares with the uncapped values instead.
int ArcSpanUp(int x1, int x2) { return Saturated(WideArcSpanUp(x1, x2)); }

int ArcSpanDown(int x1, int x2) { return Saturated(WideArcSpanDown(x1, x2)); }

void DirectionsTowards(int x1, int y1, int x2, int y2, Direction& first, Direction& second)
{
    if (x2 == x1) {
        const Direction d = y2 > y1 ? Direction::Down : (y2 < y1 ? Direction::Up : Direction::None);
        Assign(first, second, d, d);
        return;
    }
    const bool right = x2 > x1;
    if (y2 == y1) {
        // An even number of columns away, equal rows mean level centres, which is exactly the
        // boundary between the upper and the lower side sector.
        if (ColumnsApart(x1, x2) % 2 == 0) {
            if (right) {
                Assign(first, second, Direction::UpRight, Direction::DownRight);
            } else {
                Assign(first, second, Direction::DownLeft, Direction::UpLeft);
            }
            return;
        }
        // An odd number of columns away, the hex's centre is half a hex below (from an odd
        // column) or above (from an even one).
        const bool below = Parity(x1) == 1;
        const Direction d = right ? (below ? Direction::DownRight : Direction::UpRight)
                                  : (below ? Direction::DownLeft : Direction::UpLeft);
        Assign(first, second, d, d);
        return;
    }
    // From (0, 10) to column 2 the span is 3 and the boundary row 7: row 7 gives Up and Up-Right,
    // row 6 only Up, row 8 only Up-Right.
    const Wide upBoundary = Wide{y1} - WideArcSpanUp(x1, x2);
    const Wide downBoundary = Wide{y1} + WideArcSpanDown(x1, x2);
    const Direction side = right ? Direction::UpRight : Direction::UpLeft;
    const Direction lowSide = right ? Direction::DownRight : Direction::DownLeft;
    if (y2 < upBoundary) {
        Assign(first, second, Direction::Up, Direction::Up);
    } else if (y2 == upBoundary) {
        // Clockwise runs from Up to Up-Right but from Up-Left to Up, so the order of the pair
        // depends on the side.
        if (right) {
            Assign(first, second, Direction::Up, Direction::UpRight);
        } else {
            Assign(first, second, Direction::UpLeft, Direction::Up);
        }
    } else if (y2 < y1) {
        Assign(first, second, side, side);
    } else if (y2 < downBoundary) {
        Assign(first, second, lowSide, lowSide);
    } else if (y2 == downBoundary) {
        if (right) {
            Assign(first, second, Direction::DownRight, Direction::Down);
        } else {
            Assign(first, second, Direction::Down, Direction::DownLeft);
        }
    } else {
        Assign(first, second, Direction::Down, Direction::Down);
    }
}

bool IsInArc(int x1, int y1, Direction d, int x2, int y2)
{
    // From (0, 10) to column 3 the rays reach rows 9 and 12, so rows 9 to 12 lie in the Up-Right
    // wedge. In the first hex's own column both rays are at y1.
    const Wide upRay = RayRowUp(x1, y1, x2);
    const Wide downRay = RayRowDown(x1, y1, x2);
    // Both halves include the first hex's column, so a hex straight above lies in the wedges of Up
    // and Up-Left alike.
    const bool rightHalf = x2 >= x1;
    const bool leftHalf = x2 <= x1;
    const bool aboveUpRay = y2 <= upRay;
    const bool betweenRays = upRay <= y2 && y2 <= downRay;
    const bool belowDownRay = y2 >= downRay;
    switch (d.Value()) {
    case Direction::Up: return rightHalf && aboveUpRay;
    case Direction::UpRight: return rightHalf && betweenRays;
    case Direction::DownRight: return rightHalf && belowDownRay;
    case Direction::Down: return leftHalf && belowDownRay;
    case Direction::DownLeft: return leftHalf && betweenRays;
    case Direction::UpLeft: return leftHalf && aboveUpRay;
    default: return false;
    }
}

void SightLine(int x1, int y1, int x2, int y2, double& slope, double& intercept)
{
    if (x1 == x2) {
        slope = std::numeric_limits<double>::quiet_NaN();
        intercept = slope;
        return;
    }
    const double cx1 = HexCentreX(x1, y1);
    const double cy1 = HexCentreY(x1, y1);
    // The divisor is not zero here, as the columns differ and a centre's x depends on the column
    // alone.
    slope = (HexCentreY(x2, y2) - cy1) / (HexCentreX(x2, y2) - cx1);
    intercept = cy1 - slope * cx1;
}
