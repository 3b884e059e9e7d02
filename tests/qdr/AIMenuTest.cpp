// The computer opponent's layer in the main window, against the real engine on
// the bundled battle: the side modes, activation, the speeds, the status text,
// the action dialog and whole runs of the computer's side at Top speed.
#include "AIAction.h"
#include "AIMenuTestSupport.h"
#include "Item.h"
#include "LeaderList.h"
#include "MapStatus.h"
#include "MapView.h"
#include "OptionalRule.h"
#include "RandomGlobals.h"
#include "Sides.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>

namespace {

// Tests the action dialog alone over a plain widget, which stands where the main window would and
// shows whether it is held off. The counters tell Step from Cancel without an engine or a run.
class AIActionTest : public ::testing::Test {
protected:
    AIActionTest()
    {
        main.show();
        dialog.SetCallbacks([this] { ++steps; }, [this] { ++cancels; });
    }

    QApplication& application = WindowTestApplication();
    QWidget main;
    AIAction dialog{&main};
    int steps = 0;
    int cancels = 0;
};

TEST_F(AIActionTest, AReportHoldsOffTheMainWindowUntilStep)
{
    dialog.ShowReport("Moving 2nd Brigade\n");
    EXPECT_FALSE(main.isEnabled());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Edit()->toPlainText(), "Moving 2nd Brigade\n");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The place is reckoned from the frame, title bar included: 20 pixels from the right edge and
    // 60 from the bottom. On a screen of 800 x 600 a frame of 300 x 200 would go to (480, 340).
    const QPoint placed(screen.width() - dialog.frameGeometry().width() - 20,
                        screen.height() - dialog.frameGeometry().height() - 60);
    EXPECT_EQ(dialog.frameGeometry().topLeft(), placed);
    QTest::mouseClick(dialog.StepButton(), Qt::LeftButton);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(steps, 1);
    // Nothing waits now: neither Step nor a speed continues the run again.
    dialog.SetSpeed(500, true);
    EXPECT_EQ(steps, 0 + 1);
    EXPECT_TRUE(dialog.Running());
    // Placed once: the player's place is kept.
    dialog.move(10, 10);
    dialog.ShowReport("again");
    EXPECT_EQ(dialog.frameGeometry().topLeft(), QPoint(10, 10));
}

TEST_F(AIActionTest, EscAndClosingAreCancel)
{
    dialog.ShowReport("Fire");
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(main.isEnabled());
    dialog.ShowReport("Fire");
    // Closing by the window frame has to end like Esc. If it only hid the dialog, the main window
    // would stay disabled with nothing left to enable it.
    dialog.close();
    EXPECT_EQ(cancels, 2);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(steps, 0);
}

TEST_F(AIActionTest, RunningStepsByTheTimerAndTopSpeedStaysHidden)
{
    dialog.SetSpeed(0, true);
    EXPECT_TRUE(dialog.Running());
    // The button names what a click will do, not the present state: "Pause" while running and
    // "Run" while paused.
    EXPECT_EQ(dialog.RunButton()->text(), "Pause");
    dialog.ShowReport("Move");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(main.isEnabled());
    // The step comes from a timer and so needs the event loop. Until it fires, the main window
    // stays disabled, as checked above.
    EXPECT_TRUE(QTest::qWaitFor([this] { return steps == 1; }, 2000));
    EXPECT_TRUE(main.isEnabled());
    // Paused at Top speed the dialog waits for the player and so it is shown: the
    // main window is never held off with nothing to click.
    dialog.ToggleRun();
    EXPECT_EQ(dialog.RunButton()->text(), "Run");
    dialog.ShowReport("Move");
    EXPECT_TRUE(dialog.isVisible());
    // Long enough for a timer without delay to fire, so an unchanged count shows that the pause
    // holds back the step.
    QTest::qWait(30);
    EXPECT_EQ(steps, 1);
    QTest::mouseClick(dialog.RunButton(), Qt::LeftButton);
    // Run does not wait for the timer: the click both resumes and steps the report that was
    // waiting, so the count is already 2.
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(AIActionTest, HiddenAtTopSpeedEveryReportComesWithItsTextAndShowingHoldsTheLast)
{
    QStringList seen;
    // The lambda keeps a reference to the local list while the connection lasts as long as the
    // dialog, so no report may be shown after the test body has ended.
    QObject::connect(&dialog, &AIAction::ReportShown, [&seen](const QString& text) { seen << text; });
    // Taken as a child widget by its object name, so the checks at the end read the widget's own
    // text without going through Edit().
    const auto* edit = dialog.findChild<QPlainTextEdit*>("1401");
    dialog.SetSpeed(0, true);
    const QStringList reports{"Moving 2nd Brigade\n", "Moving 1st Hussars\nto (3, 4)", "A/I processing completed"};
    for (const QString& report : reports) {
        dialog.ShowReport(report.toStdString());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.Edit()->toPlainText(), report);
        // Each report has to be stepped before the next one is shown; Waiting turns false when the
        // timer has done so.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !dialog.Waiting(); }, 2000));
    }
    EXPECT_EQ(seen, reports);
    // A report that came while hidden is in the edit as soon as the dialog shows.
    dialog.ShowReport("Firing 3rd Battery");
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    EXPECT_EQ(edit->toPlainText(), "Firing 3rd Battery");
    // Shown, a report goes into the edit at once.
    dialog.ShowReport("Melee at (5, 6)");
    EXPECT_EQ(edit->toPlainText(), "Melee at (5, 6)");
}

TEST_F(AIActionTest, PausedTheTimerStopsAndResumingArmsIt)
{
    dialog.SetSpeed(500, true);
    dialog.ShowReport("Move");
    dialog.SetPaused(true);
    // Longer than the delay of 500 ms, so a timer still armed would have stepped by now.
    QTest::qWait(700);
    EXPECT_EQ(steps, 0);
    dialog.SetPaused(false);
    EXPECT_TRUE(QTest::qWaitFor([this] { return steps == 1; }, 2000));
    // Reset goes back to Medium speed, a delay of 1000 ms, and clears the pause.
    dialog.Reset();
    EXPECT_EQ(dialog.Speed(), 1000);
    EXPECT_FALSE(dialog.Paused());
}

class AIMenuTest : public ::testing::Test {
protected:
    // The reports of these tests are shown in the action dialog.
    AIMenuTest() : window(MakeShownWindow<AIMenuWindow>()), engine(window->Engine()) { engine._numbersOnly = false; }

    QString Status() const { return window->StatusBar().Text(); }
    // The engine's own status text without the window's additions. Tests compare the status bar
    // with it alone, or with the expected suffix appended.
    std::string EngineStatus() const
    {
        XCString text;
        engine.StatusText(text);
        return text.Text();
    }
    // Runs the command; the dialog it opens gets act, then is closed by its OK
    // button or by Esc.
    template <typename Act> void RunWithDialog(unsigned command, Act act, bool ok = true)
    {
        // Running the command blocks in the modal dialog's own event loop, so the work is queued
        // beforehand and carried out inside that loop. The references it captures stay valid
        // because the command returns only after the dialog has closed; use this only for commands
        // that do open a modal dialog.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            act(*modal);
            if (ok) {
                QTest::mouseClick(modal->findChild<QPushButton*>("1"), Qt::LeftButton);
            } else {
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        window->Commands().Run(command);
    }

    // The order matters: the home guard and the scripted boxes are in place before the window is
    // built and outlive it, and the engine reference is bound to the finished window.
    GameHomeGuard home;
    ScriptedBoxes boxes;
    std::unique_ptr<AIMenuWindow> window;
    Control& engine;
};

TEST_F(AIMenuTest, ModeCommandsSetTheSidesModeAndItsCheckMark)
{
    // The checks below rely on side 0 being the one to move: handing over side 1 must then start
    // no run.
    ASSERT_EQ(engine._side, 0);
    window->Commands().Run(AIMenu::AlliedAutomaticFog);
    EXPECT_EQ(engine.AIMode(1), 2);
    EXPECT_TRUE(engine.HasFogOfWar(1));
    // The check marks are read from the actions, so they are refreshed after each command before a
    // test looks at them.
    window->Commands().UpdateStates();
    EXPECT_TRUE(window->Commands().Action(907)->isChecked());
    EXPECT_FALSE(window->Commands().Action(906)->isChecked());
    EXPECT_TRUE(window->Commands().Action(900)->isChecked());
    // Side 1 is not to move: no run starts.
    EXPECT_FALSE(window->ActionDialog()->isVisible());
    window->Commands().Run(AIMenu::AlliedManual);
    EXPECT_EQ(engine.AIMode(1), 0);
    window->Commands().UpdateStates();
    EXPECT_TRUE(window->Commands().Action(904)->isChecked());

    window->SetSpecialMode(MultiPlayerMode::DirectPlayHost, 1);
    // The local side is now 1: commands 900, 902 and 903 belong to the other side, and 907 is the
    // local side's own command but with fog.
    for (const unsigned refused : {900u, 902u, 903u, 907u}) {
        window->Commands().Run(refused);
        EXPECT_EQ(Status(), "A/I cannot be changed when using special modes") << refused;
    }
    EXPECT_EQ(engine.AIMode(0), 0);
    window->Commands().Run(AIMenu::AlliedAutomatic);
    EXPECT_EQ(engine.AIMode(1), 2);
    EXPECT_FALSE(engine.HasFogOfWar(1));
}

TEST_F(AIMenuTest, StatusTextNamesTheRunAndItsSpeed)
{
    window->UpdateStatusText();
    EXPECT_EQ(Status().toStdString(), EngineStatus());
    // The speeds do nothing while the side to move is manual and no run was begun.
    window->Commands().Run(AIMenu::FastSpeed);
    EXPECT_EQ(window->ActionDialog()->Speed(), 1000);
    // The answer is queued first, because the question is asked and answered while the command
    // runs.
    boxes.Sink().QueueAnswer(AnswerOk);
    window->Commands().Run(AIMenu::ActivateAI);
    ASSERT_EQ(boxes.Sink().Shown().size(), 1u);
    EXPECT_EQ(boxes.Sink().Shown()[0].text, "OK to activate AI?");
    EXPECT_EQ(boxes.Sink().Shown()[0].caption, "Ask Before Activating AI");
    EXPECT_EQ(boxes.Sink().Shown()[0].type, unsigned(BoxOkCancel | BoxIconQuestion));
    EXPECT_TRUE(window->OneShot());
    EXPECT_EQ(Status().toStdString(), EngineStatus() + " (A/I Control) (Speed: Medium)");
    ASSERT_TRUE(window->ActionDialog()->isVisible());
    // While a report waits the main window is disabled, so the speed keys have to work in the
    // dialog too.
    QTest::keyClick(window->ActionDialog(), Qt::Key_F7);
    EXPECT_EQ(window->ActionDialog()->Speed(), 500);
    // Esc stops the run: the side is manual again and the text complete.
    QTest::keyClick(window->ActionDialog(), Qt::Key_Escape);
    EXPECT_FALSE(window->OneShot());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(Status().toStdString(), EngineStatus());
    EXPECT_EQ(engine._aiActive, 0);
}

TEST_F(AIMenuTest, ActivateAsksAndRefuses)
{
    boxes.Sink().QueueAnswer(AnswerCancel);
    window->Commands().Run(AIMenu::ActivateAI);
    EXPECT_FALSE(window->ActionDialog()->isVisible());
    EXPECT_FALSE(window->OneShot());
    // Set by hand to look like a run in progress. It is cleared again below, so that the next
    // refusal can come only from the special mode.
    engine._aiActive = 1;
    window->Commands().Run(AIMenu::ActivateAI);
    EXPECT_EQ(Status(), "A/I is already active");
    engine._aiActive = 0;
    window->SetSpecialMode(MultiPlayerMode::PlayByEmail, 0);
    window->Commands().Run(AIMenu::ActivateAI);
    EXPECT_EQ(Status(), "A/I cannot be changed when using special modes");
    // The one box is the question cancelled at the start; both refusals came without asking.
    EXPECT_EQ(boxes.Sink().Shown().size(), 1u);
}

TEST_F(AIMenuTest, ActivatedRunEndsThePhaseAndLeavesTheSideManual)
{
    boxes.Sink().QueueAnswer(AnswerOk);
    window->Commands().Run(AIMenu::ActivateAI);
    ASSERT_TRUE(window->ActionDialog()->isVisible());
    QTest::keyClick(window->ActionDialog(), Qt::Key_F8);
    // A run is over only when the step says so and the engine is no longer marked active. The wait
    // of up to ten minutes is a limit for a whole phase of the real engine, not an expected time.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return window->Step() == AIMenu::RunFinished && engine._aiActive == 0; }, 600000));
    EXPECT_EQ(window->advances, 1);
    // Activation lends the side to the computer for one run without changing its mode, so there is
    // nothing to set back afterwards.
    EXPECT_EQ(engine.AIMode(0), 0);
    EXPECT_FALSE(window->OneShot());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(Status().toStdString(), EngineStatus());
}

TEST_F(AIMenuTest, AdvantageAndAutoDefensiveFireDialogsStoreTheirValues)
{
    engine._advantage = 30;
    RunWithDialog(AIMenu::SetAdvantage, [](QWidget& dialog) {
        auto* slider = dialog.findChild<QSlider*>("101");
        ASSERT_NE(slider, nullptr);
        // The slider runs against the stored value: advantage = 100 - slider. A stored 30 shows as
        // 70, the slider's minimum stores 100, and a slider at 100 stores 0.
        EXPECT_EQ(slider->value(), 70);
        EXPECT_EQ(dialog.windowTitle(), "Advantage Dialog");
        slider->setValue(slider->minimum());
    });
    EXPECT_EQ(engine._advantage, 100);
    RunWithDialog(AIMenu::SetAdvantage, [](QWidget& dialog) { dialog.findChild<QSlider*>("101")->setValue(100); });
    EXPECT_EQ(engine._advantage, 0);
    RunWithDialog(
        AIMenu::SetAdvantage, [](QWidget& dialog) { dialog.findChild<QSlider*>("101")->setValue(200); }, false);
    EXPECT_EQ(engine._advantage, 0);
    window->SetSpecialMode(MultiPlayerMode::HotSeat, 0);
    // In a special mode the dialog still opens; it is the new value that is refused after OK, with
    // a message in the status bar.
    RunWithDialog(AIMenu::SetAdvantage, [](QWidget& dialog) { dialog.findChild<QSlider*>("101")->setValue(200); });
    EXPECT_EQ(engine._advantage, 0);
    EXPECT_EQ(Status(), "Advantage value cannot be changed during Special modes");

    engine._rules |= OptionalRule::ManualDefensiveFire;
    engine._rules &= ~OptionalRule::AutoDefensiveFire;
    window->Commands().Run(AIMenu::AutoDefensiveFire);
    EXPECT_EQ(Status(), "Auto Defensive Fire Optional Rule not set");
    engine._rules |= OptionalRule::AutoDefensiveFire;
    // The two ranges differ on purpose, so the test can tell which one the dialog shows and
    // changes. The button id is 101 plus the range: 2 checks button 103, and clicking 102 stores
    // 1. The artillery range must stay at 3.
    engine._autoFireRange[AutoFireOther][0] = 2;
    engine._autoFireRange[AutoFireArtillery][0] = 3;
    RunWithDialog(AIMenu::AutoDefensiveFire, [](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Auto DF Dialog");
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("103")->isChecked());
        for (const char* id : {"104", "105", "106"}) {
            EXPECT_FALSE(dialog.findChild<QRadioButton*>(id)->isChecked()) << id;
        }
        QTest::mouseClick(dialog.findChild<QRadioButton*>("102"), Qt::LeftButton);
    });
    EXPECT_EQ(engine._autoFireRange[AutoFireOther][0], 1);
    EXPECT_EQ(engine._autoFireRange[AutoFireArtillery][0], 3);
}

TEST_F(AIMenuTest, CommandControlTakesTheChosenLeadersAndEscKeepsTheMode)
{
    std::vector<const Item*> shown;
    RunWithDialog(
        AIMenu::AlliedCommandControl,
        [&](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Leader Selection Dialog");
            auto* list = dialog.findChild<LeaderList*>("101");
            ASSERT_NE(list, nullptr);
            ASSERT_GE(list->count(), 2);
            // A leader is selected before Esc, so the unchanged mode shows that a selection alone
            // has no effect.
            list->item(1)->setSelected(true);
        },
        false);
    EXPECT_EQ(engine.AIMode(1), 0);
    RunWithDialog(AIMenu::AlliedCommandControl, [&](QWidget& dialog) {
        auto* list = dialog.findChild<LeaderList*>("101");
        for (const int row : {0, 2}) {
            list->item(row)->setSelected(true);
            // Remembers the items behind the chosen rows, to compare them with the engine's list
            // after the dialog has gone.
            shown.push_back(list->ItemAt(row)->item);
        }
    });
    EXPECT_EQ(engine.AIMode(1), 1);
    ASSERT_EQ(engine._leaders[1].Count(), 2);
    // The engine's list counts from 1, and the leaders stand in it in the order of the dialog's
    // rows.
    EXPECT_EQ(engine._leaders[1].Item(1)->_item, shown[0]);
    EXPECT_EQ(engine._leaders[1].Item(2)->_item, shown[1]);
    for (const auto* node = engine._leaders[1].First(); node; node = node->_next) {
        EXPECT_EQ(SideOfSlot(node->_item->NationSlot()), 1);
    }
}

// Hands the side to move of the bundled battle to the computer, takes its first
// report at Medium speed, runs the rest at Top speed and gives the battle file.
// The reports are shown on the map or in the action dialog.
// The bundled battle for reproducible play: fixed seeds before the battle opens (it
// draws the computer's script), a path clock that moves by a fixed tick at each read,
// the opportunity-fire candidates in the order the engine lists them.
std::unique_ptr<AIMenuWindow> ReproducibleWindow()
{
    _randomSC.SetSeed(1813);
    _randomMTW.SetSeed(1813);
    auto window = MakeShownWindow<AIMenuWindow>();
    Control& engine = window->Engine();
    // The counter is shared with the lambda and so lives as long as the engine keeps the clock.
    // Each read moves it by 5000 ns, giving 5000, 10000 and so on, which makes anything measured
    // by it depend on the number of reads and not on the machine's speed.
    auto clock = std::make_shared<std::int64_t>(0);
    engine.SetPathClock([clock] { return std::chrono::nanoseconds(*clock += 5000); });
    engine.SetCandidateOrder([](std::vector<HexPos>&) {});
    return window;
}

// Gives the battle written after the run and puts the one written just before it into the last
// parameter, so a caller can check both that the run changed something and that two runs began
// alike.
std::string RunComputerSideAtTopSpeed(bool phaseBased, bool onMap, std::string& before)
{
    GameHomeGuard home;
    ScriptedBoxes boxes;
    auto window = ReproducibleWindow();
    Control& engine = window->Engine();
    // The rule is set or cleared outright, so the run does not depend on what the bundled battle
    // brings along.
    if (phaseBased) {
        engine._rules |= OptionalRule::ManualDefensiveFire;
    } else {
        engine._rules &= ~OptionalRule::ManualDefensiveFire;
    }
    engine._numbersOnly = onMap;
    // Written after the rule is set, so the rule itself cannot count as a change made by the run.
    std::ostringstream start;
    engine.WriteBattle(start);
    before = start.str();
    // The command must fit the side to move, since handing over the other side starts no run.
    window->Commands().Run(engine._side == 0 ? AIMenu::FrenchAutomatic : AIMenu::AlliedAutomatic);
    AIAction& dialog = *window->ActionDialog();
    if (onMap) {
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(window->isEnabled());
        // With the reports on the map the main window stays enabled and takes the key itself; in
        // the other case it is disabled and the dialog takes it.
        QTest::keyClick(window.get(), Qt::Key_F8);
    } else {
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(window->isEnabled());
        EXPECT_FALSE(dialog.Text().empty());
        QTest::keyClick(&dialog, Qt::Key_F8);
    }
    EXPECT_EQ(dialog.Speed(), 0);
    const bool finished =
        QTest::qWaitFor([&] { return window->Step() == AIMenu::RunFinished && engine._aiActive == 0; }, 900000);
    // A check that does not end the function: the fatal kind of GoogleTest needs a function
    // returning void, and this one returns the battle.
    EXPECT_TRUE(finished);
    EXPECT_EQ(window->advances, 1);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(dialog.isVisible());
    if (!onMap) {
        EXPECT_EQ(dialog.Text(), "A/I processing completed");
    }
    std::ostringstream out;
    engine.WriteBattle(out);
    engine.SetPathClock(nullptr);
    return out.str();
}

// The first line in which two battle files differ, with its number.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::istringstream left(a);
    std::istringstream right(b);
    std::string x;
    std::string y;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(left, x));
        if (!static_cast<bool>(std::getline(right, y)) && !more) {
            break;
        }
        if (x != y) {
            return "line " + std::to_string(line) + ": \"" + x + "\" / \"" + y + "\"";
        }
        // A read that fails at the end may leave the string as it was, so the old line is cleared;
        // otherwise a missing line would look like a repeat of the last one.
        x.clear();
        y.clear();
    }
    return "none";
}

TEST(AIMenuRun, TheComputersSideRunsAtTopSpeedToTheSameBattleTwice)
{
    const std::pair<bool, bool> cases[] = {{true, false}, {false, true}};
    for (const auto& [phaseBased, onMap] : cases) {
        std::string before;
        const std::string first = RunComputerSideAtTopSpeed(phaseBased, onMap, before);
        // Without this check two runs that did nothing would pass as equal.
        EXPECT_NE(first, before) << "phase-based " << phaseBased;
        std::string secondBefore;
        const std::string second = RunComputerSideAtTopSpeed(phaseBased, onMap, secondBefore);
        // The strings are compared inside EXPECT_TRUE so that a failure prints the first differing
        // line and not two whole battle files.
        EXPECT_TRUE(secondBefore == before) << FirstDifference(before, secondBefore);
        EXPECT_TRUE(second == first) << "phase-based " << phaseBased << ": " << FirstDifference(first, second);
    }
}

// A run of the computer's side of the bundled battle with the reports in the action
// dialog, begun at its first report.
struct ReproducibleRun {
    // The run starts here, and its first report is already waiting when the constructor returns. A
    // callback connected by OnReport therefore sees the reports from the second one on.
    ReproducibleRun()
    {
        engine._numbersOnly = false;
        window->Commands().Run(engine._side == 0 ? AIMenu::FrenchAutomatic : AIMenu::AlliedAutomatic);
    }
    ~ReproducibleRun() { engine.SetPathClock(nullptr); }
    bool Finishes()
    {
        return QTest::qWaitFor([&] { return window->Step() == AIMenu::RunFinished && engine._aiActive == 0; }, 900000);
    }
    // The callback stays connected as long as the dialog lives, so whatever it captures by
    // reference must be declared before the run and outlive it.
    template <typename Report> void OnReport(Report report)
    {
        QObject::connect(&dialog, &AIAction::ReportShown, report);
    }

    // Each member needs the ones above it: the window is built inside the guarded home, and the
    // engine and dialog are references into the window. On destruction the window goes before the
    // guards.
    GameHomeGuard home;
    ScriptedBoxes boxes;
    std::unique_ptr<AIMenuWindow> window = ReproducibleWindow();
    Control& engine = window->Engine();
    AIAction& dialog = *window->ActionDialog();
};

// What a run leaves on the screen, and how many of its reports came while the map drew
// nothing.
struct RunOutcome {
    std::string battle;
    // The map as the run left it, and drawn again from nothing (the highlight blinks by a
    // timer, so only pictures of one moment compare).
    QImage map;
    QImage redrawnMap;
    QImage panel;
    HexPos hex;
    QPoint scroll;
    int reports = 0;
    int heldReports = 0;
};

// The run from its second report on at the speed.
RunOutcome RunComputerSideAt(int speed)
{
    RunOutcome outcome;
    ReproducibleRun run;
    MapView& view = run.window->View();
    run.OnReport([&] {
        ++outcome.reports;
        outcome.heldReports += view.DrawingHeld() ? 1 : 0;
    });
    // Set only after the callback is connected, so no report at the new speed is missed.
    run.dialog.SetSpeed(speed, true);
    EXPECT_TRUE(run.Finishes());
    // Lets pending paint events through, so the pictures below show the settled window.
    ProcessWindowEvents();
    EXPECT_FALSE(view.DrawingHeld());
    EXPECT_TRUE(run.window->updatesEnabled());
    std::ostringstream out;
    run.engine.WriteBattle(out);
    outcome.battle = out.str();
    // Grabbed before the full redraw. If the run left a part of the map undrawn, this picture
    // would differ from the next one.
    outcome.map = view.grab().toImage();
    view.RedrawAll();
    outcome.redrawnMap = view.grab().toImage();
    outcome.panel = run.window->HexInfo().grab().toImage();
    outcome.hex = view.CurrentHex();
    outcome.scroll = QPoint(view.PosX(), view.PosY());
    return outcome;
}

TEST(AIMenuRun, AtTopSpeedTheWindowIsDrawnOnceAtTheEndAsIfAtEveryMove)
{
    // A delay of 1 ms is nearly as quick as Top speed but still draws every move, so it serves as
    // the pattern for the run at 0.
    const RunOutcome shown = RunComputerSideAt(1);
    const RunOutcome top = RunComputerSideAt(0);
    EXPECT_EQ(shown.heldReports, 0);
    // Makes sure the run at Top speed really held back the drawing; otherwise the comparison would
    // be between two runs of the same sort.
    EXPECT_GT(top.heldReports, 0);
    EXPECT_EQ(top.reports, shown.reports);
    EXPECT_TRUE(top.battle == shown.battle) << FirstDifference(shown.battle, top.battle);
    EXPECT_EQ(top.hex, shown.hex);
    EXPECT_EQ(top.scroll, shown.scroll);
    // Each map is compared with its own redraw and not with the other run's map, whose highlight
    // may be at another point of its blinking.
    EXPECT_TRUE(top.map == top.redrawnMap);
    EXPECT_TRUE(shown.map == shown.redrawnMap);
    EXPECT_TRUE(top.panel == shown.panel);
}

TEST(AIMenuRun, PausingATopSpeedRunDrawsTheMap)
{
    ReproducibleRun run;
    MapView& view = run.window->View();
    bool paused = false;
    run.OnReport([&] {
        // The command toggles, so the flag lets it run only once; a second call would resume the
        // run. It is given from inside a report while drawing is held, the moment when the map on
        // the screen is behind the engine.
        if (!paused && view.DrawingHeld()) {
            paused = true;
            run.window->Commands().Run(AIMenu::PauseResume);
        }
    });
    run.dialog.SetSpeed(0, true);
    // Fatal, because the checks below mean nothing if the run was never paused.
    ASSERT_TRUE(QTest::qWaitFor([&] { return paused; }, 900000));
    ProcessWindowEvents();
    EXPECT_FALSE(view.DrawingHeld());
    EXPECT_TRUE(run.window->updatesEnabled());
    // At Top speed the dialog is hidden, but a paused run needs it, as it holds the buttons that
    // let the player go on.
    EXPECT_TRUE(run.dialog.isVisible());
    // The view as drawn from nothing.
    const QImage shown = view.grab().toImage();
    view.RedrawAll();
    EXPECT_TRUE(view.grab().toImage() == shown);
    // The same command now resumes. Reaching the end shows that the report waiting at the pause
    // was not lost.
    run.window->Commands().Run(AIMenu::PauseResume);
    EXPECT_TRUE(run.Finishes());
}

} // namespace
