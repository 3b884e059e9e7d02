// Tests of what the view writes on the map: compass rose and words, label boxes and sizes,
// value overlays by season, the on-map text, and the snapshot with its refusals.
#include "ViewTestSupport.h"

#include "DibImage.h"
#include "Map.h"
#include "MapLabel.h"
#include "TempHome.h"
#include "XCDib.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

// Checks the texts and signs the view draws on the map, and the map pictures it saves. Each
// drawing test sets up the shared 20 x 15 map, makes a TestView on it, and probes the back buffer
// at places worked out from the view's own hex centres and font sizes, so the expectations follow
// the font in use. Those positions hold for one zoom level only and are worked out again after a
// change. The snapshot test compares saved files with a fresh rendering of the same view.
class MapTexts : public testing::Test {
protected:
    MapTexts() : home(DiagnosticHome()) {}
    HomeFolder home;
    Map map{20, 15};
};

TEST(CompassWords, EveryOrientation)
{
    // Index 0 to 5 goes clockwise round the hex.
    const char* const orientation3[6] = {"SE", "S", "SW", "NW", "N", "NE"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(MapDraw::CompassWord(3, i), orientation3[i]);
    }
    EXPECT_STREQ(MapDraw::CompassWord(0, 0), "N");
    EXPECT_STREQ(MapDraw::CompassWord(1, 5), "N");
    EXPECT_STREQ(MapDraw::CompassWord(2, 3), "W");
    EXPECT_STREQ(MapDraw::CompassWord(4, 4), "NE");
}

TEST_F(MapTexts, CompassRoseOnlyInZoomOutWithLabels)
{
    TestView view(map);
    const ViewPoint c = view.HexCentre(1, 1);
    const DiagnosticCode rose{SymbolSheetCode, 0, 1, 9};
    EXPECT_NE(CodeAt(view.BackBuffer(), c.x, c.y), rose);
    view.SetShowLabels(true, true);
    EXPECT_EQ(view.CompassHex(), (HexPos{1, 1}));
    EXPECT_EQ(CodeAt(view.BackBuffer(), c.x, c.y), rose);
    // The words sit in white boxes on the neighbours.
    const ViewPoint up = view.HexCentre(1, 0);
    const QFontMetrics metrics(view.LabelFont(1));
    const int cx = metrics.horizontalAdvance(MapDraw::CompassWord(0, 0)), cy = metrics.height();
    // The box starts two pixels left of the centred word. Its top row is the black border, and one
    // row further down, inside it, the box is white.
    EXPECT_EQ(view.BackBuffer().pixel(up.x - (cx / 2 + 2), up.y - cy / 2), qRgb(0, 0, 0));
    EXPECT_EQ(view.BackBuffer().pixel(up.x - cx / 2, up.y - cy / 2 + 1), qRgb(255, 255, 255));
    view.SetZoomLevel(0, 0, 0);
    const ViewPoint c0 = view.HexCentre(1, 1);
    EXPECT_NE(CodeAt(view.BackBuffer(), c0.x, c0.y), rose);
}

TEST_F(MapTexts, LabelBoxesAndTheSmallestSize)
{
    map.Labels().Append(MapLabel(MapPoint(6.5, 6.5), 0, 1, 1, XCString("Mirevaux")));
    TestView view(map);
    view.SetShowLabels(true, true);
    const int px = view.PointX(6.5), py = view.PointY(6.5, 6.5);
    const QFontMetrics metrics(view.LabelFont(0));
    const int cx = metrics.horizontalAdvance("Mirevaux"), cy = metrics.height();
    // The box is not centred on the label's point: it starts five pixels further left than half
    // the text width and lies one text height above it.
    const int left = px - 5 - cx / 2, top = py - cy;
    EXPECT_EQ(view.BackBuffer().pixel(left, top), qRgb(0, 0, 0));
    EXPECT_EQ(view.BackBuffer().pixel(left + 2, top + 1), qRgb(255, 255, 255));
    // A point near the far corner: the box is more than eight pixels wider than the text and about
    // one and a half lines high.
    EXPECT_EQ(view.BackBuffer().pixel(left + cx + 8, top + cy + cy / 2 - 2), qRgb(255, 255, 255));
    // Size 0 is not drawn in the zoomed-out views.
    view.SetZoomLevel(0, 0, 0);
    const int px0 = view.PointX(6.5), py0 = view.PointY(6.5, 6.5);
    // The same inner point as before, worked out for the new zoom level.
    EXPECT_NE(view.BackBuffer().pixel(px0 - 5 - cx / 2 + 2, py0 - cy + 1), qRgb(255, 255, 255));
    // The halo style draws no box.
    view.SetZoomLevel(1, 0, 0);
    view.SetAltLabels(true);
    // left and top apply again because the view is back at zoom level 1.
    EXPECT_NE(view.BackBuffer().pixel(left + 2, top + 1), qRgb(255, 255, 255));
}

// The numbers of pure white and pure black pixels around a hex centre.
std::pair<int, int> WhiteAndBlack(const QImage& image, const ViewPoint& c)
{
    int white = 0, black = 0;
    // Counts in an area of 25 x 18 pixels, most of it above the centre. There is no check against
    // the picture's edges, so the centre must lie at least 12 pixels from the left and 14 from the
    // top.
    for (int y = c.y - 14; y <= c.y + 3; ++y) {
        for (int x = c.x - 12; x <= c.x + 12; ++x) {
            white += image.pixel(x, y) == qRgb(255, 255, 255);
            black += image.pixel(x, y) == qRgb(0, 0, 0);
        }
    }
    return {white, black};
}

TEST_F(MapTexts, ValueOverlaysTurnDarkOnSnow)
{
    map.SetElevation(4, 4, 7);
    TestView view(map);
    view.ToggleElevationValues();
    const ViewPoint c = view.HexCentre(4, 4);
    auto [white, black] = WhiteAndBlack(view.BackBuffer(), c);
    EXPECT_GT(white, 0);
    EXPECT_GT(black, white); // white digits in a black halo
    view.season = 1;
    // The season is set directly in the view, so the map has to be reset and drawn again before
    // the new colours can be counted.
    view.Reset();
    view.SetCurrentHexQuietly(-1, -1);
    view.RedrawAll();
    std::tie(white, black) = WhiteAndBlack(view.BackBuffer(), c);
    EXPECT_GT(black, 0);
    // A halo covers more pixels than the digits inside it, so the more frequent colour is that of
    // the halo.
    EXPECT_GT(white, black); // black digits in a white halo
}

TEST_F(MapTexts, OnMapTextReachAndColour)
{
    // characters, level, columns either side
    const int cases[][3] = {{9, 1, 2}, {3, 0, 2}, {5, 0, 2}, {1, 0, 1}, {30, 4, 2}, {0, 1, 1}, {40, 2, 4}};
    // Even an empty text reaches one column to either side.
    for (const auto& c : cases) {
        EXPECT_EQ(MapDraw::OnMapTextHalfWidth(c[0], c[1]), c[2]) << c[0] << " " << c[1];
    }
    EXPECT_EQ(MapDraw::OnMapTextColour(XCString("Defender routs B")), QColor(255, 0, 0));
    EXPECT_EQ(MapDraw::OnMapTextColour(XCString("Unit disordered D")), QColor(255, 255, 0));
    EXPECT_EQ(MapDraw::OnMapTextColour(XCString("Range: 3")), QColor(255, 255, 255));
    EXPECT_EQ(MapDraw::OnMapTextColour(XCString("")), QColor(255, 255, 255));

    TestView view(map);
    const std::string longText(36, 'x');
    view.SetOnMapText(XCString(longText.c_str()), 5, 5, false);
    // Forgets the areas drawn for the long text, so that only those of the replacement are
    // counted.
    view.drawnAreas.clear();
    view.SetOnMapText(XCString("Range: 3"), 10, 8, false);
    // The old text is wiped over its own (wider) reach, the new one over its own.
    ASSERT_EQ(view.drawnAreas.size(), 2u);
    // The 36 characters reach six columns to either side, the 8 of the new text only two. Wiping
    // with the new width would leave the ends of the old text standing.
    EXPECT_EQ(view.drawnAreas[0].width(), 2 * 6 * view.ColumnPitch());
    EXPECT_EQ(view.drawnAreas[1].width(), 2 * 2 * view.ColumnPitch());
    const ViewPoint c = view.HexCentre(10, 8);
    // Moves the counted area four pixels down, so it runs from 10 above to 7 below the hex centre.
    EXPECT_GT(WhiteAndBlack(view.BackBuffer(), {c.x, c.y + 4}).first, 0);
    view.SetOnMapText(XCString(""), -1, -1, false);
    EXPECT_EQ(view.OnMapTextHex(), (HexPos{-1, -1}));
}

TEST_F(MapTexts, SnapshotIsTheDrawnMapAndTooLargeOnesAreRefused)
{
    Map large(300, 400);
    TestView big(large);
    big.SetZoomLevel(4, 0, 0);
    // About 865 million pixels. The exact size is checked first, so that the refusal is tested on
    // a map known to be this large.
    ASSERT_EQ(big.MapPixelWidth(), 33411);
    ASSERT_EQ(big.MapPixelHeight(), 25888);
    TempHome out;
    try {
        big.SaveSnapshot((out / "large.bmp").c_str());
        FAIL() << "no refusal";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(),
                     "The map is too large for a snapshot at this zoom level! Try again after "
                     "reducing your magnification.");
    }
    // The refusal must come before the file is created.
    EXPECT_FALSE(std::filesystem::exists(out / "large.bmp"));

    map.SetTerrain(3, 3, TerrainType::Forest);
    map.SetHexside(5, 5, Direction::Up, HexsideLayer::Pike);
    TestView view(map);
    view.SetCurrentHex(3, 3);
    for (int level : {1, 4}) {
        view.SetZoomLevel(level, 0, 0);
        for (const char* name : {"map.bmp", "map.png"}) {
            view.SaveSnapshot((out / name).c_str());
            // Saving leaves the current hex's highlight off, so the picture rendered next for
            // comparison has none either.
            EXPECT_FALSE(view.HighlightVisible());
            const QImage expected = RenderMap(view);
            QImage written;
            // The BMP goes through the program's own reader and the PNG through Qt.
            if (std::string(name) == "map.bmp") {
                written = DibToImage(XCDib((out / name).c_str()));
            } else {
                written.load(QString::fromStdString(out / name));
            }
            ASSERT_EQ(written.size(), expected.size()) << level << name;
            // QImage comparison also depends on the pixel format, so the loaded picture is
            // converted first.
            EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), expected) << level << name;
        }
    }
    // A ".bmp" wider than the 16384 pixels the BMP reader takes is written whole all the same.
    Map wide(150, 6);
    TestView wideView(wide);
    wideView.SetZoomLevel(4, 0, 0);
    ASSERT_GT(wideView.MapPixelWidth(), 16384);
    wideView.SaveSnapshot((out / "wide.bmp").c_str());
    const std::string bytes = TempHome::ReadFile(out / "wide.bmp");
    // The height field starts at byte 22 and takes four bytes, so the header must reach byte 25.
    ASSERT_GE(bytes.size(), 26u);
    // Reads the low three bytes of a little-endian number, enough for values below 16777216. The
    // casts to an unsigned byte keep values from 128 up from turning negative: the bytes 1 and 64
    // give 1 + 64 * 256 = 16385.
    const auto field = [&](std::size_t at) {
        return static_cast<int>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
                                static_cast<std::uint8_t>(bytes[at + 2]) << 16);
    };
    // The size is read straight from the header, because the BMP reader does not take a picture
    // this wide.
    EXPECT_EQ(field(18), wideView.MapPixelWidth());
    EXPECT_EQ(field(22), wideView.MapPixelHeight());
    try {
        // A folder that does not exist makes the writing itself fail, which has its own message,
        // apart from the one for size.
        view.SaveSnapshot((out / "no-such-folder/map.png").c_str());
        FAIL() << "no failure";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Error writing snapshot file.");
    }
}

} // namespace
