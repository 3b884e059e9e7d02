// Runs a test again on a real X server.
#include "XvfbRun.h"

#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

void OnTheServer(const XvfbRun& run, const char* name, void (*check)())
{
    if (std::getenv(run.marker) != nullptr) {
        check();
        return;
    }
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xauth >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run or xauth is missing (Debian packages xvfb, xauth)";
    }
    // Qt's X11 platform loads the D-Bus library, which keeps a buffer until exit; the sound
    // server's client keeps the context of a failed connection.
    const std::string suppressions =
        TestHome().WriteFile(run.leaksFile, "leak:libdbus-1.so\nleak:libfontconfig\nleak:libpulse.so\n");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // xvfb-run -a takes the first display number without a lock file. When every test
    // program searched from 99, a game now and then "could not connect to display" just
    // after its server started, on a number that another server had just given up. Each
    // test program starts its search at a number of its own.
    const std::string firstDisplay = std::to_string(100 + ::getpid() % 4000);
    const std::string command = "env -u WAYLAND_DISPLAY -u DISPLAY QT_QPA_PLATFORM=xcb " + std::string(run.marker) +
                                "=1 LSAN_OPTIONS=suppressions=" + suppressions + " xvfb-run -n " + firstDisplay +
                                " -a -s '-screen 0 " + run.screen + " -nolisten tcp' '" + self +
                                "' --gtest_filter=" + run.suite + "." + name;
    EXPECT_EQ(std::system(command.c_str()), 0) << "the run under xvfb-run failed (its output is above)";
}
