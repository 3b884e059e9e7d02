// The scrolling window: scroll-bar codes, programmatic and edge scrolling, the order of the
// drawing hooks and the callback, the back buffer's shift and the scroll bars' wiring.
#include "XCScroller.h"

#include "ManualTimerTable.h"
#include "TestApplication.h"

#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A scroller that writes down every hook, callback and paint, and paints each uncovered
// strip of the back buffer in one colour.
class RecordingScroller : public XCScroller {
public:
    RecordingScroller()
    {
        // The scroller takes ownership of the callback and deletes it, so nothing here frees it.
        SetScrollCallback(new ClassCallbackk<RecordingScroller>(this, &RecordingScroller::Scrolled));
    }

    Log log;
    std::vector<QRegion> painted;
    QRgb stripColour = qRgb(255, 0, 0);

protected:
    // The two move hooks write a line and touch no pixels. The buffer still shifts in the test
    // that compares pixels, so the shift does not depend on these overrides.
    void MoveBufferX(int dx) override { log.push_back("MoveBufferX " + std::to_string(dx)); }
    void MoveBufferY(int dy) override { log.push_back("MoveBufferY " + std::to_string(dy)); }
    // A positive dx moves the content right and uncovers the left edge; a negative one uncovers
    // the right edge. In a buffer 200 wide, dx = 16 fills columns 0 to 15 and dx = -16 fills 184
    // to 199.
    void DrawExposedX(int dx) override
    {
        log.push_back("DrawExposedX " + std::to_string(dx));
        const int width = BackBuffer().width();
        FillStrip(dx > 0 ? QRect(0, 0, dx, BackBuffer().height()) : QRect(width + dx, 0, -dx, BackBuffer().height()));
    }
    // The same on the other axis: a positive dy uncovers the top rows, a negative one the bottom
    // rows.
    void DrawExposedY(int dy) override
    {
        log.push_back("DrawExposedY " + std::to_string(dy));
        const int height = BackBuffer().height();
        FillStrip(dy > 0 ? QRect(0, 0, BackBuffer().width(), dy) : QRect(0, height + dy, BackBuffer().width(), -dy));
    }
    void RedrawAll() override { log.push_back("RedrawAll"); }
    void paintEvent(QPaintEvent* event) override
    {
        // Written before the base class paints, so the log shows when a paint happened relative to
        // the hooks and the callback.
        log.push_back("paint");
        painted.push_back(event->region());
        XCScroller::paintEvent(event);
    }

private:
    void Scrolled() { log.push_back("callback"); }
    void FillStrip(const QRect& strip)
    {
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x)
                BackBuffer().setPixel(x, y, stripColour);
    }
};

class ScrollerTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto timers = std::make_unique<ManualTimerTable>();
        // The scroller takes over the timer table on the next line. This plain pointer stays
        // usable for as long as the scroller keeps that table.
        clock = timers.get();
        scroller.SetTimerTable(std::move(timers));
        scroller.resize(240, 180);
        // Both bars shown, so that the client size stays as it is from here on.
        scroller.SetScaleX(1, 100);
        scroller.SetScaleY(1, 100);
        scroller.show();
        // Showing and resizing leave events waiting. They must run before the log is cleared, or
        // their paints would turn up in a test's expected list.
        ProcessPendingEvents();
        scroller.log.clear();
    }

    // pixelsPerUnit, maximum and start on both axes, with nothing written down.
    void Scale(int pixelsPerUnit, int maximum, int startX = 0, int startY = 0)
    {
        // The scale comes before the position, because SetPosX and SetPosY clamp to the maximum in
        // force.
        ASSERT_TRUE(scroller.SetScaleX(pixelsPerUnit, maximum));
        ASSERT_TRUE(scroller.SetScaleY(pixelsPerUnit, maximum));
        scroller.SetPosX(startX);
        scroller.SetPosY(startY);
        ProcessPendingEvents();
        scroller.log.clear();
    }

    // Comes before the scroller so that the application exists when the widget is made.
    QApplication& application = TestApplication();
    RecordingScroller scroller;
    // Moves the timers by hand, so the tests wait for no real time. Owned by the scroller.
    ManualTimerTable* clock = nullptr;
};

TEST_F(ScrollerTest, MadeWithTheStatedDefaults)
{
    XCScroller fresh;
    EXPECT_FALSE(fresh.IsEdgeScroll());
    EXPECT_FALSE(fresh.IsPaused());
    EXPECT_TRUE(fresh.IsThumbTracking());
    EXPECT_FALSE(fresh.IsFullRedraw());
    EXPECT_EQ(fresh.CursorIndex(), 0);
    for (int i = 0; i < XCScroller::CursorCount; ++i)
        EXPECT_EQ(fresh.CursorShape(i), nullptr);
    EXPECT_EQ(fresh.PosX(), 0);
    EXPECT_EQ(fresh.MaxY(), 0);
    EXPECT_EQ(fresh.frameShadow(), QFrame::Sunken);
}

TEST_F(ScrollerTest, WithMaximumZeroNothingScrolls)
{
    // With a maximum of 0 the one valid position is 0, so each request below has nowhere to go.
    Scale(32, 0);
    // The list goes to both handlers, so the horizontal names are used as codes on the vertical
    // axis too.
    const std::pair<int, int> requests[] = {{XCScroller::LineRight, 0},     {XCScroller::PageRight, 0},
                                            {XCScroller::ThumbPosition, 5}, {XCScroller::ThumbTrack, 3},
                                            {XCScroller::RightEnd, 0},      {XCScroller::LineLeft, 0}};
    for (const auto& [code, thumb] : requests) {
        scroller.OnHScroll(code, thumb);
        scroller.OnVScroll(code, thumb);
    }
    scroller.ScrollToX(4);
    scroller.ScrollTo(3, 3);
    scroller.ScrollRight();
    EXPECT_EQ(scroller.PosX(), 0);
    EXPECT_EQ(scroller.PosY(), 0);
    // A paint is allowed, since ScrollTo repaints even when nothing moves; a hook or a callback is
    // not.
    for (const std::string& entry : scroller.log)
        EXPECT_EQ(entry, "paint");
}

TEST_F(ScrollerTest, EachCodeMovesToItsPosition)
{
    // The page is 5 units and the range 0 to 10. PageRight from 8 would reach 13 and stops at 10,
    // PageLeft from 2 would reach -3 and stops at 0. EndScroll and the unknown code 42 leave the
    // position alone, whatever the thumb value.
    struct Case {
        int start;
        int code;
        int thumb;
        int expected;
    } const cases[] = {
        {8, XCScroller::PageRight, 0, 10},     {4, XCScroller::PageRight, 0, 9},
        {2, XCScroller::PageLeft, 0, 0},       {7, XCScroller::PageLeft, 0, 2},
        {3, XCScroller::LineRight, 0, 4},      {3, XCScroller::LineLeft, 0, 2},
        {0, XCScroller::LineLeft, 0, 0},       {10, XCScroller::LineRight, 0, 10},
        {5, XCScroller::ThumbPosition, 2, 2},  {5, XCScroller::ThumbPosition, 40, 10},
        {5, XCScroller::ThumbPosition, -3, 0}, {5, XCScroller::ThumbTrack, 9, 9},
        {5, XCScroller::LeftEnd, 0, 0},        {5, XCScroller::RightEnd, 0, 10},
        {5, XCScroller::EndScroll, 1, 5},      {5, 42, 1, 5},
    };
    // A fifth of the width makes a page exactly 5 units, whatever the style's scroll bars leave
    // for the client area: 223 / 5 = 44, and 223 / 44 = 5.
    const int pixels = scroller.viewport()->width() / 5;
    ASSERT_TRUE(scroller.SetScaleX(pixels, 10));
    // The expected positions in the table hold for a page of 5, so the test stops here if it
    // differs.
    ASSERT_EQ(scroller.PageX(), 5);
    for (const Case& c : cases) {
        scroller.SetPosX(c.start);
        scroller.OnHScroll(c.code, c.thumb);
        EXPECT_EQ(scroller.PosX(), c.expected) << "from " << c.start << " code " << c.code;
        EXPECT_EQ(scroller.horizontalScrollBar()->value(), c.expected);
    }
    ASSERT_TRUE(scroller.SetScaleY(scroller.viewport()->height() / 5, 10));
    ASSERT_EQ(scroller.PageY(), 5);
    for (const Case& c : cases) {
        scroller.SetPosY(c.start);
        scroller.OnVScroll(c.code, c.thumb);
        EXPECT_EQ(scroller.PosY(), c.expected) << "from " << c.start << " code " << c.code;
    }
}

TEST_F(ScrollerTest, ThumbTrackScrollsOnlyWhileTrackingIsOn)
{
    Scale(16, 10, 5, 5);
    scroller.SetThumbTracking(false);
    scroller.OnHScroll(XCScroller::ThumbTrack, 2);
    scroller.OnVScroll(XCScroller::ThumbTrack, 2);
    EXPECT_EQ(scroller.PosX(), 5);
    EXPECT_EQ(scroller.PosY(), 5);
    // An ignored thumb message must not call a hook either, nor the callback.
    EXPECT_TRUE(scroller.log.empty());
    scroller.SetThumbTracking(true);
    scroller.OnHScroll(XCScroller::ThumbTrack, 2);
    EXPECT_EQ(scroller.PosX(), 2);
    // 16 × (5 - 2) = 48, positive because the content moves right. No paint is listed, because
    // this path leaves it waiting in the event queue.
    EXPECT_EQ(scroller.log, (Log{"MoveBufferX 48", "DrawExposedX 48", "callback"}));
}

TEST_F(ScrollerTest, ShiftIsPixelsPerUnitTimesOldMinusNew)
{
    Scale(32, 20, 10, 2);
    scroller.ScrollToX(7);
    // 32 × (10 - 7) = 96. Below, the vertical scale is 24 and the step from 2 to 3 gives 24 × (2 -
    // 3) = -24, so each axis uses its own scale.
    EXPECT_EQ(scroller.log, (Log{"MoveBufferX 96", "DrawExposedX 96", "callback"}));
    scroller.log.clear();
    ASSERT_TRUE(scroller.SetScaleY(24, 20));
    scroller.ScrollToY(3);
    EXPECT_EQ(scroller.log, (Log{"MoveBufferY -24", "DrawExposedY -24", "callback"}));
    scroller.log.clear();
    // Scrolling to the current position must do nothing: no hook and no callback.
    scroller.ScrollToY(3);
    EXPECT_TRUE(scroller.log.empty());
    EXPECT_EQ(scroller.horizontalScrollBar()->value(), 7);
    EXPECT_EQ(scroller.verticalScrollBar()->value(), 3);
}

TEST_F(ScrollerTest, ScrollToTakesTheLineThumbOrFullRedrawPath)
{
    // A move on one axis shifts the buffer, draws the strip, calls back and then paints. A move on
    // both axes redraws everything, and there the paint comes before the callback. With no move a
    // paint is still made.
    struct Case {
        const char* what;
        int column;
        int row;
        Log expected;
    } const cases[] = {
        {"next column", 5, 5, {"MoveBufferX -16", "DrawExposedX -16", "callback", "paint"}},
        {"previous column", 3, 5, {"MoveBufferX 16", "DrawExposedX 16", "callback", "paint"}},
        {"next row", 4, 6, {"MoveBufferY -16", "DrawExposedY -16", "callback", "paint"}},
        {"previous row", 4, 4, {"MoveBufferY 16", "DrawExposedY 16", "callback", "paint"}},
        {"column three away", 7, 5, {"MoveBufferX -48", "DrawExposedX -48", "callback", "paint"}},
        {"row two back", 4, 3, {"MoveBufferY 32", "DrawExposedY 32", "callback", "paint"}},
        {"column and row", 6, 8, {"RedrawAll", "paint", "callback"}},
        {"column and row past the end", 50, -4, {"RedrawAll", "paint", "callback"}},
        {"nothing", 4, 5, {"paint"}},
    };
    for (const Case& c : cases) {
        // Puts the position back to (4, 5) and empties the log, so each case is independent of the
        // one before.
        Scale(16, 10, 4, 5);
        scroller.ScrollTo(c.column, c.row);
        EXPECT_EQ(scroller.log, c.expected) << c.what;
        // Targets outside the range are clamped first: (50, -4) ends at (10, 0), which still
        // changes both axes and so takes the full redraw.
        EXPECT_EQ(scroller.PosX(), std::clamp(c.column, 0, 10)) << c.what;
        EXPECT_EQ(scroller.PosY(), std::clamp(c.row, 0, 10)) << c.what;
        EXPECT_EQ(scroller.horizontalScrollBar()->value(), scroller.PosX()) << c.what;
        EXPECT_EQ(scroller.verticalScrollBar()->value(), scroller.PosY()) << c.what;
    }
}

TEST_F(ScrollerTest, FullRedrawReplacesShiftAndStrip)
{
    Scale(16, 10, 4, 4);
    scroller.SetFullRedraw(true);
    scroller.ScrollToX(6);
    scroller.ScrollRight();
    scroller.OnVScroll(XCScroller::PageDown, 0);
    scroller.ScrollTo(9, 4);
    // The first three scrolls change one axis each. The page down has left the row at 10, so
    // ScrollTo(9, 4) changes both axes and, unlike the others, paints before its callback.
    EXPECT_EQ(scroller.log, (Log{"RedrawAll", "callback", "RedrawAll", "callback", "RedrawAll", "callback", "RedrawAll",
                                 "paint", "callback"}));
    EXPECT_EQ(scroller.PosX(), 9);
}

TEST_F(ScrollerTest, ScaleBelowThePositionMovesItWithoutDrawing)
{
    Scale(16, 20, 12, 12);
    // The new maximum of 5 lies below the position 12, so position and bar are both pulled back to
    // 5.
    ASSERT_TRUE(scroller.SetScaleX(8, 5));
    EXPECT_EQ(scroller.PosX(), 5);
    EXPECT_EQ(scroller.MaxX(), 5);
    EXPECT_EQ(scroller.PageX(), scroller.viewport()->width() / 8);
    EXPECT_EQ(scroller.horizontalScrollBar()->maximum(), 5);
    EXPECT_EQ(scroller.horizontalScrollBar()->value(), 5);
    // A negative maximum counts as 0, which takes the position to 0 as well.
    ASSERT_TRUE(scroller.SetScaleY(10, -3));
    EXPECT_EQ(scroller.MaxY(), 0);
    EXPECT_EQ(scroller.PosY(), 0);
    EXPECT_TRUE(scroller.log.empty());
}

TEST_F(ScrollerTest, ZeroPixelsPerUnitIsRefused)
{
    Scale(16, 10, 3, 3);
    // The call must fail as a whole: the valid maximum of 4 passed with the bad scale is not taken
    // over either.
    EXPECT_FALSE(scroller.SetScaleX(0, 4));
    EXPECT_FALSE(scroller.SetScaleY(-5, 4));
    EXPECT_EQ(scroller.PixelsPerUnitX(), 16);
    EXPECT_EQ(scroller.MaxX(), 10);
    EXPECT_EQ(scroller.PixelsPerUnitY(), 16);
    EXPECT_EQ(scroller.PosX(), 3);
}

TEST_F(ScrollerTest, SetPosClampsAndOnlyMovesTheBar)
{
    Scale(16, 10);
    // 14 is cut to 10 and, below, -2 is raised to 0. Unlike ScrollToX, this calls no hook and no
    // callback.
    scroller.SetPosX(14);
    scroller.SetPosY(-2);
    EXPECT_EQ(scroller.PosX(), 10);
    EXPECT_EQ(scroller.PosY(), 0);
    EXPECT_EQ(scroller.horizontalScrollBar()->value(), 10);
    EXPECT_TRUE(scroller.log.empty());
}

TEST_F(ScrollerTest, EdgeScrollingMovesOneUnitTowardsTheTouchedEdge)
{
    // The last pixel of this screen is (799, 599). The cursor must be on the outermost row or
    // column: (1, 1) and (798, 598) do not scroll.
    const QSize screen(800, 600);
    // A corner touches two edges but moves one axis. Left wins over top at (0, 0), top over right
    // at (799, 0), and right over bottom at (799, 599).
    struct Case {
        QPoint cursor;
        int dx;
        int dy;
    } const cases[] = {
        {{0, 0}, -1, 0},    {{0, 300}, -1, 0},  {{400, 0}, 0, -1}, {{799, 0}, 0, -1},  {{799, 300}, 1, 0},
        {{799, 599}, 1, 0}, {{400, 599}, 0, 1}, {{1, 1}, 0, 0},    {{798, 598}, 0, 0}, {{400, 300}, 0, 0},
    };
    for (const Case& c : cases) {
        Scale(16, 10, 5, 5);
        scroller.SetPointerSource([&] { return XCScroller::PointerOnScreen{c.cursor, screen}; });
        scroller.SetEdgeScroll(true);
        // One millisecond short of the period nothing may have moved; the next millisecond brings
        // the first step.
        clock->Advance(XCScroller::EdgeScrollMilliseconds - 1);
        EXPECT_EQ(scroller.PosX(), 5);
        clock->Advance(1);
        EXPECT_EQ(scroller.PosX(), 5 + c.dx) << c.cursor.x() << "," << c.cursor.y();
        EXPECT_EQ(scroller.PosY(), 5 + c.dy) << c.cursor.x() << "," << c.cursor.y();
        // Two more periods make three steps in all. From 5 that reaches 2 or 8, which stays inside
        // 0 to 10, so clamping cannot hide a missed step.
        clock->Advance(2 * XCScroller::EdgeScrollMilliseconds);
        EXPECT_EQ(scroller.PosX(), 5 + 3 * c.dx);
        EXPECT_EQ(scroller.PosY(), 5 + 3 * c.dy);
        // Stops the timer, so that the next case starts with a full period.
        scroller.SetEdgeScroll(false);
    }
}

TEST_F(ScrollerTest, EdgeScrollingRepaintsEachStepAtOnce)
{
    Scale(16, 10, 5, 5);
    scroller.SetPointerSource([] { return XCScroller::PointerOnScreen{{0, 0}, {800, 600}}; });
    scroller.SetEdgeScroll(true);
    clock->Advance(XCScroller::EdgeScrollMilliseconds);
    // The paint is in the log although no events were processed after the tick, so the step itself
    // must have caused it. The shift is 16 × (5 - 4) = 16.
    EXPECT_EQ(scroller.log, (Log{"MoveBufferX 16", "DrawExposedX 16", "callback", "paint"}));
}

TEST(ScrollerPointer, MeasuredOnTheScreenItIsOn)
{
    // A window on the right-hand screen; the pointer may be on either.
    const QRect left(0, 0, 1920, 1080), right(1920, 0, 1280, 1024);
    struct Case {
        QPoint global;
        QPoint position;
        QSize screen;
    } const cases[] = {
        {{500, 500}, {500, 500}, {1920, 1080}},     // the middle of the other screen: no edge
        {{1919, 500}, {1919, 500}, {1920, 1080}},   // that screen's right edge
        {{1920, 300}, {0, 300}, {1280, 1024}},      // the left edge of the window's screen
        {{3199, 1023}, {1279, 1023}, {1280, 1024}}, // its bottom-right corner
        {{2500, 1050}, {580, 1050}, {1280, 1024}},  // on no screen: measured on the window's
    };
    for (const Case& c : cases) {
        // The position is relative to the screen that holds the pointer: x = 1920 is 0 on the
        // right-hand screen. The last case lies below that screen, whose bottom row is 1023, so
        // the window's own screen is used and the result (580, 1050) lies outside its size.
        const XCScroller::PointerOnScreen on = XCScroller::PointerOn(c.global, {left, right}, right);
        EXPECT_EQ(on.position, c.position) << c.global.x() << "," << c.global.y();
        EXPECT_EQ(on.screen, c.screen) << c.global.x() << "," << c.global.y();
    }
}

TEST_F(ScrollerTest, LineStepPaintsOnlyTheUncoveredStrip)
{
    // Read once for the whole table, as the fixture keeps both bars shown and so the client size
    // fixed.
    const int w = scroller.viewport()->width(), h = scroller.viewport()->height();
    struct Case {
        void (XCScroller::*step)();
        int start;
        QRect strip; // none when the step cannot move
    } const cases[] = {
        {&XCScroller::ScrollRight, 4, QRect(w - 16, 0, 16, h)},
        {&XCScroller::ScrollLeft, 4, QRect(0, 0, 16, h)},
        {&XCScroller::ScrollDown, 4, QRect(0, h - 16, w, 16)},
        {&XCScroller::ScrollUp, 4, QRect(0, 0, w, 16)},
        {&XCScroller::ScrollRight, 10, QRect()},
        {&XCScroller::ScrollUp, 0, QRect()},
    };
    for (const Case& c : cases) {
        Scale(16, 10, c.start, c.start);
        // Scale empties the log but not this list, which still holds the regions painted while
        // setting up.
        scroller.painted.clear();
        (scroller.*c.step)();
        // No events are processed after the step, so the strip must be painted at once and as a
        // single region. A step at the end of the range, such as right from 10, must not paint at
        // all.
        const std::vector<QRegion> expected =
            c.strip.isEmpty() ? std::vector<QRegion>{} : std::vector<QRegion>{QRegion(c.strip)};
        EXPECT_EQ(scroller.painted, expected)
            << c.strip.x() << "," << c.strip.y() << " " << c.strip.width() << "x" << c.strip.height();
    }
}

TEST_F(ScrollerTest, PausedOrOffEdgeScrollingDoesNothing)
{
    Scale(16, 10, 5, 5);
    scroller.SetPointerSource([] { return XCScroller::PointerOnScreen{{0, 0}, {800, 600}}; });
    scroller.SetEdgeScroll(true);
    scroller.SetPaused(true);
    // Ten periods of 30 ms, so a pause that merely delayed the first step would show up.
    clock->Advance(300);
    EXPECT_EQ(scroller.PosX(), 5);
    scroller.SetPaused(false);
    scroller.SetEdgeScroll(false);
    clock->Advance(300);
    // Called directly, without the timer, the tick must still do nothing while edge scrolling is
    // off.
    scroller.EdgeScrollTick();
    EXPECT_EQ(scroller.PosX(), 5);
    EXPECT_TRUE(scroller.log.empty());
}

TEST_F(ScrollerTest, EdgeScrollingHidesTheBarsAndRunsTimerOne)
{
    Scale(16, 10, 3, 4);
    scroller.SetEdgeScroll(true);
    EXPECT_TRUE(clock->IsRunning(XCScroller::EdgeScrollTimer));
    EXPECT_EQ(clock->Period(XCScroller::EdgeScrollTimer), 30);
    EXPECT_EQ(scroller.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(scroller.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    ProcessPendingEvents();
    EXPECT_FALSE(scroller.horizontalScrollBar()->isVisible());
    // Range and position change while the bars are hidden. The bars must show the new values when
    // they come back, which is checked at the end.
    ASSERT_TRUE(scroller.SetScaleX(16, 8));
    scroller.SetPosX(6);

    scroller.SetEdgeScroll(false);
    ProcessPendingEvents();
    EXPECT_FALSE(clock->IsRunning(XCScroller::EdgeScrollTimer));
    EXPECT_TRUE(scroller.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(scroller.verticalScrollBar()->isVisible());
    EXPECT_EQ(scroller.horizontalScrollBar()->maximum(), 8);
    EXPECT_EQ(scroller.horizontalScrollBar()->value(), 6);
    EXPECT_EQ(scroller.verticalScrollBar()->value(), 4);
}

TEST_F(ScrollerTest, OtherTimersAreIgnored)
{
    Scale(16, 10, 5, 5);
    scroller.SetPointerSource([] { return XCScroller::PointerOnScreen{{0, 0}, {800, 600}}; });
    scroller.SetEdgeScroll(true);
    // Any timer number other than the edge-scroll one must be ignored, even though edge scrolling
    // is on and the pointer is at the left edge.
    scroller.OnTimer(2);
    EXPECT_EQ(scroller.PosX(), 5);
    scroller.OnTimer(XCScroller::EdgeScrollTimer);
    EXPECT_EQ(scroller.PosX(), 4);
}

TEST_F(ScrollerTest, CurrentCursorShowsOverTheClientArea)
{
    scroller.SetCursorShape(2, QCursor(Qt::CrossCursor));
    // Slot 2 now has a shape but slot 0 is still current, so the arrow stays.
    EXPECT_EQ(scroller.viewport()->cursor().shape(), Qt::ArrowCursor);
    scroller.SetCursorIndex(2);
    EXPECT_EQ(scroller.CursorIndex(), 2);
    EXPECT_EQ(scroller.viewport()->cursor().shape(), Qt::CrossCursor);
    // Replacing the shape of the current slot must show at once, without choosing the slot again.
    scroller.SetCursorShape(2, QCursor(Qt::PointingHandCursor));
    EXPECT_EQ(scroller.viewport()->cursor().shape(), Qt::PointingHandCursor);
    // 9 and -1 are out of range and leave the index at 2. Slot 4 below is valid but empty, so it
    // is accepted.
    scroller.SetCursorIndex(9);
    scroller.SetCursorIndex(-1);
    EXPECT_EQ(scroller.CursorIndex(), 2);
    scroller.SetCursorIndex(4); // not loaded: the window's own cursor
    EXPECT_EQ(scroller.CursorIndex(), 4);
    // Without this attribute the viewport has no cursor of its own and takes its parent's.
    EXPECT_FALSE(scroller.viewport()->testAttribute(Qt::WA_SetCursor));
}

TEST_F(ScrollerTest, BackBufferAndWindowShiftWithTheContent)
{
    Scale(8, 10, 2, 2);
    // Read again through this reference after scrolling, so the scroller must go on using the same
    // image object.
    QImage& buffer = scroller.BackBuffer();
    ASSERT_EQ(buffer.size(), scroller.viewport()->size());
    // A gradient lets each probe tell where its pixel came from. The remainder keeps the channels
    // within a byte, and blue 40 sets the pattern apart from the red strips.
    for (int y = 0; y < buffer.height(); ++y)
        for (int x = 0; x < buffer.width(); ++x)
            buffer.setPixel(x, y, qRgb(x % 256, y % 256, 40));
    // Puts the gradient on the window too, so that the shown pixels can be compared after the
    // shift.
    scroller.viewport()->repaint();
    const int width = buffer.width();
    const int height = buffer.height();

    scroller.ScrollRight();
    scroller.ScrollUp();
    ProcessPendingEvents();
    const QImage shown = scroller.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), buffer.size());
    // These lie in the part that was kept, including its limits: row 8 is the first below the top
    // strip and column width - 9 the last before the right strip.
    const QPoint probes[] = {{0, 8}, {5, 20}, {width - 9, height - 1}, {width / 2, 8}};
    for (const QPoint& p : probes) {
        // The content moved 8 pixels left and 8 down.
        EXPECT_EQ(buffer.pixel(p), qRgb((p.x() + 8) % 256, (p.y() - 8) % 256, 40)) << p.x() << "," << p.y();
        EXPECT_EQ(shown.pixel(p), buffer.pixel(p)) << p.x() << "," << p.y();
    }
    // These lie in the uncovered strips, the last 8 columns and the first 8 rows, again with
    // pixels at their limits.
    for (const QPoint& p : {QPoint(width - 8, 30), QPoint(width - 1, height - 1), QPoint(3, 0), QPoint(20, 7)}) {
        EXPECT_EQ(buffer.pixel(p), qRgb(255, 0, 0)) << p.x() << "," << p.y();
        EXPECT_EQ(shown.pixel(p), qRgb(255, 0, 0)) << p.x() << "," << p.y();
    }
}

TEST_F(ScrollerTest, ScrollBarActionsScrollThroughTheCodes)
{
    Scale(16, 10, 2, 2);
    QScrollBar* bar = scroller.horizontalScrollBar();
    // The actions run one after another from position 2: 3, 2, 10, 0 and then one page. The page
    // depends on the client width and may exceed the range, hence the limit of 10.
    const std::pair<QAbstractSlider::SliderAction, int> actions[] = {
        {QAbstractSlider::SliderSingleStepAdd, 3},
        {QAbstractSlider::SliderSingleStepSub, 2},
        {QAbstractSlider::SliderToMaximum, 10},
        {QAbstractSlider::SliderToMinimum, 0},
        {QAbstractSlider::SliderPageStepAdd, std::min(scroller.PageX(), 10)},
    };
    for (const auto& [action, expected] : actions) {
        bar->triggerAction(action);
        EXPECT_EQ(scroller.PosX(), expected) << action;
        EXPECT_EQ(bar->value(), expected) << action;
    }
    scroller.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(scroller.PosY(), 3);
}

TEST_F(ScrollerTest, DraggedThumbScrollsAsItMovesOrWhenDropped)
{
    Scale(16, 10, 2, 2);
    QScrollBar* bar = scroller.horizontalScrollBar();
    // Qt treats a slider that is down as being dragged, so this stands in for the mouse.
    bar->setSliderDown(true);
    bar->setSliderPosition(6);
    EXPECT_EQ(scroller.PosX(), 6);
    bar->setSliderDown(false);
    EXPECT_EQ(scroller.PosX(), 6);

    scroller.SetThumbTracking(false);
    scroller.log.clear();
    bar->setSliderDown(true);
    bar->setSliderPosition(9);
    bar->setSliderPosition(8);
    // With tracking off the thumb moves, but the content must wait until it is dropped.
    EXPECT_EQ(scroller.PosX(), 6);
    EXPECT_TRUE(scroller.log.empty());
    bar->setSliderDown(false);
    EXPECT_EQ(scroller.PosX(), 8);
    EXPECT_EQ(bar->value(), 8);
    // The drop makes one scroll from 6 straight to 8, 16 × (6 - 8) = -32. The stop at 9 on the way
    // leaves no trace.
    EXPECT_EQ(scroller.log, (Log{"MoveBufferX -32", "DrawExposedX -32", "callback"}));
}

TEST_F(ScrollerTest, BackBufferFollowsTheClientSizeAndKeepsItsTopLeft)
{
    QImage& buffer = scroller.BackBuffer();
    buffer.fill(qRgb(9, 8, 7));
    scroller.resize(scroller.width() + 40, scroller.height() + 30);
    ProcessPendingEvents();
    // Fetched again after the resize, and compared with the new client size.
    const QImage& resized = scroller.BackBuffer();
    ASSERT_EQ(resized.size(), scroller.viewport()->size());
    EXPECT_EQ(resized.pixel(0, 0), qRgb(9, 8, 7));
    // The area gained by the larger size starts out black, while the old content stays in the
    // top-left corner.
    EXPECT_EQ(resized.pixel(resized.width() - 1, resized.height() - 1), qRgb(0, 0, 0));
}

// A callback that notes when it is deleted.
class NotingCallback : public Callbackk {
public:
    // Keeps a reference to the caller's flag, so the flag has to outlive the callback. The test
    // therefore declares its flags outside the block that holds the scroller.
    explicit NotingCallback(bool& deleted) : _deleted(deleted) {}
    ~NotingCallback() override { _deleted = true; }
    void Call() override {}

private:
    bool& _deleted;
};

TEST_F(ScrollerTest, ScrollerOwnsItsCallback)
{
    bool firstDeleted = false;
    bool secondDeleted = false;
    {
        XCScroller owner;
        owner.SetScrollCallback(new NotingCallback(firstDeleted));
        // Setting a second callback must delete the first at once; the second goes with the
        // scroller at the end of the block.
        owner.SetScrollCallback(new NotingCallback(secondDeleted));
        EXPECT_TRUE(firstDeleted);
        EXPECT_FALSE(secondDeleted);
    }
    EXPECT_TRUE(secondDeleted);
}

TEST_F(ScrollerTest, WheelOverTheWindowScrollsThroughTheBar)
{
    Scale(16, 10, 2, 2);
    const QPointF inside(10, 10);
    // An angle of -120 is one notch of an ordinary wheel, turned towards the user, which scrolls
    // down.
    QWheelEvent wheel(inside, scroller.viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(scroller.viewport(), &wheel);
    // The lines per notch are a system setting. With 3 the row goes from 2 to 5 and the shift is
    // 16 × (2 - 5) = -48; larger settings stop at the maximum of 10.
    const int expected = std::min(10, 2 + QApplication::wheelScrollLines());
    EXPECT_EQ(scroller.PosY(), expected);
    EXPECT_EQ(scroller.verticalScrollBar()->value(), expected);
    EXPECT_EQ(scroller.log, (Log{"MoveBufferY " + std::to_string(-16 * (expected - 2)),
                                 "DrawExposedY " + std::to_string(-16 * (expected - 2)), "callback"}));
}

} // namespace
