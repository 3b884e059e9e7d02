// Tests of the jump map: picture positions, terrain samples from the small sheets, roads and
// streams as lines, the cached picture, the view outline and the current-hex marker.
#include "ViewTestSupport.h"

#include "Map.h"

#include <gtest/gtest.h>

namespace {

// Checks the small overview picture of the map: where hexes fall in it, which tile samples and
// lines it is made of, when it is kept, and what is drawn on top. Most tests set up a small Map,
// draw it through a TestView with Paint, and then read single pixels, either as colours or, with
// CodeAt, as the sheet and tile they came from. The position test needs no view and calls the
// calculation directly.
class JumpMapPicture : public testing::Test {
protected:
    JumpMapPicture() : home(DiagnosticHome()) {}
    HomeFolder home;
};

QImage Paint(TestView& view, int cx, int cy, bool whole = false)
{
    // A new QImage has undefined pixels, so a pixel the tests expect to be black must really have
    // been painted.
    QImage image(cx, cy, QImage::Format_RGB32);
    QPainter p(&image);
    if (whole) {
        view.PaintJumpMap(p, cx, cy);
    } else {
        view.DrawJumpMap(p, cx, cy);
    }
    return image;
}

// Looks for an exact match anywhere in the picture, for lines whose precise course does not
// matter.
bool HasColour(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

// A 200 x 160 picture of 10 x 8 hexes gives cells of 20 x 20. Hex (2, 3) lies at x = 2 * 20 + 10 =
// 50 and y = 3 * 20 + 10 = 70, plus 10 for its even column, which makes 80.
TEST(JumpMapPositions, EvenColumnsHalfAHexLower)
{
    EXPECT_EQ(JumpMap::OverviewPosition(0, 0, 200, 160, 10, 8), QPoint(10, 20));
    EXPECT_EQ(JumpMap::OverviewPosition(1, 0, 200, 160, 10, 8), QPoint(30, 10));
    EXPECT_EQ(JumpMap::OverviewPosition(9, 7, 200, 160, 10, 8), QPoint(190, 150));
    EXPECT_EQ(JumpMap::OverviewPosition(2, 3, 200, 160, 10, 8), QPoint(50, 80));
}

TEST_F(JumpMapPicture, TerrainSamplesOfEachBlock)
{
    Map map(10, 8);
    map.SetElevation(0, 0, 3);
    map.SetTerrain(5, 0, TerrainType::Forest);
    map.SetTerrain(9, 7, TerrainType::Water);
    TestView view(map);
    const QImage image = Paint(view, 200, 160);
    // Block (0, 0) samples hex (0, 0), two pixels down for an even block column.
    EXPECT_EQ(CodeAt(image, 1, 3), Code(AtlasKind::Ground2D, AtlasScale::Half, 6 * 3 + MapDraw::TileVariant(0, 0, 6)));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));
    // Hex (5, 0) is sampled by block x 100: its ground and over it the forest's 3 x 2 sample.
    EXPECT_EQ(CodeAt(image, 101, 1), Code(AtlasKind::Features2D, AtlasScale::Half, MapDraw::TileVariant(5, 0, 6)));
    EXPECT_EQ(CodeAt(image, 103, 5).sheet, KindIndex(AtlasKind::Ground2D));
    // Hex (9, 7) has its block at (180, 140), and its water tiles start at index 48.
    EXPECT_EQ(CodeAt(image, 181, 142),
              Code(AtlasKind::Features2D, AtlasScale::Half, 48 + MapDraw::TileVariant(9, 7, 6)));
}

TEST_F(JumpMapPicture, RoadsAndOnlySlantedStreams)
{
    Map map(10, 8);
    // Streams on the upper and lower hexsides leave no line, so the stream colour must be missing
    // until a slanted one is added.
    map.SetHexside(2, 3, Direction::Up, HexsideLayer::Stream);
    map.SetHexside(4, 3, Direction::Down, HexsideLayer::Stream);
    TestView view(map);
    EXPECT_FALSE(HasColour(Paint(view, 200, 160), qRgb(66, 173, 206)));
    map.SetHexside(6, 3, Direction::UpRight, HexsideLayer::Stream);
    map.SetHexside(1, 1, Direction::DownRight, HexsideLayer::Rail);
    map.SetHexside(1, 5, Direction::Up, HexsideLayer::Pike);
    // The next picture has the same size, so the cached one would be shown again without the new
    // lines.
    view.DropCaches();
    const QImage image = Paint(view, 200, 160);
    EXPECT_TRUE(HasColour(image, qRgb(66, 173, 206)));
    EXPECT_TRUE(HasColour(image, qRgb(192, 192, 192)));
    // The pike runs from hex (1, 5) to (1, 4) in black.
    const QPoint a = JumpMap::OverviewPosition(1, 5, 200, 160, 10, 8),
                 b = JumpMap::OverviewPosition(1, 4, 200, 160, 10, 8);
    // The ends are (30, 110) and (30, 90), so the pixel tested is (30, 100).
    EXPECT_EQ(image.pixel((a + b) / 2), qRgb(0, 0, 0));
}

TEST_F(JumpMapPicture, CachedForItsSizeAndDroppedOnReset)
{
    Map map(10, 8);
    TestView view(map);
    Paint(view, 200, 160);
    EXPECT_EQ(view.Overview().size(), QSize(200, 160));
    Paint(view, 120, 90);
    EXPECT_EQ(view.Overview().size(), QSize(120, 90));
    view.Reset();
    EXPECT_TRUE(view.Overview().isNull());
}

TEST_F(JumpMapPicture, ViewOutlineAndCurrentHexMarker)
{
    Map map(60, 40);
    TestView view(map, 400, 300);
    view.SetCurrentHex(30, 20);
    const QImage image = Paint(view, 300, 200, true);
    EXPECT_TRUE(HasColour(image, qRgb(255, 51, 0)));
    // Map pixels are scaled to the 300 x 200 picture, and the marker is probed three pixels left
    // of the hex centre. Its red differs from the outline's, so neither can pass for the other.
    const ViewPoint c = view.HexCentre(30, 20);
    const int mx = c.x * 300 / view.MapPixelWidth(), my = c.y * 200 / view.MapPixelHeight();
    EXPECT_EQ(image.pixel(mx - 3, my), qRgb(255, 0, 0));
    const QRect rect = view.MapViewRect();
    const int left = rect.x() * 300 / view.MapPixelWidth(), top = rect.y() * 200 / view.MapPixelHeight();
    // A point on the outline's left edge, five pixels below the corner.
    EXPECT_EQ(image.pixel(left, top + 5), qRgb(255, 51, 0));
}

} // namespace
