// Hex geometry of the five map views: the pixel metrics of each view, hex centres, outlines,
// the hex under a pixel and the block of hexes a rectangle needs. Every answer is a pure
// function of the view, the hex and the map's elevations; positions are map pixels, (0, 0)
// the top-left corner of the whole map picture.
#pragma once

#include "Direction.h"
#include "HexPos.h"

#include <array>

class Map;

// A point of the map picture, in map pixels.
struct ViewPoint {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const ViewPoint&, const ViewPoint&) = default;
};

// The block of hexes to draw: first column and row, then the number of each.
struct HexRange {
    int x0 = 0;
    int y0 = 0;
    int columns = 0;
    int rows = 0;
    friend constexpr bool operator==(const HexRange&, const HexRange&) = default;
};

// The pixel metrics of one view, as the table of the map view gives them.
struct ViewMetrics {
    int rowPitch;      // vertical distance between rows of one column; the hex height
    int halfRow;       // half the hex height; the odd-column offset
    int columnPitch;   // horizontal distance between column centres
    int halfColumn;    // half the column pitch
    int edgeInset;     // half the length of the flat top and bottom edge
    int elevationStep; // upward shift of a hex per elevation level
    int sideShiftX;    // corner shift per level of difference to a higher neighbour
    int sideShiftY;
    int topOffset; // space above row 0
};

// The metrics of view level 0 to 4; a level outside is taken as the nearest one.
const ViewMetrics& MetricsOf(int zoomLevel);
// Levels 3 and 4 are the tilted views.
constexpr bool Is3DLevel(int zoomLevel) { return zoomLevel >= 3; }

// In a tilted view a road that leaves a hex by its Up-Left side to a neighbour one elevation
// step lower passes under the hex's raised edge this far (x, y) from the side's midpoint, along
// the edge; the Up-Right side mirrors x.
struct RampStep {
    double dx;
    double dy;
};
constexpr RampStep BackRampStep(const ViewMetrics& m)
{
    const double edgeX = m.columnPitch - 2.0 * m.edgeInset;
    const double t = m.elevationStep / (m.halfRow / 2.0 + m.halfColumn * m.halfRow / edgeX);
    return {-t * m.halfColumn, t * m.halfColumn * m.halfRow / edgeX};
}

// An open polyline of at most 7 points over the upper and side edges of a hex, with the
// flag of each segment (at the index of its first point) telling that a contour lies on it.
struct OutlineSegments {
    std::array<ViewPoint, 7> points{};
    std::array<bool, 7> contour{};
    int count = 0;
};

// The Down hexside's two ends, whether a contour lies on it and whether it is drawn.
struct BottomEdge {
    ViewPoint left;
    ViewPoint right;
    bool contour = false;
    bool drawn = false;
};

// The geometry of a map at one view level. Holds the map by reference (not owned); a point
// off the map counts as elevation 0.
class ViewGeometry {
public:
    explicit ViewGeometry(const Map& map, int zoomLevel = 1)
        : _map(&map), _zoomLevel(zoomLevel), _metrics(&MetricsOf(zoomLevel))
    {
    }

    int ZoomLevel() const { return _zoomLevel; }
    void SetZoomLevel(int level)
    {
        _zoomLevel = level;
        _metrics = &MetricsOf(level);
    }
    bool Is3D() const { return Is3DLevel(_zoomLevel); }
    const Map& ShownMap() const { return *_map; }

    int RowPitch() const { return Metrics().rowPitch; }
    int HalfRow() const { return Metrics().halfRow; }
    int ColumnPitch() const { return Metrics().columnPitch; }
    int HalfColumn() const { return Metrics().halfColumn; }
    int EdgeInset() const { return Metrics().edgeInset; }
    int ElevationStep() const { return Metrics().elevationStep; }
    int SideShiftX() const { return Metrics().sideShiftX; }
    int SideShiftY() const { return Metrics().sideShiftY; }
    int TopOffset() const { return Metrics().topOffset; }

    int HexCentreX(int x, int y) const;
    int HexCentreY(int x, int y) const;
    ViewPoint HexCentre(int x, int y) const { return {HexCentreX(x, y), HexCentreY(x, y)}; }
    // Fractional map points (labels): (x + 0.5, y + 0.5) lands within a pixel of the centre.
    int PointX(double x) const;
    int PointY(double x, double y) const;

    int MapPixelWidth() const;
    int MapPixelHeight() const;

    // The closed hexagon, 7 points (the first repeated).
    std::array<ViewPoint, 7> HexOutline(int x, int y) const;
    // The 3D silhouette with two elevation steps of side face, 9 points (closed).
    std::array<ViewPoint, 9> BlockOutline(int x, int y) const;
    // The small hexagon floating above the hex centre (3D levels only), and the same six
    // points beginning with the second.
    std::array<ViewPoint, 6> MarkerHexagon(int x, int y) const;
    std::array<ViewPoint, 6> MarkerHexagonRotated(int x, int y) const;

    // Always a hex on the map.
    HexPos PixelToHex(int px, int py) const;
    HexRange VisibleRange(int px, int py, int w, int h) const;
    Direction HexsideOfPoint(int px, int py, int x, int y) const;

    OutlineSegments Outline(int x, int y) const;
    BottomEdge BottomOf(int x, int y) const;

    // Elevation of a hex, 0 off the map.
    int ElevationAt(int x, int y) const;

private:
    const ViewMetrics& Metrics() const { return *_metrics; }
    // The elevation of the neighbour across d, and whether there is one.
    bool NeighbourElevation(Direction d, int x, int y, int& elevation) const;

    const Map* _map;
    int _zoomLevel;
    // The level's metrics, asked for by every hex drawn.
    const ViewMetrics* _metrics;
};
