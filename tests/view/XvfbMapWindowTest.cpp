// The map window on a real X server: the test runs itself again under xvfb-run on Qt's X11
// platform; that run opens the window of the play command on the bundled battle, scrolls it
// by line and by page, and reads the window's pixels back from the
// server to compare them with the same area drawn off the screen.
#include "ViewTestSupport.h"

#include "BattleView.h"
#include "SourceTree.h"
#include "TempHome.h"
#include "Undo.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

const char* const ChildMarker = "VELLMOOR_VIEW_XVFB_CHILD";
const char* const TestName = "XvfbMapWindow.ShowsScrollsAndMatchesTheOffscreenDrawing";

QImage Grab(const BattleView& view)
{
    const QPoint origin = view.viewport()->mapTo(view.window(), QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(view.window()->winId(), origin.x(), origin.y(), view.viewport()->width(), view.viewport()->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The visible area drawn again into a picture of its own.
QImage DrawnOffscreen(BattleView& view)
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
bool ServerShows(const BattleView& view, QImage& grabbed)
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

void CheckOnTheServer()
{
    ViewTestApplication();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    HomeFolder data(SourcePath("data"));
    Undo battle;
    std::ifstream in(SourcePath("data/Scenarios/main.scn"), std::ios::binary);
    ASSERT_TRUE(battle.ReadScenario(in, "Scenarios/main.scn")) << battle.ReadError();
    HomeFolder pictures(PictureHome());
    BattleView view(battle);
    view.resize(640, 480);
    view.show();
    QElapsedTimer waited;
    waited.start();
    while (!(view.windowHandle() && view.windowHandle()->isExposed()) && waited.elapsed() < 5000) {
        ProcessViewEvents();
    }
    ASSERT_TRUE(view.windowHandle()->isExposed());
    view.Reset();
    view.ToggleBlink();  // no blink while comparing
    view.SetCurrentHexQuietly(-1, -1);
    view.RedrawAll();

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

TEST(XvfbMapWindow, ShowsScrollsAndMatchesTheOffscreenDrawing)
{
    if (std::getenv(ChildMarker) != nullptr) {
        CheckOnTheServer();
        return;
    }
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xauth >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run or xauth is missing (Debian packages xvfb, xauth)";
    }
    // Qt's X11 platform loads the D-Bus library, which keeps a buffer until exit.
    const std::string suppressions = TestHome().WriteFile("view-x11-leaks.supp", "leak:libdbus-1.so\nleak:libfontconfig\n");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "env -u WAYLAND_DISPLAY -u DISPLAY QT_QPA_PLATFORM=xcb " + std::string(ChildMarker) +
                                "=1 LSAN_OPTIONS=suppressions=" + suppressions +
                                " xvfb-run -a -s '-screen 0 1024x768x24 -nolisten tcp' '" + self +
                                "' --gtest_filter=" + TestName;
    EXPECT_EQ(std::system(command.c_str()), 0) << "the run under xvfb-run failed (its output is above)";
}

} // namespace
