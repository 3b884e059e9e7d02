// The computer opponent's movement step: arrivals placed one per call, the order walk, the
// end of the side's actions and the cap on the actions of one phase.
#include "AIMoveBattle.h"
#include "Auxiliary.h"
#include "ControlView.h"
#include "SourceTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace {

using rulesbattle::HexesOf;

// Drives the movement step one call at a time: Next returns the report of a single action, or an
// empty text once the side has nothing left to do. Tests lay out units, arrivals and orders, call
// Next, then compare the report, the hexes left in path and the engine's step state, such as the
// order cursor, the pending flags and the action count. Arrive only lengthens the side's list, so
// a group reaches the map through a later Next. The last fixture instead opens the bundled battle
// and calls PlanNext once before repeating NextMove.
class AIMoveStep : public aimovebattle::AIMoveBattle {
public:
    // An arrival group of the named units at the hex, at the end of the side's list.
    void Arrive(int side, HexPos hex, const std::vector<std::string>& names)
    {
        UnitGroup group;
        group.hex = hex;
        // Append keeps the order of the names, and the tests depend on it: the first name is the
        // one the report prints and the first unit in the hex.
        for (const std::string& name : names)
            group.units.Append(UnitState(ItemNamed(name)));
        engine.Arrivals(side).Append(group);
    }
};

TEST_F(AIMoveStep, ASideWithNothingToDoEndsAtOnce)
{
    Put("1er Ligne", 3, 3);
    EXPECT_EQ(Next(), "");
    EXPECT_TRUE(HexesOf(path).empty());
    EXPECT_EQ(engine._cursorOrder, nullptr);
    // The flag is up again after the empty call, so arrivals added later are still tried by the
    // next one.
    EXPECT_TRUE(engine._arrivalsPending);
}

TEST_F(AIMoveStep, ArrivalsArePlacedOnePerCallWithTheirReport)
{
    Arrive(0, HexPos(2, 3), {"1er Ligne", "2e Ligne"});
    Arrive(0, HexPos(4, 1), {"Voltigeurs"});

    // Of two units the report names the first and shortens the rest to an ellipsis, yet both are
    // placed; the single unit below has no ellipsis.
    EXPECT_EQ(Next(), "Placing reinforcements at (2, 3)\n    1er Ligne, ...");
    EXPECT_EQ(HexesOf(path), std::vector<HexPos>{HexPos(2, 3)});
    EXPECT_EQ(Names(2, 3), (std::vector<std::string>{"1er Ligne", "2e Ligne"}));

    EXPECT_EQ(Next(), "Placing reinforcements at (4, 1)\n    Voltigeurs");
    EXPECT_EQ(Names(4, 1), std::vector<std::string>{"Voltigeurs"});
    EXPECT_EQ(engine.Arrivals(0).Count(), 0);

    EXPECT_EQ(Next(), "");
}

TEST_F(AIMoveStep, ARefusedArrivalIsSkippedAndWaitsUntilTheOrdersAreExhausted)
{
    // The regiment occupies the first group's hex, so the first call passes over that group and
    // places the second.
    Put("Foot Regiment", 2, 3);
    Arrive(0, HexPos(2, 3), {"1er Ligne"});
    Arrive(0, HexPos(4, 1), {"Voltigeurs"});

    EXPECT_EQ(Next(), "Placing reinforcements at (4, 1)\n    Voltigeurs");
    ASSERT_EQ(engine.Arrivals(0).Count(), 1);

    // The refused group is tried once more, then the orders run out and the arrivals are
    // allowed again for the next call.
    EXPECT_EQ(Next(), "");
    EXPECT_TRUE(engine._arrivalsPending);
    EXPECT_EQ(engine.Arrivals(0).Count(), 1);

    engine._hexUnits[2][3].Clear();
    EXPECT_EQ(Next(), "Placing reinforcements at (2, 3)\n    1er Ligne");
    EXPECT_EQ(engine.Arrivals(0).Count(), 0);
}

TEST_F(AIMoveStep, ArrivalsOfASidePlayedWithFogOfWarNameNoUnit)
{
    engine.SetFogOfWar(0, true);
    // The first index is the side that sees, the others are the hex: side 1 sees (2, 3), while (5,
    // 5) is left unmarked.
    engine._spotted[1][2][3] = 1;
    Arrive(0, HexPos(2, 3), {"1er Ligne", "2e Ligne"});
    Arrive(0, HexPos(5, 5), {"Voltigeurs"});
    EXPECT_EQ(Next(), "Placing reinforcements at (2, 3)\n");
    // A hex the enemy does not see gives no place either.
    EXPECT_EQ(Next(), "Movement at unknown location");
    EXPECT_EQ(HexesOf(path), std::vector<HexPos>{HexPos(5, 5)});
}

TEST_F(AIMoveStep, TheActionCapEndsTheSidesStepUntilTheNextPhase)
{
    Arrive(0, HexPos(2, 3), {"1er Ligne"});
    // The count holds only for the phase stored beside it, so both are set. The new turn below
    // changes the key and the count restarts, reaching 1 after one action.
    engine._actionPhase = engine.CurrentPhaseKey();
    engine._phaseActions = AIMove::MaxPhaseActions;

    EXPECT_EQ(Next(), "");
    EXPECT_EQ(Next(), "");
    EXPECT_EQ(engine.Arrivals(0).Count(), 1);

    engine._turn += 1;
    EXPECT_EQ(Next(), "Placing reinforcements at (2, 3)\n    1er Ligne");
    EXPECT_EQ(engine._phaseActions, 1);
}

TEST_F(AIMoveStep, TheOrdersActUntilNothingIsLeftThenTheWalkRewinds)
{
    Put("1er Ligne", 3, 3);
    Put("3e Ligne", 5, 5, UnitFlag::Travel);
    Put("Foot Regiment", 4, 8);
    Order("1re Brigade", AIOrderKind::Attack, HexPos(4, 7), Box({{3, 3}}));
    Order("2e Brigade", AIOrderKind::Defend, HexPos(5, 6), Box({{5, 5}}));
    engine._cursorOrder = engine._orders.Orders(0).First();
    engine.StartCursor();

    // The bound turns a step that never runs dry into a failed expectation instead of an endless
    // loop.
    constexpr int Bound = 200;
    int calls = 0;
    for (; calls < Bound; ++calls) {
        const std::string report = Next();
        if (report.empty())
            break;
        EXPECT_FALSE(HexesOf(path).empty()) << report;
    }
    EXPECT_GT(calls, 0);
    EXPECT_LT(calls, Bound);
    // Back on the first order, with the step state of a fresh order.
    EXPECT_EQ(engine._cursorOrder, engine._orders.Orders(0).First());
    EXPECT_EQ(engine._marchHex, HexPos(-1, -1));
    EXPECT_EQ(engine._lineSide, 0);
    EXPECT_TRUE(engine._areaRefreshPending);
    EXPECT_TRUE(engine._screenScanPending);
    EXPECT_TRUE(engine._chargeScanPending);
}

TEST_F(AIMoveStep, AtNightOnlyOrdersWithASequenceNumberActAsAWhole)
{
    for (const int sequence : {0, 3}) {
        // Both passes must start alike. The first leaves the leader on (1, 1), so without the
        // clearing the second Put would stack another one on him.
        engine._orders.Clear();
        engine._hexUnits[1][1].Clear();
        engine._hexUnits[1][2].Clear();
        Put("Gen. Second", 1, 1);
        AIOrder& order = Order("Gen. Second", AIOrderKind::Attack, HexPos(1, 6), Box({{1, 1}}));
        order.sequence = sequence;
        static_cast<Date&>(engine) = Date(1809, 5, 21, 23, 30);
        ASSERT_TRUE(engine.IsNight());
        engine._cursorOrder = engine._orders.Orders(0).First();
        engine.StartCursor();

        Next();
        // An empty hex means the leader has left: sequence 0 expects him still there, sequence 3
        // expects him gone.
        EXPECT_EQ(engine.HexUnits(1, 1).Count() == 0, sequence != 0) << "sequence " << sequence;
    }
}

// The bundled battle opened with both sides under the computer opponent, its play made
// reproducible; the home folder and the generator are put back afterwards.
class AIMoveStepBundled : public ::testing::Test {
public:
    void SetUp() override
    {
        _GameHomeDirectory = SourcePath("data");
        _randomSC.SetSeed(1815);
        // A clock fixed at zero shows no elapsed time, so the outcome cannot vary with the speed
        // of the machine.
        engine.SetPathClock([] { return std::chrono::nanoseconds(0); });
        engine.SetCandidateOrder([](std::vector<HexPos>&) {});
        std::ifstream in(SourcePath("data/Scenarios/main.scn"), std::ios::binary);
        const int modes[2] = {AI::Automatic, AI::Automatic};
        const bool fog[2] = {false, false};
        XCString report;
        Scenario::TurnNumbers numbers;
        XCList<HexPos> changed;
        ASSERT_TRUE(engine.StartBattle(in, modes, fog, report, numbers, changed, "Scenarios/main.scn"))
            << engine.ReadError().Text();
    }
    void TearDown() override
    {
        _GameHomeDirectory = _savedHome;
        _randomSC.SetSeed(_savedSeed);
    }

    ControlView engine;

private:
    // Member initialisers run at construction, before SetUp overwrites the globals, so these hold
    // the values TearDown must restore.
    std::string _savedHome = _GameHomeDirectory;
    int _savedSeed = _randomSC.Seed();
};

TEST_F(AIMoveStepBundled, TheSideToMoveActsUntilItHasNothingLeftEachActionWithItsHexes)
{
    ASSERT_EQ(engine._phase, MovementPhase);
    AIOrder order;
    XCList<AIOrder> subOrders;
    engine.PlanNext(order, subOrders);
    ASSERT_GT(engine._orders.Orders(engine._side).Count(), 0);
    XCList<HexPos> path;
    int actions = 0;
    for (; actions < AIMove::MaxPhaseActions; ++actions) {
        const XCString report = engine.NextMove(path);
        if (report.Length() == 0)
            break;
        EXPECT_FALSE(HexesOf(path).empty()) << report.Text();
    }
    EXPECT_GT(actions, 0);
    // Staying below the cap shows that the loop ended on an empty report and not on its own limit.
    EXPECT_LT(actions, AIMove::MaxPhaseActions);
}

} // namespace
