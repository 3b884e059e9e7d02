// Tests of the large-battle generator: what it writes is a battle the game and the data tool
// accept, written the same way every time, and it refuses sizes it cannot fill.
#include "LargeBattle.h"
#include "VellmoorData.h"
#include "VellmoorDataCommand.h"

#include "TempHome.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

const LargeBattleSize SmallBattle{40, 40, 60};

std::string ScenarioOf(const TempHome& home) { return home / (std::string("Scenarios/") + LargeBattleScenario); }

TEST(LargeBattle, TheGeneratedBattleChecksAndRewritesToTheSameBytes)
{
    TempHome home;
    std::string report;
    ASSERT_TRUE(MakeLargeBattle(home.Path().string(), SmallBattle, report)) << report;

    std::ostringstream out;
    std::ostringstream err;
    const std::string scenario = ScenarioOf(home);
    ASSERT_EQ(RunDataTool({"--home", home.Path().string(), "check", scenario}, out, err), DataToolSuccess)
        << err.str();
    const std::string rewritten = home / "rewritten.scn";
    ASSERT_EQ(RunDataTool({"--home", home.Path().string(), "rewrite", scenario, rewritten}, out, err),
              DataToolSuccess)
        << err.str();
    EXPECT_EQ(TempHome::ReadFile(rewritten), TempHome::ReadFile(scenario));
}

TEST(LargeBattle, TheSameSizeGivesTheSameFiles)
{
    TempHome first;
    TempHome second;
    std::string report;
    ASSERT_TRUE(MakeLargeBattle(first.Path().string(), SmallBattle, report)) << report;
    ASSERT_TRUE(MakeLargeBattle(second.Path().string(), SmallBattle, report)) << report;
    for (const std::string& name : {std::string("Maps/") + LargeBattleMap, std::string("OOBs/") + LargeBattleOrderOfBattle,
                                   std::string("Data/") + LargeBattleParameters, std::string("Scenarios/") + LargeBattleScenario})
        EXPECT_EQ(TempHome::ReadFile(first / name), TempHome::ReadFile(second / name)) << name;
}

TEST(LargeBattle, SizesOutOfRangeAreRefused)
{
    TempHome home;
    std::string report;
    for (const LargeBattleSize size : {LargeBattleSize{MinLargeBattleSide - 1, 40, 60}, LargeBattleSize{40, 39, 60},
                                       LargeBattleSize{40, 40, MinLargeBattleUnits - 1},
                                       LargeBattleSize{250, 250, MaxLargeBattleUnits + 1}}) {
        EXPECT_FALSE(MakeLargeBattle(home.Path().string(), size, report)) << size.width << "x" << size.height;
        EXPECT_FALSE(report.empty());
    }
}

} // namespace
