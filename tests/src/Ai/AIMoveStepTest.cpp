// The computer opponent's movement step: arrivals placed one per call, the order walk, the
// end of the side's actions and the cap on the actions of one phase.
#include "AIMoveBattle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rulesbattle::HexesOf;

class AIMoveStep : public aimovebattle::AIMoveBattle {
public:
    // An arrival group of the named units at the hex, at the end of the side's list.
    void Arrive(int side, HexPos hex, const std::vector<std::string>& names)
    {
        UnitGroup group;
        group.hex = hex;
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
    EXPECT_TRUE(engine._arrivalsPending);
}

TEST_F(AIMoveStep, ArrivalsArePlacedOnePerCallWithTheirReport)
{
    Arrive(0, HexPos(2, 3), {"1er Ligne", "2e Ligne"});
    Arrive(0, HexPos(4, 1), {"Voltigeurs"});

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
    engine._spotted[1][2][3] = 1;
    Arrive(0, HexPos(2, 3), {"1er Ligne", "2e Ligne"});
    EXPECT_EQ(Next(), "Placing reinforcements at (2, 3)\n");
}

TEST_F(AIMoveStep, TheActionCapEndsTheSidesStepUntilTheNextPhase)
{
    Arrive(0, HexPos(2, 3), {"1er Ligne"});
    engine._actionPhase = engine.CurrentPhaseKey();
    engine._phaseActions = AIMove::MaxPhaseActions;

    EXPECT_EQ(Next(), "");
    EXPECT_EQ(Next(), "");
    EXPECT_EQ(engine.Arrivals(0).Count(), 1);

    engine._turn += 1;
    EXPECT_EQ(Next(), "Placing reinforcements at (2, 3)\n    1er Ligne");
    EXPECT_EQ(engine._phaseActions, 1);
}

TEST_F(AIMoveStep, TheOrderWalkVisitsEveryOrderThenRewinds)
{
    Put("1er Ligne", 3, 3);
    Put("3e Ligne", 5, 5);
    HexBox area;
    area.SetHex(3, 3);
    engine._orders.Append(AIOrder(ItemNamed("1re Brigade"), AIOrderKind::Attack, 6, 3, area, UnitState(), -1, -1, 0), 0);
    area.SetHex(5, 5);
    engine._orders.Append(AIOrder(ItemNamed("2e Brigade"), AIOrderKind::Defend, 6, 5, area, UnitState(), -1, -1, 0), 0);
    engine._cursorOrder = engine._orders.Orders(0).First();
    engine._marchHex = HexPos(1, 1);
    engine._lineSide = 2;

    EXPECT_EQ(Next(), "");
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
        EXPECT_EQ(engine.HexUnits(1, 1).Count() == 0, sequence != 0) << "sequence " << sequence;
    }
}

} // namespace
