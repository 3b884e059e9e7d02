// The unit commands through the real window on the bundled battle: a stack
// chosen by a click, moved by a right click and by the keypad, turned and
// changed in formation, the changes undone; each command's refusal texts; the
// Command menu; the selection and flank dialogs.
#include "Control.h"
#include "FlankDialog.h"
#include "MapStatus.h"
#include "OptionalRule.h"
#include "ScriptedMessageSink.h"
#include "SelectionDialog.h"
#include "Sides.h"
#include "UnitList.h"
#include "UnitsMenuTestSupport.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// Sends unit commands through a real window with mouse, keys and command ids, then compares the
// engine's stacks before and after. The fixture installs a scripted message sink, opens the battle
// and looks for a stack with a proven one-hex move; that search can come back empty, so a test
// asserts stack before using it. StackOf and RecordAt return copies, which keep the old values
// while a command changes the engine. A dialog blocks inside the command that opens it, so its
// answer is scheduled with WhenModal beforehand. The last two tests check selection and flank
// arithmetic without a window.
class UnitCommands : public ::testing::Test {
protected:
    UnitCommands()
    {
        // The sink goes in before the window exists, so messages raised while the battle opens
        // reach it too. The search comes last because it tries moves on the loaded engine.
        InstallMessageSink(sink);
        window = MakePlayWindow();
        stack = FindMovableStack(engine());
    }
    // This body runs before the members are destroyed, so the window is torn down with the
    // scripted sink already taken out.
    ~UnitCommands() override { InstallMessageSink(nullptr); }

    Control& engine() { return window->Engine(); }
    std::vector<int> Selected() { return window->HexInfo().SelectedIndices(); }
    // The first record of the hex that is no leader, as a zero-based index.
    int FirstNonLeader(const HexPos& hex)
    {
        // Counts from zero along the hex's list, while the engine's positions count from one;
        // callers add 1 before they pass the result to the engine.
        int index = 0;
        for (const auto* node = engine().HexUnits(hex.x, hex.y).First(); node; node = node->_next, ++index) {
            if (node->_item.item->Kind() != KindLeader) {
                return index;
            }
        }
        // An empty hex, or one holding leaders alone, gives -1.
        return -1;
    }
    // A hex whose units are shown, with at least two of them.
    HexPos SharedHex()
    {
        for (int x = 0; x < engine().Width(); ++x) {
            for (int y = 0; y < engine().Height(); ++y) {
                if (engine().HexUnits(x, y).Count() >= 2 && engine().UnitsShown(x, y)) {
                    return {x, y};
                }
            }
        }
        // No such hex on the map; callers assert that x is not negative before they click.
        return {-1, -1};
    }
    // Returned by value, so a record kept from before a command does not follow later changes. An
    // index past the end, or -1 turned into a huge size_t, throws from at().
    UnitState RecordAt(const HexPos& hex, int index) { return StackOf(engine(), hex).at(std::size_t(index)); }

    // Members are destroyed in reverse order: the window goes before the sink and the home guard,
    // which therefore outlive it.
    GameHomeGuard home;
    std::shared_ptr<ScriptedMessageSink> sink = std::make_shared<ScriptedMessageSink>();
    std::unique_ptr<PlayWindow> window;
    std::optional<MovableStack> stack;
};

// Order counts: the same units in another order are different stacks, so this also notices a
// command that only reshuffles a hex.
bool SameStacks(const std::vector<UnitState>& a, const std::vector<UnitState>& b)
{
    // Equal sizes must be settled first, since the loop indexes b by a's length.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].item != b[i].item || a[i].LineValues() != b[i].LineValues()) {
            return false;
        }
    }
    return true;
}

// Runs action once the next modal dialog is open (looking again until it is;
// the caller's checks tell when none opened).
void WhenModal(std::function<void(QWidget&)> action, int triesLeft = 200)
{
    // The timer fires inside the dialog's own event loop while the caller is still blocked in the
    // command, so this must be called before the command is run. Each look comes 10 ms after the
    // last; with 200 tries left that makes 201 looks, about two seconds, before it gives up
    // silently.
    QTimer::singleShot(10, [action, triesLeft] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            action(*dialog);
        } else if (triesLeft > 0) {
            WhenModal(action, triesLeft - 1);
        }
    });
}

void ClickButton(QWidget& dialog, int id)
{
    // The dialogs' buttons carry their id as object name; in these tests 1 accepts and 2 cancels.
    auto* button = dialog.findChild<QPushButton*>(QString::number(id));
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST_F(UnitCommands, ClickSelectsRightClickMovesAndUndoPutsTheStackBack)
{
    ASSERT_TRUE(stack);
    ClickHex(*window, stack->from);
    EXPECT_EQ(window->View().CurrentHex(), stack->from);
    EXPECT_EQ(window->HexInfo().CurrentHex(), stack->from);
    SelectWholeStack(*window, stack->from);
    ASSERT_EQ(Selected().size(), stack->positions.size());

    const std::vector<UnitState> before = StackOf(engine(), stack->from);
    // Cleared here so that the later IsModified check can only be met by the move itself.
    window->SetModified(false);
    // Kept after the run for a person to look at.
    std::filesystem::create_directories(VELLMOOR_SCREENSHOTS);
    window->grab().save(VELLMOOR_SCREENSHOTS "/units-selected.png");
    ClickHex(*window, stack->to, Qt::RightButton);
    window->grab().save(VELLMOOR_SCREENSHOTS "/units-moved.png");
    EXPECT_TRUE(StackOf(engine(), stack->from).empty()) << window->Status().toStdString();
    EXPECT_EQ(StackOf(engine(), stack->to).size(), before.size());
    EXPECT_EQ(window->View().CurrentHex(), stack->to);
    EXPECT_EQ(window->HexInfo().CurrentHex(), stack->to);
    // The selection must travel with the units, so that a further move needs no new click.
    EXPECT_EQ(Selected().size(), before.size()) << "the moved units stay selected";
    EXPECT_TRUE(window->IsModified());

    PressKey(*window, Qt::Key_U, Qt::ControlModifier);
    // The undo must restore each record's values and order, not merely bring the same number of
    // units back.
    EXPECT_TRUE(SameStacks(StackOf(engine(), stack->from), before));
    EXPECT_TRUE(StackOf(engine(), stack->to).empty());
}

TEST_F(UnitCommands, KeypadStepsMoveOneHexTheirWay)
{
    ASSERT_TRUE(stack);
    // Six directions, six keys: 4, 5 and 6 have no entry because no hex side matches them.
    const struct {
        int direction;
        Qt::Key key;
    } keys[] = {{Direction::Up, Qt::Key_8},   {Direction::UpRight, Qt::Key_9},  {Direction::DownRight, Qt::Key_3},
                {Direction::Down, Qt::Key_2}, {Direction::DownLeft, Qt::Key_1}, {Direction::UpLeft, Qt::Key_7}};
    // The fixture's proven move decides which key is tested: if the free hex lies to the lower
    // right, the direction is DownRight and the key is 3.
    const Direction way = Direction::FromAdjacent(stack->from.x, stack->from.y, stack->to.x, stack->to.y);
    const auto* key = std::find_if(std::begin(keys), std::end(keys), [way](auto& k) { return k.direction == way; });
    // Guards the dereference below: a direction without an entry would leave key at the end of the
    // array.
    ASSERT_NE(key, std::end(keys));
    const std::vector<UnitState> before = StackOf(engine(), stack->from);
    SelectWholeStack(*window, stack->from);

    // The keypad modifier marks the digit as a keypad key, apart from the same digit in the upper
    // row.
    PressKey(*window, key->key, Qt::KeypadModifier);
    EXPECT_TRUE(StackOf(engine(), stack->from).empty()) << window->Status().toStdString();
    EXPECT_EQ(StackOf(engine(), stack->to).size(), before.size());
    EXPECT_EQ(window->View().CurrentHex(), stack->to);

    // Keypad steps are not committed: one undo takes the step back.
    PressKey(*window, Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(SameStacks(StackOf(engine(), stack->from), before));
}

TEST_F(UnitCommands, FacingAndFormationChangeTheSelectedUnitUntilUndone)
{
    ASSERT_TRUE(stack);
    const HexPos hex = stack->from;
    const int index = FirstNonLeader(hex);
    ASSERT_GE(index, 0);
    // A copy, against which both the turns and the undo are measured.
    const UnitState original = RecordAt(hex, index);
    ClickHex(*window, hex);
    window->HexInfo().SelectUnit(index);

    PressKey(*window, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(RecordAt(hex, index).facing, original.facing.Clockwise()) << window->Status().toStdString();
    // The counterclockwise turn cancels the clockwise one, so the facing is back at its start
    // before the formation changes.
    PressKey(*window, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(RecordAt(hex, index).facing, original.facing) << window->Status().toStdString();

    window->SetModified(false);
    PressKey(*window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_NE(RecordAt(hex, index).flags, original.flags) << window->Status().toStdString();
    EXPECT_TRUE(window->IsModified());

    PressKey(*window, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(RecordAt(hex, index).flags, original.flags);
    EXPECT_EQ(RecordAt(hex, index).facing, original.facing);
}

TEST_F(UnitCommands, EveryCommandRefusesUnderRemoteControlAndChangesNothing)
{
    ASSERT_TRUE(stack);
    SelectWholeStack(*window, stack->from);
    const std::vector<UnitState> before = StackOf(engine(), stack->from);
    // Switched on after the stack was selected, so a refusal cannot come from an empty selection.
    window->remote = true;
    const struct {
        unsigned id;
        const char* text;
    } cases[] = {
        {301, "Cannot change units while under Remote Control"},
        {302, "Cannot change units while under Remote Control"},
        {303, "Cannot move units while under Remote Control"},
        {304, "Cannot move units while under Remote Control"},
        {305, "Cannot move units while under Remote Control"},
        {306, "Cannot change formation while under Remote Control"},
        {307, "Cannot change skirmish while under Remote Control"},
        {308, "Cannot change skirmish while under Remote Control"},
        {309, "Cannot change square while under Remote Control"},
        {310, "Cannot change extended line while under Remote Control"},
        {311, "Cannot change to charging while under Remote Control"},
        {312, "Cannot change repairing while under Remote Control"},
        {313, "May not remove units while under Remote Control"},
        {1601, "Cannot move units while under Remote Control"},
        {1605, "Cannot move units while under Remote Control"},
        {1607, "Cannot move units while under Remote Control"},
        {1608, "Cannot move units while under Remote Control"},
        {1614, "Cannot select units while under Remote Control"},
    };
    for (const auto& c : cases) {
        // Many rows expect the same text, so without this a command that says nothing would pass
        // on the text of the row before.
        window->SetStatusText("");
        window->Commands().Run(c.id);
        EXPECT_EQ(window->Status().toStdString(), c.text) << c.id;
    }
    EXPECT_TRUE(SameStacks(StackOf(engine(), stack->from), before));
    // Command 313 normally asks for confirmation; no message here proves that the remote check
    // comes before the question.
    EXPECT_TRUE(sink->Shown().empty());
}

TEST_F(UnitCommands, RefusalsOfTheSelectionAndOfUndoKeepTheBattle)
{
    ASSERT_TRUE(stack);
    // A single click makes the hex current but selects no unit, which is what the next refusals
    // depend on.
    ClickHex(*window, stack->from);
    const std::vector<UnitState> before = StackOf(engine(), stack->from);
    const auto status = [this] { return window->Status().toStdString(); };

    window->Commands().Run(303);
    EXPECT_EQ(status(), "No units have been selected to change facing") << "the engine's text, unchanged";
    window->Commands().Run(310);
    EXPECT_EQ(status(), "No units have been selected to change extended line");
    // Three rows away, so not a neighbour, and turned the other way when that leaves the map: with
    // 20 rows and y = 18, row 21 does not exist and row 15 is taken.
    HexPos far{stack->from.x, stack->from.y + 3};
    if (!engine().IsOnMap(far.x, far.y)) {
        far.y = stack->from.y - 3;
    }
    ClickHex(*window, far, Qt::RightButton);
    EXPECT_EQ(status(), "No units have been selected");

    // Queued before the command, because the question is asked and answered while Run is still
    // going on.
    sink->QueueAnswer(AnswerNo);
    SelectWholeStack(*window, stack->from);
    window->Commands().Run(313);
    ASSERT_EQ(sink->Shown().size(), 1u);
    EXPECT_EQ(sink->Shown()[0].text, "OK to remove selected units from map?");
    EXPECT_EQ(sink->Shown()[0].caption, "Remove Dialog");
    EXPECT_TRUE(SameStacks(StackOf(engine(), stack->from), before));

    const int other = OtherSide(engine()._side);
    engine().SetAutomaticWithFog(other);
    window->Commands().Run(315);
    EXPECT_EQ(status(), "No movement undo when FOW is in effect");
    // Back to manual before the next check, or the fog refusal could stand in for the modem one.
    engine().SetManual(other);
    window->SetMode(MultiPlayerMode::HotSeat);
    window->Commands().Run(315);
    EXPECT_EQ(status(), "No movement undo when using modems");
    window->SetMode(MultiPlayerMode::Single);

    // The stack never moved in this test, so its destination is still the empty hex the search
    // found.
    ClickHex(*window, stack->to);
    window->Commands().Run(1614);
    EXPECT_EQ(status(), "Hex is empty or contains unknown units");
    EXPECT_TRUE(SameStacks(StackOf(engine(), stack->from), before));
}

TEST_F(UnitCommands, ExtendedLineAsksForTheFlankAndCancelKeepsTheUnit)
{
    ASSERT_TRUE(stack);
    const HexPos hex = stack->from;
    const int index = FirstNonLeader(hex);
    // Strong enough to stand in extended line.
    engine()._hexUnits.At(hex.x, hex.y).Item(index + 1)->_item.strength = 1200;
    // One-based, as the engine counts; the panel's SelectUnit below takes the zero-based index.
    const int position = index + 1;
    // An empty refusal means the engine would allow the change. Checked first, so that a missing
    // dialog is not mistaken for a unit that could not form the line anyway.
    ASSERT_EQ(engine().ExtendedLineRefusal(hex.x, hex.y, &position, 1).Length(), 0)
        << engine().ExtendedLineRefusal(hex.x, hex.y, &position, 1).Text();
    ASSERT_GE(index, 0);
    const std::vector<UnitState> before = StackOf(engine(), hex);
    ClickHex(*window, hex);
    window->HexInfo().SelectUnit(index);
    bool asked = false;
    // Scheduled before Run, which does not return until the dialog closes. If no dialog opens, or
    // one with another title, asked stays false and the test fails.
    WhenModal([&asked](QWidget& dialog) {
        asked = dialog.windowTitle() == "Flank Dialog";
        ClickButton(dialog, 2);
    });
    window->SetStatusText("");
    window->Commands().Run(310);
    EXPECT_TRUE(asked) << window->Status().toStdString();
    EXPECT_TRUE(SameStacks(StackOf(engine(), hex), before));
    XCString status;
    // "Ready" is the pane with no prompt, where the pointer left a button of an earlier test.
    EXPECT_THAT(window->Status().toStdString(),
                ::testing::AnyOf(::testing::StrEq(engine().StatusText(status).Text()), ::testing::StrEq("Ready")))
        << "a cancelled flank says nothing";
}

TEST_F(UnitCommands, AKeypadStepOffTheMapDoesNothing)
{
    // Row 0 is the top edge, so a step up has no hex to go to.
    window->SelectHex(0, 0);
    window->SetModified(false);
    window->Commands().Run(UnitsMenu::StepUp);
    XCString status;
    // The pane must still hold the engine's ordinary status text, so the step gave no refusal
    // either.
    EXPECT_EQ(window->Status().toStdString(), engine().StatusText(status).Text());
    EXPECT_FALSE(window->IsModified());
}

TEST_F(UnitCommands, CommandMenuItemsAreAlwaysEnabledWithTheirPrompts)
{
    const struct {
        unsigned id;
        const char* text;
        const char* prompt;
    } items[] = {
        {301, "To Top of Stack\tCtrl+Y", "Move selected units to top of stack (Ctrl+Y)"},
        {302, "To Bottom of Stack\tCtrl+Z", "Move selected units to bottom of stack (Ctrl+Z)"},
        {303, "Turn Clockwise\tCtrl+H", "Turn selected units clockwise (Ctrl+H)"},
        {304, "Turn Counterclockwise\tCtrl+F", "Turn selected units counterclockwise (Ctrl+F)"},
        {305, "About Face\tCtrl+G", "Turn selected units about face (Ctrl+G)"},
        {306, "Change Formation\tCtrl+C", "Change formation of selected units (Ctrl+C)"},
        {307, "Change Skirmish/Squadron\tCtrl+S", "Deploy/recall skirmisher/squadron units of selected units (Ctrl+S)"},
        {308, "Deploy All Skirmish/Squadron\tCtrl+M", "Deploy all skirmisher/squadron units of selected unit (Ctrl+M)"},
        {309, "Change Square\tCtrl+D", "Change square formation of selected units (Ctrl+D)"},
        {310, "Change Extended Line\tCtrl+E", "Change extended line formation of selected units (Ctrl+E)"},
        {311, "Change to Charging\tCtrl+B", "Change selected units to Charging (Ctrl+B)"},
        {312, "Repair Bridge\tCtrl+R", "Toggle bridge repair state of selected units (Ctrl+R)"},
        {313, "Remove From Map\tCtrl+X", "Remove selected units from map (Ctrl+X)"},
        {315, "Undo Last Movement\tCtrl+U", "Undo last movement (Ctrl+U)"},
    };
    QMenu* command = nullptr;
    for (QAction* top : window->menuBar()->actions()) {
        if (top->text() == "Command") {
            command = top->menu();
        }
    }
    ASSERT_NE(command, nullptr);
    // Remote control makes these commands refuse when run, yet the items must stay enabled: the
    // reason is given in the status bar, not by greying them out.
    window->remote = true;
    window->Commands().UpdateStates();
    for (const auto& item : items) {
        QAction* action = window->Commands().Action(item.id);
        ASSERT_NE(action, nullptr) << item.id;
        EXPECT_TRUE(command->actions().contains(action)) << item.id;
        // The part after the tab is the shortcut shown at the menu's right edge, so this checks
        // the displayed keys as well.
        EXPECT_EQ(action->text().toStdString(), item.text);
        EXPECT_EQ(action->statusTip().toStdString(), item.prompt);
        EXPECT_TRUE(action->isEnabled()) << item.id;
    }
}

TEST_F(UnitCommands, SelectionDialogSetsThePanelsSelectionOnOkOnly)
{
    const HexPos hex = SharedHex();
    ASSERT_GE(hex.x, 0);
    ClickHex(*window, hex);
    window->HexInfo().SelectUnit(0);

    WhenModal([](QWidget& dialog) {
        auto* list = dialog.findChild<UnitList*>(QString::number(SelectionDialog::ListId));
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->item(0)->isSelected()) << "the panel's selection is shown";
        // The list is changed before Cancel so that there is something to throw away; an untouched
        // list would prove nothing.
        list->item(0)->setSelected(false);
        list->item(1)->setSelected(true);
        ClickButton(dialog, 2);
    });
    window->Commands().Run(1614);
    EXPECT_EQ(Selected(), std::vector<int>{0}) << "Cancel changes nothing";

    WhenModal([](QWidget& dialog) {
        auto* list = dialog.findChild<UnitList*>(QString::number(SelectionDialog::ListId));
        list->item(0)->setSelected(false);
        list->item(1)->setSelected(true);
        ClickButton(dialog, 1);
    });
    // The first pass opened the dialog by command id, this one by the space bar, so both ways in
    // are covered.
    PressKey(*window, Qt::Key_Space);
    EXPECT_EQ(Selected(), std::vector<int>{1});
}

TEST_F(UnitCommands, SelectionDialogCopiesNoMoreThanTheCallerHoldsAndStaysInsideItsParent)
{
    const HexPos hex = SharedHex();
    ASSERT_GE(hex.x, 0);
    // The dialog is never shown: SetUnits and reject are called directly, and the selection is
    // read back from the object afterwards.
    SelectionDialog dialog(engine(), window->View(), window.get());
    const int given[] = {0, 1};
    dialog.SetUnits(given, 2, hex.x, hex.y);
    dialog.reject();
    int out[2] = {-1, -1};
    // Two units are selected but the caller has room for one: the result is 1, out[0] receives
    // index 0, and out[1] keeps its -1.
    EXPECT_EQ(dialog.GetSelection(out, 1), 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], -1) << "nothing written past the caller's capacity";

    // The dialog is 100 by 80 in an 800 by 600 parent. Cursor 400,300 less half the size gives
    // 350,260. Cursor 10,10 gives -40,-30, raised to 0,0. Cursor 790,590 gives 740,550, lowered to
    // 700,520, the last place where the whole dialog fits.
    const struct {
        QPoint cursor;
        QPoint placed;
    } cases[] = {
        {{400, 300}, {350, 260}}, // centred on the cursor
        {{10, 10}, {0, 0}},       // held at the left and top
        {{790, 590}, {700, 520}}, // held inside the right and bottom
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SelectionDialog::PlaceAt({100, 80}, c.cursor, {800, 600}), c.placed) << c.cursor.x();
    }
}

TEST_F(UnitCommands, FacingChangesOfWeakSkirmishersDrawNoOpportunityFireUnderTheirRule)
{
    ASSERT_TRUE(stack);
    const HexPos hex = stack->from;
    const int index = FirstNonLeader(hex);
    ASSERT_GE(index, 0);
    // Fixes the threshold for the table: an eighth of 1000 is 125, so strength 125 still draws no
    // fire and 126 does.
    engine()._parameters._maxStacking = 1000;
    // A reference into the engine's own list, not a copy, so each case below changes the unit the
    // window will judge.
    UnitState& unit = engine()._hexUnits.At(hex.x, hex.y).Item(index + 1)->_item;
    // The other flags are kept and only the skirmisher bit is taken out, so the cases differ in
    // that bit alone.
    const unsigned plain = unit.flags & ~unsigned(UnitFlag::Skirmishers);
    const std::uint32_t rule = OptionalRule::NoOpportunityFireAgainstSkirmishers;
    const struct {
        bool skirmisher;
        int strength;
        bool ruleOn;
        bool draws;
    } cases[] = {
        {false, 100, true, true}, // not every unit a skirmisher
        {true, 100, true, false}, // at most an eighth of the maximum stacking
        {true, 125, true, false}, {true, 126, true, true}, {true, 100, false, true}, // the rule is off
    };
    const int position = index + 1;
    for (const auto& c : cases) {
        unit.flags = c.skirmisher ? plain | UnitFlag::Skirmishers : plain;
        unit.strength = c.strength;
        // Sets or clears this one rule and leaves the battle's other rules as they are.
        engine()._rules = c.ruleOn ? engine()._rules | rule : engine()._rules & ~rule;
        EXPECT_EQ(window->DrawsOpportunityFire(hex.x, hex.y, &position, 1), c.draws) << c.strength << c.ruleOn;
    }
    for (int x = 0; x < engine().Width(); ++x) {
        for (int y = 0; y < engine().Height(); ++y) {
            // Counts from one, as the position passed to DrawsOpportunityFire must. The last case
            // left the rule off, so it is being a leader, not the rule, that keeps the fire away.
            // The first leader found ends the test.
            int leader = 1;
            for (const auto* node = engine().HexUnits(x, y).First(); node; node = node->_next, ++leader) {
                if (node->_item.item->Kind() == KindLeader) {
                    EXPECT_FALSE(window->DrawsOpportunityFire(x, y, &leader, 1)) << "leaders alone draw none";
                    return;
                }
            }
        }
    }
}

TEST(UnitSelection, IndicesAfterAColumnShiftDropThoseBelowZero)
{
    // An index is the position less 1 less the shift. With shift 2, positions 1, 2, 5 and 7 become
    // -2, -1, 2 and 4, and the negative ones are dropped; with shift 7 even position 7 gives -1,
    // so nothing is left.
    UnitsMenu::Selection selection;
    selection.positions = {1, 2, 5, 7};
    EXPECT_EQ(selection.Indices(), (std::vector<int>{0, 1, 4, 6}));
    EXPECT_EQ(selection.Indices(2), (std::vector<int>{2, 4}));
    EXPECT_TRUE(selection.Indices(7).empty());
}

TEST(FlankDialogRules, LeftAndRightFlanksLieBesideTheFront)
{
    // The left flank is one step counterclockwise from the facing and the right flank two steps
    // clockwise, so the two lie opposite each other: facing Up gives UpLeft, and past UpRight,
    // DownRight.
    const struct {
        int facing;
        int left;
        int right;
    } cases[] = {
        {Direction::Up, Direction::UpLeft, Direction::DownRight},
        {Direction::Down, Direction::DownRight, Direction::UpLeft},
        {Direction::UpRight, Direction::Up, Direction::Down},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FlankDialog::LeftOf(c.facing), Direction(c.left)) << c.facing;
        EXPECT_EQ(FlankDialog::RightOf(c.facing), Direction(c.right)) << c.facing;
    }
}

} // namespace
