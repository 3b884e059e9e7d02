// A whole battle against the computer on a real X server: the test runs itself again on its
// own Xvfb, hands the Allied side of the bundled battle to the computer through the AI menu
// and plays the French side with real clicks and keys from the first phase to the end of the
// scenario: it moves stacks, charges with cavalry, fires, melees, places an arrival and
// advances every phase, and the battle ends with its victory dialog. Screenshots of the
// moments a person wants to look at are kept, with the battle file the run ends in; the same
// battle played again by another run of the program ends in the same battle file.
#include "AIAction.h"
#include "BattlePlayer.h"
#include "FixedWeek.h"
#include "InfoRowTexts.h"
#include "MessageBox.h"
#include "RandomGlobals.h"
#include "ScriptedMessageSink.h"
#include "Sides.h"
#include "StartValues.h"
#include "VictoryDialog.h"
#include "VictoryTally.h"
#include "WindowTestSupport.h"
#include "XvfbRun.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

namespace {

const char* const ChildMarker = "VELLMOOR_QDR_XVFB_BATTLE_CHILD";
constexpr int French = 0;

// What one whole battle came to.
struct BattleEnd {
    std::string battle;
    std::string ending;
    std::string victory;
    PlayerLog log;
    bool placed = false;
    int computerRuns = 0;
};

class ScreenShots {
public:
    explicit ScreenShots(bool keep) : _keep(keep) {}
    void Take(const std::string& name)
    {
        if (!_keep || !_taken.insert(name).second) {
            return;
        }
        ProcessWindowEvents();
        QTest::qWait(100);
        std::filesystem::create_directories(VELLMOOR_SCREENSHOTS);
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromStdString(VELLMOOR_SCREENSHOTS "/battle-" + name + ".png"));
    }

private:
    bool _keep;
    std::set<std::string> _taken;
};

void ClickButton(QDialog& dialog, const char* id)
{
    auto* button = dialog.findChild<QWidget*>(id);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Answers every showing of the named dialog.
void AlwaysAnswer(ModalAnswerer& answers, const std::string& name, const std::function<void(QDialog&)>& answer)
{
    answers.Script(name, [&answers, name, answer](QDialog& dialog) {
        answer(dialog);
        AlwaysAnswer(answers, name, answer);
    });
}

// The dialogs of the battle answered as a player does: the banners by a click, the reports
// by Return, the first arrival placed by a double click on its row.
void AnswerTheBattlesDialogs(ModalAnswerer& answers, ScreenShots& shots, BattleEnd& end)
{
    AlwaysAnswer(answers, "BlankDialog", [](QDialog& dialog) { QTest::mouseClick(&dialog, Qt::LeftButton); });
    AlwaysAnswer(answers, "CommandDialog", [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); });
    AlwaysAnswer(answers, "ReportOKDialog", [&shots](QDialog& dialog) {
        shots.Take("fire-report");
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    AlwaysAnswer(answers, "ArrivedDialog", [&shots, &end](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>("101");
        if (!end.placed && list && list->count() > 0) {
            shots.Take("arrivals");
            const QPoint row = list->visualItemRect(list->item(0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
            end.placed = true;
        }
        if (dialog.isVisible()) {
            ClickButton(dialog, "2");
        }
    });
    answers.Script("VictoryLeader", [&shots, &end](QDialog& dialog) {
        end.victory = static_cast<VictoryDialog&>(dialog).ControlText(127).toStdString();
        shots.Take("victory");
        ClickButton(dialog, "1");
    });
}

bool ComputerRuns(PlayWindow& window)
{
    return window.Engine()._aiActive != 0 || window.ActionDialog()->isVisible() || !window.isEnabled();
}

// Lets the computer's run go on at Top speed (F8 in its action dialog) until it is over;
// true when it ran.
bool LetTheComputerRun(PlayWindow& window, ScreenShots& shots)
{
    AIAction& dialog = *window.ActionDialog();
    bool ran = false;
    while (ComputerRuns(window)) {
        ran = true;
        if (dialog.isVisible() && !(dialog.Running() && dialog.Speed() == 0)) {
            shots.Take("computer-report");
            QTest::keyClick(&dialog, Qt::Key_F8);
        }
        QTest::qWait(20);
    }
    return ran;
}

BattleEnd PlayWholeBattle(bool keepShots)
{
    GameHomeGuard home;
    GameOptions::Save.Set(false);
    ScreenShots shots(keepShots);
    BattleEnd end;
    ModalAnswerer answers;
    AnswerTheBattlesDialogs(answers, shots, end);
    auto sink = std::make_shared<ScriptedMessageSink>();
    InstallMessageSink(sink);
    // The same dice, path budget and choice order for every run.
    FixWeekOfYear();
    _randomSC.SetSeed(1813);
    _randomMTW.SetSeed(1813);
    auto window = MakePlayWindow();
    ForgetHeldKeys(*window);
    Control& engine = window->Engine();
    auto clock = std::make_shared<std::int64_t>(0);
    engine.SetPathClock([clock] { return std::chrono::nanoseconds(*clock += 5000); });
    engine.SetCandidateOrder([](std::vector<HexPos>&) {});
    engine._numbersOnly = false;
    window->showMaximized();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));

    ClickMenu(*window, {"AI", "Allies (Automatic)"});
    EXPECT_EQ(engine.AIMode(OtherSide(French)), 2);
    shots.Take("start");
    BattlePlayer player(*window, French);
    const int lastTurn = engine.LastTurn();
    std::tuple<int, int, int> played{-1, -1, -1};
    QElapsedTimer elapsed;
    elapsed.start();
    const auto ended = [&] { return !sink->Shown().empty() && sink->Shown().back().caption == "Command Report"; };
    while (!ended() && elapsed.elapsed() < 45 * 60 * 1000) {
        end.computerRuns += LetTheComputerRun(*window, shots) ? 1 : 0;
        if (ended()) {
            break;
        }
        const std::tuple<int, int, int> now{engine.Phase::Turn(), engine._side, engine._phase};
        if (engine._side == French && now != played) {
            played = now;
            player.PlayPhase();
            if (player.Log().moves > 0) {
                shots.Take("french-moves");
            }
            if (player.Log().resolved > 0) {
                shots.Take("melee");
            }
        }
        PressKeyWhenActive(*window, Qt::Key_N, Qt::ControlModifier);
    }
    shots.Take("end");
    InstallMessageSink(nullptr);
    for (const ShownBox& box : sink->Shown()) {
        if (box.caption == "Command Report") {
            end.ending = box.text;
        }
    }
    EXPECT_EQ(engine.Phase::Turn(), lastTurn) << window->Status().toStdString();
    EXPECT_EQ(end.victory, VictoryOutcomeText(VictoryTally::Of(engine).outcome, "French"));
    EXPECT_EQ(_battleResult, VictoryTally::Of(engine).ResultCode());
    std::ostringstream battle;
    engine.WriteBattle(battle);
    end.battle = battle.str();
    end.log = player.Log();
    engine.SetPathClock(nullptr);
    window->close();
    return end;
}

// The battle file the run ends in, kept with the screenshots.
const std::string BattleFile = VELLMOOR_SCREENSHOTS "/battle-end.btl";

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line where two battle files part, with both forms of it; empty when they agree.
std::string FirstDifference(const std::string& first, const std::string& second)
{
    std::istringstream a(first);
    std::istringstream b(second);
    std::string lineA;
    std::string lineB;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB) {
            return "";
        }
        if (moreA != moreB || lineA != lineB) {
            return "line " + std::to_string(line) + ": \"" + (moreA ? lineA : "(end)") + "\" then \"" +
                   (moreB ? lineB : "(end)") + "\"";
        }
    }
}

void CheckWholeBattleOnTheServer()
{
    const BattleEnd end = PlayWholeBattle(true);
    EXPECT_EQ(end.ending, "Time limit of scenario reached");
    EXPECT_TRUE(end.placed);
    EXPECT_GT(end.log.moves, 0);
    EXPECT_GT(end.log.charges, 0);
    EXPECT_GT(end.log.fires, 0);
    EXPECT_GT(end.log.melees, 0);
    EXPECT_GT(end.log.resolved, 0);
    EXPECT_GT(end.computerRuns, 0);
    std::filesystem::create_directories(VELLMOOR_SCREENSHOTS);
    std::ofstream(BattleFile) << end.battle;
}

const XvfbRun Server{"XvfbBattle", ChildMarker, "1280x800x24", "qdr-x11-leaks.supp"};

// The battle is played twice, each time by a program of its own on a server of its own,
// and both runs end in the same battle file.
TEST(XvfbBattle, FrenchAgainstTheComputerToTheEnd)
{
    const char* const name = "FrenchAgainstTheComputerToTheEnd";
    if (std::getenv(ChildMarker)) {
        OnTheServer(Server, name, CheckWholeBattleOnTheServer);
        return;
    }
    std::string ends[2];
    for (std::string& end : ends) {
        std::filesystem::remove(BattleFile);
        OnTheServer(Server, name, CheckWholeBattleOnTheServer);
        end = ReadWhole(BattleFile);
        ASSERT_FALSE(end.empty()) << "the run wrote no battle file";
    }
    EXPECT_EQ(FirstDifference(ends[0], ends[1]), "") << "the second run ends in another battle file";
}

} // namespace
