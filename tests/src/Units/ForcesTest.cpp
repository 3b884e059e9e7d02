// Tests of the Forces layer's data: a fresh engine object, the reset of the battle state,
// loading the battle's map and order of battle, and the script array.
#include "Forces.h"
#include "ForcesView.h"

#include "TempHome.h"
#include "TinyBattle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tinybattle::LoadedForces;
using tinybattle::UnitRecord;

// Every grid exists for width x height hexes, and its cells hold their initial values.
void ExpectInitialGrids(const ForcesView<Forces>& forces, int width, int height)
{
    // Fatal checks, since the loops below index by width and height; a fatal failure leaves only
    // this helper, and the calling test carries on.
    ASSERT_EQ(forces.Width(), width);
    ASSERT_EQ(forces.Height(), height);
    const auto sized = [&](const auto& grid) { return grid.Width() == width && grid.Height() == height; };
    ASSERT_TRUE(sized(forces._hexUnits) && sized(forces._objectiveHexes) && sized(forces._spotted[0]) &&
                sized(forces._spotted[1]) && sized(forces._supplySources) && sized(forces._breastworks) &&
                sized(forces._bridges) && sized(forces._fortifications) && sized(forces._hexState));
    // The array has room for MaxLossGrids grids, but only the first LossGridCount have a size.
    // With three in use, slots 0 to 2 are as wide as the map and the others must have width 0.
    for (int slot = 0; slot < Forces::MaxLossGrids; ++slot) {
        const bool exists = slot < forces.LossGridCount();
        EXPECT_EQ(forces._lossGrids[slot].Width(), exists ? width : 0) << "loss grid " << slot;
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            SCOPED_TRACE("hex (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            EXPECT_EQ(forces._hexUnits[x][y].First(), nullptr);
            // Zero is not the initial value everywhere: the middle member here and the supply
            // source below start at -1, so grids merely filled with zeros would fail.
            EXPECT_EQ(forces._objectiveHexes[x][y], (ObjectiveHex{0, -1, false}));
            EXPECT_EQ(forces._spotted[0][x][y], 0);
            EXPECT_EQ(forces._spotted[1][x][y], 0);
            EXPECT_EQ(forces._supplySources[x][y], -1);
            EXPECT_TRUE(forces._breastworks[x][y].IsEmpty());
            EXPECT_EQ(forces._bridges[x][y].hexsides.Bits(), Direction::None);
            EXPECT_EQ(forces._bridges[x][y].capacity, 0);
            EXPECT_EQ(forces._fortifications[x][y], 0u);
            EXPECT_EQ(forces._hexState[x][y], 0);
            for (int slot = 0; slot < forces.LossGridCount(); ++slot)
                EXPECT_EQ(forces._lossGrids[slot][x][y], 0);
        }
    }
}

void ExpectDefaultScripts(const ForcesView<Forces>& forces)
{
    ASSERT_EQ(forces.AIScriptCount(), 1);
    EXPECT_STREQ(forces._aiScripts[0].name.Text(), "A/I Script #1");
    EXPECT_EQ(forces._aiScripts[0].entries.First(), nullptr);
    EXPECT_EQ(forces._selectedAIScript, 0);
}

TEST(ForcesData, FreshEngineHasOneHexBattleWithDefaults)
{
    ForcesView<Forces> forces;
    ExpectInitialGrids(forces, 1, 1);
    EXPECT_EQ(forces._version, 14);
    EXPECT_EQ(forces._loadedVersion, 14);
    EXPECT_TRUE(forces._newFormat);
    EXPECT_EQ(forces.LossGridCount(), 3);
    ExpectDefaultScripts(forces);
    for (const SidePair& kind : forces._autoFireRange)
        EXPECT_EQ(kind, (SidePair{1, 1}));
    EXPECT_EQ(forces._rules, 0u);
    EXPECT_FALSE(forces._numbersOnly);
}

TEST(ForcesData, DefaultScriptNameCountsFromOne)
{
    EXPECT_STREQ(Forces::DefaultScriptName(0).Text(), "A/I Script #1");
    EXPECT_STREQ(Forces::DefaultScriptName(4).Text(), "A/I Script #5");
}

TEST_F(LoadedForces, LoadSizesGridsForTheMapAndReadsTheOrderOfBattle)
{
    ExpectInitialGrids(forces, 6, 4);
    // The order of battle fills two slots, yet three loss grids exist: the count does not fall
    // below three.
    EXPECT_EQ(forces._oob.SlotCount(), 2);
    EXPECT_EQ(forces.LossGridCount(), 3);
    EXPECT_FALSE(forces.LoadError().IsSet()) << forces.LoadError();
}

TEST_F(LoadedForces, ResetClearsTheBattleButKeepsPathsAndDisplaySetting)
{
    Item* infantry = ItemNamed("Line Infantry");
    // Apart from the settings that Reset keeps, the state set from here on gets values that differ
    // from its reset values, so the checks afterwards cannot pass on something Reset left alone.
    // The supply source, for example, becomes 1 where a reset gives -1.
    Put(2, 1, UnitRecord(infantry, Direction::Up));
    forces._objectiveHexes[1][1] = ObjectiveHex{5, 1, true};
    forces._spotted[1][3][2] = 2;
    forces._supplySources[0][0] = 1;
    forces._breastworks[4][3].Add(Direction::Down);
    forces._bridges[5][0] = Bridge{DirectionSet(Direction::Up), 200};
    forces._fortifications[2][2] = 3;
    forces._hexState[3][3] = 0x300;
    // Slot 2 is the last loss grid in use for this two-nation battle, so a reset that went by the
    // order of battle's slot count alone would miss it.
    forces._lossGrids[2][1][2] = 0x4005;
    forces._version = 9;
    forces._loadedVersion = 9;
    forces._newFormat = false;
    forces._title = "Battle of the Bridge";
    forces._rules = 0x12;
    forces._turn = 5;
    forces._losses[LossCavalry][1] = 40;
    forces._lossValues[LossWagons][0] = 3;
    forces._victoryLevels = {1, 2, 3, 4};
    forces._artilleryAmmo[1] = 30;
    forces._aiPosture[0] = 2;
    forces._aiFlags = 5;
    forces._advantage = -10;
    forces._schedule.Append(Reinforcement());
    forces._arrivals[1].Append(UnitGroup());
    forces._releases.Append(Release());
    forces._withdrawals.Append(Withdrawal());
    forces._leaderCasualties.Append(LeaderCasualty());
    forces._exited.Append(UnitRecord(infantry, Direction::Up));
    forces._eliminated.Append(UnitRecord(infantry, Direction::Up));
    forces._storedUnits.Append(UnitRecord(infantry, Direction::Up));
    forces.RefreshFormationStrengths();
    forces.ResizeAIScripts(3);
    forces._selectedAIScript = 2;
    forces._season = SeasonFrozen;
    forces._weather = 2;
    forces._autoFireRange = {{{0, 2}, {2, 0}}};
    forces._numbersOnly = true;
    forces._parameterFile = "Data\\battle.par";

    forces.Reset();

    // The grids keep the loaded map's 6 x 4 size and only their cells go back to the initial
    // values; Reset does not return to the 1 x 1 of a fresh engine.
    ExpectInitialGrids(forces, 6, 4);
    EXPECT_EQ(forces._version, 14);
    EXPECT_EQ(forces._loadedVersion, 14);
    EXPECT_TRUE(forces._newFormat);
    EXPECT_STREQ(forces._title.Text(), "");
    EXPECT_EQ(forces._rules, 0u);
    EXPECT_EQ(forces._turn, 1);
    EXPECT_EQ(forces._losses, (std::array<SidePair, 4>{}));
    EXPECT_EQ(forces._lossValues, (std::array<SidePair, 4>{}));
    EXPECT_EQ(forces._victoryLevels, (std::array<std::int32_t, 4>{}));
    EXPECT_EQ(forces._artilleryAmmo, (std::array<std::int32_t, NationSlotCount>{}));
    EXPECT_EQ(forces._aiPosture, (std::array<std::int32_t, NationSlotCount>{}));
    EXPECT_EQ(forces._aiFlags, 0u);
    EXPECT_EQ(forces._advantage, 0);
    // Counts are not below zero, so a sum of 0 means that each of these lists is empty; a failure
    // shows the total left over, not the list it came from.
    EXPECT_EQ(forces._schedule.Count() + forces._arrivals[0].Count() + forces._arrivals[1].Count() +
                  forces._releases.Count() + forces._withdrawals.Count() + forces._leaderCasualties.Count() +
                  forces._exited.Count() + forces._eliminated.Count() + forces._storedUnits.Count() +
                  forces._formationStrengths.Count(),
              0);
    ExpectDefaultScripts(forces);
    EXPECT_EQ(forces._season, SeasonNone);
    EXPECT_EQ(forces._weather, 0);
    for (const SidePair& kind : forces._autoFireRange)
        EXPECT_EQ(kind, (SidePair{1, 1}));

    EXPECT_STREQ(forces._mapFile.Text(), "Maps\\demo.map");
    EXPECT_STREQ(forces._oobFile.Text(), "OOBs\\battle.oob");
    EXPECT_STREQ(forces._parameterFile.Text(), "Data\\battle.par");
    EXPECT_TRUE(forces._numbersOnly);
}

TEST_F(LoadedForces, LoadFindsFileNamesWhateverTheirCase)
{
    forces._mapFile = "Maps\\DEMO.MAP";
    forces._oobFile = "oobs\\Battle.oob";
    ASSERT_TRUE(forces.Load()) << forces.LoadError();
    // A failed load would leave a 1 x 1 map, so width 6 shows that the map was really read.
    EXPECT_EQ(forces.Width(), 6);
}

// A failed load, from a loaded 6 x 4 battle, leaves a 1 x 1 map with valid grids and no
// order of battle, and says why.
struct FailedLoadCase {
    // Serves both as the printed form of the case and as the last part of the test's name, so it
    // must be unique and hold only letters, digits and underscores.
    const char* what;
    const char* mapFile;
    const char* oobFile;
    const char* errorPart;
    int line; // of the error; 0 for a file refused as a whole or a name refused
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct; without it a failing case would be printed as raw bytes.
void PrintTo(const FailedLoadCase& c, std::ostream* out) { *out << c.what; }

// WithParamInterface adds only the parameter; TestWithParam would bring a second ::testing::Test
// beside the one LoadedForces already derives from.
class ForcesFailedLoad : public LoadedForces, public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(ForcesFailedLoad, LeavesOneHexMapWithValidGrids)
{
    TestHome().WriteFile("Maps/broken.map", "2\n6 4 100 10 0 987\nTerrain\nff\n");
    TestHome().WriteFile("OOBs/broken.oob", "2\nFrench X Nothing\n");
    // These records point to items of the order of battle that the failing load throws away, so
    // one left in a hex or in the stored list would dangle.
    Put(1, 1, UnitRecord(ItemNamed("Line Infantry"), Direction::Up));
    forces._storedUnits.Append(UnitRecord(ItemNamed("Cuirassiers"), Direction::Up));
    const FailedLoadCase& c = GetParam();
    forces._mapFile = c.mapFile;
    forces._oobFile = c.oobFile;

    EXPECT_FALSE(forces.Load());

    // Holds even where the map is good and the order of battle fails: a map that can be read is
    // not kept without its order of battle.
    ExpectInitialGrids(forces, 1, 1);
    EXPECT_EQ(forces._oob.SlotCount(), 0);
    EXPECT_TRUE(forces._oob.Items().empty());
    EXPECT_EQ(forces._storedUnits.First(), nullptr);
    EXPECT_NE(forces.LoadError().Text().find(c.errorPart), std::string::npos) << forces.LoadError();
    EXPECT_EQ(forces.LoadError().line, c.line) << forces.LoadError();
    // The engine object stays usable: a query on the one hex and the reset work.
    EXPECT_EQ(forces.SideOfHex(0, 0), -1);
    forces.Reset();
    ExpectInitialGrids(forces, 1, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForcesFailedLoad,
    ::testing::Values(FailedLoadCase{"NoMapPath", "", "OOBs\\battle.oob", "no map file", 0},
                      FailedLoadCase{"MissingMap", "Maps\\missing.map", "OOBs\\battle.oob", "missing.map", 0},
                      FailedLoadCase{"BrokenMap", "Maps\\broken.map", "OOBs\\battle.oob", "broken.map", 4},
                      FailedLoadCase{"MapLeavesGameFolder", "Maps\\..\\..\\demo.map", "OOBs\\battle.oob", "..", 0},
                      FailedLoadCase{"AbsoluteMapPath", "/tmp/Maps/demo.map", "OOBs\\battle.oob", "absolute", 0},
                      FailedLoadCase{"NoOrderOfBattlePath", "Maps\\demo.map", "", "no order-of-battle file", 0},
                      FailedLoadCase{"MissingOrderOfBattle", "Maps\\demo.map", "OOBs\\missing.oob", "missing.oob", 0},
                      FailedLoadCase{"BrokenOrderOfBattle", "Maps\\demo.map", "OOBs\\broken.oob", "broken.oob", 2},
                      FailedLoadCase{"OrderOfBattleLeavesGameFolder", "Maps\\demo.map", "OOBs\\..\\..\\x.oob", "..",
                                     0}),
    [](const ::testing::TestParamInfo<FailedLoadCase>& info) { return std::string(info.param.what); });

TEST(ForcesData, LossGridsFollowTheSlotCountWithAtLeastThree)
{
    tinybattle::InstallBattleFiles();
    TestHome().WriteFile("OOBs/five.oob",
                         "2\nFrench S 500 0 Parc\nBritish S 500 0 Wagons\nPrussian S 500 0 Train\n"
                         "Russian S 500 0 Oboz\nAustrian S 500 0 Fuhrwesen\n");
    ForcesView<Forces> forces;
    forces._mapFile = "Maps\\demo.map";
    forces._oobFile = "OOBs\\five.oob";
    ASSERT_TRUE(forces.Load()) << forces.LoadError();
    EXPECT_EQ(forces._oob.SlotCount(), 5);
    // Above three the count follows the slots: two slots give 3 grids, five give 5, and the helper
    // below then expects loss grids 3 and 4 to be 6 hexes wide.
    EXPECT_EQ(forces.LossGridCount(), 5);
    ExpectInitialGrids(forces, 6, 4);
}

TEST_F(LoadedForces, LoadDropsRecordsThatPointIntoTheReplacedOrderOfBattle)
{
    // The pointer is good only until the Load below, which replaces the order of battle it points
    // into; nothing after that may use it.
    Item* cuirassiers = ItemNamed("Cuirassiers");
    forces._storedUnits.Append(UnitRecord(cuirassiers, Direction::Up));
    forces._exited.Append(UnitRecord(cuirassiers, Direction::Up));
    Reinforcement reinforcement;
    reinforcement.group.units.Append(UnitRecord(cuirassiers, Direction::Up));
    forces._schedule.Append(reinforcement);
    Release release;
    release.organisation = ItemNamed("Brigade One");
    forces._releases.Append(release);
    AIScriptEntry entry;
    entry.organisation = ItemNamed("Brigade One");
    forces._aiScripts[0].entries.Append(entry);

    ASSERT_TRUE(forces.Load());

    EXPECT_EQ(forces._storedUnits.First(), nullptr);
    EXPECT_EQ(forces._exited.First(), nullptr);
    EXPECT_EQ(forces._schedule.First(), nullptr);
    EXPECT_EQ(forces._releases.First(), nullptr);
    EXPECT_EQ(forces._aiScripts[0].entries.First(), nullptr);
    EXPECT_STREQ(forces._aiScripts[0].name.Text(), "A/I Script #1");
}

TEST(ForcesData, ResizeScriptsKeepsTheFirstOnesAndAddsEmptyUnnamedOnes)
{
    ForcesView<Forces> forces;
    forces._aiScripts[0].entries.Append(AIScriptEntry{nullptr, Date(), HexPos(0, 0), 2, 1});
    // Growing from 1 to 3 leaves index 0 with its name and entry; indexes 1 and 2 come without a
    // default name, unlike the script of a fresh engine.
    forces.ResizeAIScripts(3);
    ASSERT_EQ(forces.AIScriptCount(), 3);
    EXPECT_STREQ(forces._aiScripts[0].name.Text(), "A/I Script #1");
    EXPECT_EQ(forces._aiScripts[0].entries.Count(), 1);
    for (int i = 1; i < 3; ++i) {
        EXPECT_STREQ(forces._aiScripts[i].name.Text(), "");
        EXPECT_EQ(forces._aiScripts[i].entries.First(), nullptr);
    }

    forces._selectedAIScript = 2;
    // Shrinking cuts from the end, so the entry of script 0 survives, while selection 2 would
    // point past the array and falls back to 0.
    forces.ResizeAIScripts(1);
    ASSERT_EQ(forces.AIScriptCount(), 1);
    EXPECT_EQ(forces._aiScripts[0].entries.Count(), 1);
    EXPECT_EQ(forces._selectedAIScript, 0) << "the selected script no longer exists";

    forces.ResizeAIScripts(0);
    EXPECT_EQ(forces.AIScriptCount(), 1) << "a battle always has a script";
}

TEST(ForcesData, ClearSelectedScriptEmptiesOnlyThatScript)
{
    ForcesView<Forces> forces;
    forces.ResizeAIScripts(2);
    for (AIScript& script : forces._aiScripts)
        script.entries.Append(AIScriptEntry());
    forces._selectedAIScript = 1;
    forces.ClearSelectedAIScript();
    EXPECT_EQ(forces._aiScripts[0].entries.Count(), 1);
    EXPECT_EQ(forces._aiScripts[1].entries.Count(), 0);

    // An index beyond the two scripts selects nothing: the lookup gives null, and clearing must
    // then leave the entries alone rather than fall back to script 0.
    forces._selectedAIScript = 7;
    EXPECT_EQ(forces.SelectedAIScript(), nullptr);
    forces.ClearSelectedAIScript();
    EXPECT_EQ(forces._aiScripts[0].entries.Count(), 1);
}

} // namespace
