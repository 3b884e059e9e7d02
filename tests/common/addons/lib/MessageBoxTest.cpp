// MessageBoxX over the installed sink, the scripted sink and the box type helpers.
#include "Auxiliary.h"
#include "LoggedHome.h"

#include <regex>

namespace {

using MessageBox = LoggedHome;

// Installs message sinks, calls MessageBoxX and compares the answers it returns with what the
// current sink recorded. The installed sink belongs to the process, so InstallMessageSink has to
// run before the call it is meant to catch, and a null puts a default one in place. The box type
// is one number that the helpers split into buttons, icon and declining answer. The last test
// raises _loglevel step by step and reads back the engine log after each call.
TEST_F(MessageBox, ScriptedAnswersInOrderThenTheDefault)
{
    auto scripted = std::make_shared<ScriptedMessageSink>(AnswerIgnore);
    scripted->QueueAnswer(AnswerYes);
    scripted->QueueAnswer(AnswerRetry);
    InstallMessageSink(scripted);

    EXPECT_EQ(MessageBoxX("Save the battle?", "Vellmoor", BoxYesNoCancel | BoxIconQuestion), AnswerYes);
    EXPECT_EQ(MessageBoxX("Disk full", "Error", BoxRetryCancel | BoxIconStop), AnswerRetry);
    // The queue held two answers and this is the third box, so the default given to the
    // constructor, AnswerIgnore, comes back. Null text and caption are recorded as empty strings.
    EXPECT_EQ(MessageBoxX(nullptr, nullptr, BoxOk), AnswerIgnore);

    ASSERT_EQ(scripted->Shown().size(), 3u);
    EXPECT_EQ(scripted->Shown()[0].text, "Save the battle?");
    EXPECT_EQ(scripted->Shown()[0].caption, "Vellmoor");
    // The buttons and the icon share one number: 3 for BoxYesNoCancel and 0x20 for
    // BoxIconQuestion.
    EXPECT_EQ(scripted->Shown()[0].type, 0x23u);
    EXPECT_EQ(scripted->Shown()[0].owner, BoxOwner::ActiveWindow);
    EXPECT_EQ(scripted->Shown()[2].text, "");
    EXPECT_EQ(scripted->Shown()[2].caption, "");
}

TEST(MessageBoxDefault, NeverWaitsAndDeclines)
{
    InstallMessageSink(nullptr);
    EXPECT_NE(dynamic_cast<ScriptedMessageSink*>(&CurrentMessageSink()), nullptr);
    // With nothing queued, the default sink gives the declining answer of the box: Cancel here,
    // and No below, where BoxYesNo has no Cancel.
    EXPECT_EQ(MessageBoxX("Try again?", "Error", BoxRetryCancel), AnswerCancel);
    EXPECT_EQ(MessageBoxX("Go on?", "Question", BoxYesNo), AnswerNo);
}

TEST(MessageBoxDefault, InstallReturnsTheReplacedSink)
{
    auto first = std::make_shared<ScriptedMessageSink>();
    InstallMessageSink(first);
    EXPECT_EQ(InstallMessageSink(nullptr), first);
}

TEST(MessageBoxType, ButtonsIconsAndDecliningAnswer)
{
    struct Case {
        unsigned type;
        BoxType buttons;
        BoxType icon;
        int declining;
    };
    // The low hex digit picks the buttons and the next one the icon: 0x34 is 4, BoxYesNo, and 3,
    // BoxIconWarning. In 0x5F neither 15 nor 5 is known, so it falls back to BoxOk without an
    // icon.
    const Case cases[] = {
        {0x00, BoxOk, BoxIconNone, AnswerOk},
        {0x01, BoxOkCancel, BoxIconNone, AnswerCancel},
        {0x12, BoxAbortRetryIgnore, BoxIconStop, AnswerAbort},
        {0x23, BoxYesNoCancel, BoxIconQuestion, AnswerCancel},
        {0x34, BoxYesNo, BoxIconWarning, AnswerNo},
        {0x45, BoxRetryCancel, BoxIconInformation, AnswerCancel},
        {0x5F, BoxOk, BoxIconNone, AnswerOk},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoxButtonsOf(c.type), c.buttons) << c.type;
        EXPECT_EQ(BoxIconOf(c.type), c.icon) << c.type;
        EXPECT_EQ(DecliningAnswer(c.type), c.declining) << c.type;
    }
}

TEST_F(MessageBox, TracedFromLevelTwo)
{
    // regex_match must cover the whole line, so time, program name and text have to be exact; just
    // the source line number may vary.
    const std::regex debug(
        R"(2024-03-05 14:07:09 vellmoor: \[DEBUG ID 0\] \(MessageBox\.cpp, line \d+, MessageBoxX\(\)\) )"
        R"(in MessageBoxX\(\), _pause_auto_scrollX 0)");
    const std::regex entering(
        R"(.* \[TRACE ID 2021\] \(MessageBox\.cpp, line \d+, MessageBoxX\(\)\) entering MessageBoxX\(\))");
    const std::regex exiting(
        R"(.* \[TRACE ID 2022\] \(MessageBox\.cpp, line \d+, MessageBoxX\(\)\) exiting MessageBoxX\(\))");

    _loglevel = 1;
    MessageBoxX("quiet", "INFO", BoxOk);
    EXPECT_TRUE(Lines(LogFile::Engine).empty());

    _loglevel = 2;
    MessageBoxX("debug", "INFO", BoxOk);
    std::vector<std::string> lines = Lines(LogFile::Engine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(lines[0], debug)) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], debug)) << lines[1];

    // Without removing the log, the two lines from level 2 would still be there and the count
    // below would be six.
    std::filesystem::remove(LogFilePath(LogFile::Engine));
    _loglevel = 3;
    MessageBoxX("trace", "INFO", BoxOk);
    lines = Lines(LogFile::Engine);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(std::regex_match(lines[0], entering)) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], debug)) << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], debug)) << lines[2];
    EXPECT_TRUE(std::regex_match(lines[3], exiting)) << lines[3];
    // All three calls reached the sink, the unlogged one too: the level changes the log, not the
    // box.
    EXPECT_EQ(sink->Shown().size(), 3u);
}

} // namespace
