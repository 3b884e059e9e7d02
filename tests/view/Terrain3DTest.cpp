// The tilted views' terrain on the diagnostic pictures: ground, water and features by hex,
// standing hexside features by elevation, stream pieces by their rules, shores, the map picture.
#include "ViewTestSupport.h"

#include "DibImage.h"
#include "Logging.h"
#include "Map.h"
#include "TempHome.h"
#include "XCDib.h"

#include <gtest/gtest.h>

namespace {

class Terrain3D : public testing::Test {
protected:
    Terrain3D() : home(DiagnosticHome()) {}
    HomeFolder home;
    Map map{9, 8};
};

TEST_F(Terrain3D, GroundAndFeatureCellsAtBothLevels)
{
    const std::pair<TerrainType, std::pair<AtlasKind, int>> cases[] = {
        {TerrainType::Clear, {AtlasKind::Ground3D, -1}},     {TerrainType::Marsh, {AtlasKind::Ground3D, 14}},
        {TerrainType::Rough, {AtlasKind::Ground3D, 15}},     {TerrainType::Forest, {AtlasKind::Trees3D, 0}},
        {TerrainType::Orchard, {AtlasKind::Trees3D, 1}},     {TerrainType::Field, {AtlasKind::Features3D, 0}},
        {TerrainType::Building, {AtlasKind::Features3D, 1}}, {TerrainType::Chateau, {AtlasKind::Features3D, 2}},
        {TerrainType::Village, {AtlasKind::Features3D, 3}},
    };
    for (int i = 0; i < 9; ++i) {
        map.SetTerrain(i, 3, cases[i].first);
        map.SetElevation(i, 3, i % 4);
        map.SetElevation(i, 4, i % 4); // the hexes in front no higher
        map.SetElevation(i, 5, i % 4);
    }
    map.SetTerrain(4, 6, TerrainType::Blocked);
    TestView view(map);
    for (int level : {3, 4}) {
        view.SetZoomLevel(level, 0, 0);
        view.SetCurrentHexQuietly(-1, -1);
        const AtlasScale scale = level == 3 ? AtlasScale::Half : AtlasScale::Full;
        const QImage image = RenderMap(view);
        for (int i = 0; i < 9; ++i) {
            const int v = MapDraw::TileVariant(i, 3, 6);
            const auto& [kind, row] = cases[i].second;
            const int cell = 6 * (row < 0 ? i % 4 : row) + v;
            EXPECT_EQ(CodeAt(image, view.HexCentreX(i, 3), view.HexCentreY(i, 3)), Code(kind, scale, cell))
                << level << " " << i;
        }
        EXPECT_EQ(CodeAt(image, view.HexCentreX(4, 6), view.HexCentreY(4, 6)), Code(AtlasKind::Ground3D, scale, 96));
    }
}

TEST_F(Terrain3D, WaterFordsAndRoadGapTiles)
{
    for (int x = 1; x <= 3; ++x) {
        for (int y = 1; y <= 3; ++y) {
            map.SetTerrain(x, y, TerrainType::Water); // water all round: no shore at the centre
        }
    }
    map.SetTerrain(5, 2, TerrainType::Forest);
    map.SetHexside(5, 2, Direction::Down, HexsideLayer::Road);
    map.SetTerrain(5, 5, TerrainType::Village);
    map.SetHexside(5, 5, Direction::UpLeft, HexsideLayer::Pike);
    TestView view(map);
    view.SetZoomLevel(4, 0, 0);
    view.SetCurrentHexQuietly(-1, -1);
    const QImage image = RenderMap(view);
    const auto centre = [&](int x, int y) { return CodeAt(image, view.HexCentreX(x, y), view.HexCentreY(x, y)); };
    EXPECT_EQ(centre(2, 2), Code(AtlasKind::Water3D, AtlasScale::Full, MapDraw::TileVariant(2, 2, 6)));
    const int forest = view.RoadGapCell(5, 2), village = view.RoadGapCell(5, 5);
    ASSERT_GE(forest, 0);
    EXPECT_EQ(centre(5, 2), Code(AtlasKind::Trees3D, AtlasScale::Full, 6 * (2 + forest / 6) + forest % 6));
    EXPECT_EQ(centre(5, 5), Code(AtlasKind::Features3D, AtlasScale::Full, 6 * (3 + village / 6) + village % 6));
    // A path through water: the ford halfway to each side of the path, never a path piece.
    Map ford(6, 6);
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 6; ++y) {
            ford.SetTerrain(x, y, TerrainType::Water);
        }
    }
    ford.SetHexside(2, 2, Direction::Up, HexsideLayer::Path);
    TestView fordView(ford);
    fordView.SetZoomLevel(4, 0, 0);
    const QImage fords = RenderStep(fordView, [&](QPainter& p) { fordView.DrawHex3D(p, 2, 2); });
    const ViewPoint c = fordView.HexCentre(2, 2);
    EXPECT_EQ(CodeAt(fords, c.x, c.y - 16), Code(AtlasKind::Fords3D, AtlasScale::Full, 0));
}

// A road leaving a hex to a lower neighbour runs on in ramp pieces: down the side face from a
// front side, along the raised edge from a back side; a road to a neighbour as high gets none.
TEST_F(Terrain3D, RoadsRunOnToALowerNeighbour)
{
    map.SetElevation(4, 2, 3);
    map.SetElevation(4, 3, 1);
    map.SetHexside(4, 2, Direction::Down, HexsideLayer::Road);
    HexPos right;
    ASSERT_TRUE(map.Neighbour(Direction::DownRight, 4, 2, right));
    map.SetElevation(right.x, right.y, 3);
    map.SetHexside(4, 2, Direction::DownRight, HexsideLayer::Pike);
    TestView view(map);
    for (int level : {3, 4}) {
        view.SetZoomLevel(level, 0, 0);
        const AtlasScale scale = level == 3 ? AtlasScale::Half : AtlasScale::Full;
        const QImage image = RenderStep(view, [&](QPainter& p) { view.DrawHex3D(p, 4, 2); });
        const ViewPoint c = view.HexCentre(4, 2);
        const int step = view.ElevationStep();
        EXPECT_EQ(CodeAt(image, c.x, c.y + view.HalfRow() + step), Code(AtlasKind::Roads3D, scale, RoadRampCell))
            << level;
        EXPECT_NE(CodeAt(image, c.x + view.HalfColumn(), c.y + view.HalfRow() / 2 + step / 2),
                  Code(AtlasKind::Pikes3D, scale, RoadRampCell))
            << level;
    }
    // Leaving by the Up-Left or Up-Right side to a lower neighbour: along the raised edge.
    Map back(9, 8);
    back.SetElevation(4, 4, 2);
    back.SetHexside(4, 4, Direction::UpLeft, HexsideLayer::Path);
    back.SetHexside(4, 4, Direction::UpRight, HexsideLayer::Path);
    HexPos upRight;
    ASSERT_TRUE(back.Neighbour(Direction::UpRight, 4, 4, upRight));
    back.SetElevation(upRight.x, upRight.y, 2);
    TestView backView(back);
    backView.SetZoomLevel(4, 0, 0);
    const QImage image = RenderStep(backView, [&](QPainter& p) { backView.DrawHex3D(p, 4, 4); });
    const ViewPoint c = backView.HexCentre(4, 4);
    EXPECT_EQ(CodeAt(image, c.x - backView.HalfColumn() - 4, c.y - backView.HalfRow() / 2 + 4),
              Code(AtlasKind::Paths3D, AtlasScale::Full, RoadEdgeRampCell));
    EXPECT_NE(CodeAt(image, c.x + backView.HalfColumn() + 4, c.y - backView.HalfRow() / 2 + 4),
              Code(AtlasKind::Paths3D, AtlasScale::Full, RoadEdgeRampCell + 1));
}

TEST_F(Terrain3D, StandingHexsideFeaturesByElevation)
{
    // A wall between two hexes of one level: drawn by the lower-row hex as its Up side only.
    map.SetHexside(2, 3, Direction::Up, HexsideLayer::Wall);
    TestView view(map);
    view.SetZoomLevel(4, 0, 0);
    const ViewPoint lower = view.HexCentre(2, 3);
    const auto drawn = [&](int x, int y, HexsideLayer layer, int row) {
        return RenderStep(view, [&](QPainter& p) { view.DrawHexsides3D(p, x, y, LayerIndex(layer), row); });
    };
    EXPECT_EQ(CodeAt(drawn(2, 3, HexsideLayer::Wall, 3), lower.x, lower.y - 32),
              Code(AtlasKind::Hexsides3D, AtlasScale::Full, 10));
    EXPECT_EQ(CodeAt(drawn(2, 2, HexsideLayer::Wall, 3), lower.x, lower.y - 32).sheet, -1);
    // With the lower-row hex lower, the upper hex shows the wall on its front.
    map.SetElevation(2, 3, 0);
    map.SetElevation(2, 2, 1);
    const ViewPoint upper = view.HexCentre(2, 2);
    EXPECT_EQ(CodeAt(drawn(2, 2, HexsideLayer::Wall, 3), upper.x, upper.y + 32),
              Code(AtlasKind::Hexsides3D, AtlasScale::Full, 10));
    EXPECT_EQ(CodeAt(drawn(2, 3, HexsideLayer::Wall, 3), view.HexCentreX(2, 3), view.HexCentreY(2, 3) - 32).sheet, -1);
    // A one-sided fort shows on every side of its set, whatever the levels.
    map.SetHexside(2, 2, Direction::Up, HexsideLayer::Fort);
    map.SetElevation(2, 1, 5);
    EXPECT_EQ(CodeAt(drawn(2, 2, HexsideLayer::Fort, 2), upper.x, upper.y - 32),
              Code(AtlasKind::Hexsides3D, AtlasScale::Full, 7));
}

TEST_F(Terrain3D, StreamPiecesFollowTheirRules)
{
    TestView view(map);
    view.SetZoomLevel(4, 0, 0);
    const auto piecesAt = [&](int x, int y) {
        return RenderStep(view, [&](QPainter& p) { view.DrawStreams3D(p, x, y, false); });
    };
    const auto pieceCell = [](int piece) { return StreamPieceOf(piece).cell; };
    // Down-Left side, the Down-Left neighbour higher, Down land without water: piece 20.
    map.SetHexside(4, 4, Direction::DownLeft, HexsideLayer::Stream);
    HexPos dl;
    ASSERT_TRUE(map.Neighbour(Direction::DownLeft, 4, 4, dl));
    map.SetElevation(dl.x, dl.y, 1);
    ViewPoint c = view.HexCentre(4, 4);
    QImage image = piecesAt(4, 4);
    EXPECT_EQ(CodeAt(image, c.x - 15, c.y + 32), Code(AtlasKind::Streams3D, AtlasScale::Full, pieceCell(20)));
    // The Down neighbour carrying water on its Up side: piece 25.
    map.SetHexside(4, 5, Direction::UpLeft, HexsideLayer::Creek);
    image = piecesAt(4, 4);
    EXPECT_EQ(CodeAt(image, c.x - 14, c.y + 33), Code(AtlasKind::Streams3D, AtlasScale::Full, pieceCell(25)));
    // The Down-Left neighbour as high as the hex: this hex draws nothing.
    map.SetElevation(dl.x, dl.y, 0);
    image = piecesAt(4, 4);
    EXPECT_EQ(CodeAt(image, c.x - 14, c.y + 33).sheet, -1);

    // Up-Left side with a flat neighbourhood: the side piece 2 and the corner piece 14 (rule L).
    Map flat(9, 8);
    flat.SetHexside(4, 4, Direction::UpLeft, HexsideLayer::Stream);
    TestView flatView(flat);
    flatView.SetZoomLevel(4, 0, 0);
    c = flatView.HexCentre(4, 4);
    image = RenderStep(flatView, [&](QPainter& p) { flatView.DrawStreams3D(p, 4, 4, false); });
    EXPECT_EQ(CodeAt(image, c.x - 62, c.y - 11), Code(AtlasKind::Streams3D, AtlasScale::Full, pieceCell(2)));
    EXPECT_EQ(CodeAt(image, c.x - 27, c.y - 14), Code(AtlasKind::Streams3D, AtlasScale::Full, pieceCell(14)));
    // Creeks are drawn from their own sheet by the same rules.
    image = RenderStep(flatView, [&](QPainter& p) { flatView.DrawStreams3D(p, 4, 4, true); });
    EXPECT_EQ(CodeAt(image, c.x - 27, c.y - 14).sheet, -1);
}

TEST_F(Terrain3D, ShoreAndBridges)
{
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 8; ++y) {
            map.SetTerrain(x, y, TerrainType::Water);
        }
    }
    map.SetTerrain(4, 3, TerrainType::Clear); // Up of (4, 4)
    TestView view(map);
    view.SetZoomLevel(4, 0, 0);
    const ViewPoint c = view.HexCentre(4, 4);
    const QImage shore = RenderStep(view, [&](QPainter& p) { view.DrawShore3D(p, 4, 4); });
    EXPECT_EQ(CodeAt(shore, c.x + 36, c.y - 46), Code(AtlasKind::Shore3D, AtlasScale::Full, 1));
    EXPECT_EQ(CodeAt(shore, c.x - 36, c.y - 46), Code(AtlasKind::Shore3D, AtlasScale::Full, 3));
    EXPECT_EQ(CodeAt(shore, c.x - 57, c.y).sheet, -1);
    // A stream with a pike across the Up side gets a bridge, unless the hex across is lower.
    Map bridged(6, 6);
    bridged.SetHexside(2, 3, Direction::Up, HexsideLayer::Stream);
    bridged.SetHexside(2, 3, Direction::Up, HexsideLayer::Pike);
    TestView bridgeView(bridged);
    bridgeView.SetZoomLevel(4, 0, 0);
    const ViewPoint b = bridgeView.HexCentre(2, 3);
    const auto bridges = [&] {
        return RenderStep(bridgeView, [&](QPainter& p) { bridgeView.DrawBridges3D(p, 2, 3); });
    };
    EXPECT_EQ(CodeAt(bridges(), b.x, b.y - 12), Code(AtlasKind::Bridges3D, AtlasScale::Full, 0));
    bridged.SetElevation(2, 3, 1);
    const ViewPoint raised = bridgeView.HexCentre(2, 3);
    EXPECT_EQ(CodeAt(bridges(), raised.x, raised.y - 12).sheet, -1);
}

TEST_F(Terrain3D, MapPictureStandsInForTheTilesAndBadNamesFallBack)
{
    TempHome game;
    std::filesystem::copy(DiagnosticHome() + "/Map", game.Path() / "Map", std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(game.Path() / "Maps");
    HomeFolder here(game.Path().string());
    TestView view(map);
    view.SetZoomLevel(4, 0, 0);
    view.SetCurrentHexQuietly(-1, -1);
    QImage picture(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            picture.setPixel(x, y, qRgb(x % 256, y, 200));
        }
    }
    ASSERT_TRUE(DibFromImage(picture).WriteFile((game.Path() / "Maps" / "field.bmp").c_str()));
    view.SetMapName("field.map");
    view.LoadMapPicture();
    ASSERT_TRUE(view.HasMapPicture());
    // Without the option the tiles are drawn.
    EXPECT_EQ(CodeAt(RenderMap(view), view.HexCentreX(1, 1), view.HexCentreY(1, 1)).sheet,
              KindIndex(AtlasKind::Ground3D));
    view.SetDrawnMap(true);
    QImage image = RenderMap(view);
    EXPECT_EQ(image.pixel(10, 20), qRgb(10, 20, 200));
    EXPECT_EQ(image.pixel(299, 199), qRgb(299 % 256, 199, 200));
    EXPECT_EQ(image.pixel(400, 250), qRgb(0, 0, 0));
    view.SetZoomLevel(3, 0, 0);
    view.SetCurrentHexQuietly(-1, -1);
    image = RenderMap(view);
    // Reduced by 111 / 55 across and 2 down, each source point within a pixel.
    EXPECT_NEAR(qRed(image.pixel(55, 30)), 111, 1);
    EXPECT_EQ(qGreen(image.pixel(55, 30)), 60);
    // Names that leave the maps folder, and damaged pictures, are refused: tiles again.
    for (const char* name : {"../Map/2DGround100.map", "/etc/passwd.map"}) {
        view.SetMapName(name);
        view.LoadMapPicture();
        EXPECT_FALSE(view.HasMapPicture()) << name;
    }
    game.WriteFile("Maps/broken.bmp", "BM not a picture");
    view.SetMapName("broken.map");
    view.LoadMapPicture();
    EXPECT_FALSE(view.HasMapPicture());
    EXPECT_NE(TempHome::ReadFile(TestHome() / "Logs/engine.log").find("broken.bmp"), std::string::npos);
}

} // namespace
