// Tests of the hex geometry of the five map views: metrics, centres, hex finding, outlines.
#include "ViewGeometry.h"

#include "Map.h"
#include "SourceTree.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

Map FlatMap(int width, int height) { return Map(width, height); }

Map BundledMap()
{
    Map map;
    FileError error;
    EXPECT_TRUE(map.LoadMapFile(SourcePath("data/Maps/main.map"), error)) << error;
    return map;
}

TEST(ViewGeometry, MetricsOfEachView)
{
    // level, row pitch, half row, column pitch, half column, edge inset, step, shift x, shift y, top
    const int table[5][10] = {
        {0, 15, 8, 13, 7, 4, 0, 0, 0, 8},       {1, 30, 15, 26, 13, 8, 0, 0, 0, 15},
        {2, 60, 30, 52, 26, 16, 0, 0, 0, 30},   {3, 32, 16, 55, 27, 18, 4, 3, 3, 112},
        {4, 64, 32, 111, 55, 37, 8, 7, 5, 224},
    };
    Map map = FlatMap(3, 3);
    for (const auto& row : table) {
        ViewGeometry g(map, row[0]);
        SCOPED_TRACE(row[0]);
        EXPECT_EQ(g.RowPitch(), row[1]);
        EXPECT_EQ(g.HalfRow(), row[2]);
        EXPECT_EQ(g.ColumnPitch(), row[3]);
        EXPECT_EQ(g.HalfColumn(), row[4]);
        EXPECT_EQ(g.EdgeInset(), row[5]);
        EXPECT_EQ(g.ElevationStep(), row[6]);
        EXPECT_EQ(g.SideShiftX(), row[7]);
        EXPECT_EQ(g.SideShiftY(), row[8]);
        EXPECT_EQ(g.TopOffset(), row[9]);
        EXPECT_EQ(g.Is3D(), row[0] >= 3);
    }
}

TEST(ViewGeometry, HexCentresAndMapSize)
{
    Map map = FlatMap(10, 8);
    map.SetElevation(0, 0, 2);
    ViewGeometry g(map, 0);
    EXPECT_EQ(g.HexCentreY(1, 0), 16);
    EXPECT_EQ(g.HexCentreY(0, 0), 23); // the flat views ignore elevation
    EXPECT_EQ(g.HexCentreX(0, 5), 13);
    g.SetZoomLevel(1);
    EXPECT_EQ(g.HexCentre(0, 0), (ViewPoint{26, 45}));
    EXPECT_EQ(g.HexCentreY(1, 0), 30);
    EXPECT_EQ(g.MapPixelWidth(), 26 * 11);
    EXPECT_EQ(g.MapPixelHeight(), 30 * 9 + 15);
    g.SetZoomLevel(4);
    EXPECT_EQ(g.HexCentreY(0, 0), 64 + 224 - 16);
    EXPECT_EQ(g.HexCentreY(1, 0), 32 + 224);
    EXPECT_EQ(g.MapPixelHeight(), 64 * 9 + 224);
}

TEST(ViewGeometry, LabelPointsLandOnTheCentreAndOffTheMapCountAsLevelZero)
{
    Map map = FlatMap(6, 5);
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 5; ++y) {
            map.SetElevation(x, y, (x + y) % 4);
        }
    }
    for (int level = 0; level < 5; ++level) {
        ViewGeometry g(map, level);
        for (int x = 0; x < 6; ++x) {
            for (int y = 0; y < 5; ++y) {
                EXPECT_NEAR(g.PointX(x + 0.5), g.HexCentreX(x, y), 1) << level << " " << x << " " << y;
                EXPECT_NEAR(g.PointY(x + 0.5, y + 0.5), g.HexCentreY(x, y), 1) << level << " " << x << " " << y;
            }
        }
        // A label beyond the grid reads no hex: it is placed as if at level 0.
        EXPECT_EQ(g.PointY(7.5, 9.5), static_cast<int>(g.RowPitch() * 9.5) + 0 + g.TopOffset());
        EXPECT_EQ(g.PointY(-3.0, -2.0), static_cast<int>(g.RowPitch() * -2.0) + 0 + g.TopOffset());
    }
}

TEST(ViewGeometry, PixelToHexRoundTripsOverWholeMapsAtEveryView)
{
    const Map flat = FlatMap(17, 13);
    const Map bundled = BundledMap();
    for (const Map* map : {&flat, &bundled}) {
        for (int level = 0; level < 5; ++level) {
            ViewGeometry g(*map, level);
            for (int x = 0; x < map->Width(); ++x) {
                for (int y = 0; y < map->Height(); ++y) {
                    const ViewPoint c = g.HexCentre(x, y);
                    // A raised hex further down the column covers this centre in the tilted views.
                    int covering = y;
                    for (int i = y + 1; i < map->Height(); ++i) {
                        if (g.HexCentreY(x, i) - g.HalfRow() <= c.y) {
                            covering = i;
                        }
                    }
                    ASSERT_EQ(g.PixelToHex(c.x, c.y), (HexPos{x, covering})) << level << " " << x << " " << y;
                    if (!g.Is3D()) {
                        ASSERT_EQ(covering, y);
                    }
                }
            }
        }
    }
}

TEST(ViewGeometry, PixelToHexInsideTheHexAndOffTheMap)
{
    Map map = FlatMap(9, 7);
    for (int level = 0; level < 3; ++level) {
        ViewGeometry g(map, level);
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 7; ++y) {
                // Points well inside the hexagon, away from its slanted sides.
                const ViewPoint c = g.HexCentre(x, y);
                // A hex covers the rows from HalfRow above its centre to RowPitch - HalfRow - 1 below.
                for (const auto& [dx, dy] : {std::pair{0, -g.HalfRow()}, std::pair{0, g.RowPitch() - g.HalfRow() - 1},
                                             std::pair{g.EdgeInset() - 1, 0}, std::pair{-g.EdgeInset() + 1, 0}}) {
                    ASSERT_EQ(g.PixelToHex(c.x + dx, c.y + dy), (HexPos{x, y})) << level << " " << dx << " " << dy;
                }
            }
        }
        EXPECT_EQ(g.PixelToHex(-50, -50), (HexPos{0, 0}));
        EXPECT_EQ(g.PixelToHex(100000, 100000), (HexPos{8, 6}));
        EXPECT_EQ(g.PixelToHex(-5, 100000), (HexPos{0, 6}));
    }
}

TEST(ViewGeometry, RaisedHexInFrontOwnsThePixelsBelowItsTopEdge)
{
    Map map = FlatMap(4, 6);
    map.SetElevation(2, 3, 6); // high enough for its top edge to pass the centre of (2, 2)
    for (int level : {3, 4}) {
        ViewGeometry g(map, level);
        const int raisedTop = g.HexCentreY(2, 3) - g.HalfRow();
        const int lowerCentre = g.HexCentreY(2, 2);
        ASSERT_EQ(lowerCentre - raisedTop, 6 * g.ElevationStep() - (g.RowPitch() - g.HalfRow()));
        EXPECT_EQ(g.PixelToHex(g.HexCentreX(2, 2), raisedTop), (HexPos{2, 3}));
        EXPECT_EQ(g.PixelToHex(g.HexCentreX(2, 2), lowerCentre - 1), (HexPos{2, 3}));
        EXPECT_EQ(g.PixelToHex(g.HexCentreX(2, 2), raisedTop - 1), (HexPos{2, 2}));
    }
}

TEST(ViewGeometry, VisibleRangeOfTheWholeMapAndOfAStrip)
{
    const Map map = BundledMap();
    for (int level = 0; level < 5; ++level) {
        ViewGeometry g(map, level);
        EXPECT_EQ(g.VisibleRange(0, 0, g.MapPixelWidth(), g.MapPixelHeight()), (HexRange{0, 0, 60, 40})) << level;
    }
    ViewGeometry g(map, 1);
    // A strip from the centre of (10, 10) to the centre of (12, 14): one hex more on each side.
    const ViewPoint a = g.HexCentre(10, 10), b = g.HexCentre(12, 14);
    EXPECT_EQ(g.VisibleRange(a.x, a.y, b.x - a.x, b.y - a.y), (HexRange{9, 9, 5, 7}));
}

TEST(ViewGeometry, HexsideOfPoint)
{
    Map map = FlatMap(5, 5);
    ViewGeometry g(map, 1);
    const ViewPoint c = g.HexCentre(2, 2);
    const std::tuple<int, int, int> cases[] = {
        {0, 0, Direction::Up},        {10, 1, Direction::DownRight}, {0, 10, Direction::Down},
        {10, -1, Direction::UpRight}, {-10, -1, Direction::UpLeft},  {-10, 1, Direction::DownLeft},
        {0, -10, Direction::Up},
    };
    for (const auto& [dx, dy, side] : cases) {
        EXPECT_EQ(g.HexsideOfPoint(c.x + dx, c.y + dy, 2, 2).Value(), side) << dx << " " << dy;
    }
    // Exactly on the ray towards the right vertex below the centre counts to Down.
    EXPECT_EQ(g.HexsideOfPoint(c.x + 8, c.y + 15, 2, 2).Value(), Direction::Down);
}

TEST(ViewGeometry, OutlinesOfTheHexAndItsBlock)
{
    Map map = FlatMap(5, 5);
    map.SetElevation(2, 2, 1);
    ViewGeometry g(map, 4);
    const ViewPoint c = g.HexCentre(2, 2);
    ASSERT_EQ(c.y, 64 + 2 * 64 + 224 - 8);
    const auto hex = g.HexOutline(2, 2);
    const ViewPoint expected[7] = {{c.x - 37, c.y - 32}, {c.x + 37, c.y - 32}, {c.x + 74, c.y},
                                   {c.x + 37, c.y + 32}, {c.x - 37, c.y + 32}, {c.x - 74, c.y},
                                   {c.x - 37, c.y - 32}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(hex[i], expected[i]) << i;
    }
    const auto block = g.BlockOutline(2, 2);
    const ViewPoint blockExpected[9] = {{c.x - 37, c.y - 32}, {c.x + 37, c.y - 32}, {c.x + 74, c.y},
                                        {c.x + 74, c.y + 16}, {c.x + 37, c.y + 48}, {c.x - 37, c.y + 48},
                                        {c.x - 74, c.y + 16}, {c.x - 74, c.y},      {c.x - 37, c.y - 32}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(block[i], blockExpected[i]) << i;
    }
    const auto marker = g.MarkerHexagon(2, 2);
    EXPECT_EQ(marker[0], (ViewPoint{c.x + 5, c.y - 21}));
    EXPECT_EQ(marker[4], (ViewPoint{c.x - 14, c.y - 12}));
    const auto rotated = g.MarkerHexagonRotated(2, 2);
    EXPECT_EQ(rotated[0], marker[1]);
    EXPECT_EQ(rotated[5], marker[0]);
    g.SetZoomLevel(3);
    const ViewPoint c3 = g.HexCentre(2, 2);
    EXPECT_EQ(g.MarkerHexagon(2, 2)[1], (ViewPoint{c3.x + 7, c3.y - 6}));
}

TEST(ViewGeometry, NeighbourOffsetsOfEachView)
{
    // Centre of each neighbour of an even and an odd hex, relative to the hex, on a flat map.
    Map map = FlatMap(9, 9);
    for (int level = 0; level < 5; ++level) {
        ViewGeometry g(map, level);
        for (int x : {4, 5}) {
            const ViewPoint c = g.HexCentre(x, 4);
            for (Direction d = Direction::Up; d.IsValid(); d = d.Next()) {
                HexPos n;
                ASSERT_TRUE(map.Neighbour(d, x, 4, n));
                const ViewPoint nc = g.HexCentre(n.x, n.y);
                const int dx = nc.x - c.x, dy = nc.y - c.y;
                const int side = d.Value() & (Direction::UpRight | Direction::DownRight) ? 1
                                 : d.Value() & (Direction::UpLeft | Direction::DownLeft) ? -1
                                                                                         : 0;
                EXPECT_EQ(dx, side * g.ColumnPitch()) << level << " " << d.Value();
                const bool up = d.Value() & (Direction::Up | Direction::UpRight | Direction::UpLeft);
                if (side == 0) {
                    EXPECT_EQ(dy, up ? -g.RowPitch() : g.RowPitch());
                } else {
                    // Sideways: half a row, split by the parity (odd columns sit higher).
                    const bool toOdd = x % 2 == 0;
                    const int upward = toOdd ? g.RowPitch() - g.HalfRow() : g.HalfRow();
                    const int downward = g.RowPitch() - upward;
                    EXPECT_EQ(dy, up ? -upward : downward) << level << " " << x << " " << d.Value();
                }
            }
        }
    }
}

TEST(ViewGeometry, OutlineSegmentsOfFlatAndTiltedHexes)
{
    Map map = FlatMap(6, 6);
    ViewGeometry g(map, 1);
    // An inner hex among equal neighbours: left vertex, both upper corners, right vertex, at cy - 1.
    auto o = g.Outline(2, 2);
    ViewPoint c = g.HexCentre(2, 2);
    ASSERT_EQ(o.count, 4);
    EXPECT_EQ(o.points[0], (ViewPoint{c.x - 18, c.y - 1}));
    EXPECT_EQ(o.points[1], (ViewPoint{c.x - 8, c.y - 16}));
    EXPECT_EQ(o.points[2], (ViewPoint{c.x + 8, c.y - 16}));
    EXPECT_EQ(o.points[3], (ViewPoint{c.x + 18, c.y - 1}));
    EXPECT_FALSE(o.contour[0] || o.contour[1] || o.contour[2]);
    // Another level above: a contour on the top side in 2D, whichever way the difference goes.
    map.SetElevation(2, 1, 3);
    o = g.Outline(2, 2);
    EXPECT_TRUE(o.contour[1]);
    EXPECT_FALSE(o.contour[0]);
    // At the left map edge the Down-Left side is drawn without a contour.
    o = g.Outline(0, 2);
    c = g.HexCentre(0, 2);
    ASSERT_EQ(o.count, 5);
    EXPECT_EQ(o.points[0], (ViewPoint{c.x - 8, c.y - 1 + 15}));
    EXPECT_FALSE(o.contour[0]);
    EXPECT_EQ(o.points[1], (ViewPoint{c.x - 18, c.y - 1}));

    // Tilted: a lower Down-Right neighbour shows the side face, flagged, and a higher Down
    // neighbour pulls the bottom-right corner in.
    Map tilted = FlatMap(6, 6);
    tilted.SetElevation(2, 2, 3);
    tilted.SetElevation(3, 3, 1); // Down-Right of (2, 2) is (3, 3)? (2 is even: Down-Right is (3, 3))
    tilted.SetElevation(2, 3, 5); // Down, two above
    ViewGeometry t(tilted, 4);
    HexPos dr;
    ASSERT_TRUE(tilted.Neighbour(Direction::DownRight, 2, 2, dr));
    ASSERT_EQ(dr, (HexPos{3, 3}));
    o = t.Outline(2, 2);
    c = t.HexCentre(2, 2);
    // Down-Left (1, 3) is level 0, lower too: bottom-left corner first, moved by the higher Down.
    ASSERT_EQ(o.count, 6);
    EXPECT_EQ(o.points[0], (ViewPoint{c.x - 37 - 7 * 2, c.y + 32 - 5 * 2}));
    EXPECT_TRUE(o.contour[0]);
    EXPECT_EQ(o.points[1], (ViewPoint{c.x - 74, c.y}));
    EXPECT_TRUE(o.contour[1]); // Up-Left neighbour (1, 2) is lower
    EXPECT_EQ(o.points[4], (ViewPoint{c.x + 74, c.y}));
    EXPECT_TRUE(o.contour[4]);
    EXPECT_EQ(o.points[5], (ViewPoint{c.x + 37 + 7 * 2, c.y + 32 - 5 * 2}));
    // A higher Down-Left neighbour moves the left vertex right and up.
    tilted.SetElevation(1, 3, 5);
    o = t.Outline(2, 2);
    EXPECT_EQ(o.points[0], (ViewPoint{c.x - 74 + 7 * 2, c.y - 5 * 2}));
    EXPECT_EQ(o.count, 5);
}

TEST(ViewGeometry, BottomEdge)
{
    Map map = FlatMap(4, 4);
    map.SetElevation(1, 1, 2);
    for (int level : {1, 4}) {
        ViewGeometry g(map, level);
        const ViewPoint c = g.HexCentre(1, 1);
        const BottomEdge lower = g.BottomOf(1, 1);
        EXPECT_EQ(lower.left, (ViewPoint{c.x - g.EdgeInset(), c.y + g.HalfRow()}));
        EXPECT_EQ(lower.right, (ViewPoint{c.x + g.EdgeInset(), c.y + g.HalfRow()}));
        EXPECT_TRUE(lower.contour);
        EXPECT_EQ(lower.drawn, g.Is3D());
        const BottomEdge edge = g.BottomOf(1, 3); // the last row: drawn, no contour
        EXPECT_TRUE(edge.drawn);
        EXPECT_FALSE(edge.contour);
        const BottomEdge flat = g.BottomOf(2, 1);
        EXPECT_FALSE(flat.drawn);
        EXPECT_FALSE(flat.contour);
    }
}

} // namespace
