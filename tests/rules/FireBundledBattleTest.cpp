// Fire on the battle the game ships in "data/": whole fire reports of a few typical fires
// pinned with the dice of one week and one unseeded seed, the same losses when the fire is
// made again with other unseeded draws, and the refusals of fire outside the fire phases.
#include "Auxiliary.h"
#include "FireBattle.h"
#include "ForcesView.h"
#include "LowerRulesView.h"
#include "SourceTree.h"
#include "Target.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class FireBundledBattle : public battlebuilder::BattleBuilder<LowerRulesView<Target>> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rulesbattle::ReadBundledBattle(engine)) << engine.ParameterLoadError();
        engine._side = 0;
        engine._phase = OffensiveFirePhase;
        rulesbattle::FixWeekOfYear();
        SeedRandom(1813, false);
        // The Jaeger of the allied outposts, brought within reach of the French line.
        jaeger = engine._hexUnits[30][17].First()->_item;
        int top[] = {1};
        engine.RemoveUnits(30, 17, top, 1);
    }

    // The fire of the top unit of the firer hex at the top non-leader of the target hex.
    std::string FireTop(int x, int y, int tx, int ty)
    {
        int positions[] = {1};
        int count = 1;
        XCString refusal;
        EXPECT_STREQ(engine.TryFireSelection(refusal, x, y, tx, ty, positions, count).Text(), "");
        XCString report;
        EXPECT_TRUE(engine.Fire(report, x, y, tx, ty, positions, count, 1, ammunition));
        return report.Text();
    }

    UnitState jaeger;
    XCString ammunition;
};

TEST_F(FireBundledBattle, MusketsAtTwoHexes)
{
    engine.PlaceUnit(jaeger, 23, 23, false);
    EXPECT_EQ(FireTop(21, 23, 23, 23), "Loss of 6 to target unit\nRange = 2\nFire =  680\n");
    EXPECT_EQ(engine._hexUnits[23][23].First()->_item.strength, 414);
    EXPECT_STREQ(ammunition.Text(), "");
}

TEST_F(FireBundledBattle, MusketsAtTheNextHex)
{
    engine.PlaceUnit(jaeger, 23, 21, false);
    EXPECT_EQ(FireTop(22, 21, 23, 21), "Loss of 5 to Jaeger-Bataillon Saldrin\nRange = 1\nFire =  1170\n");
    EXPECT_EQ(engine._hexUnits[23][21].First()->_item.strength, 415);
}

TEST_F(FireBundledBattle, GunsAtCloseRangeInNumbers)
{
    engine._numbersOnly = true;
    engine.PlaceUnit(jaeger, 25, 18, false);
    EXPECT_EQ(FireTop(24, 17, 25, 18), "37 Men");
}

TEST_F(FireBundledBattle, HowitzersAtTheOutposts)
{
    engine.PlaceUnit(jaeger, 30, 17, true);
    EXPECT_EQ(FireTop(21, 20, 30, 17), "Loss of 3 to target unit\nRange = 9\nFire =  240\n");
}

TEST_F(FireBundledBattle, TheSameFireAgainLosesTheSame)
{
    engine.PlaceUnit(jaeger, 23, 23, false);
    const UnitState firer = engine._hexUnits[21][23].First()->_item;
    const std::string first = FireTop(21, 23, 23, 23);
    const std::string lossLine = first.substr(0, first.find('\n'));
    engine._hexUnits[21][23].First()->_item = firer;
    engine._hexUnits[23][23].First()->_item = jaeger;
    SeedRandom(7, false);
    const std::string second = FireTop(21, 23, 23, 23);
    EXPECT_EQ(second.substr(0, second.find('\n')), lossLine);
}

TEST_F(FireBundledBattle, NoFireOutsideTheFirePhases)
{
    engine.PlaceUnit(jaeger, 23, 23, false);
    engine._phase = MovementPhase;
    int positions[] = {1};
    int count = 1;
    XCString refusal;
    EXPECT_STREQ(engine.TryFireSelection(refusal, 21, 23, 23, 23, positions, count).Text(),
                 "Cannot fire on units except in fire phases");
}

} // namespace
