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
    std::vector<std::string> refusals;
    int phases = 0;
    bool ended = false;
};

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < 20; ++i)
        text += lines[i] + "\n";
    if (lines.size() > 20)
        text += "... and " + std::to_string(lines.size() - 20) + " more\n";
    return text;
}

// Equal texts, or the first line in which they differ.
::testing::AssertionResult SameText(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    std::istringstream a(actual);
    std::istringstream e(expected);
    std::string lineA;
    std::string lineE;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreE = static_cast<bool>(std::getline(e, lineE));
        if (!moreA && !moreE)
            return ::testing::AssertionFailure() << "the texts differ in their line ends";
        if (!moreA || !moreE || lineA != lineE)
            return ::testing::AssertionFailure() << "line " << line << " is\n  " << (moreA ? lineA : "(none)")
                                                 << "\nand should be\n  " << (moreE ? lineE : "(none)");
    }
}

// Opens the bundled scenario in a fresh engine and plays up to phases phases.
Played PlayBundled(bool fog, int phases)
{
    _GameHomeDirectory = SourcePath("data");
    std::ifstream in(SourcePath("data/Scenarios/main.scn"), std::ios::binary);
    const auto engine = std::make_unique<ControlView>();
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
    played.refusals = harness.Refusals();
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
    EXPECT_TRUE(SameText(second.log, first.log));
    EXPECT_TRUE(SameText(second.written, first.written));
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
        const auto straight = std::make_unique<ControlView>();
        AIHarness first(*straight, AIHarness::Settings{});
        std::string error;
        ASSERT_TRUE(first.OpenScenario(in, "Scenarios/main.scn", error)) << error;
        first.Play(savedAfter);
        const std::string saved = first.Written();
        const AIHarness::Generators generators = first.SavedGenerators();
        first.Play(more);
        const std::string expected = first.Written();

        const auto loaded = std::make_unique<ControlView>();
        AIHarness second(*loaded, AIHarness::Settings{});
        std::istringstream savedIn(saved);
        ASSERT_TRUE(second.OpenBattle(savedIn, "Saves/phase.btl", error)) << error;
        EXPECT_TRUE(SameText(second.Written(), saved));
        second.RestoreGenerators(generators);
        second.Play(more);
        EXPECT_TRUE(SameText(second.Written(), expected));
        EXPECT_TRUE(first.Problems().empty()) << Joined(first.Problems());
        EXPECT_TRUE(second.Problems().empty()) << Joined(second.Problems());
    }
}

TEST(BundledBattleWhole, TheWholeBattlePlaysToItsEndAndItsFileReadsBackTheSame)
{
    // Every phase of every turn, and a margin that must not be needed. One play only: under
    // the sanitizers a whole battle takes minutes; that the same seeds give the same play
    // is shown on several turns above.
    const int allPhases = 40 * 2 * 4;
    const Played played = PlayBundled(false, allPhases);
    ASSERT_TRUE(played.ended) << played.log.substr(played.log.size() > 4000 ? played.log.size() - 4000 : 0);
    EXPECT_TRUE(played.problems.empty()) << Joined(played.problems);
    EXPECT_NE(played.log.find("== The battle is over"), std::string::npos);
    Control read;
    std::istringstream in(played.written);
    ASSERT_TRUE(read.ReadBattle(in, false, "Saves/end.btl")) << read.ReadError().Text();
    std::ostringstream again;
    ASSERT_TRUE(read.WriteBattle(again));
    EXPECT_TRUE(SameText(again.str(), played.written));
}

TEST(LargeBattle, TheGeneratedBattlePlaysTurnsWithoutRefusalsOrLivelock)
{
    TempHome home;
    std::string report;
    ASSERT_TRUE(MakeLargeBattle(home.Path().string(), SquareLargeBattle(60), report)) << report;
    std::ifstream in(home / "Scenarios/large.scn", std::ios::binary);
    const auto engine = std::make_unique<ControlView>();
    std::ostringstream log;
    AIHarness harness(*engine, AIHarness::Settings{}, &log);
    std::string error;
    ASSERT_TRUE(harness.OpenScenario(in, "Scenarios/large.scn", error)) << error;
    const int phases = 2 * 2 * 4;
    EXPECT_EQ(harness.Play(phases), phases);
    EXPECT_TRUE(harness.Problems().empty()) << Joined(harness.Problems());
    EXPECT_TRUE(harness.Refusals().empty()) << Joined(harness.Refusals());
}

} // namespace
