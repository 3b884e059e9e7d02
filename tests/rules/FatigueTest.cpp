// Tests of the Fatigue layer: fatigue gains and their limits, night activity, the random
// fatigue, and the load of the battle's parameter table.
#include "ForcesView.h"
#include "LowerRulesView.h"
#include "RulesBattle.h"

#include "Fatigue.h"
#include "OptionalRule.h"
#include "RandomGlobals.h"
#include "SourceTree.h"
#include "TempHome.h"

#include <sys/stat.h>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <tuple>

namespace {

// Checks how fatigue is added, limited, refunded and marked on single units that are built by Unit
// and not placed on the map, and then how the parameter table is loaded from disk. The first
// fixture takes its engine from RulesBattle, lowers nothing but the fatigue limit to 600, and
// restores the seed of the global generator after each test. The second fixture has an engine of
// its own and copies sample files into a temporary home. Its tests must set the parameter file
// name before they call Load, and then look at the table and at the error record.
class FatigueTest : public rulesbattle::RulesBattle<LowerRulesView<Fatigue>> {
protected:
    void SetUp() override
    {
        RulesBattle::SetUp();
        // The generator is global and outlives the fixture, so a test that reseeds it would
        // otherwise change the draws of tests run later.
        savedSeed = _randomSC.Seed();
        engine._parameters._maxFatigue = 600;
    }
    void TearDown() override { _randomSC.SetSeed(savedSeed); }

    // The flags are added to those the constructor sets, not put in their place. The result is a
    // copy, so the engine's map does not change with it.
    UnitState Unit(int fatigue, unsigned flags = 0)
    {
        UnitState unit(ItemNamed("1er Ligne"));
        unit.fatigue = fatigue;
        unit.flags |= flags;
        return unit;
    }

    int savedSeed = 0;
};

// A gain is cut at the limit: 590 + 20 gives 600, without a mark although one was asked for. The
// mark needs a unit that is already at the limit or above it, as with 600 + 20. A unit at 700 is
// neither lowered nor cut back, 250 - 300 stops at 0, and an uncrewed unit gains nothing.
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
    // The steps lie exactly at 300 and 600. The function is static, so they do not follow the
    // maximum set in SetUp.
    for (const auto& [fatigue, level] :
         std::vector<std::pair<int, int>>{{0, 0}, {299, 0}, {300, 1}, {599, 1}, {600, 2}})
        EXPECT_EQ(Fatigue::FatigueLevel(Unit(fatigue)), level) << fatigue;
}

TEST_F(FatigueTest, RandomFatigueLiesBetweenTwiceAndThriceTheBase)
{
    for (int seed : {0, 1, 77, 123456, 0x7FFFFFFF}) {
        _randomSC.SetSeed(seed);
        // A second generator with the same seed foretells the one draw that RandomFatigue takes.
        // With base 10, a draw of 0.5 gives 20 + trunc(5.5) = 25, and draws below 1 keep the sum
        // between 20 and 30.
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
    // The first fight at night adds 10 + 50, the second just its own 10, which makes 170.
    engine.CombatFatigue(night, 10, true);
    engine.CombatFatigue(night, 10, true);
    EXPECT_EQ(night.fatigue, 100 + 10 + 10 + 50);
    EXPECT_EQ(night.flags & (UnitFlag::FoughtThisTurn | UnitFlag::Active),
              unsigned(UnitFlag::FoughtThisTurn | UnitFlag::Active));

    UnitState day = Unit(100);
    engine.CombatFatigue(day, 10, false);
    engine.CombatFatigue(day, 10, false);
    EXPECT_EQ(day.fatigue, 120);

    // Night alone costs nothing extra: with the rule off, 100 + 10 stays 110.
    engine._rules = 0;
    UnitState withoutRule = Unit(100);
    engine.CombatFatigue(withoutRule, 10, true);
    EXPECT_EQ(withoutRule.fatigue, 110);
}

TEST_F(FatigueTest, MovingAtNightStopsWorkWithItsRefund)
{
    engine._rules = OptionalRule::NightMovementFatigue;
    UnitState unit = Unit(100, UnitFlag::MakingBreastworks | UnitFlag::RepairingBridge);
    // The night charge of 50 and the refund of 50 cancel out. Two kinds of work are under way, yet
    // a single refund is paid; two would leave 50.
    engine.MoveFatigue(unit, true);
    EXPECT_EQ(unit.fatigue, 100);
    EXPECT_EQ(unit.flags & (UnitFlag::MakingBreastworks | UnitFlag::RepairingBridge), 0u);
    EXPECT_NE(unit.flags & UnitFlag::Active, 0u);
    // A refund never takes fatigue below 0.
    UnitState fresh = Unit(0, UnitFlag::MakingBreastworks);
    engine.MoveFatigue(fresh, true);
    // The refund is taken first and stops at 0, and then the night charge is added. In the other
    // order 0 + 50 - 50 would give 0.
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
    // By day a plain move is free, and the 15 points come from the charge.
    engine.MoveFatigue(charging, false);
    EXPECT_EQ(charging.fatigue, 115);

    // Leaders stay out of the fatigue system: neither points nor activity flags reach them.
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
    // The second argument is night and the third tells starting from stopping: 100 rises to 150
    // and falls back to 100, while work by day changes nothing.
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
        // The samples are copied so that tests can overwrite or damage them without touching the
        // source tree.
        TestHome().WriteFile("Maps/demo.map", TempHome::ReadFile(SourcePath("tests/data/maps/demo.map")));
        TestHome().WriteFile("OOBs/battle.oob", TempHome::ReadFile(SourcePath("tests/data/forces/battle.oob")));
        TestHome().WriteFile("Data/full.par", TempHome::ReadFile(SourcePath("tests/data/params/full.par")));
        // The names carry backslashes while the files were written with slashes, so these tests
        // also cover the conversion of separators.
        engine._mapFile = "Maps\\demo.map";
        engine._oobFile = "OOBs\\battle.oob";
    }

    LowerRulesView<Fatigue> engine;
};

TEST_F(FatigueLoadTest, WithoutAParameterFileTheDefaultsStand)
{
    // A value that is not the default, so that the comparison below fails if Load leaves the old
    // table in place.
    engine._parameters._maxFatigue = 77;
    ASSERT_TRUE(engine.Load()) << engine.LoadError();
    ParameterData defaults;
    // Has to follow Load, because the table is sized by the slots of the loaded order of battle.
    defaults.Reset(engine._oob.SlotCount());
    EXPECT_TRUE(engine._parameters == defaults);
}

TEST_F(FatigueLoadTest, TheBattlesParameterFileIsRead)
{
    engine._parameterFile = "Data\\full.par";
    ASSERT_TRUE(engine.Load()) << engine.LoadError();
    EXPECT_EQ(engine._parameters._maxFatigue, 900);
    EXPECT_EQ(engine._parameters._randomFatigueFactor, 2.5);
    EXPECT_EQ(engine._parameters.NationCount(), 2);
}

TEST_F(FatigueLoadTest, AMissingOrUnsafeFileFailsWithTheDefaultsAndSaysWhy)
{
    // Joining with an empty name leaves a separator at the end, so the file names below can simply
    // be appended.
    const std::string home = TestHome() / "";
    std::filesystem::create_directories(TestHome() / "Data/folder.par");
    // mkfifo fails on a name that exists, so a pipe left over from a broken run is removed first.
    std::filesystem::remove(TestHome() / "Data/pipe.par");
    // Opening a pipe for reading waits for a writer. A loader that opened the file before checking
    // its kind would hang here.
    ASSERT_EQ(mkfifo((TestHome() / "Data/pipe.par").c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string file;  // "" where the name is refused before any file is opened
        std::string field; // the refused reference, for a name
        const char* problem;
    } cases[] = {
        {"Data\\missing.par", home + "Data/missing.par", "", "no such parameter data file"},
        {"Data\\folder.par", home + "Data/folder.par", "", "is a folder, not a parameter data file"},
        {"Data\\pipe.par", home + "Data/pipe.par", "", "is not a regular file"},
        {"../outside.par", "", "parameter data \"../outside.par\"", "leaves the game folder"},
        {"/etc/passwd", "", "parameter data \"/etc/passwd\"", "is an absolute path"},
    };
    for (const auto& c : cases) {
        // Set again for each case, so that the 0 expected afterwards proves a reset by this very
        // Load.
        engine._parameters._maxFatigue = 77;
        engine._parameterFile = c.name;
        EXPECT_FALSE(engine.Load()) << c.name;
        EXPECT_EQ(engine._parameters._maxFatigue, 0) << c.name;
        const FileError& error = engine.ParameterLoadError();
        EXPECT_EQ(error.file, c.file) << c.name << ": " << error;
        EXPECT_EQ(error.line, 0) << c.name << ": " << error;
        EXPECT_EQ(error.field, c.field) << c.name << ": " << error;
        EXPECT_NE(error.what.find(c.problem), std::string::npos) << c.name << ": " << error;
        // The battle's load error is the parameter file's record, as for the map's and the
        // order of battle's.
        EXPECT_EQ(engine.LoadError(), error) << c.name;
    }
    std::filesystem::remove(TestHome() / "Data/pipe.par");
}

TEST_F(FatigueLoadTest, ADamagedFileFailsAndSaysWhere)
{
    const std::string path = TestHome().WriteFile(
        "Data/bad.par", "Vellmoor Parameter Data 1\nStacking Parameters\n    Max Stacking: lots\n");
    engine._parameterFile = "Data\\bad.par";
    EXPECT_FALSE(engine.Load());
    // The bad value sits in the third line of the text, and the header counts as the first.
    const FileError expected{path, 3, "field \"Max Stacking\" of \"Stacking Parameters\"",
                             "\"lots\" is not a whole number"};
    EXPECT_EQ(engine.ParameterLoadError(), expected);
    EXPECT_EQ(engine.LoadError(), expected);
    EXPECT_EQ(engine._parameters._maxStacking, 2000);
    // The map and the order of battle stay loaded: the parameter table keeps its defaults.
    EXPECT_EQ(engine.Width(), 6);
}

TEST_F(FatigueLoadTest, ABattleWhoseParameterFileIsDamagedSaysWhereWhenRead)
{
    engine._parameterFile = "Data\\full.par";
    // The battle has to be written while the parameter file is still good. Its text refers to the
    // file by name, so the damage done afterwards shows up when another engine reads it.
    ASSERT_TRUE(engine.Load()) << engine.LoadError();
    std::ostringstream battle;
    ASSERT_TRUE(engine.WriteBattle(battle));
    const std::string path = TestHome().WriteFile(
        "Data/full.par", "Vellmoor Parameter Data 1\nStacking Parameters\n    Max Stacking: lots\n");

    ForcesView<Fatigue> reader;
    std::istringstream in(battle.str());
    EXPECT_FALSE(reader.ReadBattle(in, false, "Scenarios/damaged.scn"));
    std::ostringstream error;
    error << reader.ReadError();
    EXPECT_EQ(error.str(),
              "Scenarios/damaged.scn: the battle's files cannot be loaded: " + path +
                  ", line 3: field \"Max Stacking\" of \"Stacking Parameters\": \"lots\" is not a whole number");
    TestHome().WriteFile("Data/full.par", TempHome::ReadFile(SourcePath("tests/data/params/full.par")));
}

} // namespace
