// Runs a test again on a real X server.
#include "XvfbRun.h"

#include "OwnXServer.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

void OnTheServer(const XvfbRun& run, const char* name, void (*check)())
{
    if (std::getenv(run.marker) != nullptr) {
        check();
        return;
    }
    if (!OwnXServer::Program())
        GTEST_SKIP() << "Xvfb is missing (Debian package xvfb)";
    // Qt's X11 platform loads the D-Bus library, which keeps a buffer until exit; the sound
    // server's client keeps the context of a failed connection.
    const std::string suppressions =
        TestHome().WriteFile(run.leaksFile, "leak:libdbus-1.so\nleak:libfontconfig\nleak:libpulse.so\n");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const OwnXServer server(run.screen);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    const std::string command = "env -u WAYLAND_DISPLAY DISPLAY=" + server.Display() + " QT_QPA_PLATFORM=xcb " +
                                std::string(run.marker) + "=1 LSAN_OPTIONS=suppressions=" + suppressions + " '" + self +
                                "' --gtest_filter=" + run.suite + "." + name;
    EXPECT_EQ(std::system(command.c_str()), 0) << "the run on " << server.Display() << " failed (its output is above)";
}
