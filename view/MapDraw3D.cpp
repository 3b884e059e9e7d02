// The terrain of the tilted views: painter's order, raised ground and water, fords, shores,
// standing hexside features, roads, streams and creeks by their neighbours' elevations,
// bridges, trees and buildings; and the drawn map picture that can stand in for the tiles.
#include "MapDraw.h"

#include "Auxiliary.h"
#include "DibImage.h"
#include "Logging.h"
#include "Map.h"
#include "XCDib.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// Draws the tilted map one whole hex at a time, from the top rows down, so that raised ground
// nearer the viewer covers what lies behind it. DrawHex3D lays ground or water, then hexsides,
// roads, streams, bridges and features, and its helpers compare elevations with the neighbours to
// settle which hex draws a shared side. Cells go through BlitCell in full-size sheet pixels, as in
// the flat views. LoadMapPicture fills _mapPicture, which DrawMapPicture later paints in place of
// the tiles, with outlines and contours on top.
constexpr int U = Direction::Up, UR = Direction::UpRight, DR = Direction::DownRight, D = Direction::Down,
              DL = Direction::DownLeft, UL = Direction::UpLeft;

// A neighbour as the piece rules see it.
struct Around {
    // False for a side off the map. The other fields then keep their zeros, so e means nothing
    // until this has been tested.
    bool exists = false;
    int x = 0;
    int y = 0;
    int e = 0;
    bool water = false;
};

} // namespace

namespace {

// Screen pixels, not to be passed through Scale. At level 4 a ground cell is 94 high and the hex
// top 64; moving the centre down 15 puts the cell's top edge at 32 above the hex centre, leaving
// the extra 30 for the side face.
int Lift3D(int level) { return level >= 4 ? 15 : 8; }

} // namespace

void MapDraw::DrawHexRange3D(QPainter& p, const HexRange& r)
{
    for (int y = r.y0; y < r.y0 + r.rows; ++y) {
        // Odd columns of a row go first, so the even columns of the same row are drawn over them.
        // Swapping the two would change which raised hex hides the other.
        for (int parity : {1, 0}) {
            for (int x = r.x0; x < r.x0 + r.columns; ++x) {
                if (x % 2 == parity) {
                    DrawHex3D(p, x, y);
                }
            }
        }
    }
}

void MapDraw::DrawHex3D(QPainter& p, int x, int y)
{
    const ViewPoint c = HexCentre(x, y);
    const int v = TileVariant(x, y, 6), lift = Lift3D(ZoomLevel());
    const TerrainType terrain = _mapRef.Terrain(x, y);
    if (terrain == TerrainType::Water) {
        BlitCell(p, AtlasKind::Water3D, c.x, c.y + lift, 150, 93, 150 * v, 0);
        const int half = HalfRow(), halfColumn = HalfColumn();
        // One offset for each direction bit, from Up clockwise: path bit 4 is i = 2, the
        // Down-Right side, with its piece at sheet x 120. The offsets come from the view's own
        // measures and need no scaling.
        const int offsets[6][2] = {{0, -half / 2}, {halfColumn / 2, -half / 4}, {halfColumn / 2, half / 4},
                                   {0, half / 2},  {-halfColumn / 2, half / 4}, {-halfColumn / 2, -half / 4}};
        const int path = Layer(x, y, 0);
        for (int i = 0; i < 6; ++i) {
            if (path & (1 << i)) {
                BlitCell(p, AtlasKind::Fords3D, c.x + offsets[i][0], c.y + offsets[i][1], 60, 33, 60 * i, 0);
            }
        }
        DrawShore3D(p, x, y);
    } else {
        int sx = 150 * v, sy = 94 * GroundRow(x, y, false);
        // The 3D sheet has a single set of 14 elevation rows, so doubled elevations are halved:
        // elevation 9 uses row 4, at y 376.
        if (_mapRef.ElevationsDoubled()) {
            sy = 94 * std::clamp(_mapRef.Elevation(x, y) / 2, 0, 13);
        }
        // These terrains have rows of their own below the 14 elevation rows (94 * 14 = 1316), so
        // their top looks the same at every height; their position still comes from the hex
        // centre.
        if (terrain == TerrainType::Blocked) {
            sx = 0;
            sy = 1504;
        } else if (terrain == TerrainType::Marsh) {
            sy = 1316;
        } else if (terrain == TerrainType::Rough) {
            sy = 1410;
        }
        BlitCell(p, AtlasKind::Ground3D, c.x, c.y + lift, 150, 94, sx, sy);
        // Fields lie flat under the roads and so are drawn now; other features wait until the end
        // of the method, to stand in front of roads and bridges.
        if (terrain == TerrainType::Field || terrain == TerrainType::Clear) {
            DrawFeature3D(p, x, y);
        }
        // Layer and row of the standing hexside features, in drawing order.
        static constexpr std::pair<int, int> standing[] = {{8, 5}, {7, 3}, {6, 4}, {9, 0}, {10, 1}, {11, 2}};
        for (const auto& [layer, row] : standing) {
            DrawHexsides3D(p, x, y, layer, row);
        }
    }
    const int path = Layer(x, y, 0), road = Layer(x, y, 1), pike = Layer(x, y, 2);
    const auto roadCell = [&](AtlasKind kind, int bits) {
        const int k = RoadShapeIndex(bits);
        if (k >= 0) {
            BlitCell(p, kind, c.x, c.y, 123, 64, 123 * (k % 6), 64 * (k / 6));
        }
    };
    // Each kind draws its cell and then its ramps before the next kind starts, so a pike also
    // covers the ramps of a road. A path on water has been drawn as fords above.
    if (path != 0 && terrain != TerrainType::Water) {
        roadCell(AtlasKind::Paths3D, path | road);
        DrawRoadRamps3D(p, x, y, AtlasKind::Paths3D, path | road);
    }
    if (road != 0) {
        roadCell(AtlasKind::Roads3D, road | pike);
        DrawRoadRamps3D(p, x, y, AtlasKind::Roads3D, road | pike);
    }
    if (pike != 0) {
        roadCell(AtlasKind::Pikes3D, pike);
        DrawRoadRamps3D(p, x, y, AtlasKind::Pikes3D, pike);
    }
    DrawStreams3D(p, x, y, false);
    DrawStreams3D(p, x, y, true);
    // Bridges follow both water passes, since they must lie over streams as well as creeks.
    DrawBridges3D(p, x, y);
    if (terrain != TerrainType::Field && terrain != TerrainType::Clear) {
        DrawFeature3D(p, x, y);
    }
}

// A road that leaves by a side to a lower neighbour runs on to meet the neighbour's road, a
// ramp piece for each elevation step: down this hex's side face from a front side, along its
// raised edge from the Up-Left or Up-Right side (the Up side's road meets it under the edge).
void MapDraw::DrawRoadRamps3D(QPainter& p, int x, int y, AtlasKind kind, int bits)
{
    const ViewPoint c = HexCentre(x, y);
    const int step = ElevationStep();
    const RampStep along = BackRampStep(MetricsOf(ZoomLevel()));
    for (const int side : {DR, D, DL, UL, UR}) {
        HexPos n;
        // A step of zero or less means there is no height to bridge, and it would also spoil the
        // division below.
        if (!(bits & side) || step <= 0 || !_mapRef.Neighbour(Direction(side), x, y, n)) {
            continue;
        }
        const bool back = side == UL || side == UR, right = side == DR || side == UR;
        // Start of the ramp: the middle of the side, which for the four slanting sides lies half
        // of HalfRow above or below the centre.
        const int mx = c.x + (side == D ? 0 : right ? HalfColumn() : -HalfColumn());
        const int my = c.y + (side == D ? HalfRow() : back ? -HalfRow() / 2 : HalfRow() / 2);
        // The vertical distance between the two centres if both hexes had the same elevation. What
        // the real distance has beyond this is the drop.
        const int flat = side == D ? RowPitch() : back ? -HalfRow() : HalfRow();
        // With a step of 10, a HalfRow of 32 and a Down-Right centre 52 lower, (52 - 32) / 10
        // gives two pieces. A higher neighbour gives a negative count, and the loop doesn't run.
        const int steps = (HexCentreY(n.x, n.y) - c.y - flat) / step;
        const int cell = back ? RoadEdgeRampCell + (right ? 1 : 0) : RoadRampCell;
        for (int j = 0; j < steps; ++j) {
            // Each piece is centred on its step: at a step of 10 the front pieces sit 5 and 15
            // pixels below the side. Back pieces follow the raised edge instead, with dx mirrored
            // for the right side.
            const double k = j + 0.5;
            const int px = mx + static_cast<int>(std::lround(back ? (right ? -along.dx : along.dx) * k : 0.0));
            const int py = my + static_cast<int>(std::lround(back ? along.dy * k : step * k));
            BlitCell(p, kind, px, py, 123, 64, 123 * (cell % 6), 64 * (cell / 6));
        }
    }
}

void MapDraw::DrawShore3D(QPainter& p, int x, int y) { DrawShorePieces(p, x, y, AtlasKind::Shore3D, ShorePieces3D()); }

// Draws the standing features of one layer, deciding for each side whether this hex or its
// neighbour shows it, so that a shared one isn't drawn twice.
void MapDraw::DrawHexsides3D(QPainter& p, int x, int y, int layer, int row)
{
    const int bits = Layer(x, y, layer);
    if (bits == 0) {
        return;
    }
    const ViewPoint c = HexCentre(x, y);
    const bool oneSided = IsOneSidedLayer(LayerOf(layer));
    const int e = _mapRef.Elevation(x, y);
    for (int i = 0; i < 6; ++i) {
        const int side = 1 << i;
        if (!(bits & side)) {
            continue;
        }
        HexPos n;
        const bool exists = _mapRef.Neighbour(Direction(side), x, y, n);
        const int ne = exists ? _mapRef.Elevation(n.x, n.y) : 0;
        const bool upper = side == U || side == UR || side == UL;
        bool drawn = false;
        if (upper) {
            // An upper side of a shared feature is drawn when this hex is at least as high as the
            // neighbour behind it. One-sided layers and the map's edge have no second hex to rely
            // on.
            drawn = oneSided || !exists || e >= ne;
        } else {
            // The counterpart of the upper rule: a neighbour as high or higher draws the feature
            // as its own upper side. At 3 against 3 the front hex draws, at 5 against 3 the hex
            // behind. A water neighbour draws no hexside features, so this hex must.
            drawn = !(!oneSided && exists && ne >= e && _mapRef.Terrain(n.x, n.y) != TerrainType::Water);
        }
        if (!drawn) {
            continue;
        }
        // Opposite sides run parallel and share a picture: column 0 for Up-Left and Down-Right, 81
        // for Up and Down, 162 for Up-Right and Down-Left.
        int px = c.x, py = c.y, column = 81;
        switch (side) {
        case UL:
            px -= HalfColumn();
            py -= Scale(19);
            column = 0;
            break;
        case U: py -= HalfRow(); break;
        case UR:
            px += HalfColumn();
            py -= Scale(19);
            column = 162;
            break;
        case DR:
            px += HalfColumn();
            py += Scale(13);
            column = 0;
            break;
        case DL:
            px -= HalfColumn();
            py += Scale(13);
            column = 162;
            break;
        default: py += HalfRow(); break;
        }
        BlitCell(p, AtlasKind::Hexsides3D, px, py, 81, 39, column, 39 * row);
    }
}

// Handles the three upper sides, leaving the lower three to the hexes in front. The crossings that
// count are those of DrawHexsides2D: pike over stream, any way over creek.
void MapDraw::DrawBridges3D(QPainter& p, int x, int y)
{
    const ViewPoint c = HexCentre(x, y);
    const int stream = Layer(x, y, 4), creek = Layer(x, y, 5), path = Layer(x, y, 0), road = Layer(x, y, 1),
              pike = Layer(x, y, 2);
    const struct {
        int side;
        int dx;
        int dy;
    } sides[3] = {{U, 0, -Scale(12)}, {UR, Scale(31), -Scale(6)}, {UL, -Scale(31), -Scale(6)}};
    for (int column = 0; column < 3; ++column) {
        const int side = sides[column].side;
        HexPos n;
        // No bridge towards a lower neighbour, whose ground lies below this hex's raised edge. A
        // side at the map's edge passes the test.
        if (_mapRef.Neighbour(Direction(side), x, y, n) && _mapRef.Elevation(n.x, n.y) < _mapRef.Elevation(x, y)) {
            continue;
        }
        const auto cell = [&] {
            BlitCell(p, AtlasKind::Bridges3D, c.x + sides[column].dx, c.y + sides[column].dy, 71, 46, 71 * column, 0);
        };
        if ((stream & side) && (pike & side)) {
            cell();
        }
        if (creek & side) {
            if ((road | path) & side) {
                cell();
            }
            if (pike & side) {
                cell();
            }
        }
    }
}

void MapDraw::DrawStreams3D(QPainter& p, int x, int y, bool creeks)
{
    // a is the layer being drawn and b the other one. Only a gets pieces, but b and the
    // neighbours' streams and creeks count when choosing how a piece ends or joins.
    const int a = Layer(x, y, creeks ? 5 : 4), b = Layer(x, y, creeks ? 4 : 5);
    if (a == 0) {
        return;
    }
    const int e = _mapRef.Elevation(x, y);
    const auto around = [&](int side) {
        Around n;
        HexPos at;
        if (_mapRef.Neighbour(Direction(side), x, y, at)) {
            n = {true, at.x, at.y, _mapRef.Elevation(at.x, at.y), _mapRef.Terrain(at.x, at.y) == TerrainType::Water};
        }
        return n;
    };
    const Around nD = around(D), nDL = around(DL), nDR = around(DR), nU = around(U), nUL = around(UL), nUR = around(UR);
    const auto own = [&](int side) { return (a & side) != 0; };
    const auto has = [&](const Around& n, int side) {
        return n.exists && ((Layer(n.x, n.y, 4) | Layer(n.x, n.y, 5)) & side) != 0;
    };
    const bool selfHasUp = ((a | b) & U) != 0;
    const auto land = [](const Around& n) { return n.exists && !n.water; };
    // A missing neighbour counts as not lower, so water along the map's edge is still drawn.
    const auto notLower = [&](const Around& n) { return !n.exists || n.e >= e; };
    const ViewPoint c = HexCentre(x, y);
    // Looks up the numbered piece's offset and cell, three cells to a row: cell 7 reads from (60,
    // 60).
    const auto piece = [&](int number) {
        const StreamPiece& s = StreamPieceOf(number);
        BlitCell(p, creeks ? AtlasKind::Creeks3D : AtlasKind::Streams3D, c.x + Scale(s.dx), c.y + Scale(s.dy), 60, 30,
                 60 * (s.cell % 3), 30 * (s.cell / 3));
    };
    // The mirror images of the corner rules: the side towards the corner, the side across
    // from it, the diagonal below the Up neighbour on that side, and the pieces.
    struct Corner {
        const Around& n;
        int across;    // the side of the neighbour that faces the Up neighbour
        int downward;  // the Up neighbour's side towards this corner
        int away;      // the neighbour's side away from this hex's top
        int pieces[9]; // a, a higher, a not higher; rule L 17, 14, 22; rule top 18, 13, 21
    };
    // Chooses at most one piece for an upper corner, by the first case that fits: water on both
    // the side and the top, on the side, or on the top. A side whose neighbour is lower drops out,
    // so a hex with both can still fall into one of the later cases.
    const auto cornerRule = [&](const Corner& k, int side) {
        if (own(side) && notLower(k.n) && selfHasUp && (!nU.exists || e <= nU.e)) {
            // At the Up-Left corner: 16 if no water runs on between the two neighbours, 23 if it
            // does and the neighbour is higher, 19 if it does and the neighbour is level.
            piece(k.n.exists && has(k.n, k.across) ? (e < k.n.e ? k.pieces[1] : k.pieces[2]) : k.pieces[0]);
        } else if (own(side) && notLower(k.n)) {
            // Behind a higher neighbour the join depends on the Up hex. At the Up-Left corner,
            // water running on under an Up hex at least as high gives 17; otherwise a land Up hex
            // without water at this corner or on its Down side gives 14, and the rest 22.
            if (k.n.exists && k.n.e > e) {
                if (nU.exists && has(k.n, k.across) && nU.e >= k.n.e) {
                    piece(k.pieces[3]);
                } else if (land(nU)) {
                    piece(has(nU, k.downward) || has(nU, D) ? k.pieces[5] : k.pieces[4]);
                } else {
                    piece(k.pieces[5]);
                }
            } else if (k.n.exists && nU.exists && has(k.n, k.across) && nU.e < k.n.e) {
                piece(k.pieces[5]);
            } else if (!selfHasUp && land(nU)) {
                piece(land(k.n) && !has(k.n, k.across) ? k.pieces[4] : k.pieces[3]);
            } else {
                piece(k.pieces[5]);
            }
        } else if (own(U) && notLower(nU)) {
            // The same choice for water along the top, with the pieces of the last three entries:
            // 18, 13 and 21 at the Up-Left corner.
            if (k.n.exists && k.n.e > e) {
                if (nU.exists && has(k.n, k.across) && nU.e >= k.n.e) {
                    piece(k.pieces[6]);
                } else {
                    piece(land(nU) && !has(nU, k.downward) ? k.pieces[7] : k.pieces[8]);
                }
            } else if (land(k.n) && !has(k.n, k.across)) {
                piece(has(k.n, k.away) ? k.pieces[6] : k.pieces[7]);
            } else {
                piece(k.pieces[6]);
            }
        }
    };
    // 1. The Down-Left side.
    if (own(DL) && !((nDL.exists && nDL.e <= e) || (nD.exists && nD.e > e))) {
        piece(land(nD) && !has(nD, U) && !has(nD, UL) ? 20 : 25);
    }
    // 2. The Up-Left side.
    if (own(UL) && !(nUL.exists && nUL.e < e)) {
        piece(land(nDL) && !has(nDL, U) && !has(nDL, UR) ? 2 : 11);
    }
    // 3. and 4. The upper corners.
    cornerRule({nUL, UR, DL, DR, {16, 23, 19, 17, 14, 22, 18, 13, 21}}, UL);
    // The mirror of the call above: left and right directions change places and the piece numbers
    // are the right-hand set. The order of the numbers must match the cases in cornerRule.
    cornerRule({nUR, UL, DR, DL, {3, 10, 6, 4, 1, 9, 5, 0, 8}}, UR);
    // 5. The Up-Right side.
    if (own(UR) && !(nUR.exists && nUR.e < e)) {
        piece(land(nDR) && !has(nDR, U) && !has(nDR, UL) ? 15 : 24);
    }
    // 6. The Down-Right side.
    if (own(DR) && !((nDR.exists && nDR.e <= e) || (nD.exists && nD.e > e))) {
        piece(land(nD) && !has(nD, U) && !has(nD, UR) ? 7 : 12);
    }
}

void MapDraw::DrawFeature3D(QPainter& p, int x, int y)
{
    const ViewPoint c = HexCentre(x, y);
    const int v = TileVariant(x, y, 6), lift = Lift3D(ZoomLevel());
    const TerrainType terrain = _mapRef.Terrain(x, y);
    const int cell = RoadGapCell(x, y);
    // Cells with room for roads come first. Villages start at row 3 of their sheet, forests at row
    // 2 and orchards at row 5 of the trees: forest cell 8 reads from (300, 282). The tree cells
    // stay on the hex centre, while villages are raised by the lift.
    if (cell >= 0) {
        if (terrain == TerrainType::Village) {
            BlitCell(p, AtlasKind::Features3D, c.x, c.y - lift, 150, 140, 150 * (cell % 6), 140 * (3 + cell / 6));
        } else {
            const int base = terrain == TerrainType::Forest ? 2 : 5;
            BlitCell(p, AtlasKind::Trees3D, c.x, c.y, 150, 94, 150 * (cell % 6), 94 * (base + cell / 6));
        }
        return;
    }
    // Marsh, rough and blocked hexes need nothing here, as their ground cell already shows them;
    // clear and water hexes fall through as well.
    switch (terrain) {
    case TerrainType::Forest: BlitCell(p, AtlasKind::Trees3D, c.x, c.y - lift, 150, 94, 150 * v, 0); break;
    case TerrainType::Orchard: BlitCell(p, AtlasKind::Trees3D, c.x, c.y - lift, 150, 94, 150 * v, 94); break;
    case TerrainType::Field: BlitCell(p, AtlasKind::Features3D, c.x, c.y - lift, 150, 140, 150 * v, 0); break;
    case TerrainType::Building: BlitCell(p, AtlasKind::Features3D, c.x, c.y - lift, 150, 140, 150 * v, 140); break;
    case TerrainType::Chateau: BlitCell(p, AtlasKind::Features3D, c.x, c.y - lift, 150, 140, 150 * v, 280); break;
    case TerrainType::Village: BlitCell(p, AtlasKind::Features3D, c.x, c.y - lift, 150, 140, 150 * v, 420); break;
    default: break;
    }
}

void MapDraw::LoadMapPicture()
{
    // Cleared first, so each early return below leaves a null picture and not that of an earlier
    // map.
    _mapPicture = QImage();
    if (_mapName.Length() == 0) {
        return;
    }
    // The map file's name with ".bmp" for its extension, inside the maps folder only.
    const std::string name = std::filesystem::path(_mapName.Text()).replace_extension(".bmp").generic_string();
    std::string path, error;
    if (!ResolveGameFile(XCString("Maps"), name.c_str(), path, error)) {
        logit(LogErrorAndEngine, false, SeverityWarning, 1, __FILE__, __LINE__, __func__,
              "Map picture \"%s\" refused (%s): the map is drawn from its tiles", name.c_str(), error.c_str());
        return;
    }
    // Having no picture is an ordinary case and passes without a log entry, unlike a refused name
    // or an unreadable file.
    if (!FileExists(path)) {
        return;
    }
    std::ifstream in(path, std::ios::binary);
    XCDib dib;
    if (!in || !dib.Read(in)) {
        logit(LogErrorAndEngine, false, SeverityWarning, 1, __FILE__, __LINE__, __func__,
              "Map picture \"%s\" cannot be read: the map is drawn from its tiles", name.c_str());
        return;
    }
    _mapPicture = DibToImage(dib);
}

void MapDraw::DrawMapPicture(QPainter& p, const QRect& mapRect)
{
    // The picture may be smaller than the area asked for; what it doesn't cover stays black.
    p.fillRect(mapRect, Qt::black);
    // At 3D Zoom-Out the picture is reduced by the ratios of the two views' pitches.
    const double sx = ZoomLevel() == 3 ? 111.0 / 55.0 : 1.0, sy = ZoomLevel() == 3 ? 2.0 : 1.0;
    // The picture's size in view pixels, cut to the requested area. At level 3 a picture 1110 x
    // 800 becomes 550 x 400.
    const QRect inPicture = QRect(QPoint(0, 0), QSize(static_cast<int>(std::lround(_mapPicture.width() / sx)),
                                                      static_cast<int>(std::lround(_mapPicture.height() / sy)))) &
                            mapRect;
    if (!inPicture.isEmpty()) {
        // Back from view pixels to picture pixels with the same ratios: at level 3 a part starting
        // at x 55 is read from x 111.
        const QRect source(static_cast<int>(std::lround(inPicture.x() * sx)),
                           static_cast<int>(std::lround(inPicture.y() * sy)),
                           static_cast<int>(std::lround(inPicture.width() * sx)),
                           static_cast<int>(std::lround(inPicture.height() * sy)));
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(inPicture, _mapPicture, source);
    }
    p.setBackground(Qt::white);
    // Lines come last so that the picture doesn't hide them; both methods still obey their own
    // show flags.
    DrawOutlines(p, mapRect);
    DrawContours(p, mapRect);
}
