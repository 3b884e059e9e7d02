// The computer opponent's run rules that need no window: the kinds of action a
// run takes in turn, the side-mode commands, the status text's suffixes and the
// pauses of opportunity fire.
#include "AIRunRules.h"

#include "OptionalRule.h"
#include "Phase.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Rules are passed as a mask of bits. With this bit set the phase picks the kind of action;
// without it a run goes through several kinds in turn.
constexpr std::uint32_t PhaseBased = OptionalRule::ManualDefensiveFire;
constexpr std::uint32_t MeleeResolution = OptionalRule::OptionalMeleeResolution;
using K = AIActionKind;

TEST(AIActionKinds, ARunBeginsWithTheKindOfItsPhaseOrFireBeforeMoving)
{
    struct Case {
        K current;
        bool pending;
        std::uint32_t rules;
        int phase;
        K expected;
    };
    // Without the phase bit a run begins with fire before moving, whatever kind was current; the
    // melee resolution bit turns that into melee, but only in the melee phase. The pending flag
    // counts only together with automatic defensive fire: the last row has it set with Move as the
    // current kind, and the phase still decides.
    const Case cases[] = {
        {K::Move, false, PhaseBased, MovementPhase, K::Move},
        {K::Move, false, PhaseBased, DefensiveFirePhase, K::Fire},
        {K::Move, false, PhaseBased, OffensiveFirePhase, K::Fire},
        {K::Fire, false, PhaseBased, MeleePhase, K::Melee},
        {K::Melee, false, 0, MovementPhase, K::FireBeforeMove},
        {K::Move, false, 0, MeleePhase, K::FireBeforeMove},
        {K::Move, false, MeleeResolution, MeleePhase, K::Melee},
        {K::Move, false, MeleeResolution, MovementPhase, K::FireBeforeMove},
        {K::Move, false, PhaseBased | MeleeResolution, OffensiveFirePhase, K::Fire},
        // Automatic defensive fire stays the kind only while it is pending.
        {K::AutoDefensiveFire, true, PhaseBased, MovementPhase, K::AutoDefensiveFire},
        {K::AutoDefensiveFire, true, 0, MeleePhase, K::AutoDefensiveFire},
        {K::AutoDefensiveFire, false, PhaseBased, DefensiveFirePhase, K::Fire},
        {K::Move, true, PhaseBased, MovementPhase, K::Move},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseActionKind(c.current, c.pending, c.rules, c.phase), c.expected)
            << static_cast<int>(c.current) << " pending " << c.pending << " rules " << c.rules << " phase " << c.phase;
    }
}

TEST(AIActionKinds, ATurnWithoutPhasesFiresMovesFiresAndMelees)
{
    // The chain is built by feeding each kind back in until no next one is given, so the order
    // comes from the function itself.
    std::vector<K> kinds = {K::FireBeforeMove};
    while (const std::optional<K> next = NextActionKind(kinds.back(), 0)) {
        kinds.push_back(*next);
        // Stops the loop if the kinds ever formed a cycle, which would otherwise never end.
        ASSERT_LT(kinds.size(), 10u);
    }
    EXPECT_EQ(kinds, (std::vector<K>{K::FireBeforeMove, K::Move, K::Fire, K::Melee}));
    EXPECT_FALSE(NextActionKind(K::AutoDefensiveFire, 0));
    // With phases no kind has a successor: a run handles one kind and then ends.
    for (const K kind : {K::Move, K::Fire, K::Melee, K::AutoDefensiveFire, K::FireBeforeMove}) {
        EXPECT_FALSE(NextActionKind(kind, PhaseBased)) << static_cast<int>(kind);
    }
}

TEST(AIStatusText, SuffixesFollowTheSideTheRunAndTheSpeed)
{
    struct Case {
        AIStatusState state;
        const char* expected;
    };
    // The values are in the order the failure message below prints them: manual side, one-shot
    // run, pending automatic fire, results on the map, paused, speed. A manual side with neither a
    // one-shot run nor pending fire shows no suffix, even when paused. "(Paused)" needs both
    // results on the map and the pause. A delay without a name, such as 750, adds nothing.
    const Case cases[] = {
        {{true, false, false, false, false, 1000}, ""},
        {{true, false, false, true, true, 0}, ""},
        {{true, true, false, false, false, 1000}, " (A/I Control) (Speed: Medium)"},
        {{true, false, true, false, false, 2000}, " (A/I Control) (Speed: Slow)"},
        {{false, false, false, false, false, 0}, " (Speed: Top)"},
        {{false, false, false, false, false, 500}, " (Speed: Fast)"},
        {{false, false, false, true, true, 500}, " (Paused) (Speed: Fast)"},
        {{false, false, false, false, true, 500}, " (Speed: Fast)"},
        {{true, true, false, true, true, 2000}, " (A/I Control) (Paused) (Speed: Slow)"},
        {{false, false, false, false, false, 750}, ""},
    };
    for (const Case& c : cases) {
        const AIStatusState& s = c.state;
        EXPECT_EQ(AIStatusSuffix(s), c.expected)
            << s.sideManual << s.oneShot << s.autoFirePending << s.onMapResults << s.paused << " " << s.speed;
    }
}

TEST(AISpeeds, CommandsGiveTheFourDelays)
{
    // A delay of 0 is a real answer, Top speed, so a command that is no speed has to give an empty
    // optional and not 0.
    EXPECT_EQ(SpeedOfCommand(1609), 0);
    EXPECT_EQ(SpeedOfCommand(1610), 500);
    EXPECT_EQ(SpeedOfCommand(1611), 1000);
    EXPECT_EQ(SpeedOfCommand(1612), 2000);
    EXPECT_FALSE(SpeedOfCommand(1613));
    // The keys act only while a run can be active.
    EXPECT_FALSE(SpeedCommandsApply(false, true, false));
    EXPECT_TRUE(SpeedCommandsApply(true, true, false));
    EXPECT_TRUE(SpeedCommandsApply(false, false, false));
    EXPECT_TRUE(SpeedCommandsApply(false, true, true));
    EXPECT_FALSE(RunMayBeActive(false, true));
    EXPECT_TRUE(RunMayBeActive(true, true));
}

TEST(AIModeCommands, AllowedInLocalModesOrForTheLocalSideWithoutFog)
{
    // Commands 900 to 903 belong to side 0 and 904 to 907 to side 1. With local play all eight are
    // open, whichever side is passed as the local one.
    for (unsigned id = 900; id <= 907; ++id) {
        EXPECT_TRUE(ModeCommandAllowed(id, true, 0)) << id;
        EXPECT_TRUE(ModeCommandAllowed(id, true, 1)) << id;
    }
    struct Case {
        unsigned id;
        int localSide;
        bool allowed;
    };
    // In remote play a side may change only its own mode, and its last command, the one with fog,
    // stays closed: 903 for side 0 and 907 for side 1.
    const Case remote[] = {
        {900, 0, true},  {901, 0, true}, {902, 0, true}, {903, 0, false}, {904, 0, false}, {906, 0, false},
        {900, 1, false}, {904, 1, true}, {905, 1, true}, {906, 1, true},  {907, 1, false}, {902, 1, false},
    };
    for (const Case& c : remote) {
        EXPECT_EQ(ModeCommandAllowed(c.id, false, c.localSide), c.allowed) << c.id << " local side " << c.localSide;
    }
}

TEST(AIModeCommands, CheckMarksFollowTheModeAndFogOfWar)
{
    struct Case {
        int aiMode;
        bool fog;
        unsigned checked; // the one command of side 0 checked, 0 none
    };
    // Fog matters only in mode 2, where it moves the mark from 902 to 903. Mode 3 has no command
    // here, so nothing is checked.
    const Case cases[] = {{0, false, 900}, {0, true, 900}, {1, false, 901}, {1, true, 901},
                          {2, false, 902}, {2, true, 903}, {3, false, 0}};
    for (const Case& c : cases) {
        for (unsigned id = 900; id <= 903; ++id) {
            EXPECT_EQ(ModeCommandChecked(id, c.aiMode, c.fog), id == c.checked) << id << " mode " << c.aiMode;
            // Side 1's commands lie four above side 0's and follow the same pattern: mode 2 with
            // fog marks 903 and also 907.
            EXPECT_EQ(ModeCommandChecked(id + 4, c.aiMode, c.fog), id == c.checked) << id + 4;
        }
    }
    EXPECT_EQ(SideOfModeCommand(903), 0);
    EXPECT_EQ(SideOfModeCommand(904), 1);
}

TEST(AIOpportunityFire, PausesBetweenFiresAndAfterTheComputersChain)
{
    struct Case {
        bool onMapText;
        bool first;
        bool manual;
        K kind;
        bool before;
    };
    // Without text on the map there is no pause. With it, every fire after the first pauses; the
    // first one pauses only for a manual side, and not when the kind is automatic defensive fire.
    const Case cases[] = {
        {false, false, true, K::Move, false},
        {false, true, false, K::Fire, false},
        {true, false, false, K::Fire, true},
        {true, false, true, K::AutoDefensiveFire, true},
        {true, true, false, K::Move, false},
        {true, true, true, K::Move, true},
        {true, true, true, K::AutoDefensiveFire, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PausesBeforeOpportunityFire(c.onMapText, c.first, c.manual, c.kind), c.before)
            << c.onMapText << c.first << c.manual << static_cast<int>(c.kind);
    }
    // With true as the first argument the kind decides: Move does not pause afterwards, automatic
    // defensive fire does. With false, even Move pauses.
    EXPECT_FALSE(PausesAfterOpportunityFire(true, K::Move));
    EXPECT_TRUE(PausesAfterOpportunityFire(true, K::AutoDefensiveFire));
    EXPECT_TRUE(PausesAfterOpportunityFire(false, K::Move));
}

} // namespace
