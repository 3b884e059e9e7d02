// The start-up values: home folder, the "Logs" folder and its four files, the second
// side's name.
#include "Auxiliary.h"
#include "Logging.h"
#include "Startup.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

namespace fs = std::filesystem;

// The guard around every test puts the start-up values back afterwards.
class Startup : public testing::Test {
protected:
    TempHome home;
};

TEST_F(Startup, KeepsTheErrorLogAndClearsTheOthers)
{
    home.WriteFile("Logs/error.log", "old error\n");
    home.WriteFile("Logs/engine.log", "old engine\n");
    home.WriteFile("Logs/ai.log", "old ai\n");
    home.WriteFile("Logs/path.log", "old path\n");

    InitStartupValues(home.Path().string());

    EXPECT_EQ(_GameHomeDirectory, home.Path().string());
    EXPECT_EQ(_secondSideName, "Allies");
    EXPECT_EQ(LogFilePath(LogFile::Error), home / "Logs/error.log");
    EXPECT_EQ(LogFilePath(LogFile::Engine), home / "Logs/engine.log");
    EXPECT_EQ(LogFilePath(LogFile::AI), home / "Logs/ai.log");
    EXPECT_EQ(LogFilePath(LogFile::Path), home / "Logs/path.log");
    EXPECT_FALSE(fs::exists(home / "Logs/engine.log"));
    EXPECT_FALSE(fs::exists(home / "Logs/ai.log"));
    EXPECT_FALSE(fs::exists(home / "Logs/path.log"));

    logit(LogErrorAndEngine, false, SeverityInfo, 1, __FILE__, __LINE__, __func__, "%s", "started");
    const std::string error = TempHome::ReadFile(home / "Logs/error.log");
    EXPECT_EQ(error.rfind("old error\n", 0), 0u);
    const std::regex startLine(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d )" + std::string(ProgramName()) +
                               R"(: \[INFO ID 1\] started\n)");
    EXPECT_TRUE(std::regex_match(error.substr(10), startLine)) << error;
    EXPECT_TRUE(std::regex_match(TempHome::ReadFile(home / "Logs/engine.log"), startLine));
}

TEST_F(Startup, CreatesAMissingLogsFolder)
{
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
    home.WriteFile("Logs", "a file where the folder should be");
    testing::internal::CaptureStderr();
    InitStartupValues(home.Path().string());
    logit(LogEngine, false, SeverityInfo, 1, __FILE__, __LINE__, "Start", "%s", "lost");
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("Logs folder create error"), std::string::npos) << told;
    EXPECT_NE(told.find("in logit() (called from Start()): " + (home / "Logs/engine.log") + " file open error"),
              std::string::npos)
        << told;
    EXPECT_EQ(_secondSideName, "Allies");
}

} // namespace
