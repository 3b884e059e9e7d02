// Programs started by the document opener get their arguments as a list, untouched
// by any shell.
#include "Auxiliary.h"
#include "DocumentOpener.h"
#include "QtDocumentOpener.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Small shell scripts stand in for the programs to be opened: each writes the arguments it
// received to a file, one to a line, and the test waits for that file and compares it. The scripts
// write under a temporary name and then rename, so the awaited file is complete once it exists.
TEST(QtDocumentOpener, ArgumentsReachTheProgramUnchanged)
{
    TempHome home;
    const std::string out = home / "arguments.txt";
    const std::vector<std::string> arguments = {"a b", "x;y", "$HOME", "'q' \"r\""};
    // After -c and the script, sh takes the next word as $0, here the output path, and the rest as
    // "$@".
    std::vector<std::string> command = {"-c", R"(printf '%s\n' "$@" > "$0.part" && mv "$0.part" "$0")", out};
    command.insert(command.end(), arguments.begin(), arguments.end());

    ASSERT_TRUE(QtDocumentOpener().StartProgram("/bin/sh", command));
    ASSERT_TRUE(WaitForFile(out.c_str(), std::chrono::seconds(30)));
    EXPECT_EQ(TempHome::ReadFile(out), "a b\nx;y\n$HOME\n'q' \"r\"\n");
}

TEST(QtDocumentOpener, MissingProgramFails)
{
    TempHome home;
    EXPECT_FALSE(QtDocumentOpener().StartProgram(home / "no-such-program", {}));
}

// A viewer found on the search path gets the manual and its section as two arguments,
// whatever the section's text holds.
TEST(QtDocumentOpener, AViewerOnTheSearchPathOpensTheManualAtItsSection)
{
    TempHome home;
    home.WriteFile("Manuals/user.pdf", "%PDF");
    const std::string out = home / "arguments.txt";
    // The search path will hold only the test's bin folder, so mv is called by its full path.
    const std::string viewer = home.WriteFile("bin/xpdf", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + out +
                                                              ".part' && /bin/mv '" + out + ".part' '" + out + "'\n");
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    const std::string savedHome = _GameHomeDirectory;
    const char* savedPath = std::getenv("PATH");
    // The value is copied because setenv may invalidate the pointer from getenv.
    const std::string path = savedPath ? savedPath : "";
    _GameHomeDirectory = home.Path().string();
    ::setenv("PATH", (home / "bin").c_str(), 1);
    const std::shared_ptr<DocumentOpener> earlier = InstallDocumentOpener(std::make_shared<QtDocumentOpener>());

    const bool opened = OpenManual("user.pdf", "9.5; touch pwned");
    const bool written = WaitForFile(out.c_str(), std::chrono::seconds(30));

    // The opener, PATH and home folder are process-wide, so they are restored before the first
    // ASSERT, which could leave the test early.
    InstallDocumentOpener(earlier);
    ::setenv("PATH", path.c_str(), 1);
    _GameHomeDirectory = savedHome;
    EXPECT_TRUE(opened);
    ASSERT_TRUE(written);
    EXPECT_EQ(TempHome::ReadFile(out), (home / "Manuals/user.pdf") + "\n+9.5; touch pwned\n");
    EXPECT_FALSE(std::filesystem::exists(home / "pwned"));
    EXPECT_FALSE(QtDocumentOpener().FindProgram("vellmoor-no-such-viewer").has_value());
}

} // namespace
