// The bundled battle drawn with the diagnostic pictures, hex by hex, and the game's own
// pictures as the generator made them for the build.
#include "ViewTestSupport.h"

#include "BattleView.h"
#include "DibImage.h"
#include "SourceTree.h"
#include "Undo.h"
#include "XCDib.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

namespace {

// Compares what the map view paints with what the scenario's own data calls for. The fixture reads
// the battle anew for each test; a test then turns to the diagnostic pictures, renders the map and
// decodes the pixel at a hex's centre into sheet, season, scale and cell. The expected code is
// worked out from terrain, elevation and hexsides, and hexes where something else may cover the
// centre are passed over. The last test needs no battle and checks the generated picture files.
class BundledBattle : public testing::Test {
protected:
    BundledBattle() : home(SourcePath("data"))
    {
        std::ifstream in(SourcePath("data/Scenarios/main.scn"), std::ios::binary);
        // An ASSERT cannot be used in a constructor, so a failed read is recorded here and the
        // test body still runs.
        EXPECT_TRUE(battle.ReadScenario(in, "Scenarios/main.scn")) << battle.ReadError().Text();
    }

    HomeFolder home;
    Undo battle;
};

// What the centre of a hex shows when nothing but its own terrain reaches it.
bool Plain(const Map& map, int x, int y)
{
    for (int layer = 0; layer < HexsideLayerCount; ++layer) {
        if (!map.Hexsides(x, y, LayerOf(layer)).IsEmpty()) {
            return false;
        }
    }
    for (Direction d = Direction::Up; d.IsValid(); d = d.Next()) {
        HexPos n;
        // Of two heights only the higher hex is ruled out: at elevation 3, a neighbour at 2
        // disqualifies the hex and one at 4 with the same terrain does not. Directions that leave
        // the map have no neighbour to compare.
        if (map.Neighbour(d, x, y, n) &&
            (map.Elevation(n.x, n.y) < map.Elevation(x, y) || map.Terrain(n.x, n.y) != map.Terrain(x, y))) {
            return false; // a slope, or a shore piece, may reach the centre
        }
    }
    return true;
}

TEST_F(BundledBattle, EveryPlainHexShowsItsTerrainCell)
{
    const HomeFolder pictures(DiagnosticHome());
    TestView view(battle);
    // This position is off the map, so no mark of a current hex covers a probed centre.
    view.SetCurrentHexQuietly(-1, -1);
    const QImage image = RenderMap(view);
    int probed = 0;
    for (int x = 0; x < battle.Width(); ++x) {
        for (int y = 0; y < battle.Height(); ++y) {
            if (!Plain(battle, x, y)) {
                continue;
            }
            // The variant picks a cell within a block of six: clear ground at elevation 2 with
            // variant 3 is cell 6 * 2 + 3 = 15, and a village with the same variant is 42 + 3 =
            // 45.
            const int v = MapDraw::TileVariant(x, y, 6);
            DiagnosticCode expected;
            switch (battle.Terrain(x, y)) {
            case TerrainType::Clear:
                expected = Code(AtlasKind::Ground2D, AtlasScale::Full, 6 * battle.Elevation(x, y) + v);
                break;
            case TerrainType::Water: expected = Code(AtlasKind::Features2D, AtlasScale::Full, 48 + v); break;
            case TerrainType::Forest: expected = Code(AtlasKind::Features2D, AtlasScale::Full, v); break;
            case TerrainType::Field: expected = Code(AtlasKind::Features2D, AtlasScale::Full, 24 + v); break;
            case TerrainType::Village: expected = Code(AtlasKind::Features2D, AtlasScale::Full, 42 + v); break;
            default: continue;
            }
            ++probed;
            ASSERT_EQ(CodeAt(image, view.HexCentreX(x, y), view.HexCentreY(x, y)), expected) << x << " " << y;
        }
    }
    // Without this floor the test would pass even if Plain turned every hex down.
    EXPECT_GT(probed, 400);
}

// The road cell that shows at the centre of an open hex: the highest class on top, each class
// drawn in the shape of its own sides and those of the class above it.
DiagnosticCode TopRoadCell(const Map& map, int x, int y)
{
    const auto bits = [&](HexsideLayer layer) { return map.Hexsides(x, y, layer).Bits(); };
    const int path = bits(HexsideLayer::Path), road = bits(HexsideLayer::Road), pike = bits(HexsideLayer::Pike);
    const std::pair<AtlasKind, int> classes[] = {
        {AtlasKind::Pikes2D, pike != 0 ? pike : 0},
        {AtlasKind::Roads2D, road != 0 ? road | pike : 0},
        {AtlasKind::Paths2D, path != 0 ? path | road : 0},
    };
    // The first class present wins, so a road is reached only where there is no pike. Pike sides 9
    // give cell 14 of the pike sheet, whatever roads or paths share the hex.
    for (const auto& [kind, shape] : classes) {
        if (shape != 0 && RoadShapeIndex(shape) >= 0) {
            return Code(kind, AtlasScale::Full, RoadShapeIndex(shape));
        }
    }
    return {-1, 0, 0, 0};
}

TEST_F(BundledBattle, RoadHexesShowTheirRoadShape)
{
    const HomeFolder pictures(DiagnosticHome());
    TestView view(battle);
    view.SetCurrentHexQuietly(-1, -1);
    const QImage image = RenderMap(view);
    std::set<int> shapes;
    for (int x = 0; x < battle.Width(); ++x) {
        for (int y = 0; y < battle.Height(); ++y) {
            const DiagnosticCode expected = TopRoadCell(battle, x, y);
            if (expected.sheet < 0 || battle.Terrain(x, y) != TerrainType::Clear) {
                continue; // no road, or a feature drawn over it
            }
            // Cells stop at 62, so a hundred for each sheet keeps the sums apart: sheet 3, cell 14
            // is 314.
            shapes.insert(expected.sheet * 100 + expected.cell);
            ASSERT_EQ(CodeAt(image, view.HexCentreX(x, y), view.HexCentreY(x, y)), expected) << x << " " << y;
        }
    }
    EXPECT_GE(shapes.size(), 6u) << "the battle's roads take few shapes";
}

TEST_F(BundledBattle, BattleViewTakesTheBattlesSeasonAndSnapshotsIt)
{
    const HomeFolder pictures(DiagnosticHome());
    battle._season = 3;
    ViewTestApplication();
    BattleView view(battle);
    view.Reset();
    EXPECT_EQ(view.LoadedSeason(), 3);
    QImage image(view.MapPixelWidth(), view.MapPixelHeight(), QImage::Format_RGB32);
    QPainter p(&image);
    view.DrawArea(p, image.rect());
    // The painter must let go of the image before its pixels are read.
    p.end();
    EXPECT_EQ(CodeAt(image, view.HexCentreX(0, 0), view.HexCentreY(0, 0)).season, 3);
}

TEST(GamePictures, EverySheetAtItsSizeWithTheKeyTopLeft)
{
    const std::filesystem::path map = std::filesystem::path(PictureHome()) / "Map";
    int files = 0;
    for (int k = 0; k < AtlasKindCount; ++k) {
        const AtlasSheet& sheet = SheetOf(KindOf(k));
        for (int s = 0; s < (sheet.is3D ? 2 : 3); ++s) {
            // Sheets without seasons are looked for once, in season 0, whose folder name is empty.
            for (int season = 0; season < (sheet.seasonal ? SeasonCount : 1); ++season) {
                const std::filesystem::path file =
                    map / SeasonFolder(season) / AtlasFileName(KindOf(k), static_cast<AtlasScale>(s));
                const XCDib dib(file.c_str());
                ASSERT_TRUE(dib.HasImage()) << file;
                EXPECT_EQ(dib.BitCount(), 24);
                const CellRect bounds = SheetBounds(KindOf(k), static_cast<AtlasScale>(s));
                EXPECT_EQ(dib.Width(), bounds.w) << file;
                EXPECT_EQ(dib.Height(), bounds.h) << file;
                EXPECT_EQ(DibToImage(dib).pixel(0, 0) & 0xFFFFFFu, KeyColour) << file;
                ++files;
            }
        }
    }
    // Season 0 has nine 2D kinds at three scales and thirteen 3D kinds at two, 27 + 26. Each of
    // the other three seasons has only the 14 seasonal kinds: 5 * 3 + 9 * 2 = 33.
    EXPECT_EQ(files, 27 + 26 + 3 * 33);
    const XCDib symbols((map / SymbolSheetFile).c_str());
    EXPECT_EQ(symbols.Width(), 384);
    EXPECT_EQ(symbols.Height(), 768);
    const XCDib cover((std::filesystem::path(PictureHome()) / "Screens/cover.bmp").c_str());
    EXPECT_TRUE(cover.HasImage());
}

} // namespace
