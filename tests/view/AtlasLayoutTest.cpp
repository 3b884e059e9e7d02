// Tests of the terrain sheets' layout: road-shape order, road-gap tables, scaled cells, the
// diagnostic colour code.
#include "AtlasLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Holds the layout functions to fixed values, then runs over whole index ranges to catch a row or
// code that the samples miss. The tests share no state and can run in any order. A road's set of
// hexsides, one bit a side, becomes a shape index from 0 to 62, and a diagnostic code puts sheet,
// season, scale and cell into one colour that must decode to the same four numbers.
TEST(AtlasLayout, RoadShapeOrder)
{
    // Sets run from 1 to 63: 0 has no side and 64 lies beyond the six bits, so both give -1.
    const int cases[][2] = {{27, 0}, {45, 1}, {9, 14}, {1, 17}, {4, 23}, {8, 53}, {63, 62}, {0, -1}, {64, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoadShapeIndex(c[0]), c[1]) << c[0];
    }
    // Sixty-three different values whose least is 1 and greatest is 63 can only be 1 to 63, once
    // each, so the order leaves out no set of sides and repeats none.
    std::set<int> sets;
    for (int k = 0; k < 63; ++k) {
        sets.insert(RoadShapeAt(k));
        EXPECT_EQ(RoadShapeIndex(RoadShapeAt(k)), k);
    }
    EXPECT_EQ(sets.size(), 63u);
    EXPECT_EQ(*sets.begin(), 1);
    EXPECT_EQ(*sets.rbegin(), 63);
}

TEST(AtlasLayout, RoadGapTables)
{
    // A span has no equality operator, so rows are copied into vectors; the order of the cells
    // counts too.
    const auto row = [](std::span<const int> cells) { return std::vector<int>(cells.begin(), cells.end()); };
    EXPECT_EQ(row(ForestRoadCells(0)), (std::vector<int>{1, 3, 7, 9, 10, 13, 15, 16, 17}));
    EXPECT_EQ(row(ForestRoadCells(1)), (std::vector<int>{10, 16, 17}));
    EXPECT_EQ(row(OrchardRoadCells(0)), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(row(OrchardRoadCells(2)), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(row(VillageRoadCells(0)), (std::vector<int>{1, 3, 7, 9, 10, 11}));
    EXPECT_EQ(row(VillageRoadCells(1)), (std::vector<int>{10, 11}));
    // Every row has the allowed number of candidates, each a cell of its terrain's rows.
    for (int k = 0; k < 63; ++k) {
        const auto forest = ForestRoadCells(k), orchard = OrchardRoadCells(k), village = VillageRoadCells(k);
        EXPECT_TRUE(forest.size() >= 3 && forest.size() <= 15) << k;
        EXPECT_TRUE(orchard.size() >= 2 && orchard.size() <= 6) << k;
        EXPECT_TRUE(village.size() >= 2 && village.size() <= 10) << k;
        EXPECT_TRUE(std::all_of(forest.begin(), forest.end(), [](int c) { return c >= 0 && c < 18; }));
        EXPECT_TRUE(std::all_of(orchard.begin(), orchard.end(), [](int c) { return c >= 0 && c < 6; }));
        EXPECT_TRUE(std::all_of(village.begin(), village.end(), [](int c) { return c >= 0 && c < 12; }));
    }
    // Row 62 is the last; an index off either end must give an empty row.
    EXPECT_TRUE(ForestRoadCells(-1).empty());
    EXPECT_TRUE(ForestRoadCells(63).empty());
}

TEST(AtlasLayout, FilesCellsAndScales)
{
    EXPECT_EQ(AtlasFileName(AtlasKind::Pikes2D, AtlasScale::Half), "2DMain50.bmp");
    EXPECT_EQ(AtlasFileName(AtlasKind::Hexsides3D, AtlasScale::Full), "3DBlocked100.bmp");
    EXPECT_EQ(AtlasFileName(AtlasKind::Shore2D, AtlasScale::Double), "2DHexEdges200.bmp");
    // Season 0 has no folder of its own, so its empty name leaves the path in the map folder.
    EXPECT_STREQ(SeasonFolder(1), "Snow/");
    EXPECT_STREQ(SeasonFolder(2), "Frozen/");
    EXPECT_STREQ(SeasonFolder(3), "Autumn/");
    EXPECT_STREQ(SeasonFolder(0), "");
    // Halving rounds down: 123 becomes 61.
    EXPECT_EQ(ScaleRect({123, 64, 123, 64}, AtlasScale::Half), (CellRect{61, 32, 61, 32}));
    EXPECT_EQ(ScaleRect({36, 450, 36, 30}, AtlasScale::Double), (CellRect{72, 900, 72, 60}));
    EXPECT_EQ(SheetBounds(AtlasKind::Roads3D, AtlasScale::Half), (CellRect{0, 0, 368, 352}));
    EXPECT_EQ(SheetBounds(AtlasKind::Ground3D, AtlasScale::Full), (CellRect{0, 0, 900, 1598}));
    EXPECT_EQ(SheetBounds(AtlasKind::Shore3D, AtlasScale::Half), (CellRect{0, 0, 225, 66}));
    int seasonal = 0;
    for (int k = 0; k < AtlasKindCount; ++k) {
        seasonal += SheetOf(KindOf(k)).seasonal ? 1 : 0;
    }
    EXPECT_EQ(seasonal, 14);
    EXPECT_FALSE(SheetOf(AtlasKind::Fords2D).seasonal);
    EXPECT_TRUE(SheetOf(AtlasKind::Fords3D).seasonal);
}

TEST(AtlasLayout, PieceTables)
{
    EXPECT_EQ(ShorePieces2D().size(), 18u);
    EXPECT_EQ(ShorePieces3D().size(), 17u);
    EXPECT_EQ(ShorePieces2D()[7].source, (CellRect{88, 43, 16, 10}));
    EXPECT_EQ(StreamPieceOf(25).cell, 7);
    EXPECT_EQ(StreamPieceOf(25).dx, -14);
    EXPECT_EQ(StreamPieceOf(25).dy, 33);
    // The set drops repeats, so pieces may share a cell; together they use 26 cells, and cell 8 is
    // not one of them.
    std::set<int> cells;
    for (int p = 0; p < StreamPieceCount; ++p) {
        cells.insert(StreamPieceOf(p).cell);
    }
    EXPECT_EQ(cells.size(), 26u);
    EXPECT_EQ(cells.count(8), 0u);
}

TEST(AtlasLayout, DiagnosticCodesRoundTrip)
{
    for (int sheet = 0; sheet <= SymbolSheetCode; ++sheet) {
        for (int season = 0; season < SeasonCount; ++season) {
            for (int scale = 0; scale < AtlasScaleCount; ++scale) {
                for (int cell = 0; cell < 288; ++cell) {
                    const DiagnosticCode code{sheet, season, scale, cell};
                    const unsigned colour = DiagnosticColour(code);
                    // A cell drawn in the key colour could not be told from the clear parts of a
                    // sheet.
                    ASSERT_NE(colour, KeyColour);
                    DiagnosticCode back;
                    ASSERT_TRUE(DecodeDiagnostic(colour, back));
                    ASSERT_EQ(back, code);
                }
            }
        }
    }
    // Colours that are no code must be refused, or a probe of a blank pixel would pass for a cell.
    DiagnosticCode none;
    EXPECT_FALSE(DecodeDiagnostic(KeyColour, none));
    EXPECT_FALSE(DecodeDiagnostic(0x000000, none));
    EXPECT_FALSE(DecodeDiagnostic(0xFFFFFF, none));
    EXPECT_FALSE(DecodeDiagnostic(0xFF0000, none));
}

} // namespace
