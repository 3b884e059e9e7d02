// Reports in their dialog or on the map, the report settings, and the hot spot
// kept in step in the view, the panel and the status bar.
#include "ApplWindow.h"
#include "MapStatus.h"
#include "OptionsMenu.h"
#include "ReportDialog.h"
#include "WindowTestSupport.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Each "\n" becomes "\r\n" for the box, and one break at the very end is dropped. In
// "one\n\ntwo\n" the empty line in the middle therefore survives while the final break goes.
TEST(ReportText, LineBreaksAreExpandedAndTheLastOneDropped)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"one\n", "one"},
        {"one\ntwo", "one\r\ntwo"},
        {"one\n\ntwo\n", "one\r\n\r\ntwo"},
    };
    for (const auto& [text, box] : cases) {
        EXPECT_EQ(ReportBoxText(text), box) << text;
    }
}

TEST(ReportText, LongTextIsCutWithoutHalfALineBreak)
{
    // The limit is 10240 characters, so this head leaves room for just one more. A line break
    // needs two and is left out whole, while of "bc" the "b" still fits.
    const std::string head(10239, 'a');
    EXPECT_EQ(ReportBoxText(head + "\nmore"), head);
    EXPECT_EQ(ReportBoxText(head + "bc"), head + "b");
    EXPECT_EQ(ReportBoxText(std::string(20000, 'z')).size(), 10240u);
}

// Positions count from 1 and indices from 0. Both functions convert the array in place and return
// the count.
TEST(ListIndices, ToPositionsAndBack)
{
    int values[] = {0, 3, 7};
    EXPECT_EQ(ToListPositions(values, 3), 3);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[2], 8);
    // Only the first two values go back, so 1, 4, 8 becomes 0, 3, 8.
    EXPECT_EQ(ToListIndices(values, 2), 2);
    EXPECT_EQ(values[1], 3);
    EXPECT_EQ(ToListIndices(values, 0), 0);
    EXPECT_EQ(values[0], 0);
    // A negative count is treated like zero: nothing is converted and 0 is returned.
    EXPECT_EQ(ToListPositions(values, -1), 0);
}

class ReportDialogTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is built, and the tests here create
    // dialogs directly.
    ReportDialogTest() { WindowTestApplication(); }
};

TEST_F(ReportDialogTest, ClosesByItselfAfterTheDelay)
{
    ReportDialog dialog("ReportOKDialog", nullptr, true);
    dialog.SetAutoClose(true);
    dialog.SetDelay(200);
    dialog.SetReport("Volley\nat (3, 4)\n", "Fire Report");
    QElapsedTimer clock;
    clock.start();
    // Nobody presses a button, so exec returns only because the dialog accepts itself.
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // The bound is 10 ms under the delay, since a coarse Qt timer may fire up to 5 percent early.
    EXPECT_GE(clock.elapsed(), 190);
    EXPECT_EQ(dialog.windowTitle(), "Fire Report");
    EXPECT_EQ(dialog.Edit()->toPlainText(), "Volley\nat (3, 4)");
}

TEST_F(ReportDialogTest, StopKeepsItOpenWithOk)
{
    ReportDialog dialog("ReportOKDialog", nullptr, true);
    dialog.SetAutoClose(true);
    dialog.SetDelay(300);
    dialog.SetReport("text", "");
    bool stillOpen = false;
    QString label;
    // Both timers are set before exec, which blocks until the dialog closes. This click at 50 ms
    // comes well before the delay of 300 ms runs out and turns the button from Stop into OK.
    QTimer::singleShot(50, &dialog, [&] {
        EXPECT_EQ(dialog.OkButton()->text(), "Stop");
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        label = dialog.OkButton()->text();
    });
    // At 500 ms the delay has passed, so a dialog that is still visible was really stopped. The
    // second click then closes it as a normal OK.
    QTimer::singleShot(500, &dialog, [&] {
        stillOpen = dialog.isVisible();
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(label, "OK");
    // An empty caption, as given to SetReport above, falls back to this title.
    EXPECT_EQ(dialog.windowTitle(), "Report Dialog");
}

class WindowReportsTest : public ::testing::Test {
protected:
    GameHomeGuard home;
};

TEST_F(WindowReportsTest, OnMapResultsGoToTheMapAndNoDelayShowsNothing)
{
    auto window = MakeShownWindow<OptionsMenu>();
    // With this flag set, the report is written on the map at the given hex, here (10, 8), instead
    // of opening a dialog.
    window->Engine()._numbersOnly = true;
    window->ShowReport("12 casualties", "Fire Report", 10, 8);
    EXPECT_STREQ(window->View().OnMapText().Text(), "12 casualties");
    EXPECT_EQ(window->View().OnMapTextHex(), HexPos(10, 8));
    window->Engine()._numbersOnly = false;
    // A delay of 0 suppresses the report altogether; a modal dialog would hold up the test at this
    // point.
    window->SetReportDelay(0);
    window->ShowReport("nothing shown", "Fire Report", 1, 1);
    window->RestoreReportDelay();
    EXPECT_EQ(window->ReportDelay(), 1500);
    window->ClearFeedback();
    EXPECT_STREQ(window->View().OnMapText().Text(), "");
}

// Traces the single saved level: the first push sets 400, the second saves that 400 and sets 200,
// and the pop returns to 400. The settings from before the first push cannot be reached any more.
TEST_F(WindowReportsTest, PushAndPopKeepOneLevel)
{
    auto window = MakeShownWindow<OptionsMenu>();
    QWidget other;
    window->PushReportSettings(&other, true, 400);
    EXPECT_EQ(window->ReportParent(), &other);
    EXPECT_TRUE(window->ReportAutoClose());
    EXPECT_EQ(window->ReportDelay(), 400);
    window->PushReportSettings(&other, false, 200);
    EXPECT_TRUE(window->ReportAutoClose()) << "auto-close stays once on";
    window->PopReportSettings();
    EXPECT_EQ(window->ReportDelay(), 400) << "a second push overwrote the first saved values";
    EXPECT_EQ(window->ReportParent(), &other);
}

TEST_F(WindowReportsTest, CommandReportIsCaptionedBySideAndNotShownInContinuousMode)
{
    auto window = MakeShownWindow<OptionsMenu>();
    QString caption;
    // Set up before the call because the report runs modally: the callback fires inside
    // ShowCommandReport and has to close the dialog for it to return.
    QTimer::singleShot(100, [&] {
        if (auto* dialog = qobject_cast<ReportDialog*>(QApplication::activeModalWidget())) {
            caption = dialog->windowTitle();
            dialog->accept();
        }
    });
    window->ShowCommandReport("Reinforcements arrive", 1);
    EXPECT_EQ(caption, "Allies Command Report");
    // The flag is back to true once the dialog has been closed.
    EXPECT_TRUE(_commandReportIdle);
    window->Commands().Run(ApplWindow::ContinuousMode);
    // Emptied so that the caption of the first report cannot be taken for one of the second.
    caption.clear();
    window->ShowCommandReport("dropped", 0);
    EXPECT_TRUE(caption.isEmpty());
}

TEST_F(WindowReportsTest, SelectHexKeepsViewPanelAndStatusInStep)
{
    auto window = MakeShownWindow<OptionsMenu>();
    window->SelectHex(12, 7);
    EXPECT_EQ(window->View().CurrentHex(), HexPos(12, 7));
    EXPECT_EQ(window->StatusBar().CoordinatesText(), "(12, 7)");
    window->GoToHex(50, 30, true);
    EXPECT_EQ(window->View().CurrentHex(), HexPos(50, 30));
    // Read after the jump to (50, 30), so only the step to the neighbouring hex could change it.
    const int column = window->View().PosX();
    window->GoToHexIfNew(51, 30, false);
    EXPECT_EQ(window->View().PosX(), column) << "a hex near the middle does not scroll";
}

} // namespace
