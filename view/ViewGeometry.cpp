// Hex geometry of the five map views: metrics, centres, outlines and hex finding.
#include "ViewGeometry.h"

#include "Map.h"

#include <algorithm>

namespace {

// Indexed by view level. The halves are stored because odd pitches don't halve evenly and the
// rounding differs: 15 goes to 8, but 55 to 27. Side shifts and the elevation step are zero in the
// flat levels, so formulas using them need no separate case there.
constexpr std::array<ViewMetrics, 5> Table{{
    // row  half  col  half edge step sx  sy  top
    {15, 8, 13, 7, 4, 0, 0, 0, 8},
    {30, 15, 26, 13, 8, 0, 0, 0, 15},
    {60, 30, 52, 26, 16, 0, 0, 0, 30},
    {32, 16, 55, 27, 18, 4, 3, 3, 112},
    {64, 32, 111, 55, 37, 8, 7, 5, 224},
}};

// Comparing with zero also works for negative columns, where the remainder is -1.
bool IsOdd(int n) { return n % 2 != 0; }

} // namespace

const ViewMetrics& MetricsOf(int zoomLevel) { return Table[static_cast<std::size_t>(std::clamp(zoomLevel, 0, 4))]; }

int ViewGeometry::ElevationAt(int x, int y) const { return _map->IsOnMap(x, y) ? _map->Elevation(x, y) : 0; }

// Returns false and leaves elevation untouched when the hex or its neighbour is off the map, so
// callers can tell a map edge from a neighbour at level 0.
bool ViewGeometry::NeighbourElevation(Direction d, int x, int y, int& elevation) const
{
    HexPos n;
    if (!_map->IsOnMap(x, y) || !_map->Neighbour(d, x, y, n)) {
        return false;
    }
    elevation = _map->Elevation(n.x, n.y);
    return true;
}

int ViewGeometry::HexCentreX(int x, int /*y*/) const { return ColumnPitch() * (x + 1); }

// Odd columns sit half a row higher. At level 1, hex (0, 0) has its centre at 30 + 15 = 45 and hex
// (1, 0) at 15 + 15 = 30. At level 4, elevation 2 lifts a centre by 16 pixels.
int ViewGeometry::HexCentreY(int x, int y) const
{
    return (IsOdd(x) ? HalfRow() : RowPitch()) + y * RowPitch() + TopOffset() - ElevationStep() * ElevationAt(x, y);
}

int ViewGeometry::PointX(double x) const { return static_cast<int>(ColumnPitch() * x) + HalfColumn(); }

// The whole parts of x and y choose the hex whose column offset and elevation apply. At level 1,
// (0.5, 0.5) gives 15 + 15 + 15 = 45, the centre of hex (0, 0).
int ViewGeometry::PointY(double x, double y) const
{
    const int column = static_cast<int>(x);
    const int row = static_cast<int>(y);
    return static_cast<int>(RowPitch() * y) + (IsOdd(column) ? 0 : HalfRow()) + TopOffset() -
           ElevationStep() * ElevationAt(column, row);
}

// The last column's centre lies at pitch times width; the extra pitch holds its right half.
int ViewGeometry::MapPixelWidth() const { return ColumnPitch() * (_map->Width() + 1); }

int ViewGeometry::MapPixelHeight() const { return RowPitch() * (_map->Height() + 1) + TopOffset(); }

// Runs clockwise from the upper left corner. At level 1, hex (0, 0) with centre (26, 45) has the
// corners (18, 30), (34, 30), (44, 45), (34, 60), (18, 60) and (8, 45).
std::array<ViewPoint, 7> ViewGeometry::HexOutline(int x, int y) const
{
    const int cx = HexCentreX(x, y), cy = HexCentreY(x, y);
    const int e = EdgeInset(), h = HalfRow(), c = ColumnPitch();
    return {{{cx - e, cy - h},
             {cx + e, cy - h},
             {cx + c - e, cy},
             {cx + e, cy + h},
             {cx - e, cy + h},
             {cx - c + e, cy},
             {cx - e, cy - h}}};
}

std::array<ViewPoint, 9> ViewGeometry::BlockOutline(int x, int y) const
{
    const int cx = HexCentreX(x, y), cy = HexCentreY(x, y);
    // The depth d of the side face is 16 pixels at level 4; in a flat view it is zero and the
    // silhouette shrinks to the plain hexagon.
    const int e = EdgeInset(), h = HalfRow(), c = ColumnPitch(), d = 2 * ElevationStep();
    return {{{cx - e, cy - h},
             {cx + e, cy - h},
             {cx + c - e, cy},
             {cx + c - e, cy + d},
             {cx + e, cy + d + h},
             {cx - e, cy + d + h},
             {cx - c + e, cy + d},
             {cx - c + e, cy},
             {cx - e, cy - h}}};
}

std::array<ViewPoint, 6> ViewGeometry::MarkerHexagon(int x, int y) const
{
    const bool normal = _zoomLevel >= 4;
    // t lifts the hexagon above the hex centre, u is its half height, and v and w are the half
    // widths at its ends and its middle. At level 4 it spans from 21 to 3 pixels above the centre.
    const int t = normal ? 12 : 6, u = normal ? 9 : 5, v = normal ? 5 : 2, w = normal ? 14 : 7;
    const int cx = HexCentreX(x, y), cy = HexCentreY(x, y);
    return {{{cx + v, cy - t - u},
             {cx + w, cy - t},
             {cx + v, cy - t + u},
             {cx - v, cy - t + u},
             {cx - w, cy - t},
             {cx - v, cy - t - u}}};
}

// Entry i holds corner i + 1 of the plain hexagon, and the last entry holds corner 0.
std::array<ViewPoint, 6> ViewGeometry::MarkerHexagonRotated(int x, int y) const
{
    auto points = MarkerHexagon(x, y);
    std::rotate(points.begin(), points.begin() + 1, points.end());
    return points;
}

HexPos ViewGeometry::PixelToHex(int px, int py) const
{
    // Columns are told apart by vertical strips around their centres, not by the slanted hexsides:
    // at level 1, pixels 39 to 64 belong to column 1.
    int column = (px - HalfColumn()) / ColumnPitch();
    int row = IsOdd(column) ? (py - TopOffset()) / RowPitch() : (py - TopOffset() - HalfRow()) / RowPitch();
    column = std::clamp(column, 0, _map->Width() - 1);
    row = std::clamp(row, 0, _map->Height() - 1);
    // Raised ground moves hexes up, so a later row may cover the pixel. The row advances while the
    // pixel is at or below the next hex's top edge. At level 4 in column 0, with all ground at
    // elevation 10, pixel y 500 starts at row 3 and ends at row 5, whose top is 496. Flat views
    // stop at once.
    for (int i = row + 1; i < _map->Height(); ++i) {
        if (py < HexCentreY(column, i) - HalfRow()) {
            break;
        }
        row = i;
    }
    return {column, row};
}

HexRange ViewGeometry::VisibleRange(int px, int py, int w, int h) const
{
    HexPos first = PixelToHex(px, py);
    // One hex more to the left and above, where available, catches hexes only partly inside the
    // rectangle.
    if (first.y > 0) {
        --first.y;
    }
    if (first.x > 0) {
        --first.x;
    }
    const HexPos last = PixelToHex(px + w, py + h);
    // The count includes both ends plus one further hex: from 3 to 10 gives 9 columns. The lines
    // below cut this at the map's edge.
    HexRange range{first.x, first.y, last.x - first.x + 2, last.y - first.y + 2};
    range.columns = std::min(range.columns, _map->Width() - first.x);
    range.rows = std::min(range.rows, _map->Height() - first.y);
    return range;
}

Direction ViewGeometry::HexsideOfPoint(int px, int py, int x, int y) const
{
    const int cy = HexCentreY(x, y);
    const int dx = px - HexCentreX(x, y), dy = py - cy;
    const int e = EdgeInset(), h = HalfRow();
    // Two lines from the centre through the corners (±e, ±h) divide the hex; cross-multiplying
    // avoids fractions. At level 1, an offset of (10, 5) gives 8 * 5 < 15 * 10, thus DownRight. A
    // point on the centre row counts to the upper sides, and the centre itself to Up.
    if (py > cy) {
        if (e * dy < h * dx) {
            return Direction::DownRight;
        }
        return e * dy < -(h * dx) ? Direction::DownLeft : Direction::Down;
    }
    if (e * dy > -(h * dx)) {
        return Direction::UpRight;
    }
    return e * dy > h * dx ? Direction::UpLeft : Direction::Up;
}

// Walks clockwise from the lower or left corner over the top to the right, adding two points per
// flank at most, so six of the seven places suffice. A flag belongs to the segment starting at its
// point, which is why the last point carries false.
OutlineSegments ViewGeometry::Outline(int x, int y) const
{
    OutlineSegments out;
    const bool flat = !Is3D();
    const int cx = HexCentreX(x, y), cy = HexCentreY(x, y) - (flat ? 1 : 0);
    const int e = EdgeInset(), h = HalfRow(), c = ColumnPitch();
    const int own = ElevationAt(x, y);
    const auto add = [&out](int px, int py, bool contour) {
        out.points[static_cast<std::size_t>(out.count)] = {px, py};
        out.contour[static_cast<std::size_t>(out.count)] = contour;
        ++out.count;
    };
    // A side carries a contour when the neighbour there is lower (in 2D: at another level).
    const auto contourTowards = [&](Direction d) {
        int n = 0;
        return NeighbourElevation(d, x, y, n) && (flat ? n != own : n < own);
    };
    int down = 0;
    // A higher hex below covers the bottom edge, so the lower corners move inward and up by the
    // side shift for each level of difference.
    const int downRise = !flat && NeighbourElevation(Direction::Down, x, y, down) && down > own ? down - own : 0;

    int leftElevation = 0;
    const bool hasLeft = NeighbourElevation(Direction::DownLeft, x, y, leftElevation);
    const bool upLeftContour = contourTowards(Direction::UpLeft);
    if (hasLeft && (flat || leftElevation == own)) {
        add(cx - c + e, cy, upLeftContour);
    } else if (hasLeft && leftElevation > own) {
        // A higher neighbour hides part of this flank and the corner moves along its edge: at
        // level 4, two levels shift it 14 pixels inward and 10 up.
        const int d = leftElevation - own;
        add(cx - c + e + SideShiftX() * d, cy - SideShiftY() * d, upLeftContour);
    } else {
        // A lower Down-Left neighbour shows this hex's side face; the map edge has none.
        add(cx - e - SideShiftX() * downRise, cy + h - SideShiftY() * downRise, hasLeft);
        add(cx - c + e, cy, upLeftContour);
    }
    add(cx - e, cy - h, contourTowards(Direction::Up));
    add(cx + e, cy - h, contourTowards(Direction::UpRight));

    int rightElevation = 0;
    const bool hasRight = NeighbourElevation(Direction::DownRight, x, y, rightElevation);
    if (hasRight && (flat || rightElevation == own)) {
        add(cx + c - e, cy, false);
    } else if (hasRight && rightElevation > own) {
        const int d = rightElevation - own;
        add(cx + c - e - SideShiftX() * d, cy - SideShiftY() * d, false);
    } else {
        // hasRight here means a lower neighbour, whose side gets a contour; at the map edge the
        // side is outlined without one.
        add(cx + c - e, cy, hasRight);
        add(cx + e + SideShiftX() * downRise, cy + h - SideShiftY() * downRise, false);
    }
    return out;
}

BottomEdge ViewGeometry::BottomOf(int x, int y) const
{
    const int cx = HexCentreX(x, y), cy = HexCentreY(x, y);
    BottomEdge edge{{cx - EdgeInset(), cy + HalfRow()}, {cx + EdgeInset(), cy + HalfRow()}, false, false};
    int down = 0;
    if (!NeighbourElevation(Direction::Down, x, y, down)) {
        // The map's lower edge has no hex below to outline it, so it is drawn in all views,
        // without a contour.
        edge.drawn = true;
        return edge;
    }
    edge.contour = down < ElevationAt(x, y);
    // In flat views the hex below already has this side as the top of its own outline.
    edge.drawn = Is3D() && edge.contour;
    return edge;
}
