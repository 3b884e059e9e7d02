// Tests of the map window's core: the rectangles it redraws, the view size and scroll
// ranges, the current hex and its blink, the value overlays' exclusion, the highlight.
#include "ViewTestSupport.h"

#include "ManualTimerTable.h"
#include "Map.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a TestView over small maps made in each test and checks what it reports and draws.
// TestView records each redrawn rectangle in drawnAreas, so a test clears that list, makes a call
// and compares the recorded rectangles with ones worked out from hex centres and pitches. Other
// tests read pixels from the back buffer or from a rendered image, and blinking is driven by a
// hand-advanced clock instead of real time. Zoom level 1 stands for the flat views and level 4 for
// the tilted ones.
QRect Edges(int left, int top, int right, int bottom)
{
    // Built from a corner and a size, so right and bottom are exclusive: Edges(10, 20, 30, 50) is
    // 20 by 30 pixels. A QRect made from two corner points would include the last pixel and be one
    // larger each way.
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

class MapWindow : public testing::Test {
protected:
    MapWindow() : home(DiagnosticHome()) {}
    HomeFolder home;
};

TEST_F(MapWindow, RedrawHexCoversTheHexAndTheTwoRowsAbove)
{
    Map map(30, 20);
    TestView view(map);
    for (int level : {1, 4}) {
        view.SetZoomLevel(level, 0, 0);
        // Whatever the zoom change draws is thrown away on the next line, so the single area
        // counted below belongs to RedrawHex.
        view.drawnAreas.clear();
        view.RedrawHex(3, 4);
        const ViewPoint c = view.HexCentre(3, 4);
        ASSERT_EQ(view.drawnAreas.size(), 1u);
        // One column pitch to each side, two row pitches up and one down: two pitches wide and
        // three high around the hex centre.
        EXPECT_EQ(view.drawnAreas[0], Edges(c.x - view.ColumnPitch(), c.y - 2 * view.RowPitch(),
                                            c.x + view.ColumnPitch(), c.y + view.RowPitch()));
        view.drawnAreas.clear();
        view.RedrawHexBlock(3, 4, 2, 1);
        // The last two arguments are the reach in pitches: two columns to each side and one row up
        // and down, with no extra row above.
        EXPECT_EQ(view.drawnAreas[0], Edges(c.x - 2 * view.ColumnPitch(), c.y - view.RowPitch(),
                                            c.x + 2 * view.ColumnPitch(), c.y + view.RowPitch()));
    }
    // Out of view: nothing is drawn.
    view.drawnAreas.clear();
    EXPECT_EQ(view.RedrawRect(QRect(100000, 100000, 10, 10)), 0);
    EXPECT_TRUE(view.drawnAreas.empty());
}

TEST_F(MapWindow, ViewSizeCentringAndScrollRanges)
{
    Map map(100, 80);
    TestView view(map, 800, 600);
    ASSERT_EQ(view.viewport()->size(), QSize(800, 600));
    EXPECT_EQ(view.ViewSizeInHexes(), QSize(29, 18));
    EXPECT_EQ(view.MaxX(), 100 - 29);
    EXPECT_EQ(view.MaxY(), 80 - 18);
    // Half the view is taken off the hex: 50 - 29 / 2 = 36 and 40 - 18 / 2 = 31.
    EXPECT_EQ(view.CentreOrigin(50, 40), QPoint(36, 31));
    // Near the borders the origin is clamped: 1 - 14 = -13 becomes 0 here, and 99 - 14 = 85
    // becomes MaxX, 71, in the next check.
    EXPECT_EQ(view.CentreOrigin(1, 1), QPoint(0, 0));
    EXPECT_EQ(view.CentreOrigin(99, 79), QPoint(71, 62));
    // The zoom call centres on the hex it is given, with the new view size: 50 - 6 / 2 = 47 and 40
    // - 5 / 2 = 38.
    view.SetZoomLevel(4, 50, 40);
    EXPECT_EQ(view.ViewSizeInHexes(), QSize(6, 5));
    EXPECT_EQ(view.PosX(), 47);
    EXPECT_EQ(view.PosY(), 38);
    EXPECT_TRUE(view.IsFullRedraw());
    view.SetZoomLevel(1, 0, 0);
    EXPECT_FALSE(view.IsFullRedraw());
    TestView small(map, 60, 50);
    // A view too low for a row counts zero rows, not a negative number, so MaxY becomes the whole
    // map height.
    EXPECT_EQ(small.ViewSizeInHexes().height(), 0);
    EXPECT_EQ(small.MaxY(), 80);
}

TEST_F(MapWindow, BlinkAndCurrentHex)
{
    Map map(20, 15);
    TestView view(map);
    auto timers = std::make_unique<ManualTimerTable>();
    // The pointer is taken before the move, because timers is empty afterwards; the test keeps
    // using it while the view holds the table.
    ManualTimerTable* clock = timers.get();
    view.SetTimerTable(std::move(timers));
    // Blinking is on in a new view, so the first toggle stops the timer and leaves the highlight
    // visible.
    view.ToggleBlink(); // off
    EXPECT_FALSE(view.Blinking());
    EXPECT_FALSE(clock->IsRunning(MapDraw::BlinkTimer));
    EXPECT_TRUE(view.HighlightVisible());
    view.ToggleBlink(); // on again: 500 ms, starting visible
    EXPECT_EQ(clock->Period(MapDraw::BlinkTimer), 500);
    EXPECT_TRUE(view.HighlightVisible());
    clock->Advance(500);
    EXPECT_FALSE(view.HighlightVisible());
    view.SetCurrentHex(0, 0); // the same hex: keeps its blink state
    EXPECT_FALSE(view.HighlightVisible());
    clock->Advance(500);
    EXPECT_TRUE(view.HighlightVisible());
    // Hides the highlight once more, so that the check after the move shows that changing the hex
    // brings it back.
    clock->Advance(500);
    view.drawnAreas.clear();
    view.SetCurrentHex(4, 5); // another hex: shown at once, both hexes redrawn
    EXPECT_TRUE(view.HighlightVisible());
    EXPECT_EQ(view.CurrentHex(), (HexPos{4, 5}));
    EXPECT_EQ(view.drawnAreas.size(), 2u);
}

TEST_F(MapWindow, HighlightOutlineInTheBackBuffer)
{
    Map map(20, 15);
    TestView view(map);
    view.SetCurrentHex(3, 3);
    const ViewPoint c = view.HexCentre(3, 3);
    // A reference, so the lambda below also sees later redraws. Map pixels serve as buffer pixels
    // because the view is not scrolled.
    const QImage& buffer = view.BackBuffer();
    const auto red = [&](int x, int y) { return buffer.pixel(x, y) == qRgb(255, 0, 0); };
    EXPECT_TRUE(red(c.x, c.y - 15) || red(c.x, c.y - 16));
    EXPECT_FALSE(red(c.x, c.y));
    // This setting is global and outlives the test, so it is put back to 0 at the end; the EXPECT
    // in between does not leave the test early.
    _altHighlight = 1;
    view.RedrawHex(3, 3);
    EXPECT_TRUE(buffer.pixel(c.x, c.y - 15) == qRgb(255, 215, 0) || buffer.pixel(c.x, c.y - 16) == qRgb(255, 215, 0));
    _altHighlight = 0;
}

TEST_F(MapWindow, TiltedHighlightIsHiddenBehindARaisedHexInFront)
{
    Map map(10, 10);
    map.SetElevation(3, 4, 2); // the Down neighbour of (3, 3), two levels up
    TestView view(map);
    view.SetZoomLevel(4, 3, 3);
    view.SetCurrentHexQuietly(3, 3);
    const QImage image = RenderMap(view);
    const ViewPoint c = view.HexCentre(3, 3);
    const auto red = [&](int x, int y) { return image.pixel(x, y) == qRgb(255, 0, 0); };
    EXPECT_TRUE(red(c.x, c.y - 32) || red(c.x, c.y - 33));
    EXPECT_FALSE(red(c.x, c.y + 32) || red(c.x, c.y + 31) || red(c.x, c.y + 33));
    // With the front hex level again the lower edge appears, which shows that the elevation hid it
    // above.
    map.SetElevation(3, 4, 0);
    const QImage flat = RenderMap(view);
    EXPECT_TRUE(flat.pixel(c.x, c.y + 32) == qRgb(255, 0, 0) || flat.pixel(c.x, c.y + 31) == qRgb(255, 0, 0));
}

TEST_F(MapWindow, ValueOverlaysExcludeEachOther)
{
    Map map(5, 5);
    TestView view(map);
    view.ToggleElevationValues();
    EXPECT_TRUE(view.ShowElevations());
    view.ToggleCoordinateValues();
    EXPECT_TRUE(view.ShowCoordinates());
    EXPECT_FALSE(view.ShowElevations());
    view.ToggleCombatModifiers();
    EXPECT_TRUE(view.ShowCombatModifiers());
    EXPECT_FALSE(view.ShowCoordinates());
    // Switching off the last overlay leaves none on; the one shown before does not come back.
    view.ToggleCombatModifiers();
    EXPECT_FALSE(view.ShowElevations() || view.ShowCoordinates() || view.ShowCombatModifiers() ||
                 view.ShowUnitStrength());
    view.SetContourColour(7, false);
    view.SetContourWidth(-3, true);
    view.ToggleUnitStrength();
    EXPECT_TRUE(view.ShowUnitStrength());
}

TEST_F(MapWindow, ScrollingByALineRedrawsOnlyTheExposedStrip)
{
    Map map(100, 80);
    TestView view(map, 800, 600);
    view.drawnAreas.clear();
    view.ScrollRight();
    ASSERT_EQ(view.drawnAreas.size(), 1u);
    // Areas are in map pixels: after one step of 26 the view spans x 26 to 826, and the newly
    // exposed strip is its last 26 columns, from 800.
    EXPECT_EQ(view.drawnAreas[0], QRect(26 + 800 - 26, 0, 26, 600));
    view.drawnAreas.clear();
    view.ScrollDown();
    // The horizontal scroll still holds, so the strip starts at x 26; the view now spans y 30 to
    // 630 and its last 30 rows are new.
    EXPECT_EQ(view.drawnAreas[0], QRect(26, 30 + 600 - 30, 800, 30));
    // The shifted buffer equals a fresh drawing of the same area.
    const QImage shifted = view.BackBuffer().copy();
    view.RedrawAll();
    EXPECT_EQ(shifted, view.BackBuffer());
    // Tilted views redraw the whole view on every scroll.
    view.SetZoomLevel(4, 50, 40);
    view.drawnAreas.clear();
    // Centring on (50, 40) put the origin at column 47, so there is room to scroll left.
    view.ScrollLeft();
    ASSERT_EQ(view.drawnAreas.size(), 1u);
    EXPECT_EQ(view.drawnAreas[0].size(), QSize(800, 600));
}

} // namespace
