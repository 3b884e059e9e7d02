// The Control layer: modes and the computer-side test, the status text, the chains that open
// a battle, enter a phase and reset, and the layer's checked battle-file section.
#include "Control.h"
#include "ControlView.h"
#include "RulesBattle.h"
#include "Sides.h"
#include "SourceTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using rulesbattle::RulesBattle;

// Puts three units on a small 7 by 7 map, with side 0 to move in the Movement phase. Tests of the
// computer's handling therefore use side 0 where planning should start at once and side 1 where it
// should wait.
class ControlModes : public RulesBattle<ControlView> {
public:
    void SetUp() override
    {
        Build(7, 7);
        // The cast assigns just the Date part of the engine, so the clock is set while the battle
        // built above stays as it is.
        static_cast<Date&>(engine) = Date(1815, 6, 18, 12, 0);
        engine._side = 0;
        engine._phase = MovementPhase;
        Put("Gen. Corps", 1, 1);
        Put("1er Ligne", 1, 2);
        Put("Foot Regiment", 5, 5);
    }

    // Looks the items up in the order given and does not check that they are leaders, so a test
    // can also hand over a unit that is none.
    XCList<Item*> Leaders(const std::vector<std::string>& names)
    {
        XCList<Item*> leaders;
        for (const std::string& name : names)
            leaders.Append(ItemNamed(name));
        return leaders;
    }

    // Gives the side an order of one of its items, so that a test sees whether it is dropped.
    void GiveOrder(int side)
    {
        AIOrder order;
        order.item = ItemNamed(side == 0 ? "1re Brigade" : "Line Brigade");
        order.kind = AIOrderKind::Defend;
        engine._orders.Append(order, side);
    }

    // Counts the top-level items whose nation slot belongs to the side. This is the queue length
    // the tests expect after a side has planned afresh: one queued order for each such item.
    int TopLevelItemsOf(int side)
    {
        int count = 0;
        for (const auto& item : engine._oob.Items())
            count += SideOfSlot(item->NationSlot()) == side ? 1 : 0;
        return count;
    }
};

TEST_F(ControlModes, BothSidesBeginManual)
{
    // A newly constructed object is examined instead of the fixture's engine, so the values come
    // from construction and not from SetUp.
    ControlView fresh;
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(fresh.AIMode(side), AI::Manual);
        EXPECT_FALSE(fresh.HasFogOfWar(side));
        EXPECT_FALSE(fresh.IsComputerSide(side));
        EXPECT_EQ(fresh._leaders[side].Count(), 0);
    }
    EXPECT_EQ(fresh._need.Count(), 0);
}

TEST_F(ControlModes, ASideIsTheComputersUnlessItIsManualOrKeepsLeadersUnderCommandControl)
{
    // Each case applies one setter to side 1. Command control is the split case: with an empty
    // leader list the side is the computer's, with one leader kept it is not, though the mode
    // reads the same in both.
    const struct {
        const char* what;
        std::function<void(Control&)> set;
        bool computer;
        int mode;
        bool fog;
    } cases[] = {
        {"manual", [](Control& c) { c.SetManual(1); }, false, AI::Manual, false},
        {"command control, no leader", [](Control& c) { c.SetCommandControl(1, {}); }, true, AI::CommandControl, false},
        {"command control, one leader", [this](Control& c) { c.SetCommandControl(1, Leaders({"Col. Test"})); }, false,
         AI::CommandControl, false},
        {"automatic", [](Control& c) { c.SetAutomatic(1, false); }, true, AI::Automatic, false},
        {"automatic with fog", [](Control& c) { c.SetAutomaticWithFog(1); }, true, AI::Automatic, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting each case from automatic with fog means the cases that expect no fog pass only
        // if their setter really switches the flag off.
        engine.SetAutomaticWithFog(1);
        c.set(engine);
        EXPECT_EQ(engine.IsComputerSide(1), c.computer);
        EXPECT_EQ(engine.AIMode(1), c.mode);
        EXPECT_EQ(engine.HasFogOfWar(1), c.fog);
        // Side 0 was never handed over, so a setter that touched the wrong side would show here.
        EXPECT_FALSE(engine.IsComputerSide(0));
    }
}

TEST_F(ControlModes, EveryModeChangeDropsTheSidesOrdersButTheFogFlagAlone)
{
    const std::function<void(Control&)> setters[] = {
        [](Control& c) { c.SetManual(1); },
        [](Control& c) { c.SetCommandControl(1, {}); },
        [](Control& c) { c.SetAutomatic(1, true); },
    };
    // Both sides hold one order before the mode of side 1 changes; afterwards side 1 must have
    // none and side 0 still one.
    for (const auto& set : setters) {
        GiveOrder(0);
        GiveOrder(1);
        set(engine);
        EXPECT_EQ(engine._orders.Orders(1).Count(), 0);
        EXPECT_EQ(engine._orders.Orders(0).Count(), 1);
        // Without this the order of side 0 would carry over, and the next round would count two
        // where one is expected.
        engine._orders.Clear();
    }
    GiveOrder(1);
    // The fog flag set by itself is no change of mode, so the order given just above has to
    // survive it.
    engine.SetFogOfWar(1, true);
    EXPECT_TRUE(engine.HasFogOfWar(1));
    EXPECT_EQ(engine._orders.Orders(1).Count(), 1);
}

TEST_F(ControlModes, OnlyLeadersAreKeptUnderCommandControl)
{
    // Of the three entries, a leader, a regiment and a null pointer, the setter must keep the
    // first and skip the others without failing on the null.
    XCList<Item*> given = Leaders({"Col. Test", "Foot Regiment"});
    given.Append(nullptr);
    engine.SetCommandControl(1, given);
    ASSERT_EQ(engine._leaders[1].Count(), 1);
    EXPECT_EQ(engine._leaders[1].First()->_item, ItemNamed("Col. Test"));
}

TEST_F(ControlModes, HandingTheSideNotToMoveToTheComputerPlansNothingUntilItMoves)
{
    // Side 0 is to move, so giving side 1 to the computer must leave both the queue and that
    // side's orders empty. The same call for side 0 below fills the queue immediately.
    engine.SetAutomatic(1, false);
    EXPECT_EQ(engine._need.Count(), 0);
    EXPECT_EQ(engine._orders.Orders(1).Count(), 0);

    engine.SetAutomatic(0, false);
    EXPECT_EQ(engine._need.Count(), TopLevelItemsOf(0));
    for (const auto* node = engine._need.First(); node; node = node->_next)
        EXPECT_EQ(SideOfSlot(node->_item.item->NationSlot()), 0);
}

TEST_F(ControlModes, TheStatusTextOfASideToMoveUnderTheComputerSaysSo)
{
    // The text with both sides manual serves as the baseline for the two comparisons that follow.
    XCString manual;
    engine.StatusText(manual);
    EXPECT_EQ(std::string(manual.Text()).find("A/I"), std::string::npos) << manual.Text();

    engine.SetAutomatic(1, false);
    XCString otherSide;
    // Side 1 is automatic but not to move, so the text must not change. The text is taken from the
    // return value here and from the argument above; both have to carry it.
    EXPECT_STREQ(engine.StatusText(otherSide).Text(), manual.Text());

    engine.SetCommandControl(0, Leaders({"Gen. Corps"}));
    XCString computer;
    EXPECT_EQ(std::string(engine.StatusText(computer).Text()), std::string(manual.Text()) + " (A/I Control)");
}

TEST_F(ControlModes, ResetGivesBothSidesBackToThePlayer)
{
    engine.SetCommandControl(0, Leaders({"Gen. Corps"}));
    engine.SetAutomaticWithFog(1);
    // The order is given after the mode is set because a mode change drops the side's orders; the
    // other way round, Reset would have nothing to clear.
    GiveOrder(1);
    engine.Reset();
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(engine.AIMode(side), AI::Manual);
        EXPECT_FALSE(engine.HasFogOfWar(side));
        EXPECT_EQ(engine._leaders[side].Count(), 0);
        EXPECT_EQ(engine._orders.Orders(side).Count(), 0);
    }
    EXPECT_EQ(engine._need.Count(), 0);
}

class ControlPhases : public ControlModes {
public:
    // EnterPhase takes no phase argument and works on the one stored in the engine, so the phase
    // is set first. The report text is returned; the changed hexes and turn numbers are discarded.
    std::string Enter(int phase)
    {
        engine._phase = phase;
        XCString report;
        XCList<HexPos> changed, second;
        Scenario::TurnNumbers numbers;
        return engine.EnterPhase(report, changed, second, numbers).Text();
    }
};

TEST_F(ControlPhases, AManualSideToMoveLosesItsOrdersOnEnteringAPhase)
{
    // Both sides are manual, yet just the side to move loses its order on entering the phase. Side
    // 1 keeps its own, and nothing is queued for either.
    GiveOrder(0);
    GiveOrder(1);
    Enter(MovementPhase);
    EXPECT_EQ(engine._orders.Orders(0).Count(), 0);
    EXPECT_EQ(engine._orders.Orders(1).Count(), 1);
    EXPECT_EQ(engine._need.Count(), 0);
}

TEST_F(ControlPhases, AComputerSideWithOrdersOnlyRefreshesItsGroupsInTheFireAndMeleePhases)
{
    engine.SetAutomatic(0, false);
    for (const int phase : {DefensiveFirePhase, OffensiveFirePhase, MeleePhase}) {
        SCOPED_TRACE(phase);
        // SetAutomatic has already queued a plan for side 0, and each round adds an order, so both
        // lists are emptied to make the counts below speak for this phase alone.
        engine._need.Clear();
        engine._orders.Clear();
        // The order is what keeps the side from planning: with none, a fire phase queues a full
        // plan, as the next test shows.
        GiveOrder(0);
        Enter(phase);
        EXPECT_EQ(engine._need.Count(), 0);
        EXPECT_EQ(engine._orders.Orders(0).Count(), 1);
        EXPECT_GT(engine._orders.Groups().Count(), 0);
    }
}

TEST_F(ControlPhases, AComputerSidePlansAfreshInTheMovementPhaseAndWhenItHasNoOrders)
{
    engine.SetAutomatic(0, false);
    // Handing over side 0 filled the queue, so it is cleared to prove that entering the phase
    // fills it again.
    engine._need.Clear();
    Enter(MovementPhase);
    EXPECT_EQ(engine._need.Count(), TopLevelItemsOf(0));

    engine._need.Clear();
    // With its orders gone, the side has to plan in a fire phase too, where it would otherwise
    // just refresh its groups.
    engine._orders.ClearSide(0);
    Enter(OffensiveFirePhase);
    EXPECT_EQ(engine._need.Count(), TopLevelItemsOf(0));
}

// ---- The battle-file section, on the battle the game ships ----

class ControlBattleFile : public ::testing::Test {
public:
    // A fatal failure here makes the test framework skip the test body, so no test runs on a
    // battle that was not read.
    void SetUp() override { ASSERT_TRUE(rulesbattle::ReadBundledBattle(engine)); }

    std::string Written(const Control& battle)
    {
        std::ostringstream out;
        EXPECT_TRUE(battle.WriteBattle(out));
        return out.str();
    }
    // The text of the layers below this one.
    std::string LowerPart(const Control& battle)
    {
        std::ostringstream out;
        // The qualified name bypasses the override in Control, so the output stops where this
        // layer's section begins. Tests cut the section out of the full text by this length, or
        // append a section of their own to it.
        EXPECT_TRUE(battle.AIMove::WriteBattle(out));
        return out.str();
    }
    // Counts from zero in the order CollectLeaders delivers. The result is dereferenced unchecked,
    // so n must be below the side's number of leaders.
    Item* LeaderOf(int side, int n)
    {
        ItemView leaders;
        engine._oob.CollectLeaders(side, leaders);
        return leaders.Item(n)->_item;
    }
    std::string PathOf(const Item* item) { return engine._oob.PathOf(item).Text(); }
    // The text comes from the string; the file name serves as the label that error messages begin
    // with.
    bool Read(Control& battle, const std::string& text)
    {
        std::istringstream in(text);
        return battle.ReadBattle(in, false, "Saves/test.btl");
    }

    ControlView engine;
};

TEST_F(ControlBattleFile, AWrittenBattleReadsBackWithModesFogLeadersAndTheQueue)
{
    // The fields are written directly because the setters drop orders and may queue a plan, which
    // would disturb the exact text expected below.
    engine._modes[0] = AI::Automatic;
    engine._fog[0] = true;
    engine._modes[1] = AI::CommandControl;
    engine._leaders[1].Append(LeaderOf(1, 1));
    engine._leaders[1].Append(LeaderOf(1, 3));
    AIOrder queued;
    queued.item = engine._oob.Items().front().get();
    queued.SetTarget(AIOrderKind::Attack, 29, 18, 5);
    engine._need.Append(queued);
    // An order with nothing but its item set checks that the default values survive the round trip
    // as well.
    AIOrder idle;
    idle.item = engine._oob.Items().back().get();
    engine._need.Append(idle);
    // A stored order keeps what the file says of it, though its side is the computer's.
    AIOrder crossing;
    crossing.item = engine._oob.FindByPath("1.2");
    crossing.SetTarget(AIOrderKind::Attack, 29, 18, 0);
    crossing.flags = AIOrderFlag::Crossing;
    engine._orders.Append(crossing, 0);

    const std::string text = Written(engine);
    std::ostringstream queueText;
    queued.Write(queueText, engine._oob) << '\n';
    idle.Write(queueText, engine._oob) << '\n';
    // Each side's control line holds mode, fog flag and leader count. Side 0 is automatic with fog
    // and no leaders, giving "2 1 0"; side 1 is under command control without fog and with two
    // leaders, giving "1 0 2" and then their paths. The queue follows as its count, 2, and one
    // line per order.
    EXPECT_EQ(text.substr(LowerPart(engine).size()), "2 1 0\n1 0 2\n    " + PathOf(LeaderOf(1, 1)) + "\n    " +
                                                         PathOf(LeaderOf(1, 3)) + "\n2\n" + queueText.str());

    ControlView read;
    ASSERT_TRUE(Read(read, text)) << read.ReadError().Text();
    // Writing the battle again and comparing the whole text also covers values that are not
    // checked one by one below.
    EXPECT_EQ(Written(read), text);
    EXPECT_EQ(read.AIMode(0), AI::Automatic);
    EXPECT_TRUE(read.HasFogOfWar(0));
    // Side 1 came back with its two leaders; had they been lost, command control would make it a
    // computer side.
    EXPECT_FALSE(read.IsComputerSide(1));
    ASSERT_EQ(read._need.Count(), 2);
    // The queue keeps its orders but not their sequence numbers.
    EXPECT_EQ(read._need.First()->_item.kind, AIOrderKind::Attack);
    EXPECT_EQ(read._need.First()->_item.objective, HexPos(29, 18));
    EXPECT_EQ(read._need.First()->_item.sequence, 0);
    EXPECT_EQ(read._orders.Orders(0).First()->_item.flags, AIOrderFlag::Crossing);
}

TEST_F(ControlBattleFile, ReadingABattleSetsEverythingOfTheSectionAfresh)
{
    ControlView read;
    read.SetAutomatic(0, true);
    // The reader is filled with leftovers that differ from the manual, empty section in the file,
    // so whatever is not reset shows up below. The null leader must be dropped without being used.
    read._leaders[1].Append(nullptr);
    AIOrder stale;
    read._need.Append(stale);
    ASSERT_TRUE(Read(read, Written(engine))) << read.ReadError().Text();
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(read.AIMode(side), AI::Manual);
        EXPECT_FALSE(read.HasFogOfWar(side));
        EXPECT_EQ(read._leaders[side].Count(), 0);
    }
    EXPECT_EQ(read._need.Count(), 0);
}

TEST_F(ControlBattleFile, AComputerSideToMoveIsReadyToPlanAfterLoading)
{
    // The mode is set without its setter, so this engine plans nothing before it is written. The
    // groups and objectives found in the new object therefore result from loading.
    engine._modes[engine.Side()] = AI::Automatic;
    ControlView read;
    ASSERT_TRUE(Read(read, Written(engine))) << read.ReadError().Text();
    EXPECT_GT(read._orders.Groups().Count(), 0);
    EXPECT_GT(read._objectives.Count(), 0);
}

TEST_F(ControlBattleFile, ADamagedSectionIsRefusedWithItsLineAndLeavesNoBattle)
{
    const std::string lower = LowerPart(engine);
    const int firstLine = static_cast<int>(std::count(lower.begin(), lower.end(), '\n')) + 1;
    const std::string unit = PathOf(engine._oob.FindByPath("1.2.2.2"));
    const std::string french = PathOf(LeaderOf(0, 0));
    const std::string allied = PathOf(LeaderOf(1, 0));
    // Each section follows an intact lower part. The line is an offset from the section's first
    // line, and why is a piece of the expected message. A bad mode, flag or leader count is
    // reported at the control line itself, a bad path at its own line.
    const struct {
        std::string section;
        int line;
        std::string why;
    } cases[] = {
        {"3 0 0\n0 0 0\n0\n", 0,
         "the control mode of side 0 is 3; it must be 0 (Manual), 1 (Command Control) or 2 (Automatic)"},
        {"0 0 0\n-1 0 0\n0\n", 1, "the control mode of side 1 is -1"},
        {"2 2 0\n0 0 0\n0\n", 0, "the fog-of-war flag of side 0 is 2; it must be 0 or 1"},
        {"1 0 500\n0 0 0\n0\n", 0, "side 0 lists 500 command-control leaders; it must list 0 to"},
        {"2 0 1\n    " + french + "\n0 0 0\n0\n", 0,
         "side 0 lists command-control leaders, but its mode is 2 (Automatic)"},
        {"1 0 1\n    9.9.9\n0 0 0\n0\n", 1, "the path \"9.9.9\" of command-control leader 1 of side 0 names no item"},
        {"1 0 1\n    " + unit + "\n0 0 0\n0\n", 1, "names no leader"},
        {"1 0 1\n    " + allied + "\n0 0 0\n0\n", 1, "names a leader of side 1"},
        {"1 0 1\n    " + std::string(300, '1') + "\n0 0 0\n0\n", 1, "is longer than 255 characters"},
        {"0 0 0\n0 0 0\n-1\n", 2, "the planning queue holds -1 orders"},
        {"0 0 0\n0 0 0\n1\n1 7 -1 -1 -1 -1 -1 -1 0 1 1 0 0 0 0 0 0 -1 -1 0\n", 3,
         "queued order 1 of 1: the order kind 7"},
        {"0 0 0\n0 0 0\n1\n9.9 2 -1 -1 -1 -1 -1 -1 0 1 1 0 0 0 0 0 0 -1 -1 0\n", 3, "queued order 1 of 1:"},
        {"0 0 0\n0 0\n", 2, "the file ends before the control line of side 1"},
        {"0 0 0\nx 0 0\n0\n", 1, "the control line of side 1 is missing or damaged"},
        {"", 0, "the file ends before the control line of side 0"},
        {"0 0 0\n0 0 0" + std::string(10239, ' ') + "\n0\n", 1, "the line is longer than 10239 characters"},
        {"0 0 0\n0 0 0\n0 0\n", 2, "the line goes on after the end of the battle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        ControlView read;
        // Side 1 starts as automatic so that the check for Manual below proves the failed read
        // reset it.
        read.SetAutomatic(1, true);
        EXPECT_FALSE(Read(read, lower + c.section));
        const std::string where = "Saves/test.btl, line " + std::to_string(firstLine + c.line) + ": ";
        // Searching backwards from position 0 can match just at the start, so this requires the
        // message to begin with the file name and line.
        EXPECT_EQ(read.ReadError().Text().rfind(where, 0), 0u) << read.ReadError().Text();
        EXPECT_NE(read.ReadError().Text().find(c.why), std::string::npos) << read.ReadError().Text();
        // The lower layers' text was valid, yet a fault in this section must also undo what they
        // read: the map, the items, the modes and the queue.
        EXPECT_EQ(read.Width(), 1);
        EXPECT_EQ(read._oob.Items().size(), 0u);
        EXPECT_EQ(read.AIMode(1), AI::Manual);
        EXPECT_EQ(read._need.Count(), 0);
    }
}

TEST_F(ControlBattleFile, OpeningAScenarioGivesTheSidesTheirModesAndPlansForAComputerSideToMove)
{
    // Binary mode hands the scenario's bytes to the reader without line-end translation on any
    // platform.
    std::ifstream in(SourcePath("data/Scenarios/main.scn"), std::ios::binary);
    ASSERT_TRUE(in);
    ControlView opened;
    // This leftover order has no item. If StartBattle kept it, the queue would be one too long and
    // the null check at the end would fail.
    opened._need.Append(AIOrder());
    opened._leaders[0].Append(nullptr);
    const int modes[2] = {AI::Automatic, AI::CommandControl};
    const bool fog[2] = {true, false};
    XCString report;
    Scenario::TurnNumbers numbers;
    XCList<HexPos> changed;
    ASSERT_TRUE(opened.StartBattle(in, modes, fog, report, numbers, changed)) << opened.ReadError().Text();
    ASSERT_EQ(opened.Side(), 0);
    EXPECT_EQ(opened.AIMode(0), AI::Automatic);
    EXPECT_TRUE(opened.HasFogOfWar(0));
    EXPECT_EQ(opened.AIMode(1), AI::CommandControl);
    EXPECT_TRUE(opened.IsComputerSide(0));
    // Side 1 is under command control and no leaders were given to it, which makes it a computer
    // side.
    EXPECT_TRUE(opened.IsComputerSide(1));
    int frenchTopLevel = 0;
    for (const auto& item : opened._oob.Items())
        frenchTopLevel += SideOfSlot(item->NationSlot()) == 0 ? 1 : 0;
    EXPECT_EQ(opened._need.Count(), frenchTopLevel);
    for (const auto* node = opened._need.First(); node; node = node->_next)
        EXPECT_NE(node->_item.item, nullptr);
}

TEST_F(ControlBattleFile, AStartAndAPhaseThroughTheRuleLayersReferenceRunTheEngineObjectsSteps)
{
    std::ifstream in(SourcePath("data/Scenarios/main.scn"), std::ios::binary);
    ASSERT_TRUE(in);
    ControlView opened;
    // This StartBattle call is given no modes, so the mode set beforehand has to last through it.
    opened._modes[0] = AI::Automatic;
    // Calls through the base reference must still reach the overrides of the full object;
    // otherwise the battle would open and the phase begin without any planning.
    Scenario& rules = opened;
    XCString report;
    Scenario::TurnNumbers numbers;
    XCList<HexPos> changed;
    ASSERT_TRUE(rules.StartBattle(in, report, numbers, changed)) << opened.ReadError().Text();
    ASSERT_EQ(opened.Side(), 0);
    EXPECT_EQ(opened.AIMode(0), AI::Automatic);
    // The engine object's step plans for the computer side to move; the layers below it
    // know nothing of planning.
    EXPECT_GT(opened._need.Count(), 0);

    // Emptying the queue separates the two steps: orders found after this can come just from
    // EnterPhase.
    opened._need.Clear();
    XCList<HexPos> second;
    rules.EnterPhase(report, changed, second, numbers);
    EXPECT_GT(opened._need.Count(), 0);
}

} // namespace
