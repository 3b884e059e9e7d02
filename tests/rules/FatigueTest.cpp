// Tests of the Fatigue layer: fatigue gains and their limits, night activity, the random
// fatigue, and the load of the battle's parameter table.
#include "RulesBattle.h"

#include "Fatigue.h"
#include "OptionalRule.h"
#include "RandomGlobals.h"
#include "SourceTree.h"
#include "TempHome.h"

#include <cmath>
#include <tuple>

namespace {

class FatigueTest : public rulesbattle::RulesBattle<Fatigue> {
protected:
    void SetUp() override
    {
        RulesBattle::SetUp();
        savedSeed = _randomSC.Seed();
        engine._parameters._maxFatigue = 600;
    }
    void TearDown() override { _randomSC.SetSeed(savedSeed); }

    UnitState Unit(int fatigue, unsigned flags = 0)
    {
        UnitState unit(ItemNamed("1er Ligne"));
        unit.fatigue = fatigue;
        unit.flags |= flags;
        return unit;
    }

    int savedSeed = 0;
};

TEST_F(FatigueTest, FatigueRisesToTheMaximumAndNeverBelowZero)
{
    // fatigue, amount, mark, flags, fatigue after, marked
    const std::vector<std::tuple<int, int, bool, unsigned, int, bool>> cases = {
        {590, 20, true, 0, 600, false},
        {600, 20, false, 0, 600, false},
        {600, 20, true, 0, 600, true},
        {700, -50, true, 0, 700, true},
        {250, -300, false, 0, 0, false},
        {100, 30, false, 0, 130, false},
        {100, 30, true, UnitFlag::Uncrewed, 100, false},
    };
    for (const auto& [fatigue, amount, mark, flags, after, marked] : cases) {
        UnitState unit = Unit(fatigue, flags);
        engine.AddFatigue(unit, amount, mark);
        EXPECT_EQ(unit.fatigue, after) << fatigue << " + " << amount;
        EXPECT_EQ((unit.flags & UnitFlag::MoraleCheck) != 0, marked) << fatigue << " + " << amount;
    }
}

TEST_F(FatigueTest, Levels)
{
    for (const auto& [fatigue, level] :
        std::vector<std::pair<int, int>>{{0, 0}, {299, 0}, {300, 1}, {599, 1}, {600, 2}})
        EXPECT_EQ(Fatigue::FatigueLevel(Unit(fatigue)), level) << fatigue;
}

TEST_F(FatigueTest, RandomFatigueLiesBetweenTwiceAndThriceTheBase)
{
    for (int seed : {0, 1, 77, 123456, 0x7FFFFFFF}) {
        _randomSC.SetSeed(seed);
        RandomSC copy(seed);
        const int expected = 20 + static_cast<int>(std::trunc(copy.Next() * 11.0));
        const int fatigue = engine.RandomFatigue(10);
        EXPECT_EQ(fatigue, expected) << seed;
        EXPECT_GE(fatigue, 20);
        EXPECT_LE(fatigue, 30);
    }
    // A factor below 2 still gives at least the base.
    engine._parameters._randomFatigueFactor = 0.0;
    EXPECT_GE(engine.RandomFatigue(10), 10);
}

TEST_F(FatigueTest, NightActivityCostsFiftyOncePerTurn)
{
    engine._rules = OptionalRule::NightMovementFatigue;
    UnitState night = Unit(100);
    engine.CombatFatigue(night, 10, true);
    engine.CombatFatigue(night, 10, true);
    EXPECT_EQ(night.fatigue, 100 + 10 + 10 + 50);
    EXPECT_EQ(night.flags & (UnitFlag::FoughtThisTurn | UnitFlag::Active),
        unsigned(UnitFlag::FoughtThisTurn | UnitFlag::Active));

    UnitState day = Unit(100);
    engine.CombatFatigue(day, 10, false);
    engine.CombatFatigue(day, 10, false);
    EXPECT_EQ(day.fatigue, 120);

    engine._rules = 0;
    UnitState withoutRule = Unit(100);
    engine.CombatFatigue(withoutRule, 10, true);
    EXPECT_EQ(withoutRule.fatigue, 110);
}

TEST_F(FatigueTest, MovingAtNightStopsWorkWithItsRefund)
{
    engine._rules = OptionalRule::NightMovementFatigue;
    UnitState unit = Unit(100, UnitFlag::MakingBreastworks | UnitFlag::RepairingBridge);
    engine.MoveFatigue(unit, true);
    EXPECT_EQ(unit.fatigue, 100);
    EXPECT_EQ(unit.flags & (UnitFlag::MakingBreastworks | UnitFlag::RepairingBridge), 0u);
    EXPECT_NE(unit.flags & UnitFlag::Active, 0u);
    // A refund never takes fatigue below 0.
    UnitState fresh = Unit(0, UnitFlag::MakingBreastworks);
    engine.MoveFatigue(fresh, true);
    EXPECT_EQ(fresh.fatigue, 50);
}

TEST_F(FatigueTest, LossesMarkForAMoraleCheckAndChargesTire)
{
    UnitState hit = Unit(100, UnitFlag::Active);
    engine.LossFatigue(hit, 25, false);
    EXPECT_EQ(hit.fatigue, 125);
    EXPECT_EQ(hit.flags & (UnitFlag::FoughtThisTurn | UnitFlag::MoraleCheck),
        unsigned(UnitFlag::FoughtThisTurn | UnitFlag::MoraleCheck));

    UnitState charging = Unit(100, UnitFlag::Charging);
    engine.MoveFatigue(charging, false);
    EXPECT_EQ(charging.fatigue, 115);

    UnitState leader(ItemNamed("Col. Premier"));
    engine.CombatFatigue(leader, 25, false);
    engine.MoveFatigue(leader, false);
    EXPECT_EQ(leader.fatigue, 0);
    EXPECT_EQ(leader.flags & (UnitFlag::FoughtThisTurn | UnitFlag::Active), 0u);
}

TEST_F(FatigueTest, WorkAtNightCostsAndRefundsFifty)
{
    engine._rules = OptionalRule::NightMovementFatigue;
    UnitState unit = Unit(100);
    engine.WorkFatigue(unit, true, true);
    EXPECT_EQ(unit.fatigue, 150);
    engine.WorkFatigue(unit, true, false);
    EXPECT_EQ(unit.fatigue, 100);
    engine.WorkFatigue(unit, false, true);
    EXPECT_EQ(unit.fatigue, 100);
}

class FatigueLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestHome().WriteFile("Maps/demo.map", TempHome::ReadFile(SourcePath("tests/data/maps/demo.map")));
        TestHome().WriteFile("OOBs/battle.oob", TempHome::ReadFile(SourcePath("tests/data/forces/battle.oob")));
        TestHome().WriteFile("Data/full.par", TempHome::ReadFile(SourcePath("tests/data/params/full.par")));
        engine._mapFile = "Maps\\demo.map";
        engine._oobFile = "OOBs\\battle.oob";
    }

    Fatigue engine;
};

TEST_F(FatigueLoadTest, WithoutAParameterFileTheDefaultsStand)
{
    engine._parameters._maxFatigue = 77;
    ASSERT_TRUE(engine.Load()) << engine.LoadError();
    ParameterData defaults;
    defaults.Reset(engine._oob.SlotCount());
    EXPECT_TRUE(engine._parameters == defaults);
}

TEST_F(FatigueLoadTest, TheBattlesParameterFileIsRead)
{
    engine._parameterFile = "Data\\full.par";
    ASSERT_TRUE(engine.Load()) << engine.ParameterLoadError();
    EXPECT_EQ(engine._parameters._maxFatigue, 900);
    EXPECT_EQ(engine._parameters._randomFatigueFactor, 2.5);
    EXPECT_EQ(engine._parameters.NationCount(), 2);
}

TEST_F(FatigueLoadTest, AMissingOrUnsafeFileFailsWithTheDefaults)
{
    for (const char* name : {"Data\\missing.par", "../outside.par", "/etc/passwd"}) {
        engine._parameters._maxFatigue = 77;
        engine._parameterFile = name;
        EXPECT_FALSE(engine.Load()) << name;
        EXPECT_EQ(engine._parameters._maxFatigue, 0) << name;
        EXPECT_FALSE(engine.ParameterLoadError().empty()) << name;
    }
}

TEST_F(FatigueLoadTest, ADamagedFileFailsAndSaysWhere)
{
    TestHome().WriteFile("Data/bad.par", "Vellmoor Parameter Data 1\nStacking Parameters\n    Max Stacking: lots\n");
    engine._parameterFile = "Data\\bad.par";
    EXPECT_FALSE(engine.Load());
    EXPECT_NE(engine.ParameterLoadError().find("line 3"), std::string::npos) << engine.ParameterLoadError();
    EXPECT_EQ(engine._parameters._maxStacking, 2000);
}

} // namespace
