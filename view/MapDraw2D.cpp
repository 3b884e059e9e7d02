// The terrain pictures of the map window and the flat views: cutting and scaling cells, tile
// variants, the six passes of a hex block (ground, features, slopes, hexside features,
// roads), outlines and contour lines, the hex mark and the jump map's samples.
#include "MapDraw.h"

#include "Map.h"
#include "RandomSC.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Turns a hex's terrain, elevation and hexside bits into the source point of a sheet cell,
// measured on the full-size sheet, and passes it to BlitCell, which picks the sheet scale for the
// zoom level and centres the cell. DrawHexRange2D finishes one pass over the whole range before
// the next, so the order of passes decides what covers what. TileVariant gives a hex the same draw
// on each redraw, from a cache shared by all MapDraw objects. The jump map samples half-size
// sheets without BlitCell.
constexpr int Up = Direction::Up, UpRight = Direction::UpRight, DownRight = Direction::DownRight;

int LayerBits(const Map& map, int x, int y, HexsideLayer layer) { return map.Hexsides(x, y, layer).Bits(); }

// The source point of a road-shape cell, columns and rows of the given cell size.
bool RoadCell(int bits, int w, int h, int& sx, int& sy)
{
    // Shapes lie six to a row: index 8 with 36 x 30 cells gives sx 72, sy 30. A negative index
    // means no picture for these bits, and sx and sy are then left as they were.
    const int k = RoadShapeIndex(bits);
    if (k < 0) {
        return false;
    }
    sx = w * (k % 6);
    sy = h * (k / 6);
    return true;
}

} // namespace

// The drawing code reads layers 0, 1 and 2 as path, road and pike, and 4 and 5 as stream and
// creek.
int MapDraw::Layer(int x, int y, int layer) const { return LayerBits(_mapRef, x, y, LayerOf(layer)); }

int MapDraw::AllRoads(int x, int y) const { return Layer(x, y, 0) | Layer(x, y, 1) | Layer(x, y, 2); }

// A side off the map counts as not land, so the shore rules treat the map's edge like water.
bool MapDraw::IsLand(int x, int y, int directionBit) const
{
    HexPos n;
    return _mapRef.Neighbour(Direction(directionBit), x, y, n) && _mapRef.Terrain(n.x, n.y) != TerrainType::Water;
}

int MapDraw::GroundRow(int x, int y, bool doubledSheet) const
{
    // Levels past the sheet's last row draw that row: no read outside the picture.
    const int lastRow = doubledSheet ? 27 : 13;
    return std::clamp(_mapRef.Elevation(x, y), 0, lastRow);
}

// Offsets follow the sheet scale that BlitCell picks for the same levels. Halving truncates
// towards zero, so -19 becomes -9.
int MapDraw::Scale(int n) const
{
    switch (ZoomLevel()) {
    case 0:
    case 3: return n / 2;
    case 2: return 2 * n;
    default: return n;
    }
}

namespace {

// The draw of row y from the generator seeded with the column. Every redraw asks for every
// visible hex, so each column's generator is kept with the draws it made so far, and a hex
// costs a look-up in place of y + 1 draws.
double ColumnDraw(int x, int y)
{
    // The generator has made exactly as many draws as the vector holds; advancing it anywhere else
    // would shift every later row of the column.
    struct Column {
        RandomSC dice;
        std::vector<double> draws;
    };
    static std::vector<std::unique_ptr<Column>> columns;
    if (columns.size() <= static_cast<std::size_t>(x)) {
        columns.resize(static_cast<std::size_t>(x) + 1);
    }
    // Taken after the resize, which may move the elements. A null slot is a column that was passed
    // over in growing but not yet asked for.
    std::unique_ptr<Column>& column = columns[static_cast<std::size_t>(x)];
    if (!column) {
        column = std::make_unique<Column>(Column{RandomSC(x), {}});
    }
    // Rows are filled in order because a draw depends on those before it: asking first for y = 3
    // makes four draws, and a later y = 1 only reads.
    while (column->draws.size() <= static_cast<std::size_t>(y)) {
        column->draws.push_back(column->dice.Next());
    }
    return column->draws[static_cast<std::size_t>(y)];
}

} // namespace

// Scales the hex's draw to n and truncates: a draw of 0.5 gives variant 3 of 6. The draw doesn't
// depend on n, so ground and feature of one hex use the same variant when both ask for 6.
int MapDraw::TileVariant(int x, int y, int n)
{
    // A negative column or row can't index the cache, so the first draw of a generator seeded with
    // x stands in, whatever y is.
    if (x < 0 || y < 0) {
        RandomSC dice(x);
        return static_cast<int>(n * dice.Next());
    }
    return static_cast<int>(n * ColumnDraw(x, y));
}

// The centre cx, cy is in painter pixels and is used as given; w, h, sx and sy are in full-size
// sheet pixels and are scaled here. Callers must therefore scale their offsets but not their
// source cells.
void MapDraw::BlitCell(QPainter& p, AtlasKind kind, int cx, int cy, int w, int h, int sx, int sy) const
{
    AtlasScale scale = AtlasScale::Full;
    const int level = ZoomLevel();
    if (level == 0 || level == 3) {
        scale = AtlasScale::Half;
    } else if (level == 2) {
        if (Atlas(kind, AtlasScale::Double).isNull()) {
            // No 2D Normal sheet: the Zoom-Out cell stretched to twice its size.
            const QImage& sheet = Atlas(kind, AtlasScale::Full);
            if (!sheet.isNull()) {
                // Starting a whole w and h before the centre keeps the doubled cell centred: a 36
                // x 30 cell fills 72 x 60 pixels from cx - 36, cy - 30.
                p.drawImage(QRect(cx - w, cy - h, 2 * w, 2 * h), sheet, QRect(sx, sy, w, h));
            }
            return;
        }
        scale = AtlasScale::Double;
    }
    const QImage& sheet = Atlas(kind, scale);
    if (sheet.isNull()) {
        return;
    }
    const CellRect cell = ScaleRect({sx, sy, w, h}, scale);
    const QPoint at(cx - cell.w / 2, cy - cell.h / 2);
    const QRect source(cell.x, cell.y, cell.w, cell.h);
    // The runs are looked up by kind and scale, so they belong to the same sheet as the source
    // rectangle. Without them, or when the blitter doesn't draw for this painter, Qt draws the
    // cell instead.
    const OpaqueRuns* runs =
        _atlasRuns[static_cast<std::size_t>(KindIndex(kind))][static_cast<std::size_t>(scale)].get();
    if (runs != nullptr && _blitter != nullptr && _blitter->DrawsFor(p)) {
        _blitter->Draw(at, sheet, *runs, source);
    } else {
        p.drawImage(at, sheet, source);
    }
}

// Hexside cells are 42 x 36 and ground cells 38 x 32, so neighbouring cells can overlap; running a
// pass to its end keeps one hex's ground from covering the next hex's features. Marsh and rough go
// under slopes and roads (pass 1), trees and buildings over them (pass 0).
void MapDraw::DrawHexRange2D(QPainter& p, const HexRange& r)
{
    using Pass = void (MapDraw::*)(QPainter&, int, int);
    const auto each = [&](auto&& draw) {
        for (int x = r.x0; x < r.x0 + r.columns; ++x) {
            for (int y = r.y0; y < r.y0 + r.rows; ++y) {
                draw(x, y);
            }
        }
    };
    const auto pass = [&](Pass draw) { each([&](int x, int y) { (this->*draw)(p, x, y); }); };
    pass(&MapDraw::DrawGround2D);
    each([&](int x, int y) { DrawFeature2D(p, x, y, 1); });
    if (_showSlopes) {
        pass(&MapDraw::DrawSlopes2D);
    }
    pass(&MapDraw::DrawHexsides2D);
    pass(&MapDraw::DrawRoads2D);
    each([&](int x, int y) { DrawFeature2D(p, x, y, 0); });
}

void MapDraw::DrawGround2D(QPainter& p, int x, int y)
{
    const ViewPoint c = HexCentre(x, y);
    const int v = TileVariant(x, y, 6);
    const TerrainType terrain = _mapRef.Terrain(x, y);
    if (terrain == TerrainType::Water) {
        BlitCell(p, AtlasKind::Features2D, c.x, c.y, 36, 30, 36 * v, 240);
        int sx = 0, sy = 0;
        // The path decides whether there is a ford, and the road bits only complete its shape: a
        // road alone on water draws none here.
        if (Layer(x, y, 0) != 0 && RoadCell(Layer(x, y, 0) | Layer(x, y, 1), 36, 30, sx, sy)) {
            BlitCell(p, AtlasKind::Fords2D, c.x, c.y, 36, 30, sx, sy);
        }
        DrawShore2D(p, x, y);
        return;
    }
    // No ground is laid for a blocked hex; its cell comes in pass 0 of DrawFeature2D.
    if (terrain == TerrainType::Blocked) {
        return;
    }
    const bool doubled = _mapRef.ElevationsDoubled();
    // A row is 32 pixels high: variant 2 at elevation 5 reads from (76, 160).
    BlitCell(p, doubled ? AtlasKind::GroundDoubled2D : AtlasKind::Ground2D, c.x, c.y, 38, 32, 38 * v,
             32 * GroundRow(x, y, doubled));
    // Fields are laid with the ground, not in a feature pass, so that slopes, hexsides and roads
    // stay visible on them.
    if (terrain == TerrainType::Field) {
        BlitCell(p, AtlasKind::Features2D, c.x, c.y, 36, 30, 36 * v, 120);
    }
}

void MapDraw::DrawShore2D(QPainter& p, int x, int y) { DrawShorePieces(p, x, y, AtlasKind::Shore2D, ShorePieces2D()); }

// Gathers the land sides of a water hex into one mask and tries the pieces in table order. The 2D
// and 3D shores share these rules and differ in sheet and table.
void MapDraw::DrawShorePieces(QPainter& p, int x, int y, AtlasKind kind, std::span<const ShorePiece> pieces)
{
    int land = 0;
    for (int bit = 1; bit <= 32; bit <<= 1) {
        land |= IsLand(x, y, bit) ? bit : 0;
    }
    const ViewPoint c = HexCentre(x, y);
    for (const ShorePiece& piece : pieces) {
        // A piece needs all its land bits set and none of its water bits. With land on bits 1 and
        // 2, a piece asking for land 1 and water 2 is passed over.
        if ((land & piece.land) != piece.land || (land & piece.water) != 0) {
            continue;
        }
        // A piece of zero width draws nothing, yet its stop flag still counts, so it can end the
        // search for a combination.
        if (piece.source.w > 0) {
            BlitCell(p, kind, c.x + Scale(piece.dx), c.y + Scale(piece.dy), piece.source.w, piece.source.h,
                     piece.source.x, piece.source.y);
        }
        if (piece.stop) {
            return;
        }
    }
}

// Gives the feature cell that leaves room for the roads of a forest, orchard or village hex, or -1
// when the plain feature cell applies. Paths, roads and pikes count alike.
int MapDraw::RoadGapCell(int x, int y) const
{
    const TerrainType terrain = _mapRef.Terrain(x, y);
    const int roads = AllRoads(x, y);
    if (roads == 0) {
        return -1;
    }
    const int k = RoadShapeIndex(roads);
    std::span<const int> cells;
    switch (terrain) {
    case TerrainType::Forest: cells = ForestRoadCells(k); break;
    case TerrainType::Orchard: cells = OrchardRoadCells(k); break;
    case TerrainType::Village: cells = VillageRoadCells(k); break;
    default: return -1;
    }
    // The number of alternatives is the variant range: with three cells a draw of 0.7 picks cell
    // 2. An empty list must be caught first, as there would be nothing to index.
    return cells.empty() ? -1 : cells[static_cast<std::size_t>(TileVariant(x, y, static_cast<int>(cells.size())))];
}

void MapDraw::DrawFeature2D(QPainter& p, int x, int y, int pass)
{
    const ViewPoint c = HexCentre(x, y);
    const TerrainType terrain = _mapRef.Terrain(x, y);
    const int cell = RoadGapCell(x, y);
    if (cell >= 0) {
        // First sheet row of each terrain's gap cells, six to a row: forest cell 8 reads from
        // column 2 of row 10, at (72, 300).
        const int base = terrain == TerrainType::Forest ? 9 : terrain == TerrainType::Orchard ? 14 : 12;
        BlitCell(p, AtlasKind::Features2D, c.x, c.y, 36, 30, 36 * (cell % 6), 30 * (base + cell / 6));
        return;
    }
    int row = -1;
    if (pass == 1) {
        row = terrain == TerrainType::Marsh ? 3 : terrain == TerrainType::Rough ? 2 : -1;
    } else if (terrain == TerrainType::Blocked) {
        BlitCell(p, AtlasKind::Features2D, c.x, c.y, 36, 30, 0, 450);
        return;
    } else {
        switch (terrain) {
        case TerrainType::Forest: row = 0; break;
        case TerrainType::Orchard: row = 1; break;
        case TerrainType::Building: row = 5; break;
        case TerrainType::Chateau: row = 6; break;
        case TerrainType::Village: row = 7; break;
        default: break;
        }
    }
    if (row >= 0) {
        BlitCell(p, AtlasKind::Features2D, c.x, c.y, 36, 30, 36 * TileVariant(x, y, 6), 30 * row);
    }
}

void MapDraw::DrawSlopes2D(QPainter& p, int x, int y)
{
    const ViewPoint c = HexCentre(x, y);
    for (Direction d = Direction::Up; d.IsValid(); d = d.Next()) {
        HexPos n;
        // The higher hex carries the slope, so a shared side is marked once, and level ground or
        // the map's edge gets none.
        if (_mapRef.Neighbour(d, x, y, n) && _mapRef.Elevation(n.x, n.y) < _mapRef.Elevation(x, y)) {
            BlitCell(p, AtlasKind::Hexsides2D, c.x, c.y, 42, 36, 42 * d.Index(), 36 * 9);
        }
    }
}

void MapDraw::DrawHexsides2D(QPainter& p, int x, int y)
{
    const ViewPoint c = HexCentre(x, y);
    const auto cell = [&](int column, int row) {
        BlitCell(p, AtlasKind::Hexsides2D, c.x, c.y, 42, 36, 42 * column, 36 * row);
    };
    // Layer and sheet row of the features drawn on the hex's three own sides.
    static constexpr std::pair<int, int> ownSided[] = {{4, 0}, {5, 1}, {7, 6}, {6, 7}, {9, 4}, {10, 5}};
    for (const auto& [layer, row] : ownSided) {
        // The low three bits are the own sides, and their seven combinations have a cell each:
        // bits 1 and 4 together give 5, so column 4. The other bits are ignored here.
        const int own = Layer(x, y, layer) & 7;
        if (own != 0) {
            cell(own - 1, row);
        }
    }
    // Embankments and forts stay on their own hex: one cell per side of the whole set.
    for (const auto& [layer, row] : {std::pair{8, 8}, std::pair{11, 3}}) {
        const int bits = Layer(x, y, layer);
        for (Direction d = Direction::Up; d.IsValid(); d = d.Next()) {
            if (bits & d.Value()) {
                cell(d.Index(), row);
            }
        }
    }
    const int stream = Layer(x, y, 4), creek = Layer(x, y, 5), path = Layer(x, y, 0), road = Layer(x, y, 1),
              pike = Layer(x, y, 2);
    int column = 0;
    // Bridges use row 2 and come after the water cells so that they lie on top. A pike bridges
    // streams and creeks, a road or path only creeks. The column follows the order of this list.
    for (int side : {Up, UpRight, DownRight}) {
        if ((stream & side) && (pike & side)) {
            cell(column, 2);
        }
        if (creek & side) {
            if ((road | path) & side) {
                cell(column, 2);
            }
            if (pike & side) {
                cell(column, 2);
            }
        }
        ++column;
    }
}

// Draws path, road and pike in that order, so the greater way covers the lesser. Each shape takes
// in the bits of the next kind up, which joins a path to a road leaving by another side.
void MapDraw::DrawRoads2D(QPainter& p, int x, int y)
{
    const ViewPoint c = HexCentre(x, y);
    const int path = Layer(x, y, 0), road = Layer(x, y, 1), pike = Layer(x, y, 2);
    int sx = 0, sy = 0;
    // On water the path has already been drawn as a ford by DrawGround2D.
    if (path != 0 && _mapRef.Terrain(x, y) != TerrainType::Water && RoadCell(path | road, 36, 30, sx, sy)) {
        BlitCell(p, AtlasKind::Paths2D, c.x, c.y, 36, 30, sx, sy);
    }
    if (road != 0 && RoadCell(road | pike, 36, 30, sx, sy)) {
        BlitCell(p, AtlasKind::Roads2D, c.x, c.y, 36, 30, sx, sy);
    }
    if (pike != 0 && RoadCell(pike, 36, 30, sx, sy)) {
        BlitCell(p, AtlasKind::Pikes2D, c.x, c.y, 36, 30, sx, sy);
    }
}

namespace {

QPoint At(const ViewPoint& point) { return {point.x, point.y}; }

const QColor ContourColours[3] = {QColor(115, 74, 0), QColor(85, 107, 47), QColor(100, 100, 100)};

} // namespace

void MapDraw::DrawOutlines(QPainter& p, const QRect& mapRect)
{
    if (!_showOutlines) {
        return;
    }
    const QColor colour = _altOutline ? QColor(211, 211, 211) : Is3D() ? QColor(0, 0, 0) : QColor(99, 99, 99);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(colour, 1));
    const HexRange r = VisibleRange(mapRect.x(), mapRect.y(), mapRect.width(), mapRect.height());
    for (int x = r.x0; x < r.x0 + r.columns; ++x) {
        for (int y = r.y0; y < r.y0 + r.rows; ++y) {
            const OutlineSegments o = Outline(x, y);
            QPolygon line;
            for (int i = 0; i < o.count; ++i) {
                line << At(o.points[static_cast<std::size_t>(i)]);
            }
            p.drawPolyline(line);
            const BottomEdge bottom = BottomOf(x, y);
            if (bottom.drawn) {
                p.drawLine(At(bottom.left), At(bottom.right));
            }
        }
    }
}

void MapDraw::DrawContours(QPainter& p, const QRect& mapRect)
{
    if (!_showContours) {
        return;
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    // The colour setting must be 0 to 2 to index the table. The width setting counts from 0, which
    // gives a line one pixel wide.
    p.setPen(QPen(ContourColours[_contourColour], _contourWidth + 1));
    const HexRange r = VisibleRange(mapRect.x(), mapRect.y(), mapRect.width(), mapRect.height());
    for (int x = r.x0; x < r.x0 + r.columns; ++x) {
        for (int y = r.y0; y < r.y0 + r.rows; ++y) {
            const OutlineSegments o = Outline(x, y);
            // Flag i belongs to the segment from point i to point i + 1, so four points have three
            // flags, and fewer than two points draw nothing.
            for (int i = 0; i + 1 < o.count; ++i) {
                if (o.contour[static_cast<std::size_t>(i)]) {
                    p.drawLine(At(o.points[static_cast<std::size_t>(i)]),
                               At(o.points[static_cast<std::size_t>(i) + 1]));
                }
            }
            const BottomEdge bottom = BottomOf(x, y);
            if (bottom.drawn && bottom.contour) {
                p.drawLine(At(bottom.left), At(bottom.right));
            }
        }
    }
}

// Nudges the centre by a pixel where parity calls for it: up in odd columns at level 1, left in
// odd rows at level 0. The tilted views round both coordinates up to even, 75 to 76.
void MapDraw::DrawHexMark(QPainter& p, int x, int y)
{
    ViewPoint c = HexCentre(x, y);
    switch (ZoomLevel()) {
    case 1: BlitCell(p, AtlasKind::Features2D, c.x, c.y - (x % 2 ? 1 : 0), 36, 30, 36, 450); break;
    case 0:
    case 2: BlitCell(p, AtlasKind::Features2D, c.x - (ZoomLevel() == 0 && y % 2 ? 1 : 0), c.y, 36, 30, 72, 450); break;
    default:
        c = {c.x + (c.x & 1), c.y + (c.y & 1)};
        BlitCell(p, AtlasKind::Ground3D, c.x, c.y, 150, 64, ZoomLevel() == 3 ? 300 : 150, 1504);
        break;
    }
}

// Takes a w x h patch starting at the middle of a half-size cell. For variant 2 of water that is x
// = (72 + 18) / 2 = 45; y 127 is half of 240, plus 7.
void MapDraw::JumpMapGround(QPainter& p, int x, int y, int left, int top, int w, int h) const
{
    const int v = TileVariant(x, y, 6);
    const TerrainType terrain = _mapRef.Terrain(x, y);
    const QImage* sheet = &Atlas(AtlasKind::Features2D, AtlasScale::Half);
    QPoint source;
    if (terrain == TerrainType::Blocked) {
        source = {9, 232};
    } else if (terrain == TerrainType::Water) {
        source = {(36 * v + 18) / 2, 127};
    } else {
        // This sheet has a single row per two doubled levels, so elevation 9 on a doubled map uses
        // row 4. GroundRow isn't used because it would keep 9 for the doubled sheet.
        const int e =
            std::clamp(_mapRef.ElevationsDoubled() ? _mapRef.Elevation(x, y) / 2 : _mapRef.Elevation(x, y), 0, 13);
        sheet = &Atlas(AtlasKind::Ground2D, AtlasScale::Half);
        source = {(38 * v + 19) / 2, (32 * e + 16) / 2};
    }
    if (!sheet->isNull()) {
        p.drawImage(QPoint(left, top), *sheet, QRect(source, QSize(w, h)));
    }
}

// The rows are feature rows at half size plus 7, near the cell's middle: rough, in row 2, gives 30
// + 7 = 37. Terrain not listed draws nothing, leaving the ground sample visible.
void MapDraw::JumpMapFeature(QPainter& p, int x, int y, int left, int top, int w, int h, int orchardHeight) const
{
    int row = -1;
    switch (_mapRef.Terrain(x, y)) {
    case TerrainType::Forest: row = 7; break;
    case TerrainType::Orchard:
        row = 22;
        h = orchardHeight;
        break;
    case TerrainType::Marsh: row = 52; break;
    case TerrainType::Village: row = 112; break;
    case TerrainType::Rough: row = 37; break;
    case TerrainType::Field: row = 67; break;
    default: return;
    }
    const QImage& sheet = Atlas(AtlasKind::Features2D, AtlasScale::Half);
    if (!sheet.isNull()) {
        p.drawImage(QPoint(left, top), sheet, QRect((36 * TileVariant(x, y, 6) + 18) / 2, row, w, h));
    }
}

int MapDraw::SymbolCellSize() const
{
    static constexpr int sizes[5] = {32, 32, 64, 96, 192};
    return sizes[std::clamp(ZoomLevel(), 0, 4)];
}

QPoint MapDraw::SymbolCellOrigin(int n) const
{
    const int size = SymbolCellSize();
    // Twelve symbols to a row: at level 2, where a cell is 64 pixels, symbol 14 starts at (128,
    // 64).
    return {size * (n % 12), size * (n / 12)};
}
