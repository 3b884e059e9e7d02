// The layout of the terrain pictures the map view draws from: every sheet's file name, cell
// size and grid at scale 100, which sheets change with the season, the road-shape order, the
// road-gap tile tables and the tables of shore and stream pieces. The picture generator draws
// to this layout and the view cuts its cells by it.
#pragma once

#include <array>
#include <span>
#include <string>

// One kind of terrain sheet.
enum class AtlasKind : int {
    Ground2D,
    GroundDoubled2D,
    Features2D,
    Pikes2D,
    Roads2D,
    Paths2D,
    Fords2D,
    Hexsides2D,
    Shore2D,
    Ground3D,
    Water3D,
    Fords3D,
    Shore3D,
    Pikes3D,
    Roads3D,
    Paths3D,
    Streams3D,
    Creeks3D,
    Trees3D,
    Features3D,
    Hexsides3D,
    Bridges3D,
};
inline constexpr int AtlasKindCount = 22;
constexpr int KindIndex(AtlasKind kind) { return static_cast<int>(kind); }
constexpr AtlasKind KindOf(int index) { return static_cast<AtlasKind>(index); }

// The picture scales; levels 0 and 3 draw from 50, 1 and 4 from 100, 2 from 200.
enum class AtlasScale : int { Half = 0, Full = 1, Double = 2 };
inline constexpr int AtlasScaleCount = 3;
constexpr int ScalePercent(AtlasScale scale)
{
    return scale == AtlasScale::Half ? 50 : scale == AtlasScale::Full ? 100 : 200;
}

struct AtlasSheet {
    AtlasKind kind;
    const char* stem; // "2DGround": the file is stem + scale + ".bmp"
    int cellWidth;    // at scale 100; 0 for a sheet of pieces
    int cellHeight;
    int columns;
    int rows;
    int width; // the whole sheet at scale 100
    int height;
    bool seasonal;
    bool is3D; // 3D sheets come in scales 50 and 100 only
};

const AtlasSheet& SheetOf(AtlasKind kind);
// "2DGround100.bmp".
std::string AtlasFileName(AtlasKind kind, AtlasScale scale);
// "Snow/", "Frozen/", "Autumn/", or "" for season 0 and any other value.
const char* SeasonFolder(int season);
inline constexpr int SeasonCount = 4;

// A rectangle of a sheet or of the map picture.
struct CellRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    friend constexpr bool operator==(const CellRect&, const CellRect&) = default;
};
// A length at scale 100 taken to another sheet scale: halved (truncated) or doubled.
int ScaleLength(int length, AtlasScale scale);
// A rectangle given at scale 100 taken to the sheet scale, each number by ScaleLength.
CellRect ScaleRect(const CellRect& rect, AtlasScale scale);
// Cell (column, row) of a grid sheet at scale 100.
CellRect GridCell(AtlasKind kind, int column, int row);
// The size of the sheet's file at a scale.
CellRect SheetBounds(AtlasKind kind, AtlasScale scale);

// The position k (0..62) of a non-empty direction set in the road-shape order, -1 for a set
// outside it (the empty set); and the set at position k.
int RoadShapeIndex(int directionBits);
int RoadShapeAt(int index);
// The cell after the 63 road shapes of the tilted views' road sheets: one elevation step of
// road running straight down a hex's side face, centred on its cell, to carry a road that
// leaves by a front side down to a lower neighbour.
inline constexpr int RoadRampCell = 63;
// The next two cells: one elevation step of road along the raised Up-Left (then Up-Right)
// edge of a hex, centred on the cell, where a road leaves by that side to a lower neighbour.
inline constexpr int RoadEdgeRampCell = 64;

// The road-gap tiles of Forest, Orchard and Village hexes: for the road-shape position k of the
// hex's roads, the candidate cells (ended by -1 in the stored rows).
std::span<const int> ForestRoadCells(int shapeIndex);
std::span<const int> OrchardRoadCells(int shapeIndex);
std::span<const int> VillageRoadCells(int shapeIndex);

// One shore piece: drawn when every side of land is land and every side of water is water
// (bits of Direction; land means a neighbour on the map that is not Water); position is the
// offset of the piece's centre from the hex centre, source its place in the sheet, both at
// scale 100. With stop set, no later piece is drawn once this one's condition holds.
struct ShorePiece {
    int land;
    int water;
    int dx;
    int dy;
    CellRect source;
    bool stop = false;
};
std::span<const ShorePiece> ShorePieces2D();
std::span<const ShorePiece> ShorePieces3D();

// The stream and creek pieces of the tilted views: the piece's cell in the 3 x 9 sheet and
// the offset of its centre from the hex centre at scale 100.
struct StreamPiece {
    int cell;
    int dx;
    int dy;
};
inline constexpr int StreamPieceCount = 26;
const StreamPiece& StreamPieceOf(int piece);

// The sides whose water the piece follows, for the pictures (Direction bits).
int StreamPieceSides(int piece);

// The unit-symbol sheet "2DSymbols50a.bmp" (it carries the compass rose in cell 9), which the
// diagnostic pictures number after the terrain kinds.
inline constexpr int SymbolSheetCode = AtlasKindCount;
inline constexpr const char* SymbolSheetFile = "2DSymbols50a.bmp";

// The diagnostic pictures fill every cell or piece with one colour that names its sheet (a
// terrain kind or SymbolSheetCode), season, scale and cell (the piece's row for piece sheets).
struct DiagnosticCode {
    int sheet = 0;
    int season = 0;
    int scale = 0;
    int cell = 0;
    friend constexpr bool operator==(const DiagnosticCode&, const DiagnosticCode&) = default;
};
// 0xRRGGBB; never the key colour.
unsigned DiagnosticColour(const DiagnosticCode& code);
// False for a colour that is no diagnostic code (the key, black, drawn lines).
bool DecodeDiagnostic(unsigned rgb, DiagnosticCode& code);

// The key colour of every generated picture: pixels of it are transparent.
inline constexpr unsigned KeyColour = 0xFF00FF;
