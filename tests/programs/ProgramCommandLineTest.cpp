// The command lines of the game and its tools, run as programs: each answers --help and
// --version (the game without a display), refuses a wrong command line with 2 and a refused
// file with 1, and leaves no "Logs" folder in the folder it was run in when it refuses.
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exit = -1;
    std::string out;
    std::string err;
};

// Runs the program with the arguments in folder; without a display unless offscreen is set,
// and then on Qt's offscreen platform.
Outcome RunIn(const fs::path& folder, const std::string& program, const std::string& arguments, bool offscreen = false)
{
    const std::string out = (folder / "out.txt").string();
    const std::string err = (folder / "err.txt").string();
    // Qt wants a private runtime folder; the fresh folder is one (mode 0700).
    const std::string platform =
        offscreen ? "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" + folder.string() + "'" : "-u QT_QPA_PLATFORM";
    const std::string command = "cd '" + folder.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " + platform + " '" +
                                program + "' " + arguments + " >'" + out + "' 2>'" + err + "' </dev/null";
    const int status = std::system(command.c_str());
    Outcome run;
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = TempHome::ReadFile(out);
    run.err = TempHome::ReadFile(err);
    fs::remove(out);
    fs::remove(err);
    return run;
}

struct Program {
    const char* name;
    const char* path;
    const char* wrong;   // a wrong command line
    const char* refused; // a command line naming a file the program refuses
    const char* folder;  // made in the fresh folder first, where the refused command expects a file
};

const std::vector<Program>& Programs()
{
    static const std::vector<Program> programs = {
        {"vellmoor", VELLMOOR_GAME, "--nothing", "folder.scn", "Scenarios/folder.scn"},
        {"vellmoor-snapshot", VELLMOOR_SNAPSHOT, "--view 9 a.scn a.bmp", "folder.scn out.bmp", "Scenarios/folder.scn"},
        {"vellmoor-data", VELLMOOR_DATA, "--nothing", "check Maps/folder.map", "Maps/folder.map"},
        {"vellmoor-make-battle", VELLMOOR_MAKE_BATTLE, "--width x here", "out", "out/Maps/large.map"},
        {"vellmoor-art", VELLMOOR_ART, "--nothing here", "file", "Map"},
    };
    return programs;
}

bool HasLogsFolder(const fs::path& folder)
{
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename() == "Logs")
            return true;
    return false;
}

class ProgramCommandLine : public testing::TestWithParam<Program> {
protected:
    TempHome folder;
};

TEST_P(ProgramCommandLine, AnswersHelpAndVersionWithoutADisplay)
{
    const Program& p = GetParam();
    const Outcome help = RunIn(folder.Path(), p.path, "--help");
    EXPECT_EQ(help.exit, 0) << help.err;
    EXPECT_EQ(help.out.rfind(std::string("usage: ") + p.name + " ", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");
    const Outcome version = RunIn(folder.Path(), p.path, "--version");
    EXPECT_EQ(version.exit, 0) << version.err;
    // The version the start-up line of "Logs/engine.log" names too.
    EXPECT_EQ(version.out, std::string(p.name) + " 4.09.4\n");
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST_P(ProgramCommandLine, AWrongCommandLineExitsWithTwoAndTheUsage)
{
    const Program& p = GetParam();
    const Outcome run = RunIn(folder.Path(), p.path, p.wrong);
    EXPECT_EQ(run.exit, 2) << run.err;
    EXPECT_EQ(run.err.rfind(std::string(p.name) + ": ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(std::string("usage: ") + p.name), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

// A folder stands where the program expects a file, or a file where it expects a folder.
TEST_P(ProgramCommandLine, ARefusedFileExitsWithOneAndLeavesNoLogsFolder)
{
    const Program& p = GetParam();
    fs::create_directories(folder.Path() / p.folder);
    folder.WriteFile("file", "not a folder\n");
    const Outcome run = RunIn(folder.Path(), p.path, p.refused, true);
    EXPECT_EQ(run.exit, 1) << run.err;
    EXPECT_EQ(run.err.rfind(std::string(p.name) + ": ", 0), 0u) << run.err;
    EXPECT_FALSE(HasLogsFolder(folder.Path()));
}

// The game's switch groups are its own: "-h" hosts a network game and is no request for help,
// so only the long options answer.
TEST(ProgramCommandLineGame, TheHostSwitchIsNoHelpRequest)
{
    TempHome folder;
    const Outcome run = RunIn(folder.Path(), VELLMOOR_GAME, "-h --version");
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "vellmoor 4.09.4\n");
    const Outcome help = RunIn(folder.Path(), VELLMOOR_GAME, "--help");
    EXPECT_NE(help.out.find("-h       HOSTS A NETWORK GAME: it is no request for help (that is --help)\n"),
              std::string::npos)
        << help.out;
    // Who types -h for help is told at once what it does; here the named battle is missing, so
    // nothing is hosted.
    const Outcome hosting = RunIn(folder.Path(), VELLMOOR_GAME, "-h missing.scn", true);
    EXPECT_EQ(hosting.exit, 1);
    EXPECT_EQ(hosting.err.rfind("vellmoor: -h hosts a network game (the help is vellmoor --help)\n", 0), 0u)
        << hosting.err;
}

// A FIFO named as the scenario is refused at once: the program neither hangs nor aborts.
TEST(ProgramCommandLineSnapshot, AFifoAsTheScenarioIsRefused)
{
    TempHome folder;
    fs::create_directories(folder.Path() / "Scenarios");
    ASSERT_EQ(::mkfifo((folder.Path() / "Scenarios/pipe.scn").c_str(), 0600), 0);
    const Outcome run = RunIn(folder.Path(), VELLMOOR_SNAPSHOT, "pipe.scn out.bmp", true);
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err,
              "vellmoor-snapshot: Scenarios/pipe.scn: is not a regular file (a FIFO, a device or a socket), "
              "so it is not read as a scenario file\n");
    const Outcome folderRun = RunIn(folder.Path(), VELLMOOR_SNAPSHOT, "--saved none out.bmp", true);
    EXPECT_EQ(folderRun.exit, 1);
    EXPECT_EQ(folderRun.err, "vellmoor-snapshot: Saves/none: no such saved battle\n");
    EXPECT_FALSE(fs::exists(folder.Path() / "out.bmp"));
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramCommandLine, testing::ValuesIn(Programs()),
                         [](const testing::TestParamInfo<Program>& info) {
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
