// The line walkers of the Sight layer: along one column, along the row line and the four lines
// 30 degrees off the vertical (which pass between hexes, so a pair facing each other across
// the line must both block), and the general walker that follows the line hexside by hexside.
#include "Sight.h"

#include "HexGeometry.h"

#include <algorithm>
#include <iterator>

namespace {

// The side hex of column e beside the row line: an odd column's hexes sit higher, so the line
// passes below its hex of the row, an even column's lower, so the line passes above it.
int RowSide(int e) { return (e & 1) ? 1 : -1; }

} // namespace

bool Sight::ClearBetween(const Line& line, HexPos a, HexPos b) const
{
    if (!IsOnMap(a.x, a.y) || !IsOnMap(b.x, b.y))
        return true;
    if (Clear(line, a.x, a.y))
        return true;
    if (Clear(line, b.x, b.y)) {
        // One hex beside the line does not block it.
        _blockingHex = HexPos(-1, -1);
        return true;
    }
    return false;
}

bool Sight::WalkColumn(const Line& line) const
{
    const int step = line.y2 > line.y1 ? 1 : -1;
    for (int y = line.y1 + step; line.y1 != line.y2 && y != line.y2; y += step)
        if (!Clear(line, line.x1, y))
            return false;
    return true;
}

bool Sight::WalkRow(const Line& line, int step) const
{
    for (int i = 0;; ++i) {
        const int e = line.x1 + step * i;
        if (step > 0 ? e >= line.x2 : e <= line.x2)
            return true;
        if (i % 2 == 0) {
            if (i != 0 && !Clear(line, e, line.y1))
                return false;
        } else if (!ClearBetween(line, HexPos(e, line.y1), HexPos(e, line.y1 + RowSide(e)))) {
            return false;
        }
    }
}

bool Sight::WalkArc(const Line& line, bool downward) const
{
    const int step = line.x2 > line.x1 ? 1 : -1;
    const int beyond = downward ? 1 : -1;
    const auto row = [&](int i) {
        return downward ? line.y1 + ArcSpanDown(line.x1, i) : line.y1 - ArcSpanUp(line.x1, i);
    };
    for (int i = line.x1;; i += step) {
        const bool end = i == line.x1 || i == line.x2;
        if (!end && !Clear(line, i, row(i)))
            return false;
        if (i == line.x2)
            return true;
        const int next = i + step;
        if (!ClearBetween(line, HexPos(i, row(i) + beyond), HexPos(next, row(next) - beyond)))
            return false;
    }
}

bool Sight::WalkGeneral(const Line& line, Direction sector) const
{
    double slope = 0.0;
    double intercept = 0.0;
    SightLine(line.x1, line.y1, line.x2, line.y2, slope, intercept);
    // By side index, the sector's side first.
    const int choices[] = {sector.Index(), sector.Clockwise().Index(), sector.CounterClockwise().Index()};
    HexPos hex(line.x1, line.y1);
    // A line nearly along a column zigzags across the boundary of two columns and crosses
    // up to about 4/3 hexsides per hex of distance; no line needs twice as many. A walk that
    // needs more has lost the line (crossing tests that disagree at a corner).
    const int maxSteps = 2 * line.distance + 2;
    for (int steps = 0;; ++steps) {
        if (hex == HexPos(line.x2, line.y2))
            return true;
        if (steps > 0 && !Clear(line, hex.x, hex.y))
            return false;
        if (steps == maxSteps)
            return Fails("Failure of general LOS algorithm");
        const int* next = std::find_if(std::begin(choices), std::end(choices), [&](int side) {
            return CrossesHexsideAt(side, hex.x, hex.y, slope, intercept);
        });
        if (next == std::end(choices) || !NeighbourAcrossInGrid(*next, hex.x, hex.y, hex, Width(), Height()))
            return Fails("Failure of general LOS algorithm");
    }
}
