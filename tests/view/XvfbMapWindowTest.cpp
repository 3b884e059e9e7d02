// The map window on a real X server: each test runs itself again on its own Xvfb on Qt's X11
// platform; that run opens the window of the play command on the bundled battle, scrolls it
// by line, by page and by moving the server's pointer to the screen's edges, and reads the
// window's pixels back from the server to compare them with the same area drawn off the screen;
// with its forces, a probed pixel of each stack names the counter or symbol drawn there.
#include "ViewTestSupport.h"

#include "BattleView.h"
#include "SourceTree.h"
#include "TempHome.h"
#include "Undo.h"
#include "UnitViewSupport.h"
#include "XvfbRun.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace {

const char* const ChildMarker = "VELLMOOR_VIEW_XVFB_CHILD";

QImage Grab(const MapDraw& view)
{
    const QPoint origin = view.viewport()->mapTo(view.window(), QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(view.window()->winId(), origin.x(), origin.y(), view.viewport()->width(),
                     view.viewport()->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The visible area drawn again into a picture of its own.
QImage DrawnOffscreen(MapDraw& view)
{
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    p.translate(-view.ScrollOriginX(), -view.ScrollOriginY());
    view.DrawArea(p, view.MapViewRect());
    return image;
}

// Waits a few seconds at most for the server to show what the back buffer holds.
bool ServerShows(const MapDraw& view, QImage& grabbed)
{
    QElapsedTimer waited;
    waited.start();
    do {
        ProcessViewEvents();
        grabbed = Grab(view);
        if (grabbed == view.BackBuffer()) {
            return true;
        }
    } while (waited.elapsed() < 5000);
    return false;
}

// The bundled battle read from the game's data and its view, drawn from the game's pictures.
class BundledBattleView {
public:
    BundledBattleView() : _data(SourcePath("data"))
    {
        ViewTestApplication();
        std::ifstream in(SourcePath("data/Scenarios/main.scn"), std::ios::binary);
        EXPECT_TRUE(_battle.ReadScenario(in, "Scenarios/main.scn")) << _battle.ReadError().Text();
        _pictures.emplace(PictureHome());
        _view = std::make_unique<BattleView>(_battle);
    }
    BattleView& View() { return *_view; }

private:
    HomeFolder _data;
    Undo _battle;
    std::optional<HomeFolder> _pictures;
    std::unique_ptr<BattleView> _view;
};

// Shows the view at its geometry and waits until the server has exposed it; the current hex
// does not blink, so the server's pixels stay those of the back buffer.
void ShowStill(MapDraw& view, const QRect& geometry)
{
    view.setGeometry(geometry);
    view.show();
    QElapsedTimer waited;
    waited.start();
    while (!(view.windowHandle() && view.windowHandle()->isExposed()) && waited.elapsed() < 5000) {
        ProcessViewEvents();
    }
    ASSERT_TRUE(view.windowHandle()->isExposed());
    view.Reset();
    if (view.Blinking()) {
        view.ToggleBlink();
    }
    view.SetCurrentHexQuietly(-1, -1);
    view.RedrawAll();
}

void CheckLineAndPageOnTheServer()
{
    BundledBattleView shown;
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    BattleView& view = shown.View();
    ShowStill(view, QRect(0, 0, 640, 480));

    QImage grabbed;
    ASSERT_TRUE(ServerShows(view, grabbed));
    std::set<QRgb> colours;
    for (int y = 0; y < grabbed.height(); y += 3) {
        for (int x = 0; x < grabbed.width(); x += 3) {
            colours.insert(grabbed.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 100u) << "the window looks blank";
    EXPECT_EQ(grabbed, DrawnOffscreen(view));

    // By line and by page.
    view.ScrollRight();
    view.ScrollDown();
    EXPECT_EQ(view.PosX(), 1);
    EXPECT_EQ(view.PosY(), 1);
    ASSERT_TRUE(ServerShows(view, grabbed));
    EXPECT_EQ(grabbed, DrawnOffscreen(view));
    view.OnHScroll(XCScroller::PageRight, 0);
    EXPECT_EQ(view.PosX(), 1 + view.PageX());
    ASSERT_TRUE(ServerShows(view, grabbed));
    EXPECT_EQ(grabbed, DrawnOffscreen(view));
}

// The play window's view of the bundled battle with its forces: the server shows what the
// view draws, and the hexes holding units show their counters and symbols.
void CheckForcesOnTheServer()
{
    ViewTestApplication();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    BundledEngine battle;
    std::unique_ptr<Draw> view;
    {
        const HomeFolder pictures(SyntheticUnitsOnGameTerrain());
        view = std::make_unique<Draw>(battle.engine);
    }
    HexPos first{-1, -1};
    for (int x = 0; x < battle.engine.Width() && first.x < 0; ++x) {
        for (int y = 0; y < battle.engine.Height() && first.x < 0; ++y) {
            if (battle.engine.UnitsShown(x, y)) {
                first = {x, y};
            }
        }
    }
    ASSERT_NE(first.x, -1) << "the bundled battle has no units on the map";
    ShowStill(*view, QRect(0, 0, 640, 480));
    view->ScrollToHex(first.x, first.y, true);
    view->RedrawAll();
    QImage grabbed;
    ASSERT_TRUE(ServerShows(*view, grabbed));
    EXPECT_EQ(grabbed, DrawnOffscreen(*view));
    if (const char* keep = std::getenv("VELLMOOR_SCREENSHOT")) {
        grabbed.save(keep);
    }
    int stacks = 0, counters = 0;
    const QRect shown = view->MapViewRect();
    for (int x = 0; x < battle.engine.Width(); ++x) {
        for (int y = 0; y < battle.engine.Height(); ++y) {
            const ViewPoint c = view->HexCentre(x, y);
            if (!battle.engine.UnitsShown(x, y) || !shown.adjusted(20, 20, -20, -20).contains(c.x, c.y)) {
                continue;
            }
            ++stacks;
            const CellCode code = CellAt(grabbed, c.x - shown.x(), c.y - shown.y());
            counters += code.sheet == Symbols50a ? 1 : 0;
        }
    }
    EXPECT_GT(stacks, 0);
    EXPECT_EQ(counters, stacks) << "every stack in view shows its counter or symbol";
}

QPoint Position(const BattleView& view) { return {view.PosX(), view.PosY()}; }

// Moves the server's pointer to a screen point and runs the events for that many ticks of
// edge scrolling, or until the view has scrolled when asked to wait for it.
void PointerAt(BattleView& view, QPoint at, int ticks, bool untilScrolled = false)
{
    const QPoint before = Position(view);
    QCursor::setPos(view.screen(), at);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ticks * XCScroller::EdgeScrollMilliseconds ||
           (untilScrolled && Position(view) == before && waited.elapsed() < 5000)) {
        ProcessViewEvents();
    }
}

// The sign of the change on each axis.
QPoint Direction(QPoint before, QPoint after)
{
    const auto sign = [](int d) { return (d > 0) - (d < 0); };
    return {sign(after.x() - before.x()), sign(after.y() - before.y())};
}

void CheckEdgeScrollingOnTheServer()
{
    BundledBattleView shown;
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    BattleView& view = shown.View();
    const QRect screen = view.screen()->geometry();
    const QPoint middle = screen.center();

    // The edges are those of the screen: in a window smaller than the screen the pointer at
    // the window's own right edge does not scroll, the pointer at the screen's does.
    ShowStill(view, QRect(0, 0, 640, 480));
    view.SetEdgeScroll(true);
    ProcessViewEvents();
    const QPoint windowEdge = view.viewport()->mapToGlobal(QPoint(view.viewport()->width() - 1, 100));
    ASSERT_LT(windowEdge.x(), screen.right());
    PointerAt(view, windowEdge, 5);
    EXPECT_EQ(Position(view), QPoint(0, 0));
    PointerAt(view, {screen.right(), windowEdge.y()}, 0, true);
    PointerAt(view, middle, 1);
    EXPECT_GT(view.PosX(), 0);

    // Over the whole screen, as the game's window is, every edge of the view is one of the screen's.
    view.SetEdgeScroll(false);
    ShowStill(view, screen);
    view.SetEdgeScroll(true);
    ProcessViewEvents();
    ASSERT_FALSE(view.horizontalScrollBar()->isVisible());
    ASSERT_FALSE(view.verticalScrollBar()->isVisible());
    ASSERT_GT(view.MaxX(), 4);
    ASSERT_GT(view.MaxY(), 4);
    PointerAt(view, middle, 4);
    ASSERT_EQ(QCursor::pos(view.screen()), middle) << "the server did not move its pointer";
    const QPoint start = Position(view);
    EXPECT_EQ(start, QPoint(0, 0));

    // The first two stay longer at their edge, so that the later ones have room to scroll back.
    struct Step {
        QPoint at;
        int ticks;
        QPoint direction;
    } const steps[] = {
        {{screen.right(), middle.y()}, 6, {1, 0}},
        {{middle.x(), screen.bottom()}, 6, {0, 1}},
        {screen.bottomRight(), 0, {1, 0}}, // right before down
        {screen.topLeft(), 0, {-1, 0}},    // left before up
        {{middle.x(), screen.top()}, 0, {0, -1}},
        {{screen.left(), middle.y()}, 0, {-1, 0}},
    };
    for (const Step& step : steps) {
        const QPoint before = Position(view);
        PointerAt(view, step.at, step.ticks, true);
        PointerAt(view, middle, 1); // off the edges again
        const QPoint after = Position(view);
        EXPECT_EQ(Direction(before, after), step.direction)
            << "pointer at " << step.at.x() << "," << step.at.y() << ": from " << before.x() << "," << before.y()
            << " to " << after.x() << "," << after.y();
        PointerAt(view, middle, 4);
        EXPECT_EQ(Position(view), after) << "scrolled with the pointer off the edges";
    }
    QImage grabbed;
    ASSERT_TRUE(ServerShows(view, grabbed));
    EXPECT_EQ(grabbed, DrawnOffscreen(view));

    // Paused (the game is not the active application), the pointer at an edge does nothing.
    view.SetPaused(true);
    const QPoint paused = Position(view);
    PointerAt(view, {screen.right(), middle.y()}, 5);
    EXPECT_EQ(Position(view), paused);
    view.SetPaused(false);
    PointerAt(view, middle, 1);
}

const XvfbRun Server{"XvfbMapWindow", ChildMarker, "1024x768x24", "view-x11-leaks.supp"};

TEST(XvfbMapWindow, ShowsScrollsAndMatchesTheOffscreenDrawing)
{
    OnTheServer(Server, "ShowsScrollsAndMatchesTheOffscreenDrawing", CheckLineAndPageOnTheServer);
}

TEST(XvfbMapWindow, ShowsTheBattlesForces) { OnTheServer(Server, "ShowsTheBattlesForces", CheckForcesOnTheServer); }

TEST(XvfbMapWindow, PointerAtTheScreenEdgesScrollsTheView)
{
    OnTheServer(Server, "PointerAtTheScreenEdgesScrollsTheView", CheckEdgeScrollingOnTheServer);
}

} // namespace
