// The log line format, destinations, level changes, limits and failure handling.
#include "LoggedHome.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <regex>

namespace {

using Logging = LoggedHome;

// Drives the logging functions inside the LoggedHome fixture and compares what they leave in the
// log files, on standard error and in the scripted message sink. The pinned clock and program name
// make every line predictable to the byte, so most checks compare whole texts. A test logs first
// and then reads the file back through Contents or Lines. The cap, the log paths and the level are
// state shared by all log calls, so a test sets them before the calls they should affect. The
// tests of newline folding and of the module name need no home and use no fixture.
struct LineCase {
    int severity;
    const char* sourceFile;
    const char* expected;
};

TEST_F(Logging, LineFormatBySeverity)
{
    // Debug, error and trace lines carry the file, line and function; info, notice and warning
    // lines leave them out. The source path is cut after its last separator of either kind, so
    // "a\\b/x.cpp" becomes "x.cpp".
    const LineCase cases[] = {
        {SeverityDebug, "dir\\x.cpp", "2024-03-05 14:07:09 vellmoor: [DEBUG ID 42] (x.cpp, line 12, f()) msg\n"},
        {SeverityDebug, "/src/dir/x.cpp", "2024-03-05 14:07:09 vellmoor: [DEBUG ID 42] (x.cpp, line 12, f()) msg\n"},
        {SeverityInfo, "x.cpp", "2024-03-05 14:07:09 vellmoor: [INFO ID 42] msg\n"},
        {SeverityNotice, "x.cpp", "2024-03-05 14:07:09 vellmoor: [NOTICE ID 42] msg\n"},
        {SeverityWarning, "x.cpp", "2024-03-05 14:07:09 vellmoor: [WARNING ID 42] msg\n"},
        {SeverityError, "x.cpp", "2024-03-05 14:07:09 vellmoor: [ERROR ID 42] (x.cpp, line 12, f()) msg\n"},
        {SeverityTrace, "a\\b/x.cpp", "2024-03-05 14:07:09 vellmoor: [TRACE ID 42] (x.cpp, line 12, f()) msg\n"},
    };
    for (const LineCase& c : cases) {
        // Log calls append, so the file is removed to leave just the line of this case.
        std::filesystem::remove(LogFilePath(LogFile::Engine));
        logit(LogEngine, false, c.severity, 42, c.sourceFile, 12, "f", "%s", "msg");
        EXPECT_EQ(Contents(LogFile::Engine), c.expected) << c.severity << " " << c.sourceFile;
    }
}

TEST_F(Logging, FormatsItsArgumentsButNeverAReadyText)
{
    logit(LogEngine, false, SeverityInfo, 1, "x.cpp", 1, "f", "in %s(), level %d of %.1f", "Load", 3, 2.5);
    // A ready text may hold percent signs from anywhere. Were it used as a format, %s and %n would
    // reach for arguments that were never passed.
    logit_text(LogEngine, false, SeverityInfo, 1, "x.cpp", 1, "f", "100% done %s %n %d");
    EXPECT_EQ(Lines(LogFile::Engine), (std::vector<std::string>{
                                          "2024-03-05 14:07:09 vellmoor: [INFO ID 1] in Load(), level 3 of 2.5",
                                          "2024-03-05 14:07:09 vellmoor: [INFO ID 1] 100% done %s %n %d",
                                      }));
}

TEST_F(Logging, AReadyTextShowsItsControlCharactersAsQuestionMarks)
{
    // A title read from a file, with a terminal's clear-screen sequence, a bell and a line end.
    logit_text(LogEngine, false, SeverityWarning, 0, "x.cpp", 1, "f", "title \x1b[2J\a\r\nnext\x7f");
    // Each control character becomes one question mark: one for the escape, three for the bell,
    // carriage return and newline, one for the delete character. The printable "[2J" stays, and
    // the newline at the end is the log's own.
    EXPECT_EQ(Contents(LogFile::Engine), "2024-03-05 14:07:09 vellmoor: [WARNING ID 0] title ?[2J???next?\n");
}

TEST_F(Logging, DestinationsReachTheirFiles)
{
    logit(LogErrorAndEngine, false, SeverityError, 200, "x.cpp", 5, "f", "both");
    logit(LogEngine, false, SeverityInfo, 1, "x.cpp", 5, "f", "engine only");
    // The lone newline turns into a space while the pair stays, as FoldNewlines does it.
    logit(LogAI, false, SeverityInfo, 1, "x.cpp", 5, "f", "one\ntwo\n\nthree");
    logit(LogPath, false, SeverityInfo, 1, "x.cpp", 5, "f", "path");
    // Neither 7 nor -1 is a destination, so both calls must write nothing; the count of files at
    // the end would show a stray one.
    logit(7, false, SeverityInfo, 1, "x.cpp", 5, "f", "nowhere");
    logit(-1, false, SeverityInfo, 1, "x.cpp", 5, "f", "nowhere");

    const std::string both = "2024-03-05 14:07:09 vellmoor: [ERROR ID 200] (x.cpp, line 5, f()) both\n";
    EXPECT_EQ(Contents(LogFile::Error), both);
    EXPECT_EQ(Contents(LogFile::Engine), both + "2024-03-05 14:07:09 vellmoor: [INFO ID 1] engine only\n");
    EXPECT_EQ(Contents(LogFile::AI), "2024-03-05 14:07:09 vellmoor: [INFO ID 1] one two\n\nthree\n");
    EXPECT_EQ(Contents(LogFile::Path), "2024-03-05 14:07:09 vellmoor: [INFO ID 1] path\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home / "Logs"), {}), 4);
}

// A log at its cap gives way to a new file; the older part holds the lines before, and the
// two together end with the newest line and leave none out in between.
TEST_F(Logging, AFullLogIsRotatedAndKeepsItsNewestLines)
{
    // The cap is in bytes. A line here takes 54 with its newline, so a file has room for 18 of
    // them (972 bytes) and the 100 lines force several rotations.
    SetLogFileCap(1000);
    const std::string prefix = "2024-03-05 14:07:09 vellmoor: [WARNING ID 0] line ";
    for (int i = 0; i < 100; ++i)
        logit(LogErrorAndEngine, false, SeverityWarning, 0, "x.cpp", 1, "f", "line %03d", i);
    for (LogFile file : {LogFile::Error, LogFile::Engine}) {
        const std::string path = LogFilePath(file);
        EXPECT_LE(std::filesystem::file_size(path), 1000u);
        EXPECT_LE(std::filesystem::file_size(RotatedLogPath(path)), 1000u);
        // The older part goes first, so that the lines come out in the order they were logged.
        std::istringstream both(TempHome::ReadFile(RotatedLogPath(path)) + TempHome::ReadFile(path));
        std::vector<std::string> lines;
        for (std::string line; std::getline(both, line);)
            lines.push_back(line);
        // A file holds 1000 / line length lines, so the two hold at least that many.
        ASSERT_GE(lines.size(), 1000 / (prefix.size() + 4));
        for (std::size_t k = 0; k < lines.size(); ++k) {
            char expected[8];
            // Counts back from the last line, 099: if 28 lines are left, the first has to be 072.
            // A gap or a repeated line at the seam of the two files would shift the numbers.
            std::snprintf(expected, sizeof expected, "%03zu", 100 - lines.size() + k);
            EXPECT_EQ(lines[k], prefix + expected);
        }
    }
    // A line longer than the cap still goes in whole, into a file of its own.
    const std::string longText(3000, 'x');
    logit_text(LogEngine, false, SeverityInfo, 0, "x.cpp", 1, "f", longText);
    EXPECT_EQ(Contents(LogFile::Engine), "2024-03-05 14:07:09 vellmoor: [INFO ID 0] " + longText + "\n");
}

// Where the older part cannot be made (a folder stands in its way) the log starts afresh.
TEST_F(Logging, AFullLogWithoutRoomForItsOlderPartStartsAfresh)
{
    SetLogFileCap(200);
    std::filesystem::create_directory(RotatedLogPath(LogFilePath(LogFile::Path)));
    // Something inside the folder keeps it from being removed as an empty one, so the older part
    // really cannot take its place.
    std::filesystem::create_directory(RotatedLogPath(LogFilePath(LogFile::Path)) + "/keep");
    for (int i = 0; i < 20; ++i)
        logit(LogPath, false, SeverityInfo, 0, "x.cpp", 1, "f", "path %02d", i);
    // Each line is 50 bytes long, so four fill the cap exactly and the 20 lines make the log start
    // afresh more than once.
    EXPECT_LE(std::filesystem::file_size(LogFilePath(LogFile::Path)), 200u);
    EXPECT_EQ(Lines(LogFile::Path).back(), "2024-03-05 14:07:09 vellmoor: [INFO ID 0] path 19");
}

TEST_F(Logging, StandardErrorGetsTheLine)
{
    testing::internal::CaptureStderr();
    logit(LogStdErr, false, SeverityNotice, 3, "x.cpp", 5, "f", "to stderr");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "2024-03-05 14:07:09 vellmoor: [NOTICE ID 3] to stderr\n");
}

TEST_F(Logging, BoxShowsTheSameLineCaptionedWithTheSeverity)
{
    logit(LogEngine, true, SeverityWarning, 9, "x.cpp", 5, "f", "careful");
    // The same severity without the box flag: the line is logged, but the sink must still hold
    // only the first box.
    logit(LogEngine, false, SeverityWarning, 9, "x.cpp", 5, "f", "quiet");
    ASSERT_EQ(sink->Shown().size(), 1u);
    EXPECT_EQ(sink->Shown()[0].text, "2024-03-05 14:07:09 vellmoor: [WARNING ID 9] careful\n");
    EXPECT_EQ(sink->Shown()[0].caption, "WARNING");
    EXPECT_EQ(sink->Shown()[0].type, static_cast<unsigned>(BoxOk));
    EXPECT_EQ(sink->Shown()[0].owner, BoxOwner::None) << "a log line's box belongs to no window";
}

TEST_F(Logging, OverlongTextsAreCut)
{
    const std::string longText(20000, 'x');
    logit(LogEngine, false, SeverityInfo, 1, "x.cpp", 5, "f", "%s", longText.c_str());
    const std::string line = Contents(LogFile::Engine);
    // The limit counts the prefix and the newline as well, so a cut line still ends properly and
    // the next one starts on its own line.
    EXPECT_EQ(line.size(), static_cast<std::size_t>(MaxLogLineLength));
    EXPECT_EQ(line.rfind("2024-03-05 14:07:09 vellmoor: [INFO ID 1] xxx", 0), 0u);
    EXPECT_EQ(line.back(), '\n');

    // This function has a limit of its own and adds neither a prefix nor a newline, so the file
    // holds nothing but the cut text.
    logtext(LogPath, "x.cpp", "%s", longText.c_str());
    EXPECT_EQ(Contents(LogFile::Path), std::string(MaxLogTextLength, 'x'));
}

TEST_F(Logging, LogtextWritesTheTextUnchanged)
{
    // The newline inside the text is not folded here, and the second call goes on exactly where
    // the first one stopped.
    logtext(LogAI, "AI.cpp", "%02d:%02d %s\n", 9, 5, "a\nb");
    logtext(LogAI, "AI.cpp", "%s", "rest");
    EXPECT_EQ(Contents(LogFile::AI), "09:05 a\nb\nrest");
    EXPECT_TRUE(sink->Shown().empty());
}

TEST_F(Logging, UnopenableLogIsToldOnceAndTheProgramGoesOn)
{
    // The folder "gone" is never created, so opening the log fails each time.
    const std::string missing = (home.Path() / "gone" / "engine.log").string();
    SetLogFilePath(LogFile::Engine, missing);
    testing::internal::CaptureStderr();
    logit(LogEngine, false, SeverityInfo, 1, "x.cpp", 5, "Caller", "first");
    logit(LogEngine, false, SeverityInfo, 1, "x.cpp", 5, "Caller", "second");
    logtext(LogEngine, "Other.cpp", "third");
    const std::string told = testing::internal::GetCapturedStderr();
    // Only the first failure is told, with the caller's name and the line that could not be
    // logged. The second call stays silent, and so does logtext, although it is another function.
    EXPECT_EQ(told, "in logit() (called from Caller()): " + missing +
                        " file open error\n2024-03-05 14:07:09 vellmoor: [INFO ID 1] first\n");

    // The engine log still cannot be opened; that must not keep the line from the error log, the
    // other half of this destination.
    logit(LogErrorAndEngine, false, SeverityInfo, 1, "x.cpp", 5, "Caller", "error log still written");
    EXPECT_EQ(Contents(LogFile::Error), "2024-03-05 14:07:09 vellmoor: [INFO ID 1] error log still written\n");
}

TEST_F(Logging, FatalLineEndsTheProgramWithCodeOne)
{
    // The call runs in a child process, since it ends the program. The parent then reads the file,
    // so the line has to be written out before the exit. The empty pattern accepts whatever the
    // child prints.
    EXPECT_EXIT(logit_fatal(LogErrorAndEngine, false, SeverityError, 200, "x.cpp", 5, "f", "calloc() failure"),
                testing::ExitedWithCode(1), "");
    EXPECT_EQ(Contents(LogFile::Error),
              "2024-03-05 14:07:09 vellmoor: [ERROR ID 200] (x.cpp, line 5, f()) calloc() failure\n");
}

TEST(LoggingFoldNewlines, FoldsLoneNewlinesOnly)
{
    // A newline is folded when it has no other newline beside it and is not the last character. So
    // "a\nb\n" keeps its line end, a run of two or three stays whole, and a single newline at the
    // start becomes a space.
    const std::pair<const char*, const char*> cases[] = {
        {"a\nb\n", "a b\n"},
        {"a\n\nb", "a\n\nb"},
        {"a\nb\nc", "a b c"},
        {"\nb", " b"},
        {"\n", "\n"},
        {"", ""},
        {"a\n\n\nb\nc", "a\n\n\nb c"},
    };
    for (const auto& [input, expected] : cases) {
        std::string text = input;
        FoldNewlines(text);
        EXPECT_EQ(text, expected) << testing::PrintToString(std::string(input));
    }
}

TEST_F(Logging, SetLogLevelUpFromZero)
{
    // The entering trace is due while the level is still 0 and is not written; the exiting trace
    // comes after the change and is. With the info line between them that makes two lines.
    SetLogLevel(5);
    EXPECT_EQ(_loglevel, 5);
    const std::vector<std::string> lines = Lines(LogFile::Engine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "2024-03-05 14:07:09 vellmoor: [INFO ID 1] in SetLogLevel(), old log level 0, new log level 5");
    // Matched by pattern because the line number in Logging.cpp moves with every edit there.
    EXPECT_TRUE(std::regex_match(lines[1],
                                 std::regex(R"(2024-03-05 14:07:09 vellmoor: \[TRACE ID 2012\] )"
                                            R"(\(Logging\.cpp, line \d+, SetLogLevel\(\)\) exiting SetLogLevel\(\))")))
        << lines[1];
    // Only the info line gets a box; the trace goes to the file alone.
    ASSERT_EQ(sink->Shown().size(), 1u);
    EXPECT_EQ(sink->Shown()[0].text, lines[0] + "\n");
    EXPECT_EQ(sink->Shown()[0].caption, "INFO");
}

TEST_F(Logging, SetLogLevelDownToZero)
{
    // Set directly, because raising it through SetLogLevel would log lines of its own.
    _loglevel = 3;
    SetLogLevel(0);
    const std::vector<std::string> lines = Lines(LogFile::Engine);
    // The reverse of raising the level: the entering trace is still written at level 3, and the
    // exiting one is dropped at level 0.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(
        std::regex_match(lines[0], std::regex(R"(.* \[TRACE ID 2011\] \(Logging\.cpp, line \d+, SetLogLevel\(\)\) )"
                                              R"(entering SetLogLevel\(\))")))
        << lines[0];
    EXPECT_EQ(lines[1], "2024-03-05 14:07:09 vellmoor: [INFO ID 1] in SetLogLevel(), old log level 3, new log level 0");
}

TEST(LoggingModuleName, ProgramAndModuleNamesFromThePath)
{
    // Either kind of slash ends the folder part, and the module name loses only the last
    // extension: "game.tar.gz" gives "game.tar". The dot in the folder "v1.2" plays no part, and
    // an empty path gives two empty names.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/usr/games/vellmoor", "vellmoor", "vellmoor"},
        {"C:\\Games\\Vellmoor.exe", "Vellmoor.exe", "Vellmoor"},
        {"/opt/v1.2/game.tar.gz", "game.tar.gz", "game.tar"},
        {"", "", ""},
    };
    for (const auto& [path, program, module] : cases) {
        SetModuleNameFromPath(path);
        EXPECT_STREQ(ProgramName(), program) << path;
        EXPECT_STREQ(ModuleName(), module) << path;
    }
}

TEST(LoggingModuleName, ReadFromTheRunningProgram)
{
    InitModuleName();
    // The expected name is the one the GNU C library keeps for the running program, without its
    // folders.
    EXPECT_STREQ(ProgramName(), program_invocation_short_name);
}

} // namespace
