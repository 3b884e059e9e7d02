// The top window: what a right click, an Alt+right click and a drag mean, by
// rule and through real mouse events on the bundled battle; the refusals under
// remote control; the keys of the accelerator table; the help, About and
// log-level commands.
#include "ClickRules.h"
#include "Control.h"
#include "DocumentOpener.h"
#include "HexGeometry.h"
#include "Logging.h"
#include "OptionalRule.h"
#include "ProgramAccel.h"
#include "RecordingDocumentOpener.h"
#include "ScriptedMessageSink.h"
#include "StartValues.h"
#include "UnitsMenuTestSupport.h"
#include "WindowTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using A = ClickAction;

// Starts from default-constructed facts and applies the changes in the order given, so a later
// change to the same field would win. Facts({}) is the plain default, which the table below uses
// for "nothing selected".
ClickFacts Facts(std::initializer_list<std::function<void(ClickFacts&)>> changes)
{
    ClickFacts f;
    for (const auto& change : changes) {
        change(f);
    }
    return f;
}

// Each of these changers moves one field away from its default, so a table row lists just what
// differs from an ordinary click. Remote and FireMode clear a flag, Selected sets a count of 2,
// and the others set a flag.
const auto Remote = [](ClickFacts& f) { f.localControl = false; };
const auto ComputerRuns = [](ClickFacts& f) { f.computerRuns = true; };
const auto Editing = [](ClickFacts& f) { f.editingOrder = true; };
const auto Gun = [](ClickFacts& f) { f.gunSelected = true; };
const auto FireMode = [](ClickFacts& f) { f.moveMode = false; };
const auto MeleePhase = [](ClickFacts& f) { f.meleePhase = true; };
const auto Selected = [](ClickFacts& f) { f.selected = 2; };
const auto Enemy = [](ClickFacts& f) { f.targetIsEnemy = true; };
const auto ExtraMove = [](ClickFacts& f) { f.allExtraMove = true; };
const auto MeleeTarget = [](ClickFacts& f) { f.meleeTarget = true; };
const auto Adjacent = [](ClickFacts& f) { f.adjacent = true; };

// One set of facts with the answer expected from each of the three rule functions. The same facts
// go to all three, so a row shows where a right click, an Alt+right click and a drag part ways.
struct RuleCase {
    const char* name;
    ClickFacts facts;
    A right;
    A altRight;
    A drag;
};

TEST(ClickRules, FirstRuleThatAppliesWins)
{
    // Rows pile up facts that several rules could match, and the expected value names the rule
    // that must win. The first row holds Remote, ComputerRuns, Editing and Selected and expects
    // RefuseRemote; without Remote the same facts form the second row and give RefuseComputerRuns.
    // A new rule therefore needs a row that also carries the facts of the rules it must beat or
    // yield to.
    const RuleCase cases[] = {
        {"remote before everything", Facts({Remote, ComputerRuns, Editing, Selected}), A::RefuseRemote, A::RefuseRemote,
         A::RefuseRemote},
        {"computer runs", Facts({ComputerRuns, Editing, Selected}), A::RefuseComputerRuns, A::RefuseComputerRuns,
         A::RefuseComputerRuns},
        {"order edited even in fire mode with a gun", Facts({Editing, Gun, FireMode, Selected}), A::SetObjective,
         A::AutoFire, A::FireAtHex},
        {"gun of the Artillery dialog", Facts({Gun, Selected}), A::FireArtillery, A::Move, A::Move},
        {"fire mode", Facts({FireMode, Selected}), A::FireAtHex, A::AutoFire, A::FireAtHex},
        {"move onto a melee target", Facts({Selected, MeleeTarget}), A::Melee, A::Melee, A::Melee},
        {"move", Facts({Selected}), A::Move, A::Move, A::Move},
        {"nothing selected", Facts({}), A::Move, A::Move, A::SelectHex},
        {"melee phase, nothing selected, empty hex", Facts({MeleePhase}), A::BeginMelee, A::Move, A::SelectHex},
        {"melee phase, extra move", Facts({MeleePhase, Selected, ExtraMove, MeleeTarget}), A::ExtraMove, A::Melee,
         A::Melee},
        {"melee phase, enemy hex", Facts({MeleePhase, Selected, Enemy, ExtraMove, MeleeTarget}), A::Melee, A::Melee,
         A::Melee},
        {"melee phase, enemy two hexes away", Facts({MeleePhase, Selected, Enemy, ExtraMove}), A::RefuseNotAdjacent,
         A::Move, A::Move},
        {"melee phase, no melee there", Facts({MeleePhase, Selected, Enemy, Adjacent, ExtraMove}),
         A::RefuseOutsideMovement, A::Move, A::Move},
        {"melee phase, no extra move", Facts({MeleePhase, Selected}), A::RefuseOutsideMovement, A::Move, A::Move},
    };
    for (const RuleCase& c : cases) {
        // EXPECT rather than ASSERT lets the remaining gestures and rows run after a mismatch, and
        // the streamed name tells which row failed.
        EXPECT_EQ(RightClickAction(c.facts), c.right) << c.name;
        EXPECT_EQ(AltRightClickAction(c.facts), c.altRight) << c.name;
        EXPECT_EQ(DragAction(c.facts), c.drag) << c.name;
    }
}

// Gives each test its own window with recorders in place of real message boxes and document
// viewers, and a stack known to have somewhere to move. The tests drive the window by mouse and
// key events, then read the result from the status text, the engine and the recorders.
class MapClicks : public ::testing::Test {
protected:
    MapClicks()
    {
        // Both recorders go in before the window is made, so that whatever it shows or opens while
        // starting up is caught as well. They already exist here because member initializers run
        // before the constructor body.
        InstallMessageSink(sink);
        InstallDocumentOpener(opener);
        window = MakePlayWindow();
        // The search may find nothing, and a constructor cannot use ASSERT, so the tests that need
        // the stack check it themselves before they dereference it.
        stack = FindMovableStack(window->Engine());
    }
    ~MapClicks() override
    {
        // The destructor body runs before the members are destroyed, so the recorders are
        // uninstalled while the window still exists.
        InstallMessageSink(nullptr);
        InstallDocumentOpener(nullptr);
    }

    std::string Status() { return window->Status().toStdString(); }

    // Members are destroyed in reverse order, so being declared first keeps this guard in force
    // until the window is gone.
    GameHomeGuard home;
    std::shared_ptr<ScriptedMessageSink> sink = std::make_shared<ScriptedMessageSink>();
    std::shared_ptr<RecordingDocumentOpener> opener = std::make_shared<RecordingDocumentOpener>();
    std::unique_ptr<PlayWindow> window;
    std::optional<MovableStack> stack;
};

TEST_F(MapClicks, UnderRemoteControlOnlyThePlainClickWorks)
{
    ASSERT_TRUE(stack);
    // The selection is made before remote control is switched on, because selecting is itself
    // refused afterwards. The count taken here shows that the refused double click left the
    // selection alone.
    SelectWholeStack(*window, stack->from);
    const std::size_t units = window->HexInfo().SelectedIndices().size();
    window->remote = true;

    QTest::mouseDClick(window->View().viewport(), Qt::LeftButton, Qt::NoModifier, HexPoint(*window, stack->from));
    EXPECT_EQ(Status(), "Cannot select units while under Remote Control");
    EXPECT_EQ(window->HexInfo().SelectedIndices().size(), units);

    // The refused gestures are stored as closures over the window and the stack, and run one at a
    // time in the loop below. The drag is a press on one hex and a release on another.
    const struct {
        const char* name;
        std::function<void()> click;
    } refused[] = {
        {"right click", [&] { ClickHex(*window, stack->to, Qt::RightButton); }},
        {"Shift+right click", [&] { ClickHex(*window, stack->to, Qt::RightButton, Qt::ShiftModifier); }},
        {"drag",
         [&] {
             QTest::mousePress(window->View().viewport(), Qt::LeftButton, {}, HexPoint(*window, stack->from));
             QTest::mouseRelease(window->View().viewport(), Qt::LeftButton, {}, HexPoint(*window, stack->to));
         }},
    };
    for (const auto& c : refused) {
        // Clearing the text first proves that this gesture wrote the refusal; otherwise the one
        // left by the previous row would satisfy the check.
        window->SetStatusText("");
        c.click();
        EXPECT_EQ(Status(), MainWindow::RemoteRefusal) << c.name;
        EXPECT_EQ(window->Engine().HexUnits(stack->to.x, stack->to.y).Count(), 0) << c.name;
    }

    // The one gesture still obeyed: the map and the hex info must both follow it to the same hex.
    ClickHex(*window, stack->to);
    EXPECT_EQ(window->View().CurrentHex(), stack->to);
    EXPECT_EQ(window->HexInfo().CurrentHex(), stack->to);
}

TEST_F(MapClicks, ADragWithNothingSelectedMovesTheHotSpotAndOneWithUnitsMovesThem)
{
    ASSERT_TRUE(stack);
    // A plain click makes the hex current but selects no units, so the first drag falls under the
    // SelectHex rule: the hot spot goes to the release point and the target hex stays empty.
    ClickHex(*window, stack->from);
    QTest::mousePress(window->View().viewport(), Qt::LeftButton, {}, HexPoint(*window, stack->from));
    QTest::mouseRelease(window->View().viewport(), Qt::LeftButton, {}, HexPoint(*window, stack->to));
    ProcessWindowEvents();
    EXPECT_EQ(window->View().CurrentHex(), stack->to);
    EXPECT_EQ(window->Engine().HexUnits(stack->to.x, stack->to.y).Count(), 0);

    // The same drag again, now with the whole stack selected, falls under the Move rule. Every
    // unit must arrive and none may stay behind.
    SelectWholeStack(*window, stack->from);
    QTest::mousePress(window->View().viewport(), Qt::LeftButton, {}, HexPoint(*window, stack->from));
    QTest::mouseRelease(window->View().viewport(), Qt::LeftButton, {}, HexPoint(*window, stack->to));
    ProcessWindowEvents();
    EXPECT_EQ(window->Engine().HexUnits(stack->to.x, stack->to.y).Count(), int(stack->positions.size())) << Status();
    EXPECT_EQ(window->Engine().HexUnits(stack->from.x, stack->from.y).Count(), 0);
}

TEST_F(MapClicks, APlainRightClickNeedsASelectionAWholeStackPathDoesNot)
{
    ASSERT_TRUE(stack);
    ClickHex(*window, stack->from);
    ASSERT_TRUE(window->HexInfo().SelectedIndices().empty());
    ClickHex(*window, stack->to, Qt::RightButton);
    EXPECT_EQ(Status(), "No units have been selected");
    // The click is refused, yet its hex is still remembered. MoveAlongPath below is given no
    // destination, so it depends on what this click left behind.
    EXPECT_EQ(window->View().ClickHex(), stack->to);
    const int before = window->Engine().HexUnits(stack->from.x, stack->from.y).Count();

    // What a right click with Alt held runs: the top of the stack moves.
    window->MoveAlongPath(true);
    // The check asks for fewer units, not for none, because part of the stack may stay where it
    // is.
    EXPECT_LT(window->Engine().HexUnits(stack->from.x, stack->from.y).Count(), before) << Status();
    EXPECT_GT(window->Engine().HexUnits(stack->to.x, stack->to.y).Count(), 0);
}

// In the melee phase a right click with units selected melees an adjacent enemy; on enemy
// units farther off it says they are out of reach, on any other hex that only the
// movement phase moves units.
TEST_F(MapClicks, InTheMeleePhaseAClickSaysWhyNothingHappens)
{
    Control& engine = window->Engine();
    const HexPos line{22, 21};
    const HexPos outposts{30, 17};
    // The two positions are fixed places in the bundled battle. These checks stop the test at once
    // if the sides no longer stand there, before units are taken from the hexes.
    ASSERT_EQ(engine.SideOfHex(line.x, line.y), 0);
    ASSERT_EQ(engine.SideOfHex(outposts.x, outposts.y), 1);
    engine._rules |= OptionalRule::ManualDefensiveFire;
    engine._side = 0;
    // The leading colons are needed: inside this namespace the plain name finds the MeleePhase
    // fact changer declared above, not the phase constant.
    engine._phase = ::MeleePhase;
    // The Allied outpost two hexes from the French line, an empty hex two hexes off too.
    std::vector<HexPos> twoAway;
    // The square from two columns and rows below to two above, here x 20 to 24 and y 19 to 23,
    // holds every hex at distance 2; the distance test then drops the nearer ones and the corners
    // that lie farther off.
    for (int x = line.x - 2; x <= line.x + 2; ++x) {
        for (int y = line.y - 2; y <= line.y + 2; ++y) {
            if (engine.IsOnMap(x, y) && HexDistance(line.x, line.y, x, y) == 2 && engine.HexUnits(x, y).Count() == 0) {
                twoAway.push_back({x, y});
            }
        }
    }
    // Two hexes are needed, one to receive the enemy unit and one to stay empty.
    ASSERT_GE(twoAway.size(), 2u);
    const HexPos enemy = twoAway[0];
    const HexPos empty = twoAway[1];
    // The unit is copied by value before it is removed, since its node in the hex list does not
    // survive the removal. Positions in a hex count from 1, so the list {1} means the top unit.
    const UnitState jaeger = engine.HexUnits(outposts.x, outposts.y).First()->_item;
    const int top[] = {1};
    engine.RemoveUnits(outposts.x, outposts.y, top, 1);
    engine.PlaceUnit(jaeger, enemy.x, enemy.y, false);
    ASSERT_TRUE(engine.UnitsShown(enemy.x, enemy.y));
    const struct {
        HexPos target;
        const char* status;
    } cases[] = {
        {enemy, "Cannot attack from non-adjacent hex"},
        {empty, "Cannot move units unless in Movement Phase"},
    };
    for (const auto& c : cases) {
        // Each round clicks the line again and selects its first unit, because the right click of
        // the round before may have changed the current hex or the selection.
        ClickHex(*window, line);
        window->HexInfo().SelectUnit(0);
        window->SetStatusText("");
        ClickHex(*window, c.target, Qt::RightButton);
        EXPECT_EQ(Status(), c.status);
        // A defending hex of (-1, -1) means that no melee is declared, so a refused click must not
        // have started one.
        EXPECT_EQ(engine._melee.defendingHex, HexPos(-1, -1));
    }
}

TEST(Accelerators, TheTableHoldsEveryKeyOfTheGame)
{
    EXPECT_EQ(ProgramAccel().size(), 125u);
    // Returns the id of the first row with exactly this combination, or 0 if there is none.
    // Modifiers must match in full: Key_4 gives 304 with the keypad modifier and 728 without it.
    const auto idOf = [](Qt::KeyboardModifiers modifiers, Qt::Key key) {
        for (const Accelerator& row : ProgramAccel()) {
            if (row.Combination() == QKeyCombination(modifiers, key)) {
                return row.id;
            }
        }
        return 0u;
    };
    // Several keys may lead to one command, as keypad 4 and Delete both do to 304, while one key
    // may lead to several, as F gives 802 and Shift+F gives 730.
    const struct {
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        unsigned id;
    } cases[] = {
        {Qt::ControlModifier | Qt::AltModifier, Qt::Key_3, 1411},
        {Qt::KeypadModifier, Qt::Key_4, 304},
        {Qt::NoModifier, Qt::Key_4, 728},
        {Qt::NoModifier, Qt::Key_Delete, 304},
        {Qt::NoModifier, Qt::Key_PageDown, 303},
        {Qt::ControlModifier, Qt::Key_N, 201},
        {Qt::ShiftModifier, Qt::Key_F, 730},
        {Qt::NoModifier, Qt::Key_F, 802},
        {Qt::NoModifier, Qt::Key_Space, 1614},
        {Qt::KeypadModifier, Qt::Key_Asterisk, 810},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(idOf(c.modifiers, c.key), c.id)
            << QKeySequence(QKeyCombination(c.modifiers, c.key)).toString().toStdString();
    }
}

TEST(Accelerators, TheKeypadMeansItsDigitWithNumLockOnAndOff)
{
    constexpr Qt::KeyboardModifiers Pad = Qt::KeypadModifier;
    constexpr Qt::KeyboardModifiers CtrlAlt = Qt::ControlModifier | Qt::AltModifier;
    // With NumLock off a keypad key arrives as a cursor or editing key that still carries the
    // keypad modifier, so Key_4 and Key_Left must both give 304. The group switch modifier is
    // ignored, Ctrl and Alt together choose another command (keypad 3 gives 1411 instead of 1603),
    // and Shift or Ctrl alone gives 0, meaning no keypad command.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        unsigned id;
        const char* what;
    } cases[] = {
        {Qt::Key_4, Pad, 304, "keypad 4, NumLock on"},
        {Qt::Key_Left, Pad, 304, "keypad 4, NumLock off"},
        {Qt::Key_0, Pad, 306, "keypad 0"},
        {Qt::Key_Insert, Pad, 306, "keypad 0, NumLock off"},
        {Qt::Key_End, Pad, 1601, "keypad 1, NumLock off"},
        {Qt::Key_Down, Pad, 1602, "keypad 2, NumLock off"},
        {Qt::Key_PageDown, Pad, 1603, "keypad 3, NumLock off"},
        {Qt::Key_Clear, Pad, 305, "keypad 5, NumLock off"},
        {Qt::Key_Right, Pad, 303, "keypad 6, NumLock off"},
        {Qt::Key_Home, Pad, 1604, "keypad 7, NumLock off"},
        {Qt::Key_Up, Pad, 1605, "keypad 8, NumLock off"},
        {Qt::Key_9, Pad, 1606, "keypad 9"},
        {Qt::Key_PageUp, Pad, 1606, "keypad 9, NumLock off"},
        {Qt::Key_Slash, Pad, 804, "keypad divide"},
        {Qt::Key_Minus, Pad, 807, "keypad subtract"},
        {Qt::Key_Plus, Pad, 815, "keypad add"},
        {Qt::Key_Asterisk, Pad, 810, "keypad multiply"},
        {Qt::Key_3, CtrlAlt | Pad, 1411, "Ctrl+Alt+keypad 3"},
        {Qt::Key_PageDown, CtrlAlt | Pad, 1411, "Ctrl+Alt+keypad 3, NumLock off"},
        {Qt::Key_4, Pad | Qt::GroupSwitchModifier, 304, "keypad 4 on a second layout"},
        // Not the keypad's own commands.
        {Qt::Key_4, Qt::NoModifier, 0, "the digit 4 of the main keyboard"},
        {Qt::Key_Left, Qt::NoModifier, 0, "the cursor key left"},
        {Qt::Key_Left, Pad | Qt::ShiftModifier, 0, "Shift and keypad 4"},
        {Qt::Key_4, Pad | Qt::ControlModifier, 0, "Ctrl and keypad 4"},
        {Qt::Key_Enter, Pad, 0, "keypad Enter"},
        {Qt::Key_Delete, Pad, 0, "keypad Delete: the Delete key's own row serves"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeypadCommand(c.key, c.modifiers), c.id) << c.what;
    }
}

TEST_F(MapClicks, KeysReachTheirCommands)
{
    ASSERT_TRUE(stack);
    const struct {
        QKeySequence key;
        unsigned id;
    } bound[] = {
        {QKeySequence(Qt::KeypadModifier | Qt::Key_6), 303},
        {QKeySequence(Qt::Key_PageDown), 303},
        {QKeySequence(Qt::Key_Delete), 304},
        {QKeySequence(Qt::KeypadModifier | Qt::Key_0), 306},
        {QKeySequence(Qt::Key_Home), 1607},
        {QKeySequence(Qt::Key_Space), 1614},
        {QKeySequence(Qt::Key_F1), 1401},
        {QKeySequence("Ctrl+Alt+7"), 1415},
        {QKeySequence(Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier | Qt::Key_7), 1415},
        {QKeySequence("Ctrl+Shift+F12"), 1506},
    };
    for (const auto& b : bound) {
        // A command can carry several shortcuts, such as keypad 6 and Page Down for 303, so the
        // test looks for the key among them instead of comparing the whole list.
        EXPECT_TRUE(window->Commands().Action(b.id)->shortcuts().contains(b.key)) << b.id;
    }
    // These presses go through the window to the command and change the global log level. The
    // second one also leaves the level at 0 for whatever test runs next.
    PressKey(*window, Qt::Key_3, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(_loglevel, 3);
    PressKey(*window, Qt::Key_0, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(_loglevel, 0);
}

TEST_F(MapClicks, HelpCommandsOpenTheirManualsAndAboutShowsTheGame)
{
    const std::filesystem::path manuals = std::filesystem::path(GameHome()) / "Manuals";
    const struct {
        unsigned id;
        const char* file;
    } cases[] = {
        {1401, "qdr.pdf"}, {1403, "Notes.pdf"}, {1404, "user.pdf"}, {1405, "Started.pdf"}, {1406, "changelog.pdf"}};
    for (const auto& c : cases) {
        // A manual that is not installed in the game's folder is passed over, not counted as a
        // failure.
        if (!std::filesystem::exists(manuals / c.file)) {
            continue;
        }
        window->Commands().Run(c.id);
        // This must be fatal, because calling back() on an empty list is undefined.
        ASSERT_FALSE(opener->OpenedDocuments().empty()) << c.file;
        EXPECT_EQ(std::filesystem::path(opener->OpenedDocuments().back()).filename(), c.file);
    }
    window->Commands().Run(MainWindow::About);
    ASSERT_FALSE(sink->Shown().empty());
    EXPECT_EQ(sink->Shown().back().caption, "About Vellmoor");
    // The 7 covers the space and the six characters of "4.09.4", so just the start of the text is
    // compared and whatever follows the version is free to change.
    EXPECT_EQ(sink->Shown().back().text.substr(0, _Game.size() + 7), _Game + " 4.09.4");
}

} // namespace
