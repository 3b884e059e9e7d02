// Tests of the large-battle generator: what it writes is a battle the game and the data tool
// accept, written the same way every time, and it refuses sizes it cannot fill.
#include "LargeBattle.h"
#include "VellmoorData.h"
#include "VellmoorDataCommand.h"

#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Generates battles into temporary home folders and judges them from outside: by the data tool, by
// a second generation and by recorded sizes and hashes. SmallSize keeps the first two checks
// quick, while the recorded ones go up to 1000 hexes a side. Each generation writes four files
// below the home folder, and the data tool must be given that same folder so that it finds the
// files the scenario names.
const LargeBattleSize SmallSize{40, 40, 60};

std::string ScenarioOf(const TempHome& home) { return home / (std::string("Scenarios/") + LargeBattleScenario); }

TEST(LargeBattle, TheGeneratedBattleChecksAndRewritesToTheSameBytes)
{
    TempHome home;
    std::string report;
    ASSERT_TRUE(MakeLargeBattle(home.Path().string(), SmallSize, report)) << report;

    std::ostringstream out;
    std::ostringstream err;
    const std::string scenario = ScenarioOf(home);
    ASSERT_EQ(RunDataTool({"--home", home.Path().string(), "check", scenario}, out, err), DataToolSuccess) << err.str();
    const std::string rewritten = home / "rewritten.scn";
    ASSERT_EQ(RunDataTool({"--home", home.Path().string(), "rewrite", scenario, rewritten}, out, err), DataToolSuccess)
        << err.str();
    // Equal bytes mean that the generator writes a scenario in the very form the tool's writer
    // gives it, so a change to the battle format has to reach both.
    EXPECT_EQ(TempHome::ReadFile(rewritten), TempHome::ReadFile(scenario));
}

TEST(LargeBattle, TheSameSizeGivesTheSameFiles)
{
    TempHome first;
    TempHome second;
    std::string report;
    ASSERT_TRUE(MakeLargeBattle(first.Path().string(), SmallSize, report)) << report;
    ASSERT_TRUE(MakeLargeBattle(second.Path().string(), SmallSize, report)) << report;
    for (const std::string& name :
         {std::string("Maps/") + LargeBattleMap, std::string("OOBs/") + LargeBattleOrderOfBattle,
          std::string("Data/") + LargeBattleParameters, std::string("Scenarios/") + LargeBattleScenario})
        EXPECT_EQ(TempHome::ReadFile(first / name), TempHome::ReadFile(second / name)) << name;
}

// 64-bit FNV-1a: each byte is mixed in by XOR before the multiplication, which wraps modulo 2 to
// the 64th. Reading the bytes as unsigned char matters, since a negative char would be
// sign-extended and flip the upper bits of the hash.
std::uint64_t Fnv1a(const std::string& bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const unsigned char c : bytes)
        hash = (hash ^ c) * 0x100000001b3u;
    return hash;
}

// The generated battles of the speed benchmark are written byte for byte as they always were.
TEST(LargeBattle, EverySquareSizeWritesTheSameBytesAsEver)
{
    // Rows of one side must stay together, because the loop generates a new battle whenever the
    // side changes.
    const struct {
        int side;
        const char* file;
        std::size_t size;
        std::uint64_t hash;
    } cases[] = {
        {100, "Maps/large.map", 141784, 0xdd042dd0e5515fc8u},
        {100, "OOBs/large.oob", 29250, 0xe1c866dbb8f00dd4u},
        {100, "Data/large.par", 4031, 0x05f0e785c8ebb09cu},
        {100, "Scenarios/large.scn", 15682, 0xdc1442a7b8e17cf3u},
        {250, "Maps/large.map", 879204, 0xf5a28e89e2e37891u},
        {250, "OOBs/large.oob", 185537, 0x66fe355a6c8c38f0u},
        {250, "Data/large.par", 4064, 0x53bcc4ff8f0e5600u},
        {250, "Scenarios/large.scn", 100260, 0x4d97e35a97ea2666u},
        {500, "Maps/large.map", 3508186, 0x790c29cb6f0d4d0du},
        {500, "OOBs/large.oob", 716487, 0x30251ca44d31ea1cu},
        {500, "Data/large.par", 4064, 0x53bcc4ff8f0e5600u},
        {500, "Scenarios/large.scn", 387925, 0xc5f322481fc167b5u},
        {1000, "Maps/large.map", 14016253, 0xe2e244f6a4560217u},
        {1000, "OOBs/large.oob", 2863651, 0xa1cfc5f8acde7164u},
        {1000, "Data/large.par", 4064, 0x53bcc4ff8f0e5600u},
        {1000, "Scenarios/large.scn", 1553500, 0xefc066c9d90c6f5fu},
    };
    int generated = 0;
    std::unique_ptr<TempHome> home;
    for (const auto& c : cases) {
        // generated starts at 0, which no row uses, so the first row generates. The next three
        // rows read the same folder; at side 250 the assignment to home deletes the folder of side
        // 100 before the larger battle is written.
        if (c.side != generated) {
            home = std::make_unique<TempHome>();
            std::string report;
            ASSERT_TRUE(MakeLargeBattle(home->Path().string(), SquareLargeBattle(c.side), report)) << report;
            generated = c.side;
        }
        const std::string bytes = TempHome::ReadFile(*home / c.file);
        EXPECT_EQ(bytes.size(), c.size) << c.side << " " << c.file;
        EXPECT_EQ(Fnv1a(bytes), c.hash) << c.side << " " << c.file;
    }
}

TEST(LargeBattle, SizesOutOfRangeAreRefused)
{
    TempHome home;
    std::string report;
    // Each size breaks one limit. 40 x 39 with 60 units, for instance, differs from the accepted
    // SmallSize by a single row.
    for (const LargeBattleSize size :
         {LargeBattleSize{MinLargeBattleSide - 1, 40, 60}, LargeBattleSize{40, 39, 60},
          LargeBattleSize{40, 40, MinLargeBattleUnits - 1}, LargeBattleSize{250, 250, MaxLargeBattleUnits + 1}}) {
        EXPECT_FALSE(MakeLargeBattle(home.Path().string(), size, report)) << size.width << "x" << size.height;
        EXPECT_FALSE(report.empty());
    }
}

} // namespace
