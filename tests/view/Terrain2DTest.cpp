// The flat views' terrain, probed on the diagnostic pictures: the pixel at a hex centre (or at
// a shore piece's place) names the sheet, season, scale and cell the view drew there.
#include "ViewTestSupport.h"

#include "Map.h"
#include "MapLayerView.h"
#include "RandomSC.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

class Terrain2D : public testing::Test {
protected:
    Terrain2D() : home(DiagnosticHome()) {}

    DiagnosticCode At(TestView& view, int x, int y, int dx = 0, int dy = 0)
    {
        const QImage image = RenderMap(view);
        return CodeAt(image, view.HexCentreX(x, y) + dx, view.HexCentreY(x, y) + dy);
    }

    HomeFolder home;
    TestMap map{9, 7};
};

TEST(TileVariant, SameHexSameChoice)
{
    // (x, y, expected) of six pictures: a generator seeded with the column, the row's draws dropped.
    const int cases[][3] = {{0, 0, 0}, {1, 0, 3}, {0, 1, 3}, {1, 1, 1}, {5, 7, 4}, {10, 3, 1}, {3, 10, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(MapDraw::TileVariant(c[0], c[1], 6), c[2]) << c[0] << " " << c[1];
        EXPECT_EQ(MapDraw::TileVariant(c[0], c[1], 6), MapDraw::TileVariant(c[0], c[1], 6));
    }
    RandomSC dice(1);
    EXPECT_EQ(MapDraw::TileVariant(1, 0, 1000), static_cast<int>(1000 * dice.Next()));
    // Asked in any order, row y takes the (y + 1)-th draw of the column's generator.
    RandomSC column(7);
    std::vector<int> draws;
    for (int y = 0; y < 40; ++y) {
        draws.push_back(static_cast<int>(1000 * column.Next()));
    }
    for (int y : {39, 0, 20, 21, 3}) {
        EXPECT_EQ(MapDraw::TileVariant(7, y, 1000), draws[static_cast<std::size_t>(y)]) << y;
    }
}

TEST_F(Terrain2D, GroundCellByVariantAndElevationAtEachScale)
{
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 7; ++y) {
            map.SetElevation(x, y, (x + 2 * y) % 14);
        }
    }
    TestView view(map);
    view.ToggleSlopes(); // slopes would cover the centres of the higher hexes
    const AtlasScale scales[3] = {AtlasScale::Half, AtlasScale::Full, AtlasScale::Double};
    for (int level = 0; level < 3; ++level) {
        view.SetZoomLevel(level, 0, 0);
        const QImage image = RenderMap(view);
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 7; ++y) {
                const int cell = 6 * map.Elevation(x, y) + MapDraw::TileVariant(x, y, 6);
                ASSERT_EQ(CodeAt(image, view.HexCentreX(x, y), view.HexCentreY(x, y)),
                          Code(AtlasKind::Ground2D, scales[level], cell))
                    << level << " " << x << " " << y;
            }
        }
    }
}

TEST_F(Terrain2D, DoubledAndOutOfRangeElevations)
{
    map.SetElevation(2, 2, 20);
    map.SetElevation(3, 3, 99); // past every sheet: the last row, no read outside the picture
    TestView view(map);
    view.ToggleSlopes();
    EXPECT_EQ(At(view, 3, 3), Code(AtlasKind::Ground2D, AtlasScale::Full, 6 * 13 + MapDraw::TileVariant(3, 3, 6)));
    TestMap doubled = map;
    doubled.DoubleElevations(false);
    TestView doubledView(doubled);
    doubledView.ToggleSlopes();
    EXPECT_EQ(At(doubledView, 2, 2),
              Code(AtlasKind::GroundDoubled2D, AtlasScale::Full, 6 * 20 + MapDraw::TileVariant(2, 2, 6)));
    EXPECT_EQ(At(doubledView, 3, 3),
              Code(AtlasKind::GroundDoubled2D, AtlasScale::Full, 6 * 27 + MapDraw::TileVariant(3, 3, 6)));
}

TEST_F(Terrain2D, FeatureRowOfEachTerrain)
{
    // terrain, features-sheet row (-1: the ground alone)
    const std::pair<TerrainType, int> cases[] = {
        {TerrainType::Forest, 0}, {TerrainType::Orchard, 1},  {TerrainType::Rough, 2},   {TerrainType::Marsh, 3},
        {TerrainType::Field, 4},  {TerrainType::Building, 5}, {TerrainType::Chateau, 6}, {TerrainType::Village, 7},
        {TerrainType::Water, 8},  {TerrainType::Clear, -1},
    };
    int x = 0;
    for (const auto& [terrain, row] : cases) {
        map.SetTerrain(x % 9, 3 + 2 * (x / 9), terrain);
        ++x;
    }
    // Water among water, so that no shore piece reaches its centre.
    for (int i = 6; i < 9; ++i) {
        for (int j = 0; j < 3; ++j) {
            map.SetTerrain(i, j, TerrainType::Water);
        }
    }
    map.SetTerrain(4, 5, TerrainType::Blocked);
    TestView view(map);
    const QImage image = RenderMap(view);
    x = 0;
    for (const auto& [terrain, row] : cases) {
        const int hx = x % 9, hy = 3 + 2 * (x / 9);
        const int v = MapDraw::TileVariant(hx, hy, 6);
        const DiagnosticCode expected = row < 0 ? Code(AtlasKind::Ground2D, AtlasScale::Full, v)
                                                : Code(AtlasKind::Features2D, AtlasScale::Full, 6 * row + v);
        if (terrain != TerrainType::Water) {
            EXPECT_EQ(CodeAt(image, view.HexCentreX(hx, hy), view.HexCentreY(hx, hy)), expected)
                << static_cast<int>(terrain);
        }
        ++x;
    }
    EXPECT_EQ(CodeAt(image, view.HexCentreX(7, 1), view.HexCentreY(7, 1)),
              Code(AtlasKind::Features2D, AtlasScale::Full, 48 + MapDraw::TileVariant(7, 1, 6)));
    // Blocked: one picture, no variant.
    EXPECT_EQ(CodeAt(image, view.HexCentreX(4, 5), view.HexCentreY(4, 5)),
              Code(AtlasKind::Features2D, AtlasScale::Full, 90));
}

TEST_F(Terrain2D, RoadShapesOfEachClass)
{
    const int upDown = Direction::Up | Direction::Down;
    for (Direction d : {Direction::Up, Direction::Down}) {
        map.SetHexside(1, 2, d, HexsideLayer::Path);
        map.SetHexside(3, 2, d, HexsideLayer::Road);
        map.SetHexside(5, 2, d, HexsideLayer::Pike);
    }
    map.SetHexside(7, 2, Direction::UpRight, HexsideLayer::Rail);
    TestView view(map);
    const int k = RoadShapeIndex(upDown);
    ASSERT_EQ(k, 14);
    EXPECT_EQ(At(view, 1, 2), Code(AtlasKind::Paths2D, AtlasScale::Full, k));
    EXPECT_EQ(At(view, 3, 2), Code(AtlasKind::Roads2D, AtlasScale::Full, k));
    EXPECT_EQ(At(view, 5, 2), Code(AtlasKind::Pikes2D, AtlasScale::Full, k));
    // The neighbour below carries the mirrored Up side only.
    EXPECT_EQ(At(view, 3, 3), Code(AtlasKind::Roads2D, AtlasScale::Full, RoadShapeIndex(Direction::Up)));
    // Rail is never drawn.
    EXPECT_EQ(At(view, 7, 2), Code(AtlasKind::Ground2D, AtlasScale::Full, MapDraw::TileVariant(7, 2, 6)));
}

TEST_F(Terrain2D, RoadGapTilesOfForestOrchardAndVillage)
{
    const std::tuple<int, TerrainType, int> cases[] = {
        {1, TerrainType::Forest, 9}, {3, TerrainType::Orchard, 14}, {5, TerrainType::Village, 12}};
    for (const auto& [x, terrain, base] : cases) {
        map.SetTerrain(x, 3, terrain);
        map.SetHexside(x, 3, Direction::UpRight, HexsideLayer::Road);
    }
    TestView view(map);
    const int k = RoadShapeIndex(Direction::UpRight);
    for (const auto& [x, terrain, base] : cases) {
        const auto cells = terrain == TerrainType::Forest    ? ForestRoadCells(k)
                           : terrain == TerrainType::Orchard ? OrchardRoadCells(k)
                                                             : VillageRoadCells(k);
        const int cell = cells[static_cast<std::size_t>(MapDraw::TileVariant(x, 3, static_cast<int>(cells.size())))];
        // Drawn again over the road in the last pass.
        EXPECT_EQ(At(view, x, 3), Code(AtlasKind::Features2D, AtlasScale::Full, 6 * (base + cell / 6) + cell % 6))
            << static_cast<int>(terrain);
    }
}

TEST_F(Terrain2D, FordJoinsPathAndRoadAndNoPathPieceOnWater)
{
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 7; ++y) {
            map.SetTerrain(x, y, TerrainType::Water);
        }
    }
    map.SetHexside(4, 3, Direction::Up, HexsideLayer::Path);
    map.SetHexside(4, 3, Direction::Down, HexsideLayer::Road);
    map.SetHexside(2, 3, Direction::Down, HexsideLayer::Road); // no path: no ford, the road as on land
    TestView view(map);
    EXPECT_EQ(At(view, 4, 3), Code(AtlasKind::Roads2D, AtlasScale::Full, RoadShapeIndex(Direction::Down)));
    // With the road pass left out the ford of Path and Road shows at the centre.
    map.ClearHexside(4, 3, Direction::Down, HexsideLayer::Road);
    map.SetHexside(4, 3, Direction::Down, HexsideLayer::Path);
    TestView pathOnly(map);
    EXPECT_EQ(At(pathOnly, 4, 3),
              Code(AtlasKind::Fords2D, AtlasScale::Full, RoadShapeIndex(Direction::Up | Direction::Down)));
    EXPECT_EQ(At(view, 2, 3), Code(AtlasKind::Roads2D, AtlasScale::Full, RoadShapeIndex(Direction::Down)));
}

TEST_F(Terrain2D, ShorePiecesFollowTheLandAround)
{
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 7; ++y) {
            map.SetTerrain(x, y, TerrainType::Water);
        }
    }
    map.SetTerrain(4, 2, TerrainType::Clear); // the Up neighbour of (4, 3)
    TestView view(map);
    const QImage image = RenderStep(view, [&](QPainter& p) { view.DrawShore2D(p, 4, 3); });
    const ViewPoint c = view.HexCentre(4, 3);
    const auto pieces = ShorePieces2D();
    int drawn = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const DiagnosticCode code = CodeAt(image, c.x + pieces[i].dx, c.y + pieces[i].dy);
        if (code.sheet == KindIndex(AtlasKind::Shore2D) && code.cell == static_cast<int>(i)) {
            ++drawn;
            EXPECT_TRUE(i == 1 || i == 3) << i; // "U and not UR", "U and not UL"
        }
    }
    EXPECT_EQ(drawn, 2);
    // A hex at the map's corner: the missing neighbours count as water.
    map.SetTerrain(0, 1, TerrainType::Clear);
    TestView corner(map);
    const QImage edge = RenderStep(corner, [&](QPainter& p) { corner.DrawShore2D(p, 0, 0); });
    const ViewPoint e = corner.HexCentre(0, 0);
    EXPECT_EQ(CodeAt(edge, e.x + 4, e.y + 9), Code(AtlasKind::Shore2D, AtlasScale::Full, 12)); // "D and not DR"
    EXPECT_EQ(CodeAt(edge, e.x - 9, e.y + 3).sheet, -1); // no "DL and not UL" off the map
}

TEST_F(Terrain2D, HexsideFeaturesAndBridges)
{
    // layer, sides, sheet row, column of the last cell drawn
    struct Case {
        HexsideLayer layer;
        int sides;
        int cell;
    };
    const int U = Direction::Up, UR = Direction::UpRight, DR = Direction::DownRight, D = Direction::Down,
              UL = Direction::UpLeft;
    const Case cases[] = {
        {HexsideLayer::Stream, U | DR | D, 7 * 0 + 4},
        {HexsideLayer::Creek, UR, 7 * 1 + 1},
        {HexsideLayer::High, U, 7 * 4 + 0},
        {HexsideLayer::Gate, U | UR | DR, 7 * 5 + 6},
        {HexsideLayer::Wall, U | UR, 7 * 6 + 2},
        {HexsideLayer::Hedge, DR, 7 * 7 + 3},
        {HexsideLayer::Embank, D, 7 * 8 + 3},
        {HexsideLayer::Fort, UL, 7 * 3 + 5},
    };
    for (const Case& c : cases) {
        Map one(5, 5);
        for (Direction d = Direction::Up; d.IsValid(); d = d.Next()) {
            if (c.sides & d.Value()) {
                one.SetHexside(2, 2, d, c.layer);
            }
        }
        TestView view(one);
        const QImage image = RenderStep(view, [&](QPainter& p) { view.DrawHexsides2D(p, 2, 2); });
        EXPECT_EQ(CodeAt(image, view.HexCentreX(2, 2), view.HexCentreY(2, 2)),
                  Code(AtlasKind::Hexsides2D, AtlasScale::Full, c.cell))
            << LayerIndex(c.layer);
    }
    // Bridges: Stream with Pike, Creek with Road; a Stream with a Road alone has none.
    Map bridged(5, 5);
    bridged.SetHexside(1, 2, Direction::Up, HexsideLayer::Stream);
    bridged.SetHexside(1, 2, Direction::Up, HexsideLayer::Pike);
    bridged.SetHexside(2, 2, Direction::UpRight, HexsideLayer::Creek);
    bridged.SetHexside(2, 2, Direction::UpRight, HexsideLayer::Road);
    bridged.SetHexside(3, 2, Direction::DownRight, HexsideLayer::Stream);
    bridged.SetHexside(3, 2, Direction::DownRight, HexsideLayer::Road);
    TestView view(bridged);
    const QImage image = RenderStep(view, [&](QPainter& p) {
        for (int x = 1; x <= 3; ++x) {
            view.DrawHexsides2D(p, x, 2);
        }
    });
    const auto centre = [&](int x) { return CodeAt(image, view.HexCentreX(x, 2), view.HexCentreY(x, 2)); };
    EXPECT_EQ(centre(1), Code(AtlasKind::Hexsides2D, AtlasScale::Full, 7 * 2 + 0));
    EXPECT_EQ(centre(2), Code(AtlasKind::Hexsides2D, AtlasScale::Full, 7 * 2 + 1));
    EXPECT_EQ(centre(3), Code(AtlasKind::Hexsides2D, AtlasScale::Full, 7 * 0 + 3));
}

TEST_F(Terrain2D, SlopesTowardsLowerNeighboursOnly)
{
    map.SetElevation(4, 3, 2);
    map.SetElevation(4, 4, 1); // Down, lower
    map.SetElevation(4, 2, 3); // Up, higher
    for (Direction d : {Direction::UpRight, Direction::DownRight, Direction::DownLeft, Direction::UpLeft}) {
        HexPos n;
        ASSERT_TRUE(map.Neighbour(d, 4, 3, n));
        map.SetElevation(n.x, n.y, 2);
    }
    TestView view(map);
    EXPECT_EQ(At(view, 4, 3), Code(AtlasKind::Hexsides2D, AtlasScale::Full, 7 * 9 + 3));
    view.ToggleSlopes();
    EXPECT_EQ(At(view, 4, 3), Code(AtlasKind::Ground2D, AtlasScale::Full, 6 * 2 + MapDraw::TileVariant(4, 3, 6)));
}

// A map of every terrain at random elevations, with slopes, shores, hexside features and roads.
TestMap VariedMap(int width, int height)
{
    TestMap varied(width, height);
    RandomSC dice(5);
    const auto draw = [&dice](int n) { return static_cast<int>(n * dice.Next()); };
    static const HexsideLayer sides[] = {HexsideLayer::Path,   HexsideLayer::Road,  HexsideLayer::Pike,
                                         HexsideLayer::Stream, HexsideLayer::Creek, HexsideLayer::Hedge};
    for (int x = 0; x < varied.Width(); ++x) {
        for (int y = 0; y < varied.Height(); ++y) {
            varied.SetTerrain(x, y, static_cast<TerrainType>(draw(TerrainTypeCount)));
            varied.SetElevation(x, y, draw(4));
            for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
                if (draw(6) == 0) {
                    varied.SetHexside(x, y, d, sides[draw(6)]);
                }
            }
        }
    }
    return varied;
}

// A redraw of part of the view draws the hexes whose cells reach into it: a view drawn whole
// is the same as one drawn again in strips, at each flat level.
TEST_F(Terrain2D, AViewDrawnWholeIsTheSameAsOneDrawnInStrips)
{
    const TestMap big = VariedMap(60, 60);
    TestView view(big, 640, 900);
    for (int level : {0, 1, 2}) {
        view.SetZoomLevel(level, 30, 30);
        view.RedrawAll();
        const QImage whole = view.BackBuffer().copy();
        const QRect shown = view.MapViewRect();
        for (int top = shown.top(); top <= shown.bottom(); top += 37) {
            view.RedrawRect(QRect(shown.left(), top, shown.width(), 37));
        }
        EXPECT_TRUE(view.BackBuffer() == whole) << level;
    }
}

// The terrain copied straight into a 32-bit picture is the terrain the painter draws into a
// picture of another format, at every level, flat and tilted.
TEST_F(Terrain2D, StraightCopiesDrawWhatThePainterDraws)
{
    const TestMap varied = VariedMap(16, 14);
    TestView view(varied);
    for (int level = 0; level < 5; ++level) {
        view.SetZoomLevel(level, 0, 0);
        const QImage straight = RenderMap(view);
        QImage painted(straight.size(), QImage::Format_ARGB32);
        painted.fill(Qt::black);
        QPainter p(&painted);
        view.DrawArea(p, painted.rect());
        p.end();
        EXPECT_TRUE(painted.convertToFormat(QImage::Format_RGB32) == straight) << level;
    }
}

TEST_F(Terrain2D, SeasonSheetsAndTheirReload)
{
    map.SetHexside(2, 2, Direction::Up, HexsideLayer::Road);
    TestView view(map);
    for (int season : {1, 2, 3, 0}) {
        view.season = season;
        view.Reset();
        EXPECT_EQ(view.LoadedSeason(), season);
        EXPECT_EQ(At(view, 4, 4), Code(AtlasKind::Ground2D, AtlasScale::Full, MapDraw::TileVariant(4, 4, 6), season));
        // Roads never change with the season.
        EXPECT_EQ(At(view, 2, 2), Code(AtlasKind::Roads2D, AtlasScale::Full, RoadShapeIndex(Direction::Up)));
    }
}

TEST_F(Terrain2D, MissingNormalSheetsAreStretchedFromZoomOut)
{
    const TempHome home;
    const std::filesystem::path copy = home.Path() / "home";
    std::filesystem::copy(DiagnosticHome(), copy, std::filesystem::copy_options::recursive);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(copy)) {
        if (entry.path().filename().string().find("200.bmp") != std::string::npos) {
            std::filesystem::remove(entry.path());
        }
    }
    {
        HomeFolder stretched(copy.string());
        TestView view(map);
        view.SetZoomLevel(2, 0, 0);
        const int cell = MapDraw::TileVariant(4, 3, 6);
        EXPECT_EQ(At(view, 4, 3), Code(AtlasKind::Ground2D, AtlasScale::Full, cell));
        // As large as the drawn Normal cell: the hex's edge is still its own picture.
        EXPECT_EQ(At(view, 4, 3, 0, -view.HalfRow() + 2), Code(AtlasKind::Ground2D, AtlasScale::Full, cell));
        EXPECT_EQ(At(view, 4, 3, view.EdgeInset() * 2 - 2, 0), Code(AtlasKind::Ground2D, AtlasScale::Full, cell));
    }
}

TEST_F(Terrain2D, HexMarkOfEachFlatView)
{
    TestView view(map);
    const int cells[3] = {92, 91, 92};
    const AtlasScale scales[3] = {AtlasScale::Half, AtlasScale::Full, AtlasScale::Double};
    for (int level = 0; level < 3; ++level) {
        view.SetZoomLevel(level, 0, 0);
        const QImage image = RenderStep(view, [&](QPainter& p) { view.DrawHexMark(p, 4, 4); });
        EXPECT_EQ(CodeAt(image, view.HexCentreX(4, 4), view.HexCentreY(4, 4)),
                  Code(AtlasKind::Features2D, scales[level], cells[level]))
            << level;
    }
}

} // namespace
