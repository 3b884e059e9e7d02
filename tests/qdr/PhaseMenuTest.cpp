// The phase layer: "Next" through every phase of a turn with its events and dialogs,
// its refusals, the question before advancing, arrivals offered before the advance,
// the phase banner's picture cell and its auto-close, the end of the scenario with
// its result, and the events of a loaded battle, against the bundled battle.
#include "GameEvents.h"
#include "ListDialog.h"
#include "MapStatus.h"
#include "MessageBox.h"
#include "OptionalRule.h"
#include "PhaseDialog.h"
#include "PhaseMenuTestSupport.h"
#include "Sides.h"
#include "StartValues.h"
#include "TempHome.h"
#include "VictoryTally.h"
#include "XCSplashDS.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Apart from this first test of the picture cell, the tests press Next or call the phase methods
// on a window whose dialogs are answered by a ModalAnswerer and whose message boxes go to a
// scripted sink. Progress is read as side, phase and turn together, along with a count of the
// new-phase events posted. Refusals, questions and waiting arrivals must leave both unchanged,
// while an advance moves the position one step. Later tests call the banner, the splash and
// GameLoaded directly to look at each on its own.
TEST(PhaseDialogCell, ColumnFromPhaseAndRulesRowFromSide)
{
    constexpr std::uint32_t Phases = OptionalRule::ManualDefensiveFire;
    constexpr std::uint32_t Melee = OptionalRule::OptionalMeleeResolution;
    // Without rules the column is 0, and with manual defensive fire movement to melee take columns
    // 1 to 4. The row is the side, except in defensive fire, where it is the other one: side 0
    // gives {2, 1}. With optional melee alone, movement stays in column 0 and melee still takes 4.
    const struct {
        int phase, side;
        std::uint32_t rules;
        QPoint cell;
    } cases[] = {
        {MovementPhase, 1, 0, {0, 1}},           {MovementPhase, 0, 0, {0, 0}},
        {MovementPhase, 0, Phases, {1, 0}},      {DefensiveFirePhase, 0, Phases, {2, 1}},
        {DefensiveFirePhase, 1, Phases, {2, 0}}, {OffensiveFirePhase, 1, Phases, {3, 1}},
        {MeleePhase, 0, Phases, {4, 0}},         {MeleePhase, 0, Melee, {4, 0}},
        {MovementPhase, 1, Melee, {0, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PhaseDialog::Cell(c.phase, c.side, c.rules), c.cell) << c.phase << " " << c.side << " " << c.rules;
    }
    EXPECT_EQ(PhaseDialog::CellOrigin({2, 1}), QPoint(533, 138));
}

class PhaseMenuTest : public ::testing::Test {
protected:
    PhaseMenuTest() : _window(MakeShownWindow<RemoteControlWindow>())
    {
        _newPhase = GameEvents::GameEventsBase::Instance().Subscribe(GameEvents::NewPhase,
                                                                     [this](Control*) { ++_phaseEvents; });
        // Opening the window may already have shown dialogs. Forgetting them lets the counts in a
        // test begin at zero.
        _answers.Clear();
        InstallMessageSink(_boxes);
        // Each test that wants the auto-save says so.
        GameOptions::Save.Set(false);
    }
    ~PhaseMenuTest() override { InstallMessageSink(nullptr); }

    Control& Engine() { return _window->Engine(); }
    struct Position {
        int side, phase, turn;
        bool operator==(const Position&) const = default;
    };
    // The qualified call asks the engine's Phase base for the turn.
    Position Now() { return {Engine().Side(), Engine().CurrentPhase(), Engine().Phase::Turn()}; }
    void Next() { _window->Commands().Run(ApplWindow::NextTurnPhase); }
    std::string Status() const { return _window->StatusBar().Text().toStdString(); }

    // Members are built in this order, so the home and the answerer exist before the window is
    // opened and outlive it. The subscription comes after the window and is dropped before it.
    GameHomeGuard _home;
    ModalAnswerer _answers;
    std::shared_ptr<ScriptedMessageSink> _boxes = std::make_shared<ScriptedMessageSink>();
    std::unique_ptr<RemoteControlWindow> _window;
    std::unique_ptr<GameEvents::Subscription> _newPhase;
    int _phaseEvents = 0;
};

TEST_F(PhaseMenuTest, NextStepsThroughEveryPhaseOfATurn)
{
    // The expected table holds only under this rule, which puts the two fire phases between
    // movement and melee.
    ASSERT_TRUE(Engine()._rules & OptionalRule::ManualDefensiveFire);
    ASSERT_EQ(Now(), (Position{0, MovementPhase, 1}));
    // Defensive fire belongs to the side that is not moving, so the side jumps to 1 and back to 0
    // within side 0's half of the turn. Eight steps make a full turn, and the number becomes 2
    // only with the last.
    const Position expected[] = {
        {1, DefensiveFirePhase, 1}, {0, OffensiveFirePhase, 1}, {0, MeleePhase, 1}, {1, MovementPhase, 1},
        {0, DefensiveFirePhase, 1}, {1, OffensiveFirePhase, 1}, {1, MeleePhase, 1}, {0, MovementPhase, 2},
    };
    int step = 0;
    for (const Position& position : expected) {
        // The key for the first step, the command for the others.
        if (step == 0) {
            QTest::keyClick(_window.get(), Qt::Key_N, Qt::ControlModifier);
            // The test's Ctrl is up again (the mode reads the keys held).
            QTest::keyRelease(_window.get(), Qt::Key_Control);
        } else {
            Next();
        }
        ++step;
        EXPECT_EQ(Now(), position) << "after Next " << step;
        EXPECT_EQ(_phaseEvents, step);
        EXPECT_EQ(_answers.Count("BlankDialog"), step);
        // Units move or are sent into melee in two of the four phases; in both fire phases the
        // move mode is off.
        EXPECT_EQ(_window->IsMoveMode(), position.phase == MovementPhase || position.phase == MeleePhase);
    }
    EXPECT_TRUE(_window->IsModified());
    EXPECT_TRUE(_boxes->Shown().empty());
}

TEST_F(PhaseMenuTest, AutoSaveWritesTheBattleButNeverOverItsScenario)
{
    GameOptions::Save.Set(true);
    const std::string scenario = FindGameFile(GameHome(), "Scenarios/main.scn");
    // The window still bears the scenario's name at the first Next, so a save there would show as
    // a changed size.
    const auto scenarioSize = std::filesystem::file_size(scenario);
    Next();
    EXPECT_EQ(std::filesystem::file_size(scenario), scenarioSize);
    const TempHome folder;
    const std::string battle = folder / "battle.btl";
    // With a name of its own the battle may be written, and the second Next does it.
    _window->SetFileName(battle.c_str());
    Next();
    EXPECT_TRUE(std::filesystem::exists(battle));
    EXPECT_EQ(Now(), (Position{0, OffensiveFirePhase, 1}));
}

// A play-by-e-mail window whose game's file flags the test sets.
class PbemWindow : public RemoteControlWindow {
public:
    using RemoteControlWindow::RemoteControlWindow;
    void Pbem(bool encrypted, bool noSave)
    {
        _mode = MultiPlayerMode::PlayByEmail;
        _pbemEncrypted = encrypted;
        _pbemNoSave = noSave;
    }
};

// A game whose files may not be saved ("PBEM No File Save") is not saved behind the
// player's back by the auto-save either.
TEST_F(PhaseMenuTest, NoAutoSaveWhereThePbemGameForbidsSaving)
{
    GameOptions::Save.Set(true);
    auto window = MakeShownWindow<PbemWindow>();
    const TempHome folder;
    const std::string turn = folder / "turn.bte";
    // Only the flags together forbid the save: a game marked no-save but not encrypted is still
    // written.
    const struct {
        bool encrypted, noSave, saved;
    } cases[] = {{true, true, false}, {true, false, true}, {false, true, true}};
    for (const auto& c : cases) {
        // The file is removed before each case, so that finding it afterwards means this case
        // wrote it.
        std::filesystem::remove(turn);
        window->Pbem(c.encrypted, c.noSave);
        window->SetFileName(turn.c_str());
        window->ClosePhase();
        EXPECT_EQ(std::filesystem::exists(turn), c.saved) << c.encrypted << c.noSave;
    }
    // The option of the Settings menu forbids it as the game's own flag does.
    std::filesystem::remove(turn);
    GameOptions::NoSave.Set(true);
    window->Pbem(true, false);
    window->ClosePhase();
    // The option is global, so it is put back before the check and not after it.
    GameOptions::NoSave.Set(false);
    EXPECT_FALSE(std::filesystem::exists(turn));
}

// At the end of the local turn of a play-by-e-mail campaign battle the window closes, for
// the launcher, only once the turn's file is written: a failed save leaves it open.
TEST_F(PhaseMenuTest, APbemCampaignBattleClosesOnlyOnceItsTurnIsSaved)
{
    // The campaign flag is a constructor argument, so the window is created, loaded and shown step
    // by step here.
    auto window = std::make_unique<PbemWindow>(true, 0);
    window->Create();
    std::string error;
    ASSERT_TRUE(window->OpenScenario("Scenarios/main.scn", error)) << error;
    window->resize(1100, 760);
    window->show();
    ProcessWindowEvents();
    window->Pbem(false, false);
    window->_local = false;
    const TempHome folder;

    // The folder "missing" does not exist, so the file cannot be created and the save fails.
    const std::string unwritable = folder / "missing/turn.bte";
    window->SetFileName(unwritable.c_str());
    window->SetModified(true);
    window->EndPbemTurn();
    ASSERT_FALSE(_boxes->Shown().empty());
    EXPECT_EQ(_boxes->Shown().front().text, "End of Play-By-E-Mail local control");
    EXPECT_FALSE(std::filesystem::exists(unwritable));
    // Closing may come later through the event loop, so the test gives it 1.5 seconds and expects
    // the wait to run out.
    EXPECT_FALSE(QTest::qWaitFor([&] { return !window->isVisible(); }, 1500)) << "the unsaved battle stays open";
    EXPECT_TRUE(window->IsModified());

    const std::string turn = folder / "turn.bte";
    window->SetFileName(turn.c_str());
    window->EndPbemTurn();
    EXPECT_TRUE(std::filesystem::exists(turn));
    // The long bound costs nothing when all is well, as the wait ends once the window is hidden.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 20000)) << "closed once saved";
}

TEST_F(PhaseMenuTest, RefusedUnderRemoteControlAndForAnAutomaticSide)
{
    _window->_local = false;
    Next();
    EXPECT_EQ(Status(), "Cannot advance phase while under Remote Control");
    _window->_local = true;
    // Both refusals have the same words. Emptying the status makes the second Next write its own.
    _window->SetStatusText("");
    Engine().SetAutomatic(0, false);
    Next();
    EXPECT_EQ(Status(), "Cannot advance phase while under Remote Control");
    EXPECT_EQ(Now(), (Position{0, MovementPhase, 1}));
    EXPECT_EQ(_phaseEvents, 0);
}

TEST_F(PhaseMenuTest, UnderCommandControlNextHandsOverToTheComputerInsteadOfAdvancing)
{
    Engine().SetCommandControl(0, XCList<Item*>());
    // An empty list of items is enough to put side 0 under command control, which the engine
    // reports as mode 1.
    ASSERT_EQ(Engine().AIMode(0), 1);
    Next();
    EXPECT_EQ(Now(), (Position{0, MovementPhase, 1}));
    EXPECT_EQ(_phaseEvents, 0);
    EXPECT_EQ(Status().find("Cannot advance"), std::string::npos);
}

TEST_F(PhaseMenuTest, AskBeforeAdvancingCancelKeepsThePhase)
{
    GameOptions::Ask.Set(true);
    _boxes->QueueAnswer(AnswerCancel);
    Next();
    ASSERT_EQ(_boxes->Shown().size(), 1u);
    EXPECT_EQ(_boxes->Shown()[0].text, "OK to advance to next turn/phase?");
    EXPECT_EQ(_boxes->Shown()[0].caption, "Ask Before Advancing");
    // The type holds the buttons and the icon in one value, so both are compared at once.
    EXPECT_EQ(_boxes->Shown()[0].type, BoxOkCancel | BoxIconQuestion);
    EXPECT_EQ(Now(), (Position{0, MovementPhase, 1}));
    _boxes->QueueAnswer(AnswerOk);
    Next();
    EXPECT_EQ(Now(), (Position{1, DefensiveFirePhase, 1}));
}

TEST_F(PhaseMenuTest, ArrivalsWaitingAreOfferedFirstOkPlacesCancelAdvances)
{
    auto& schedule = Engine().ScheduledReinforcements();
    // The head of the schedule is read afresh for each call, so two reinforcements are made to
    // arrive and wait.
    Engine().ArriveReinforcement(&schedule.First()->_item, -1, -1);
    Engine().ArriveReinforcement(&schedule.First()->_item, -1, -1);
    _answers.Script("ArrivedDialog", [this](QDialog& dialog) {
        _window->ArrivedDialog()->List()->setCurrentRow(0);
        dialog.accept();
    });
    Next();
    // Two were waiting and OK placed the selected one, which leaves one. Placing takes the place
    // of the advance, so the phase has not moved.
    EXPECT_EQ(Engine().Arrivals(0).Count(), 1);
    EXPECT_EQ(Now(), (Position{0, MovementPhase, 1}));
    _answers.Script("ArrivedDialog", [](QDialog& dialog) { dialog.reject(); });
    Next();
    // Cancel leaves the arrival waiting and lets the phase go on.
    EXPECT_EQ(Engine().Arrivals(0).Count(), 1);
    EXPECT_EQ(Now(), (Position{1, DefensiveFirePhase, 1}));
}

TEST_F(PhaseMenuTest, TheLastPhaseEndsTheScenarioWithItsResult)
{
    const int first = Engine()._parameters._firstSide;
    // This is the last phase of the side that moves second, in the last turn, so a single Next
    // reaches the time limit.
    Engine().SetTurnPosition(OtherSide(first), MeleePhase, Engine().LastTurn(), Engine().LastTurn());
    // Fog is switched on so that its absence after the end proves that the end lifted it.
    Engine().SetFogOfWar(OtherSide(first), true);
    // The -1 is a marker that the end of the scenario must replace with the tally's code.
    _battleResult = -1;
    Next();
    ASSERT_FALSE(_boxes->Shown().empty());
    EXPECT_EQ(_boxes->Shown()[0].text, "Time limit of scenario reached");
    EXPECT_EQ(_boxes->Shown()[0].caption, "Command Report");
    // Leader casualties count in the bundled battle.
    ASSERT_TRUE(Engine()._rules & OptionalRule::VictoryPointsForLeaderCasualties);
    EXPECT_EQ(_answers.Count("VictoryLeader"), 1) << testing::PrintToString(_answers.Seen());
    EXPECT_EQ(_battleResult, VictoryTally::Of(Engine()).ResultCode());
    ASSERT_NE(_window->VictorySplash(), nullptr);
    EXPECT_EQ(_window->SplashPicture(),
              FindGameFile(GameHome(), std::string("Screens/") + VictoryTally::Of(Engine()).SplashName() + ".bmp"));
    EXPECT_FALSE(Engine().HasFogOfWar(OtherSide(first)));
    EXPECT_EQ(Engine().AIMode(0), 0);
    EXPECT_EQ(Engine().AIMode(1), 0);
    // The end takes the place of the advance, so no new-phase event goes out.
    EXPECT_EQ(_phaseEvents, 0);
    // A new battle closes the splash.
    std::string error;
    ASSERT_TRUE(_window->OpenScenario("Scenarios/main.scn", error)) << error;
    EXPECT_EQ(_window->VictorySplash(), nullptr);
}

TEST_F(PhaseMenuTest, SplashIsSilentWithEveryAudioOptionOff)
{
    // With all three off there is no sound to play. Turning on Sound alone is then enough to get
    // one.
    for (auto* option : {&GameOptions::Sound, &GameOptions::Music, &GameOptions::Back}) {
        option->Set(false);
    }
    _window->ShowVictorySplash();
    EXPECT_EQ(_window->SplashSound(), "");
    GameOptions::Sound.Set(true);
    _window->ShowVictorySplash();
    EXPECT_NE(_window->SplashSound(), "");
}

TEST_F(PhaseMenuTest, ALoadedBattlePostsNewScenarioAndABannerNotOkayedAnswersFalse)
{
    int loaded = 0;
    auto subscription =
        GameEvents::GameEventsBase::Instance().Subscribe(GameEvents::NewScenario, [&](Control*) { ++loaded; });
    _answers.Script("BlankDialog", [](QDialog& dialog) { dialog.reject(); });
    // The event is posted even though the banner is rejected; only the return value tells the two
    // cases apart.
    EXPECT_FALSE(_window->GameLoaded());
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(_window->GameLoaded());
    EXPECT_EQ(_answers.Count("BlankDialog"), 2);
    EXPECT_EQ(loaded, 2);
}

TEST_F(PhaseMenuTest, RightClickSetsAndClearsTheBannersAutoClose)
{
    PhaseDialog& banner = *_window->Banner();
    const auto rightClick = [](QDialog& dialog) { QTest::mouseClick(&dialog, Qt::RightButton); };
    _answers.Script("BlankDialog", rightClick);
    // The right click does two things: it sets the auto-close and also closes this showing as
    // accepted.
    EXPECT_EQ(banner.exec(), QDialog::Accepted);
    EXPECT_TRUE(banner.AutoClose());
    // The next showing closes itself after a second: the answerer leaves it alone.
    _answers.Script("BlankDialog", [](QDialog&) {});
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(banner.exec(), QDialog::Accepted);
    // Timers may fire slightly early by this clock, so 50 ms are allowed.
    EXPECT_GE(clock.elapsed(), PhaseDialog::AutoCloseMs - 50);
    // A right click on a self-closing showing keeps it open until a key closes it.
    _answers.Script("BlankDialog", [](QDialog& dialog) {
        QTest::mouseClick(&dialog, Qt::RightButton);
        // At 1300 ms the one-second auto-close would have passed, so a banner still visible shows
        // that the click stopped it. The key then closes it, which is why the elapsed time must be
        // at least 1250 ms.
        QTimer::singleShot(1300, &dialog, [&dialog] {
            EXPECT_TRUE(dialog.isVisible());
            QTest::keyClick(&dialog, Qt::Key_Space);
        });
    });
    clock.restart();
    EXPECT_EQ(banner.exec(), QDialog::Accepted);
    EXPECT_GE(clock.elapsed(), 1250);
    EXPECT_FALSE(banner.AutoClose());
}

} // namespace
