// The terrain sheets' layout: files, cells, road shapes, road-gap tiles, shore and stream pieces.
#include "AtlasLayout.h"

#include "Direction.h"

#include <algorithm>

namespace {

// Holds the fixed geometry of the terrain pictures and answers lookups into it. Cell positions are
// kept at normal scale and pass through ScaleRect for the half and double sheets. Roads go from a
// mask of direction bits to a shape index through RoadShapeIndex, and that index selects both a
// place in RoadOrder and the list of matching gap cells. Shore and stream pieces are free-standing
// tables. The diagnostic pair packs sheet, season, scale and cell into one colour and unpacks it
// again. All tables are constant, so the returned spans and references stay valid for the whole
// run.
constexpr std::array<AtlasSheet, AtlasKindCount> Sheets{{
    {AtlasKind::Ground2D, "2DGround", 38, 32, 6, 14, 228, 448, true, false},
    {AtlasKind::GroundDoubled2D, "2DGroundd", 38, 32, 6, 28, 228, 896, true, false},
    {AtlasKind::Features2D, "2DFeatures", 36, 30, 6, 16, 216, 480, true, false},
    {AtlasKind::Pikes2D, "2DMain", 36, 30, 6, 11, 216, 330, false, false},
    {AtlasKind::Roads2D, "2DRoads", 36, 30, 6, 11, 216, 330, false, false},
    {AtlasKind::Paths2D, "2DPaths", 36, 30, 6, 11, 216, 330, false, false},
    {AtlasKind::Fords2D, "2DFords", 36, 30, 6, 11, 216, 330, false, false},
    {AtlasKind::Hexsides2D, "2DHexSides", 42, 36, 7, 10, 294, 360, true, false},
    {AtlasKind::Shore2D, "2DHexEdges", 0, 0, 0, 0, 212, 60, true, false},
    {AtlasKind::Ground3D, "3DGround", 150, 94, 6, 17, 900, 1598, true, true},
    {AtlasKind::Water3D, "3DWater", 150, 93, 6, 1, 900, 93, true, true},
    {AtlasKind::Fords3D, "3DFords", 60, 33, 6, 1, 360, 33, true, true},
    {AtlasKind::Shore3D, "3DHexEdges", 0, 0, 0, 0, 450, 132, true, true},
    {AtlasKind::Pikes3D, "3DMain", 123, 64, 6, 11, 738, 704, false, true},
    {AtlasKind::Roads3D, "3DRoads", 123, 64, 6, 11, 738, 704, false, true},
    {AtlasKind::Paths3D, "3DPaths", 123, 64, 6, 11, 738, 704, false, true},
    {AtlasKind::Streams3D, "3DStreams", 60, 30, 3, 9, 180, 270, true, true},
    {AtlasKind::Creeks3D, "3DCreeks", 60, 30, 3, 9, 180, 270, true, true},
    {AtlasKind::Trees3D, "3DTrees", 150, 94, 6, 6, 900, 564, true, true},
    {AtlasKind::Features3D, "3DFeatures", 150, 140, 6, 5, 900, 700, true, true},
    {AtlasKind::Hexsides3D, "3DBlocked", 81, 39, 3, 6, 243, 234, true, true},
    {AtlasKind::Bridges3D, "3DBridges", 71, 46, 3, 1, 213, 46, false, true},
}};

// Each non-zero six-bit direction mask, 1 to 63, stands here exactly once, and its position is the
// shape index. Moving an entry also changes which row of the candidate tables it uses.
constexpr std::array<int, 63> RoadOrder{27, 45, 43, 23, 46, 29, 6,  10, 18, 34, 12, 2,  3,  5,  9,  17,
                                        33, 1,  20, 36, 24, 40, 48, 4,  51, 39, 61, 59, 55, 47, 52, 44,
                                        21, 42, 49, 32, 35, 7,  14, 28, 56, 54, 19, 22, 26, 38, 37, 16,
                                        25, 13, 11, 41, 50, 8,  58, 53, 15, 30, 60, 57, 31, 62, 63};

// Rows of candidates ended by -1. Every road-gap picture keeps the centre and all six spokes
// clear, so every cell suits every road shape; the rows only vary the look.
template <std::size_t Width> using CandidateTable = std::array<std::array<int, Width>, 63>;

// Row k gets count cells that start at k and advance by step, wrapping at cells. With 18, 6 and 3,
// row 4 becomes 4, 7, 10, 13, 16, 1.
template <std::size_t Width> constexpr CandidateTable<Width> MakeTable(int cells, int count, int step)
{
    CandidateTable<Width> table{};
    for (int k = 0; k < 63; ++k) {
        auto& row = table[static_cast<std::size_t>(k)];
        row.fill(-1);
        for (int j = 0; j < count; ++j) {
            row[static_cast<std::size_t>(j)] = (k + step * j) % cells;
        }
    }
    return table;
}

template <std::size_t Width>
constexpr void SetRow(CandidateTable<Width>& table, int k, std::initializer_list<int> cells)
{
    auto& row = table[static_cast<std::size_t>(k)];
    // The old row may be longer than the new one; without the fill its tail would remain as extra
    // candidates.
    row.fill(-1);
    std::size_t i = 0;
    for (int cell : cells) {
        row[i++] = cell;
    }
}

// Rows 0 and 1 belong to masks 27 and 45, the first two of RoadOrder; their own lists replace the
// computed ones.
constexpr CandidateTable<19> ForestTable = [] {
    auto table = MakeTable<19>(18, 6, 3);
    SetRow(table, 0, {1, 3, 7, 9, 10, 13, 15, 16, 17});
    SetRow(table, 1, {10, 16, 17});
    return table;
}();

constexpr CandidateTable<7> OrchardTable = [] {
    auto table = MakeTable<7>(6, 4, 1);
    SetRow(table, 0, {1, 3, 4, 5});
    SetRow(table, 2, {0, 1, 2, 3, 4, 5});
    return table;
}();

constexpr CandidateTable<15> VillageTable = [] {
    auto table = MakeTable<15>(12, 5, 2);
    SetRow(table, 0, {1, 3, 7, 9, 10, 11});
    SetRow(table, 1, {10, 11});
    return table;
}();

template <std::size_t Width> std::span<const int> Candidates(const CandidateTable<Width>& table, int k)
{
    // The -1 that RoadShapeIndex gives for an unknown mask ends here as an empty span, so callers
    // must expect no candidates.
    if (k < 0 || k >= 63) {
        return {};
    }
    const auto& row = table[static_cast<std::size_t>(k)];
    // A row filled to its full width has no -1, and find then returns the row's end, which is
    // still right.
    const auto end = std::find(row.begin(), row.end(), -1);
    return {row.begin(), end};
}

// These values are single bits, so they can be joined with | in the tables below, where 0 means no
// side.
constexpr int U = Direction::Up, UR = Direction::UpRight, DR = Direction::DownRight, D = Direction::Down,
              DL = Direction::DownLeft, UL = Direction::UpLeft;

// Six pairs of neighbouring sides appear three times each: once joined in the first mask, and
// twice split between the two masks. The rectangles are at normal scale and lie inside the 212 by
// 60 sheet.
constexpr std::array<ShorePiece, 18> Shore2D{{
    {U | UR, 0, 8, -7, {88, 1, 16, 16}},
    {U, UR, 8, -11, {179, 46, 16, 11}},
    {U | UL, 0, -4, -9, {38, 1, 25, 13}},
    {U, UL, -8, -11, {164, 46, 16, 11}},
    {UR, U, 10, -10, {14, 48, 20, 12}},
    {UL, U, -8, -10, {110, 48, 20, 12}},
    {DL | UL, 0, -9, 0, {0, 7, 18, 18}},
    {DL, UL, -9, 3, {88, 43, 16, 10}},
    {UL, DL, -10, -4, {195, 36, 16, 12}},
    {D | DL, 0, -8, 8, {182, 20, 18, 12}},
    {D, DL, -4, 10, {54, 40, 10, 8}},
    {D | DR, 0, 6, 8, {160, 18, 16, 14}},
    {D, DR, 4, 9, {80, 38, 12, 10}},
    {DL, D, -9, 11, {114, 38, 12, 12}},
    {DR, D, 9, 8, {18, 36, 12, 12}},
    {DR | UR, 0, 9, 0, {128, 8, 16, 20}},
    {DR, UR, 10, 2, {42, 45, 14, 12}},
    {UR, DR, 9, -4, {149, 37, 16, 14}},
}};

// Unlike the 2D table this is not six pairs times three, so code must walk the span rather than
// compute a position. The entry with an empty first mask has a 0 by 0 rectangle and thus no
// picture area.
constexpr std::array<ShorePiece, 17> Shore3D{{
    {U | UR, 0, 37, 0, {150, 0, 75, 66}},
    {U, UR, 36, -46, {375, 66, 75, 66}},
    {U | UL, 0, -37, 0, {75, 0, 75, 66}},
    {U, UL, -36, -46, {300, 66, 75, 66}},
    {UR, U, 34, -16, {0, 99, 75, 33}},
    {UL, U, -34, -16, {225, 99, 75, 33}},
    {DL | UL, 0, -57, 0, {0, 0, 75, 66}},
    {DL, UL, -54, -13, {187, 66, 37, 66}},
    {D | DL, 0, -27, 0, {375, 0, 75, 66}},
    {D, DL, -37, 16, {75, 66, 75, 66}},
    {D, DR, 37, 16, {150, 66, 75, 66}, true},
    {D | DR, 0, 27, 0, {300, 0, 75, 66}},
    {DL, D, -34, 16, {225, 66, 75, 33}},
    {0, D | DR, 0, 0, {0, 0, 0, 0}, true},
    {DR, D, 34, 16, {0, 66, 75, 33}},
    {DR | UR, 0, 57, 0, {225, 0, 75, 66}},
    {DR, UR, 54, -13, {75, 66, 37, 66}},
}};

// The position in this table is the piece number, which StreamPieceSides uses too, so reordering
// entries means changing its cases. The leading numbers differ from the positions: piece 0 starts
// with 18.
constexpr std::array<StreamPiece, StreamPieceCount> Streams{{
    {18, 30, -17},  {19, 54, -17},  {20, -36, -11}, {3, 30, -17},   {4, 64, -15},   {5, 27, -18},   {0, 30, -16},
    {1, 54, 35},    {2, 27, -16},   {15, 54, -16},  {16, 28, -17},  {17, -45, -1},  {21, 54, 33},   {22, -15, -15},
    {23, -27, -14}, {24, 76, 0},    {25, -29, -15}, {26, -29, -15}, {12, -18, -14}, {13, -29, -17}, {14, -15, 32},
    {9, -6, -14},   {10, -29, -14}, {11, -29, -14}, {6, 76, 3},     {7, -14, 33},
}};

} // namespace

// The index is not checked, and the rows of Sheets must stay in the order of KindIndex.
const AtlasSheet& SheetOf(AtlasKind kind) { return Sheets[static_cast<std::size_t>(KindIndex(kind))]; }

// Gives the bare name without a folder: a ScalePercent of 50 turns the Ground2D stem into
// "2DGround50.bmp".
std::string AtlasFileName(AtlasKind kind, AtlasScale scale)
{
    return std::string(SheetOf(kind).stem) + std::to_string(ScalePercent(scale)) + ".bmp";
}

// The slash is part of the result, so it can be put straight before a file name; 0 and unknown
// seasons give an empty prefix.
const char* SeasonFolder(int season)
{
    switch (season) {
    case 1: return "Snow/";
    case 2: return "Frozen/";
    case 3: return "Autumn/";
    default: return "";
    }
}

int ScaleLength(int length, AtlasScale scale)
{
    switch (scale) {
    // Integer division drops the half pixel toward zero: 93 becomes 46 and -7 becomes -3.
    case AtlasScale::Half: return length / 2;
    case AtlasScale::Double: return length * 2;
    default: return length;
    }
}

// Position and size are rounded separately, so halved cells need not touch: x 81, width 81 becomes
// 40 and 40, ending at 80, while the next cell starts at 162 / 2 = 81.
CellRect ScaleRect(const CellRect& rect, AtlasScale scale)
{
    return {ScaleLength(rect.x, scale), ScaleLength(rect.y, scale), ScaleLength(rect.w, scale),
            ScaleLength(rect.h, scale)};
}

// The result is at normal scale and the indices are not checked. Ground2D column 2, row 3 gives
// {76, 96, 38, 32}; the shore sheets have no grid and give an empty rectangle.
CellRect GridCell(AtlasKind kind, int column, int row)
{
    const AtlasSheet& sheet = SheetOf(kind);
    return {sheet.cellWidth * column, sheet.cellHeight * row, sheet.cellWidth, sheet.cellHeight};
}

CellRect SheetBounds(AtlasKind kind, AtlasScale scale)
{
    const AtlasSheet& sheet = SheetOf(kind);
    // A cell width of 0 marks a sheet without a grid, whose stated size is scaled directly.
    if (sheet.cellWidth == 0) {
        return {0, 0, ScaleLength(sheet.width, scale), ScaleLength(sheet.height, scale)};
    }
    // The far edge of the last scaled cell sets the size, so rounding agrees with ScaleRect.
    // Hexsides3D at half scale is 97 + 19 = 116 high, not 234 / 2 = 117.
    const CellRect last = ScaleRect(GridCell(kind, sheet.columns - 1, sheet.rows - 1), scale);
    return {0, 0, last.x + last.w, last.y + last.h};
}

// Mask 27 gives 0 and mask 6 gives 6; an empty mask or one above 63 is not in the list and gives
// -1.
int RoadShapeIndex(int directionBits)
{
    const auto it = std::find(RoadOrder.begin(), RoadOrder.end(), directionBits);
    return it == RoadOrder.end() ? -1 : static_cast<int>(it - RoadOrder.begin());
}

// Reverses RoadShapeIndex; an index out of range gives the empty mask 0, so "no road" survives the
// trip both ways.
int RoadShapeAt(int index) { return index >= 0 && index < 63 ? RoadOrder[static_cast<std::size_t>(index)] : 0; }

// These three take the shape index, not the direction bits.
std::span<const int> ForestRoadCells(int shapeIndex) { return Candidates(ForestTable, shapeIndex); }
std::span<const int> OrchardRoadCells(int shapeIndex) { return Candidates(OrchardTable, shapeIndex); }
std::span<const int> VillageRoadCells(int shapeIndex) { return Candidates(VillageTable, shapeIndex); }

std::span<const ShorePiece> ShorePieces2D() { return Shore2D; }
std::span<const ShorePiece> ShorePieces3D() { return Shore3D; }

const StreamPiece& StreamPieceOf(int piece)
{
    // Clamping keeps the access inside the table: -1 gives the first piece and too large a number
    // the last.
    return Streams[static_cast<std::size_t>(std::clamp(piece, 0, StreamPieceCount - 1))];
}

int StreamPieceSides(int piece)
{
    switch (piece) {
    case 25:
    case 20: return DL;
    case 11:
    case 2: return UL;
    case 24:
    case 15: return UR;
    case 12:
    case 7: return DR;
    case 16:
    case 23:
    case 19:
    case 17:
    case 22:
    case 14:
    case 18:
    case 13:
    case 21: return UL | U;
    // Pieces 0, 1, 3 to 6 and 8 to 10 come here, as does a number outside the table, since nothing
    // is clamped.
    default: return U | UR;
    }
}

unsigned DiagnosticColour(const DiagnosticCode& code)
{
    // The 1 keeps red above zero, so black is no code. Sheet 3, season 2, scale 1, cell 300 gives
    // red 68, green 44 and blue 81. A sheet code of 32 or more would spill into the season.
    const unsigned r = static_cast<unsigned>(1 + code.sheet + 32 * code.season);
    const unsigned g = static_cast<unsigned>(code.cell % 256);
    const unsigned b = static_cast<unsigned>(16 + 64 * code.scale + code.cell / 256);
    return (r << 16) | (g << 8) | b;
}

bool DecodeDiagnostic(unsigned rgb, DiagnosticCode& code)
{
    const int r = static_cast<int>((rgb >> 16) & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF),
              b = static_cast<int>(rgb & 0xFF);
    const int sheet = (r - 1) % 32, season = (r - 1) / 32, scale = (b - 16) / 64, high = (b - 16) % 64;
    // Blue 200 and 201 of the other art files leave a remainder of 56 or 57 in high and are
    // refused here. A refused colour leaves code unchanged.
    if (r < 1 || sheet > SymbolSheetCode || season >= SeasonCount || b < 16 || scale >= AtlasScaleCount || high > 1) {
        return false;
    }
    code = {sheet, season, scale, g + 256 * high};
    return true;
}
