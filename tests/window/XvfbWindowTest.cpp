// The scroller on a real X server: the test runs itself again on an X server of its own on
// Qt's X11 platform; that run shows a scroller, scrolls it and reads the window's pixels
// back from the server.
#include "XCScroller.h"

#include "OwnXServer.h"
#include "TestApplication.h"
#include "XvfbRun.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

const XvfbRun Server{"XvfbWindow", "VELLMOOR_XVFB_CHILD", "640x480x24", "x11-leaks.supp"};

// Paints each uncovered strip in one colour.
class StripScroller : public XCScroller {
protected:
    void DrawExposedX(int dx) override
    {
        const QRect strip = dx > 0 ? QRect(0, 0, dx, BackBuffer().height())
                                   : QRect(BackBuffer().width() + dx, 0, -dx, BackBuffer().height());
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x)
                BackBuffer().setPixel(x, y, qRgb(0, 0, 255));
    }
};

QRgb Pattern(int x, int y) { return qRgb((x * 3) % 256, (y * 5) % 256, 90); }

// The client area of the scroller as the X server holds it.
QImage GrabFromServer(const XCScroller& scroller)
{
    const QPoint origin = scroller.viewport()->mapTo(scroller.window(), QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(scroller.window()->winId(), origin.x(), origin.y(), scroller.viewport()->width(),
                     scroller.viewport()->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Waits (at most a few seconds, for the server's round trips) until the grab shows what
// the back buffer holds.
bool ServerShowsBuffer(const XCScroller& scroller, QImage& grabbed)
{
    QElapsedTimer waited;
    waited.start();
    do {
        ProcessPendingEvents();
        grabbed = GrabFromServer(scroller);
        if (grabbed == scroller.BackBuffer())
            return true;
    } while (waited.elapsed() < 5000);
    return false;
}

void CheckOnTheServer()
{
    TestApplication();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    StripScroller scroller;
    scroller.resize(220, 160);
    scroller.SetScaleX(10, 30);
    scroller.SetScaleY(10, 30);
    scroller.show();
    QElapsedTimer waited;
    waited.start();
    while (!(scroller.windowHandle() != nullptr && scroller.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        ProcessPendingEvents();
    ASSERT_TRUE(scroller.windowHandle()->isExposed());

    QImage& buffer = scroller.BackBuffer();
    for (int y = 0; y < buffer.height(); ++y)
        for (int x = 0; x < buffer.width(); ++x)
            buffer.setPixel(x, y, Pattern(x, y));
    scroller.viewport()->update();
    QImage grabbed;
    ASSERT_TRUE(ServerShowsBuffer(scroller, grabbed));
    EXPECT_EQ(grabbed.pixel(17, 23), Pattern(17, 23));

    scroller.ScrollRight();
    scroller.ScrollRight();
    ASSERT_TRUE(ServerShowsBuffer(scroller, grabbed));
    const int width = grabbed.width();
    EXPECT_EQ(grabbed.pixel(0, 5), Pattern(20, 5));
    EXPECT_EQ(grabbed.pixel(width - 21, 40), Pattern(width - 1, 40));
    EXPECT_EQ(grabbed.pixel(width - 20, 40), qRgb(0, 0, 255));
    EXPECT_EQ(grabbed.pixel(width - 1, 0), qRgb(0, 0, 255));
}

TEST(XvfbWindow, ScrolledPictureReachesTheServer)
{
    OnTheServer(Server, "ScrolledPictureReachesTheServer", CheckOnTheServer);
}

// Test programs start their servers side by side; no two may share a display.
TEST(OwnXServer, ServersStartedTogetherTakeDisplaysOfTheirOwn)
{
    if (!OwnXServer::Program())
        GTEST_SKIP() << "Xvfb is missing (Debian package xvfb)";
    std::vector<std::unique_ptr<OwnXServer>> servers(4);
    std::vector<std::thread> starts;
    for (auto& server : servers)
        starts.emplace_back([&server] { server = std::make_unique<OwnXServer>("320x200x24"); });
    for (std::thread& start : starts)
        start.join();
    std::set<std::string> displays;
    for (const auto& server : servers) {
        ASSERT_FALSE(server->Display().empty()) << "Xvfb did not start";
        EXPECT_TRUE(std::filesystem::exists("/tmp/.X11-unix/X" + server->Display().substr(1))) << server->Display();
        displays.insert(server->Display());
    }
    EXPECT_EQ(displays.size(), servers.size());
}

} // namespace
