// The scroller on a real X server: the test starts its own Xvfb on a free display and runs
// itself again there on Qt's X11 platform; that run shows a scroller, scrolls it and reads
// the window's pixels back from the server.
#include "XCScroller.h"

#include "TempHome.h"
#include "TestApplication.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

const char* const ChildMarker = "VELLMOOR_XVFB_CHILD";
const char* const TestName = "XvfbWindow.ScrolledPictureReachesTheServer";

std::optional<std::string> FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = end + 1;
    }
    return std::nullopt;
}

pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments, char** environment)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environment) != 0)
        return -1;
    return pid;
}

int ExitStatus(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// An X server of its own on the display it chose itself; stopped when the object goes away.
class OwnXServer {
public:
    explicit OwnXServer(const std::string& program)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        // Xvfb writes the display number to the pipe once it accepts connections.
        _pid =
            Spawn(program,
                  {program, "-displayfd", std::to_string(ready[1]), "-screen", "0", "640x480x24", "-nolisten", "tcp"},
                  environ);
        close(ready[1]);
        std::string number;
        pollfd wait{ready[0], POLLIN, 0};
        char c = 0;
        while (_pid > 0 && poll(&wait, 1, 20000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (!number.empty())
            _display = ":" + number;
    }
    ~OwnXServer()
    {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            ExitStatus(_pid);
        }
    }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    const std::string& Display() const { return _display; }

private:
    pid_t _pid = -1;
    std::string _display;
};

// A leak-checker suppression of the system's D-Bus library, which Qt's X11 platform loads and
// which keeps a buffer until exit.
std::string LeakSuppressions()
{
    const std::string path = TestHome() / "x11-leaks.supp";
    TestHome().WriteFile("x11-leaks.supp", "leak:libdbus-1.so\n");
    return path;
}

// This program's environment for a run on the display.
std::vector<std::string> EnvironmentFor(const std::string& display)
{
    std::vector<std::string> environment;
    std::string leakOptions = "LSAN_OPTIONS=suppressions=" + LeakSuppressions();
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.rfind("LSAN_OPTIONS=", 0) == 0)
            leakOptions += ":" + text.substr(std::strlen("LSAN_OPTIONS="));
        else if (text.rfind("DISPLAY=", 0) != 0 && text.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
                 text.rfind("WAYLAND_DISPLAY=", 0) != 0)
            environment.push_back(text);
    }
    environment.push_back(leakOptions);
    environment.push_back("DISPLAY=" + display);
    environment.push_back("QT_QPA_PLATFORM=xcb");
    environment.push_back(std::string(ChildMarker) + "=1");
    return environment;
}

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
    if (std::getenv(ChildMarker) != nullptr) {
        CheckOnTheServer();
        return;
    }
    const std::optional<std::string> xvfb = FindProgram("Xvfb");
    if (!xvfb)
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb), so no real X server can be started";
    const OwnXServer server(*xvfb);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";

    std::vector<std::string> environment = EnvironmentFor(server.Display());
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const pid_t child = Spawn(self, {self, std::string("--gtest_filter=") + TestName}, envp.data());
    ASSERT_GT(child, 0);
    EXPECT_EQ(ExitStatus(child), 0) << "the run on " << server.Display() << " failed (its output is above)";
}

} // namespace
