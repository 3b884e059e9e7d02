// The 3D terrain cells: raised ground and water blocks, trees, buildings, roads, fords,
// standing hexside features, bridges, and the shore, stream and creek pieces.
#include "TerrainArt.h"
#include "TerrainPainters.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

namespace {

// The block of a hex: its side faces depth pixels deep below the lower edges, then its top.
void Block(QPainter& p, const HexShape& hex, const QColor& top, double depth)
{
    p.setPen(Qt::NoPen);
    // The edges taken are 2-3, 3-4 and 4-5, and the middle one is darkened more (150 against 130)
    // so that the three faces stay distinct. Each face is its edge repeated depth pixels lower.
    for (int i = 2; i <= 4; ++i) {
        const QPointF a = hex.Corner(i), b = hex.Corner(i + 1);
        QPolygonF face;
        face << a << b << b + QPointF(0, depth) << a + QPointF(0, depth);
        p.setBrush(top.darker(i == 3 ? 150 : 130));
        p.drawPolygon(face);
    }
    // The top goes on last so that it covers any face paint reaching into it.
    p.setBrush(top);
    p.drawPolygon(hex.Polygon(1.0));
}

// Scatters 24 flat specks in one colour. The positions come from dice started with seed, so the
// caller varies the pattern between cells by passing different seeds.
void Grain(QPainter& p, const HexShape& hex, const Palette& pal, unsigned seed)
{
    Dice dice(seed);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.grain);
    for (int i = 0; i < 24; ++i) {
        p.drawEllipse(InsideHex(hex, dice.Next(), dice.Next(), 0.85), 0.7 * hex.k, 0.45 * hex.k);
    }
}

// Draws one tree standing on base, growing upwards to about 2.8 r above it. All parts are
// proportional to r, while the minimum pen widths keep trunk and outline visible at small scales.
void Tree(QPainter& p, const QPointF& base, double r, const QColor& crown, const Palette& pal)
{
    Stroke(p, base, base - QPointF(0, r * 0.9), QColor(84, 58, 34), AtLeast(r * 0.28, 1.0));
    // The crown reaches down to 1.7 r - 1.1 r = 0.6 r above the base, while the trunk rises to 0.9
    // r, so crown and trunk overlap and leave no gap. The trunk must therefore be drawn first.
    const QPointF centre = base - QPointF(0, r * 1.7);
    p.setPen(QPen(pal.treeDark, AtLeast(r * 0.14, 0.8)));
    p.setBrush(crown);
    p.drawEllipse(centre, r * 0.9, r * 1.1);
    p.setPen(Qt::NoPen);
    // A palette without a cap colour of its own leaves treeCap invalid, and the highlight then
    // falls back to treeLight.
    p.setBrush(pal.treeCap.isValid() ? pal.treeCap : pal.treeLight);
    p.drawEllipse(centre + QPointF(-r * 0.25, -r * 0.45), r * 0.42, r * 0.34);
}

// Collects all tree positions first, sorts them from back to front and only then paints, because
// the crowns overlap. An orchard is a regular grid, other woods are one tree at the centre plus 26
// scattered ones.
void Trees(QPainter& p, const HexShape& hex, const Palette& pal, unsigned seed, bool roads, bool orchard)
{
    Dice dice(seed);
    std::vector<std::pair<QPointF, QColor>> trees;
    if (orchard) {
        for (int row = -2; row <= 2; ++row) {
            for (int column = -3; column <= 3; ++column) {
                // With hex.k at 2.6 the trees stand 19.8 apart in a row and the rows 10 apart, odd
                // rows being moved 5 to the right. Row -1 is moved too, since -1 % 2 is -1 and so
                // counts as true.
                const QPointF at(column * 9.0 * hex.k / 2.6 * 2.2 + (row % 2 ? 5.0 : 0.0) * hex.k / 2.6,
                                 row * 10.0 * hex.k / 2.6);
                // The grid is wider than the hex, so this diamond-shaped test drops the positions
                // too near the rim.
                if (std::abs(at.x()) + std::abs(at.y()) * 1.2 < hex.m.columnPitch - hex.m.edgeInset - 6 * hex.k / 2.6) {
                    trees.emplace_back(at, pal.season == 3 && (row + column) % 2 ? pal.autumnB : pal.treeLight);
                }
            }
        }
    } else {
        trees.emplace_back(QPointF(0, 0), TreeColour(pal, dice));
        for (int i = 0; i < 26; ++i) {
            trees.emplace_back(InsideHex(hex, dice.Next(), dice.Next(), 0.8), TreeColour(pal, dice));
        }
    }
    // Trees lower on the picture are nearer and must be painted later. In an orchard r is 4.4 and
    // a tree about 12 high at hex.k 2.6, more than the row distance of 10, so rows do overlap. The
    // stable sort keeps trees of equal y in the order they were added.
    std::stable_sort(trees.begin(), trees.end(),
                     [](const auto& a, const auto& b) { return a.first.y() < b.first.y(); });
    const double r = (orchard ? 4.4 : 6.4) * hex.k / 2.6;
    for (const auto& [at, colour] : trees) {
        // Cells combined with roads leave the strips along the spokes free, so that the crowns do
        // not hide the road.
        if (roads && OnSpoke(hex, at, 9.0 * hex.k / 2.6)) {
            continue;
        }
        Tree(p, at, r, colour, pal);
    }
}

// Draws a house whose front wall stands with the middle of its lower edge on base and rises h. The
// roof leans back from the top of the wall, and the door is painted last, over the wall.
void House3D(QPainter& p, const QPointF& base, double w, double depth, double h, const Palette& pal, const QColor& roof)
{
    p.setPen(QPen(CasingColour, AtLeast(w * 0.04, 0.8)));
    p.setBrush(pal.wall);
    p.drawRect(QRectF(base.x() - w / 2, base.y() - h, w, h));
    QPolygonF top;
    // The eaves stick out one pixel on both sides. The ridge lies depth * 0.6 higher and is depth
    // * 0.3 shorter at each end: w 26 and depth 18 give a ridge of 15.2. A width below depth * 0.6
    // would make the roof edges cross.
    top << base + QPointF(-w / 2 - 1, -h) << base + QPointF(w / 2 + 1, -h)
        << base + QPointF(w / 2 - depth * 0.3, -h - depth * 0.6)
        << base + QPointF(-w / 2 + depth * 0.3, -h - depth * 0.6);
    p.setBrush(roof);
    p.drawPolygon(top);
    p.setBrush(CasingColour);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(base.x() - w * 0.12, base.y() - h * 0.55, w * 0.24, h * 0.55));
}

void Village3D(QPainter& p, const HexShape& hex, const Palette& pal, unsigned seed, bool streets)
{
    Dice dice(seed);
    // Sizes here are written for a half row of 32 pixels, and s converts them to the level being
    // drawn.
    const double s = hex.m.halfRow / 32.0;
    std::vector<QPointF> spots;
    for (int i = 0; i < 6; ++i) {
        // Every corner direction gets an outer and an inner candidate, twelve in all. The index
        // runs up to 6 here, so Corner has to accept one step past the last corner.
        spots.push_back(hex.Corner(i + 1) * dice.Range(0.45, 0.6));
        spots.push_back(hex.Corner(i + 1) * dice.Range(0.22, 0.3) + hex.SideMid(i) * 0.25);
    }
    if (!streets) {
        spots.emplace_back(0, 0);
    }
    // Houses further down the picture are painted later and so stand in front.
    std::sort(spots.begin(), spots.end(), [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    for (const QPointF& at : spots) {
        if (streets && OnSpoke(hex, at, 10 * s)) {
            continue;
        }
        // Sizes are drawn from the same dice after the positions, and skipped spots draw none.
        // Changing the order or the street test therefore also changes the sizes of the houses
        // that follow.
        House3D(p, at, dice.Range(14, 20) * s, 14 * s, dice.Range(9, 13) * s, pal, pal.roof);
    }
}

void Chateau3D(QPainter& p, const HexShape& hex, const Palette& pal)
{
    const double s = hex.m.halfRow / 32.0;
    p.setPen(QPen(CasingColour, AtLeast(1.0 * s, 0.8)));
    p.setBrush(QColor(150, 144, 132));
    p.drawPolygon(hex.Polygon(-14 * s));
    const QColor slate = pal.season == 1 ? pal.roof : QColor(88, 92, 112);
    House3D(p, {-30 * s, 6 * s}, 18 * s, 12 * s, 14 * s, pal, slate);
    House3D(p, {30 * s, 6 * s}, 18 * s, 12 * s, 14 * s, pal, slate);
    // The main building comes last because it stands in front. It spans -22 to 22 and the wings
    // begin at 21 on either side, so it covers their inner ends by one unit.
    House3D(p, {0, 12 * s}, 44 * s, 20 * s, 22 * s, pal, slate);
}

// A feature standing along a side: the segment from -v / 2 to v / 2 around the origin.
void Standing(QPainter& p, const HexShape& hex, const Palette& pal, int layerRow, const QPointF& v)
{
    const double s = hex.m.halfRow / 32.0;
    // Heights are offsets straight up the picture, not at right angles to v, so a slanted side
    // still looks upright.
    const QPointF a = -v / 2.0, b = v / 2.0, up(0, -6 * s);
    switch (layerRow) {
    case 0: // High: a crest with hachures down its front
    {
        Stroke(p, a, b, QColor(98, 62, 28), AtLeast(3 * s, 1.5));
        // The hachures stand at the eighths 1 to 7, leaving both ends of the crest free.
        for (int j = 1; j < 8; ++j) {
            const QPointF at = Lerp(a, b, j / 8.0);
            Stroke(p, at, at + QPointF(0, 7 * s), QColor(98, 62, 28), AtLeast(1.2 * s, 1.0));
        }
        break;
    }
    case 1: // Gate
    case 3: // Wall
    {
        QPolygonF face;
        face << a << b << b + up << a + up;
        p.setPen(QPen(CasingColour, AtLeast(1.0 * s, 0.8)));
        p.setBrush(QColor(160, 154, 146));
        p.drawPolygon(face);
        if (layerRow == 1) {
            const QPointF mid = (a + b) / 2.0;
            p.setBrush(QColor(186, 40, 30));
            // The gate is 9 high against the wall's 6, so it rises above the wall top.
            p.drawRect(QRectF(mid.x() - 5 * s, mid.y() - 9 * s, 10 * s, 9 * s));
        }
        break;
    }
    case 2: // Fort: a redoubt's rampart, a raised bank of earth with a palisade along its crest
    {
        // Offsets from the side line, negative being up: the dark front runs from 3 below to 3
        // above, the lighter top from there to 7 above, and the eleven stakes start at that back
        // edge.
        const QPointF low(0, 3 * s), crest(0, -3 * s), back(0, -7 * s);
        p.setPen(QPen(CasingColour, AtLeast(0.8 * s, 0.7)));
        p.setBrush(QColor(112, 80, 44));
        p.drawPolygon(QPolygonF() << a + low << b + low << b + crest << a + crest);
        p.setBrush(QColor(170, 132, 82));
        p.drawPolygon(QPolygonF() << a + crest << b + crest << b + back << a + back);
        for (int j = 0; j <= 10; ++j) {
            const QPointF at = Lerp(a, b, j / 10.0) + back;
            Stroke(p, at, at + QPointF(0, -5 * s), QColor(84, 52, 28), AtLeast(1.4 * s, 1.0));
        }
        break;
    }
    case 4: // Hedge
    {
        p.setPen(QPen(pal.treeDark, AtLeast(0.8 * s, 0.7)));
        p.setBrush(pal.hedge);
        for (int j = 0; j <= 9; ++j) {
            p.drawEllipse(Lerp(a, b, j / 9.0) + up * 0.5, 4 * s, 4 * s);
        }
        break;
    }
    default: // Embank: a raised bank, lit on top
        Stroke(p, a, b, QColor(120, 88, 48), AtLeast(7 * s, 2.0));
        Stroke(p, a + up * 0.5, b + up * 0.5, QColor(168, 132, 82), AtLeast(3 * s, 1.0));
        break;
    }
}

void Bridge3D(QPainter& p, const HexShape& hex, int side)
{
    const double s = hex.m.halfRow / 32.0;
    // Dividing by the length gives a unit vector, so the bridge is always 40 long and 14 wide in
    // units of s, however far away the side is.
    const QPointF dir = hex.SideMid(side) / std::hypot(hex.SideMid(side).x(), hex.SideMid(side).y());
    const QPointF across(-dir.y(), dir.x());
    const QPointF a = -dir * 20.0 * s, b = dir * 20.0 * s, w = across * 7.0 * s, thick(0, 4 * s);
    QPolygonF side1, deck;
    side1 << a - w << b - w << b - w + thick << a - w + thick;
    deck << a - w << b - w << b + w << a + w;
    p.setPen(QPen(CasingColour, AtLeast(1.0 * s, 0.8)));
    p.setBrush(BridgeColour.darker(130));
    p.drawPolygon(side1);
    p.setBrush(BridgeColour);
    p.drawPolygon(deck);
    Stroke(p, a - w, b - w, CasingColour, AtLeast(1.6 * s, 1.0));
    Stroke(p, a + w, b + w, CasingColour, AtLeast(1.6 * s, 1.0));
}

void Ford3D(QPainter& p, const HexShape& hex, int side)
{
    const double s = hex.m.halfRow / 32.0;
    const QPointF dir = hex.SideMid(side) / std::hypot(hex.SideMid(side).x(), hex.SideMid(side).y());
    // Seven stones lie 5 units apart from -15 to 15 along the crossing direction, centred on the
    // cell.
    for (int j = -3; j <= 3; ++j) {
        p.setPen(QPen(PathColour, AtLeast(0.8 * s, 0.7)));
        p.setBrush(QColor(226, 208, 160));
        p.drawEllipse(dir * (j * 5.0 * s), 3.0 * s, 2.0 * s);
    }
}

// The render-and-cut of piece sheets: a reference picture around a hex, cut at rectangles
// given relative to the hex centre.
class Reference {
public:
    explicit Reference(const HexShape& hex)
        : _span(5 * hex.m.columnPitch), _canvas(_span, _span, _span / 2.0, _span / 2.0)
    {
    }
    // Painting has to be finished before the first Cut, since the picture is taken then and not
    // renewed.
    QPainter& P() { return _canvas.P(); }
    QImage Cut(int dx, int dy, int w, int h)
    {
        // The canvas is finished once and the result kept, so further cuts come from the same
        // picture.
        if (_image.isNull()) {
            _image = _canvas.Finish();
        }
        // dx and dy give the middle of the rectangle, not its corner: with a span of 500, dx 40
        // and w 20 the cut starts at x = 280. Parts outside the picture come out as zero pixels.
        return _image.copy(_span / 2 + dx - w / 2, _span / 2 + dy - h / 2, w, h);
    }

private:
    // Must stay declared before _canvas, whose initialiser reads it; members are initialised in
    // order of declaration.
    int _span;
    CellCanvas _canvas;
    QImage _image;
};

} // namespace

int Lift3D(int level) { return level >= 4 ? 15 : 8; }

// Gives the hex centre within its cell, in pixels from the cell's top left corner. The art and the
// diagnostic sheets both use it, so their hexes lie in the same place.
QPointF CellCentre(AtlasKind kind, AtlasScale scale, int column, int row)
{
    const CellRect cell = ScaleRect(GridCell(kind, column, row), scale);
    const int level = LevelOf(kind, scale), lift = Lift3D(level);
    if (kind == AtlasKind::Ground3D && row == 16 && column >= 1) {
        return {cell.w / 2.0, MetricsOf(level).rowPitch / 2.0}; // the hex marks: 64 rows from the top
    }
    double shift = 0;
    if (kind == AtlasKind::Ground3D || kind == AtlasKind::Water3D) {
        // Moving the centre up leaves room below the hex for the side faces of the block.
        shift = -lift;
    } else if (kind == AtlasKind::Features3D || (kind == AtlasKind::Trees3D && row <= 1)) {
        // Features and the first two tree rows move down by the same amount, which leaves more
        // room above for what stands on the hex.
        shift = lift;
    }
    return {static_cast<double>(cell.w / 2), cell.h / 2 + shift};
}

// Shore, stream and creek sheets are cut from a larger reference picture and return early; the
// other kinds are painted cell by cell on a canvas of the cell's own size.
QImage DrawSheet3D(AtlasKind kind, AtlasScale scale, int season)
{
    const AtlasSheet& layout = SheetOf(kind);
    const CellRect bounds = SheetBounds(kind, scale);
    Sheet sheet(bounds.w, bounds.h);
    const int level = LevelOf(kind, scale);
    const HexShape hex(level);
    const Palette& pal = PaletteOf(season);
    if (kind == AtlasKind::Shore3D) {
        for (const ShorePiece& piece : ShorePieces3D()) {
            // An entry without width has no place on the sheet.
            if (piece.source.w == 0) {
                continue;
            }
            const CellRect source = ScaleRect(piece.source, scale);
            // Each piece needs a fresh reference, because the picture is fixed at the first cut
            // and the land differs from piece to piece.
            Reference reference(hex);
            Banks(reference.P(), hex, pal, piece.land, 0.74);
            sheet.Put(source,
                      reference.Cut(ScaleLength(piece.dx, scale), ScaleLength(piece.dy, scale), source.w, source.h));
        }
        return sheet.Finished();
    }
    if (kind == AtlasKind::Streams3D || kind == AtlasKind::Creeks3D) {
        const bool creek = kind == AtlasKind::Creeks3D;
        for (int piece = 0; piece < StreamPieceCount; ++piece) {
            const StreamPiece& place = StreamPieceOf(piece);
            // Cells are counted row by row in a grid of three columns: cell 7 is column 1, row 2.
            const CellRect cell = ScaleRect(GridCell(kind, place.cell % 3, place.cell / 3), scale);
            Reference reference(hex);
            for (int i = 0; i < 6; ++i) {
                // Bit i stands for side i, so a mask of 5 draws sides 0 and 2. The wider edge
                // colour goes under the narrower water and shows as a rim.
                if (StreamPieceSides(piece) & (1 << i)) {
                    Side(reference.P(), hex, i, pal.streamEdge, (creek ? 2.2 : 3.6) * hex.k, 3.0 * hex.k);
                    Side(reference.P(), hex, i, creek ? pal.stream.lighter(115) : pal.stream,
                         (creek ? 1.3 : 2.4) * hex.k, 3.0 * hex.k);
                }
            }
            sheet.Put(cell, reference.Cut(ScaleLength(place.dx, scale), ScaleLength(place.dy, scale), cell.w, cell.h));
        }
        return sheet.Finished();
    }
    for (int row = 0; row < layout.rows; ++row) {
        for (int column = 0; column < layout.columns; ++column) {
            const CellRect cell = ScaleRect(GridCell(kind, column, row), scale);
            const QPointF origin = CellCentre(kind, scale, column, row);
            const double shift = origin.y() - cell.h / 2;
            CellCanvas canvas(cell.w, cell.h, origin.x(), origin.y());
            QPainter& p = canvas.P();
            // What remains of the cell under the lowest point of the hex: a cell 80 high with its
            // centre at 32 and a half row of 32 leaves 16. The blocks thus reach exactly to the
            // bottom of the cell.
            const double depth = cell.h - (cell.h / 2 + shift) - hex.m.halfRow;
            // Derived from the position alone, so a cell keeps its pattern in all seasons and
            // scales; row 2, column 3 gives 88.
            const unsigned seed = static_cast<unsigned>(row * 37 + column + 11);
            switch (kind) {
            case AtlasKind::Ground3D:
                if (row <= 13) {
                    // Columns repeat the same ground at lightness 100, 102 and 104, which breaks
                    // up large areas of one terrain.
                    Block(p, hex, pal.Ground(row).lighter(100 + column % 3 * 2), depth);
                    Grain(p, hex, pal, seed);
                } else if (row == 14) {
                    Block(p, hex, pal.Ground(1), depth);
                    Marsh(p, hex, pal, seed);
                } else if (row == 15) {
                    Block(p, hex, pal.Ground(3), depth);
                    Rocks(p, hex, pal, seed);
                } else if (column == 0) {
                    Block(p, hex, BlockedColour, depth);
                    Blocked(p, hex);
                } else if (column <= 2) {
                    HexMark(p, hex);
                }
                break;
            case AtlasKind::Water3D:
                Block(p, hex, pal.water, depth);
                Water(p, hex, pal, seed);
                break;
            case AtlasKind::Fords3D: Ford3D(p, hex, column); break;
            // Rows 1 and 5 are orchards, and rows from 2 on keep the roads free, so row 5 is an
            // orchard with roads.
            case AtlasKind::Trees3D: Trees(p, hex, pal, seed, row >= 2, row == 1 || row == 5); break;
            case AtlasKind::Features3D:
                if (row == 0) {
                    Furrows(p, hex, pal, column);
                } else if (row == 1) {
                    House3D(p, {0, 6 * hex.m.halfRow / 32.0}, 26 * hex.m.halfRow / 32.0, 18 * hex.m.halfRow / 32.0,
                            16 * hex.m.halfRow / 32.0, pal, pal.roof);
                } else if (row == 2) {
                    Chateau3D(p, hex, pal);
                } else {
                    Village3D(p, hex, pal, seed, true);
                }
                break;
            case AtlasKind::Hexsides3D: {
                // Only direction and length count, as Standing centres the segment itself. These
                // are the three edges Block gives no face; the opposite edges run parallel to
                // them.
                const QPointF v = column == 0   ? hex.Corner(0) - hex.Corner(5)
                                  : column == 1 ? hex.Corner(1) - hex.Corner(0)
                                                : hex.Corner(2) - hex.Corner(1);
                Standing(p, hex, pal, row, v);
                break;
            }
            // The three columns stand for sides 0, 1 and 5.
            case AtlasKind::Bridges3D: Bridge3D(p, hex, column == 2 ? 5 : column); break;
            default: RoadCell(p, hex, kind, column, row); break;
            }
            sheet.Put(cell, canvas.Finish());
        }
    }
    return sheet.Finished();
}

// Returns the painted sheet, or with options.diagnostic set a sheet of the same size and layout in
// which each cell has a flat colour made from kind, season, scale and cell number.
QImage DrawTerrainSheet(AtlasKind kind, AtlasScale scale, int season, const ArtOptions& options)
{
    if (!options.diagnostic) {
        return SheetOf(kind).is3D ? DrawSheet3D(kind, scale, season) : DrawSheet2D(kind, scale, season);
    }
    const AtlasSheet& layout = SheetOf(kind);
    const CellRect bounds = SheetBounds(kind, scale);
    Sheet sheet(bounds.w, bounds.h);
    DiagnosticCode code{KindIndex(kind), season, static_cast<int>(scale), 0};
    const auto pieces = kind == AtlasKind::Shore2D ? ShorePieces2D() : ShorePieces3D();
    // A layout without a cell width has no grid; its cells are the listed pieces, numbered by
    // their index in the list.
    if (layout.cellWidth == 0) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            code.cell = static_cast<int>(i);
            sheet.Fill(ScaleRect(pieces[i].source, scale), DiagnosticColour(code));
        }
        return sheet.Finished();
    }
    // Cells drawn on the hex itself are filled as the hex, so that neighbours never overlap;
    // the pieces drawn beside the centre fill their whole cell.
    const bool hexShaped =
        !(kind == AtlasKind::Fords3D || kind == AtlasKind::Streams3D || kind == AtlasKind::Creeks3D ||
          kind == AtlasKind::Hexsides3D || kind == AtlasKind::Bridges3D);
    const HexShape hex(LevelOf(kind, scale));
    for (int row = 0; row < layout.rows; ++row) {
        for (int column = 0; column < layout.columns; ++column) {
            code.cell = row * layout.columns + column;
            const CellRect cell = ScaleRect(GridCell(kind, column, row), scale);
            if (!hexShaped) {
                sheet.Fill(cell, DiagnosticColour(code));
                continue;
            }
            const QPointF origin = CellCentre(kind, scale, column, row);
            CellCanvas canvas(cell.w, cell.h, origin.x(), origin.y());
            // Smoothing would blend the edge pixels into colours that no longer match the cell's
            // code.
            canvas.P().setRenderHint(QPainter::Antialiasing, false);
            canvas.P().setPen(Qt::NoPen);
            // fromRgb ignores the alpha part, so the fill is opaque.
            canvas.P().setBrush(QColor::fromRgb(DiagnosticColour(code)));
            canvas.P().drawPolygon(hex.Polygon(0.0));
            sheet.Put(cell, canvas.Finish());
        }
    }
    return sheet.Finished();
}

} // namespace art
