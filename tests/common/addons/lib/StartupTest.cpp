// The start-up values: home folder, the "Logs" folder and its four files, the second
// side's name.
#include "Auxiliary.h"
#include "Logging.h"
#include "Startup.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// The guard around every test puts the start-up values back afterwards.
class Startup : public testing::Test {
protected:
    // Each test gets a new fixture object, so each starts from its own home folder. Helpers such
    // as WriteFile and "/" take names relative to it.
    TempHome home;
};

// The four logs and two ".1" files are laid down before the start-up call, so that what is left
// afterwards shows which names it deletes: error.log and error.log.1 survive, the engine, AI and
// path logs and engine.log.1 do not.
TEST_F(Startup, KeepsTheErrorLogAndClearsTheOthers)
{
    home.WriteFile("Logs/error.log", "old error\n");
    home.WriteFile("Logs/engine.log", "old engine\n");
    home.WriteFile("Logs/ai.log", "old ai\n");
    home.WriteFile("Logs/path.log", "old path\n");
    home.WriteFile("Logs/error.log.1", "older error\n");
    home.WriteFile("Logs/engine.log.1", "older engine\n");

    InitStartupValues(home.Path().string());

    EXPECT_EQ(_GameHomeDirectory, home.Path().string());
    EXPECT_EQ(_secondSideName, "Allies");
    EXPECT_EQ(LogFilePath(LogFile::Error), home / "Logs/error.log");
    EXPECT_EQ(LogFilePath(LogFile::Engine), home / "Logs/engine.log");
    EXPECT_EQ(LogFilePath(LogFile::AI), home / "Logs/ai.log");
    EXPECT_EQ(LogFilePath(LogFile::Path), home / "Logs/path.log");
    // The cleared logs are not made again as empty files by the start-up. A log comes into being
    // with its first line, which is why these checks stand before logit() is called.
    EXPECT_FALSE(fs::exists(home / "Logs/engine.log"));
    EXPECT_FALSE(fs::exists(home / "Logs/ai.log"));
    EXPECT_FALSE(fs::exists(home / "Logs/path.log"));
    EXPECT_FALSE(fs::exists(home / "Logs/engine.log.1"));
    EXPECT_TRUE(fs::exists(home / "Logs/error.log.1"));

    // One call with LogErrorAndEngine puts the same line into both files: appended to the kept
    // error.log, and as the only content of a new engine.log.
    logit(LogErrorAndEngine, false, SeverityInfo, 1, __FILE__, __LINE__, __func__, "%s", "started");
    const std::string error = TempHome::ReadFile(home / "Logs/error.log");
    // rfind() with position 0 can match only at the very start, so this asks whether the old line
    // still comes first.
    EXPECT_EQ(error.rfind("old error\n", 0), 0u);
    // The program name goes into the pattern unescaped, so a character with a meaning in regular
    // expressions would act as one here.
    const std::regex startLine(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d )" + std::string(ProgramName()) +
                               R"(: \[INFO ID 1\] started\n)");
    // "old error\n" is 10 characters long, so substr(10) leaves just the line that logit()
    // appended.
    EXPECT_TRUE(std::regex_match(error.substr(10), startLine)) << error;
    EXPECT_TRUE(std::regex_match(TempHome::ReadFile(home / "Logs/engine.log"), startLine));
}

TEST_F(Startup, LogsBeyondALinkOutOfTheHomeAreNotDeleted)
{
    // A second temporary folder stands for a place outside the home. Its engine.log has a name the
    // start-up would otherwise delete.
    TempHome elsewhere;
    elsewhere.WriteFile("engine.log", "not ours\n");
    fs::create_directory_symlink(elsewhere.Path(), home / "Logs");
    testing::internal::CaptureStderr();
    InitStartupValues(home.Path().string());
    const std::string note = testing::internal::GetCapturedStderr();
    EXPECT_EQ(TempHome::ReadFile(elsewhere / "engine.log"), "not ours\n");
    EXPECT_NE(note.find("leads outside the home folder"), std::string::npos) << note;

    // A link that stays inside the home is the home's own log folder.
    fs::remove(home / "Logs");
    home.WriteFile("Real/engine.log", "old\n");
    // The name "Logs" must be free again before this call, since making a link over an existing
    // name throws. The fs::remove() above took away only the link, not the folder it led to.
    fs::create_directory_symlink(home / "Real", home / "Logs");
    InitStartupValues(home.Path().string());
    EXPECT_FALSE(fs::exists(home / "Real/engine.log"));
}

// A log name that is a link or a FIFO is not written through: the line goes to the error
// output once, and a FIFO with no reader does not stop the program.
TEST_F(Startup, ALogThatIsALinkOrAFifoIsNotWrittenThrough)
{
    // The start-up has to run first: it makes the "Logs" folder that the link and the FIFO are put
    // into, and it would clear an engine.log made earlier.
    InitStartupValues(home.Path().string());
    home.WriteFile("other.txt", "kept\n");
    fs::create_symlink(home / "other.txt", home / "Logs/error.log");
    // Opening a FIFO for writing normally blocks until a reader comes, so a plain open in logit()
    // would hang the test at this point.
    ASSERT_EQ(::mkfifo((home / "Logs/engine.log").c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    logit(LogErrorAndEngine, false, SeverityInfo, 1, __FILE__, __LINE__, __func__, "%s", "line");
    const std::string lost = testing::internal::GetCapturedStderr();
    EXPECT_EQ(TempHome::ReadFile(home / "other.txt"), "kept\n");
    EXPECT_NE(lost.find(home / "Logs/error.log" + " file open error"), std::string::npos) << lost;
    EXPECT_NE(lost.find(home / "Logs/engine.log" + " file open error"), std::string::npos) << lost;
}

TEST_F(Startup, ALogsFolderMadeButUnusedCanBeTakenBack)
{
    // "Logs" does not exist yet, so this call makes it. Being both newly made and empty is what
    // lets RemoveUnusedLogsFolder() delete it.
    InitStartupValues(home.Path().string());
    ASSERT_TRUE(fs::is_directory(home / "Logs"));
    RemoveUnusedLogsFolder();
    EXPECT_FALSE(fs::exists(home / "Logs"));
    // One that was there before, or holds a log, stays.
    InitStartupValues(home.Path().string());
    logit(LogEngine, false, SeverityInfo, 1, __FILE__, __LINE__, __func__, "%s", "line");
    RemoveUnusedLogsFolder();
    EXPECT_TRUE(fs::exists(home / "Logs/engine.log"));
    // With its log gone the folder is empty again, so in the last round the only thing that keeps
    // it is that it stood there before InitStartupValues() ran.
    fs::remove(home / "Logs/engine.log");
    InitStartupValues(home.Path().string());
    RemoveUnusedLogsFolder();
    EXPECT_TRUE(fs::is_directory(home / "Logs"));
}

TEST_F(Startup, CreatesAMissingLogsFolder)
{
    // Guards the premise: if the folder were already there, the check after the start-up would
    // prove nothing.
    ASSERT_FALSE(fs::exists(home / "Logs"));
    InitStartupValues(home.Path().string());
    EXPECT_TRUE(fs::is_directory(home / "Logs"));
    logit(LogEngine, false, SeverityInfo, 1, __FILE__, __LINE__, __func__, "%s", "first line");
    EXPECT_NE(TempHome::ReadFile(home / "Logs/engine.log").find("first line\n"), std::string::npos);
}

TEST_F(Startup, HomeFoldersOfAnyDepth)
{
    fs::path deep = home.Path();
    for (int i = 0; i < 8; ++i) {
        // Eight nested names of 100 letters, "aaa..." to "hhh...", add 808 characters with their
        // separators. The whole path grows long while each single name stays within the usual
        // 255-byte limit.
        deep /= std::string(100, static_cast<char>('a' + i));
    }
    fs::create_directories(deep);
    ASSERT_GT(deep.string().size(), 800u);

    InitStartupValues(deep.string());
    logit(LogEngine, false, SeverityInfo, 1, __FILE__, __LINE__, __func__, "%s", "deep");
    EXPECT_EQ(LogFilePath(LogFile::Engine), (deep / "Logs" / "engine.log").string());
    EXPECT_NE(TempHome::ReadFile(LogFilePath(LogFile::Engine)).find("deep\n"), std::string::npos);
}

TEST_F(Startup, LogsFolderThatCannotBeMadeDoesNotStopTheProgram)
{
    // A regular file takes the name "Logs", so no folder can be made there and no log can be
    // opened below it.
    home.WriteFile("Logs", "a file where the folder should be");
    testing::internal::CaptureStderr();
    InitStartupValues(home.Path().string());
    // "Start" stands in place of __func__, which gives the "called from Start()" text below a
    // fixed value to compare with.
    logit(LogEngine, false, SeverityInfo, 1, __FILE__, __LINE__, "Start", "%s", "lost");
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("Logs folder create error"), std::string::npos) << told;
    EXPECT_NE(told.find("in logit() (called from Start()): " + (home / "Logs/engine.log") + " file open error"),
              std::string::npos)
        << told;
    // The second side's name is still set, so the failed folder did not cut the start-up short.
    EXPECT_EQ(_secondSideName, "Allies");
}

} // namespace
