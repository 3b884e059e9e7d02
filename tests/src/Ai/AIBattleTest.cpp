// Battles played with both sides under the computer opponent through the harness: the
// bundled battle for some turns (automatic and with fog of war) and to its end, the same
// play on every run, a battle saved at a phase and read into another engine playing on to
// the same bytes, and turns of the generated large battle; no step of units refused by
// the rules, no livelock.
#include "AIHarness.h"
#include "LargeBattle.h"
#include "RulesBattle.h"
#include "SourceTree.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

using aiharness::AIHarness;

struct Played {
    std::string log;
    std::string written;
    std::vector<std::string> problems;
    int phases = 0;
    bool ended = false;
};

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Opens the bundled scenario in a fresh engine and plays up to phases phases.
Played PlayBundled(bool fog, int phases)
{
    _GameHomeDirectory = SourcePath("data");
    std::ifstream in(SourcePath("data/Scenarios/main.scn"), std::ios::binary);
    const auto engine = std::make_unique<Control>();
    std::ostringstream log;
    AIHarness::Settings settings;
    settings.fog = fog;
    AIHarness harness(*engine, settings, &log);
    std::string error;
    Played played;
    if (!harness.OpenScenario(in, "Scenarios/main.scn", error)) {
        ADD_FAILURE() << error;
        return played;
    }
    played.phases = harness.Play(phases);
    played.log = log.str();
    played.written = harness.Written();
    played.problems = harness.Problems();
    played.ended = harness.Ended();
    return played;
}

class BundledBattle : public ::testing::TestWithParam<bool> {};

TEST_P(BundledBattle, BothSidesPlaySeveralTurnsTheSameWayOnEveryRun)
{
    // Three turns: each side's movement, both fire phases and the melee phase.
    const int phases = 3 * 2 * 4;
    const Played first = PlayBundled(GetParam(), phases);
    EXPECT_EQ(first.phases, phases);
    EXPECT_TRUE(first.problems.empty()) << Joined(first.problems);
    EXPECT_NE(first.log.find("== Turn 3"), std::string::npos) << first.log;
    const Played second = PlayBundled(GetParam(), phases);
    EXPECT_EQ(second.log, first.log);
    EXPECT_EQ(second.written, first.written);
}

INSTANTIATE_TEST_SUITE_P(Automatic, BundledBattle, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(FogOfWar, BundledBattle, ::testing::Values(true));

TEST(BundledBattleSaved, ABattleSavedAtAPhaseContinuesToTheSameBytes)
{
    // Saved in each phase of the first side's turn and of the second's.
    for (const int savedAfter : {1, 2, 3, 4, 5, 7}) {
        SCOPED_TRACE("saved after " + std::to_string(savedAfter) + " phases");
        const int more = 6;
        _GameHomeDirectory = SourcePath("data");
        std::ifstream in(SourcePath("data/Scenarios/main.scn"), std::ios::binary);
        const auto straight = std::make_unique<Control>();
        AIHarness first(*straight, AIHarness::Settings{});
        std::string error;
        ASSERT_TRUE(first.OpenScenario(in, "Scenarios/main.scn", error)) << error;
        first.Play(savedAfter);
        const std::string saved = first.Written();
        const AIHarness::Generators generators = first.SavedGenerators();
        first.Play(more);
        const std::string expected = first.Written();

        const auto loaded = std::make_unique<Control>();
        AIHarness second(*loaded, AIHarness::Settings{});
        std::istringstream savedIn(saved);
        ASSERT_TRUE(second.OpenBattle(savedIn, "Saves/phase.btl", error)) << error;
        EXPECT_EQ(second.Written(), saved);
        second.RestoreGenerators(generators);
        second.Play(more);
        EXPECT_EQ(second.Written(), expected);
        EXPECT_TRUE(first.Problems().empty()) << Joined(first.Problems());
        EXPECT_TRUE(second.Problems().empty()) << Joined(second.Problems());
    }
}

TEST(BundledBattleWhole, TheWholeBattleEndsTheSameWayOnEveryRun)
{
    // Every phase of every turn, and a margin that must not be needed.
    const int allPhases = 40 * 2 * 4;
    const Played first = PlayBundled(false, allPhases);
    ASSERT_TRUE(first.ended) << first.log.substr(first.log.size() > 4000 ? first.log.size() - 4000 : 0);
    EXPECT_TRUE(first.problems.empty()) << Joined(first.problems);
    EXPECT_NE(first.log.find("== The battle is over"), std::string::npos);
    const Played second = PlayBundled(false, allPhases);
    EXPECT_EQ(second.written, first.written);
    EXPECT_EQ(second.phases, first.phases);
}

TEST(LargeBattle, TheGeneratedBattlePlaysTurnsWithoutRefusalsOrLivelock)
{
    TempHome home;
    std::string report;
    ASSERT_TRUE(MakeLargeBattle(home.Path().string(), SquareLargeBattle(60), report)) << report;
    std::ifstream in(home / "Scenarios/large.scn", std::ios::binary);
    const auto engine = std::make_unique<Control>();
    std::ostringstream log;
    AIHarness harness(*engine, AIHarness::Settings{}, &log);
    std::string error;
    ASSERT_TRUE(harness.OpenScenario(in, "Scenarios/large.scn", error)) << error;
    const int phases = 2 * 2 * 4;
    EXPECT_EQ(harness.Play(phases), phases);
    EXPECT_TRUE(harness.Problems().empty()) << Joined(harness.Problems());
}

} // namespace
