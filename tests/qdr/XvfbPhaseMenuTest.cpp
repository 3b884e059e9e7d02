// A whole battle on a real X server: the test runs itself again on its own Xvfb, opens the
// bundled battle in the window, places the first reinforcement that arrives, presses
// Ctrl+N through every phase of every turn, answers each phase banner and report with
// real clicks and keys, and ends with the scenario's result in the victory dialog.
// Screenshots of the banner, the schedule, the arrivals and the victory dialog are kept.
#include "InfoRowTexts.h"
#include "MapStatus.h"
#include "MessageBox.h"
#include "PhaseDialog.h"
#include "PhaseMenuTestSupport.h"
#include "StartValues.h"
#include "VictoryDialog.h"
#include "VictoryTally.h"
#include "XvfbRun.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const char* const ChildMarker = "VELLMOOR_QDR_XVFB_PHASE_CHILD";

void Shoot(const std::string& name)
{
    ProcessWindowEvents();
    QTest::qWait(100);
    std::filesystem::create_directories(VELLMOOR_SCREENSHOTS);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(VELLMOOR_SCREENSHOTS "/" + name));
}

// Clicks a dialog's button by its control number.
void ClickButton(QDialog& dialog, const char* id)
{
    auto* button = dialog.findChild<QWidget*>(id);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

void CheckWholeBattleOnTheServer()
{
    GameHomeGuard home;
    GameOptions::Save.Set(false);
    ModalAnswerer answers;
    int banners = 0;
    bool placed = false;
    std::string victory;
    const std::function<void(QDialog&)> banner = [&](QDialog& dialog) {
        ++banners;
        if (banners == 1 || banners == 2) {
            Shoot("phase-banner-" + std::to_string(banners) + ".png");
        }
        // A left click closes it with OK; the answer stays for every later showing.
        QTest::mouseClick(&dialog, Qt::LeftButton);
        answers.Script("BlankDialog", banner);
    };
    answers.Script("BlankDialog", banner);
    const std::function<void(QDialog&)> report = [&](QDialog& dialog) {
        QTest::keyClick(&dialog, Qt::Key_Return);
        answers.Script("CommandDialog", report);
    };
    answers.Script("CommandDialog", report);
    const std::function<void(QDialog&)> arrivals = [&](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>("101");
        if (!placed && list && list->count() > 0) {
            Shoot("arrivals.png");
            const QPoint row = list->visualItemRect(list->item(0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
            placed = true;
        }
        if (dialog.isVisible()) {
            ClickButton(dialog, "2");
        }
        answers.Script("ArrivedDialog", arrivals);
    };
    answers.Script("ArrivedDialog", arrivals);
    answers.Script("VictoryLeader", [&](QDialog& dialog) {
        victory = static_cast<VictoryDialog&>(dialog).ControlText(127).toStdString();
        Shoot("victory.png");
        ClickButton(dialog, "1");
    });
    auto sink = std::make_shared<ScriptedMessageSink>();
    InstallMessageSink(sink);

    auto window = MakeShownWindow<PhaseMenu>();
    window->showMaximized();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    answers.Script("ScheduleDialog", [](QDialog& dialog) {
        Shoot("schedule.png");
        ClickButton(dialog, "1");
    });
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::AltModifier);
    Control& engine = window->Engine();
    const int lastTurn = engine.LastTurn();
    int presses = 0;
    while (sink->Shown().empty() && presses < 8 * lastTurn + 8) {
        // Without a window manager the closed dialogs leave no window active.
        if (!window->isActiveWindow()) {
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window.get(), 2000);
        }
        QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
        ++presses;
    }
    Shoot("battle-end.png");
    InstallMessageSink(nullptr);
    ASSERT_FALSE(sink->Shown().empty()) << presses << " presses, turn " << engine.Phase::Turn() << ", "
                                        << window->StatusBar().Text().toStdString() << ", "
                                        << testing::PrintToString(answers.Seen());
    EXPECT_EQ(sink->Shown()[0].text, "Time limit of scenario reached");
    EXPECT_EQ(engine.Phase::Turn(), lastTurn);
    EXPECT_TRUE(placed);
    EXPECT_EQ(victory, VictoryOutcomeText(VictoryTally::Of(engine).outcome, "French"));
    EXPECT_EQ(_battleResult, VictoryTally::Of(engine).ResultCode());
    EXPECT_GE(banners, 8 * lastTurn - 1);
    window->close();
}

const XvfbRun Server{"XvfbPhaseMenu", ChildMarker, "1280x800x24", "qdr-x11-leaks.supp"};

TEST(XvfbPhaseMenu, WholeBattle) { OnTheServer(Server, "WholeBattle", CheckWholeBattleOnTheServer); }

} // namespace
