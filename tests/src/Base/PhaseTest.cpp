// The turn phase: the phase sequence of phase-based, melee-resolution and turn-based
// play, the end of the battle at its last turn, the turn texts and the battle-file form.
#include "Phase.h"
#include "PhaseView.h"

#include "OptionalRule.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

const Date kStart(1815, 6, 18, 13, 0);

// Side, phase and turn after a step.
using Step = std::tuple<int, int, int>;

Step StepOf(const TestPhase& phase) { return {phase._side, phase._phase, phase._turn}; }

TestPhase PhaseAt(int side, int phase, int turn, int lastTurn, const Date& date = kStart)
{
    TestPhase result(side, phase, date);
    result._turn = turn;
    result._lastTurn = lastTurn;
    return result;
}

std::string Written(const TestPhase& phase)
{
    std::ostringstream out;
    phase.WritePhase(out);
    return out.str();
}

struct Rules {
    bool manualDefensiveFire;
    bool meleeResolution;
};

constexpr Rules kPhaseBased{true, false};
constexpr Rules kMeleeResolution{false, true};
constexpr Rules kTurnBased{false, false};

// Advances from the phase through every expected step, then checks the next advance
// ends the battle and changes nothing.
void ExpectSequenceThenEnd(TestPhase phase, int firstSide, Rules rules, const std::vector<Step>& steps)
{
    for (const Step& expected : steps) {
        ASSERT_TRUE(phase.Advance(firstSide, 20, rules.manualDefensiveFire, rules.meleeResolution))
            << "before step " << std::get<0>(expected) << "/" << std::get<1>(expected);
        EXPECT_EQ(StepOf(phase), expected);
    }
    const std::string before = Written(phase);
    EXPECT_FALSE(phase.Advance(firstSide, 20, rules.manualDefensiveFire, rules.meleeResolution));
    EXPECT_EQ(Written(phase), before);
}

// The steps of turns 1 to lastTurn that begin with the first side's movement: the
// steps of one turn after that movement, then the next turn's movement of the first
// side, which the last turn does not reach.
std::vector<Step> OverTurns(int firstSide, int lastTurn, const std::vector<std::pair<int, int>>& stepsOfATurn)
{
    std::vector<Step> steps;
    for (int turn = 1; turn <= lastTurn; ++turn) {
        for (const auto& [side, phase] : stepsOfATurn)
            steps.emplace_back(side, phase, turn);
        if (turn < lastTurn)
            steps.emplace_back(firstSide, MovementPhase, turn + 1);
    }
    return steps;
}

} // namespace

TEST(Phase, StartsAtTheFirstTurnUnderLocalControlAndResetsToIt)
{
    const TestPhase fresh;
    EXPECT_EQ(Written(fresh), "1792 1 1 12 0 0 0 1 1");
    EXPECT_EQ(fresh._localControl, 1);
    EXPECT_EQ(fresh._replaying, 0);
    EXPECT_EQ(fresh._aiActive, 0);

    TestPhase given(1, OffensiveFirePhase, kStart);
    EXPECT_EQ(Written(given), "1815 6 18 13 0 1 2 1 1");
    EXPECT_EQ(given._localControl, 1);

    given._turn = 7;
    given._lastTurn = 12;
    given._localControl = 0;
    given._replaying = 1;
    given._aiActive = 1;
    given.ResetPhase();
    EXPECT_EQ(Written(given), "1792 1 1 12 0 0 0 1 1");
    // A battle opened during a replay or an A/I run keeps the window's flags.
    EXPECT_EQ(std::make_tuple(given._localControl, given._replaying, given._aiActive), std::make_tuple(0, 1, 1));
}

TEST(Phase, CopiesLeaveTheControlBytesToTheWindow)
{
    TestPhase source = PhaseAt(1, MeleePhase, 3, 12);
    source._localControl = 0;
    source._replaying = 1;
    source._aiActive = 1;

    TestPhase target;
    target._localControl = 0;
    target._replaying = 0;
    target._aiActive = 1;
    target = source;
    EXPECT_EQ(Written(target), Written(source));
    EXPECT_EQ(std::make_tuple(target._localControl, target._replaying, target._aiActive), std::make_tuple(0, 0, 1));

    const TestPhase copy(source);
    EXPECT_EQ(Written(copy), Written(source));
    EXPECT_EQ(std::make_tuple(copy._localControl, copy._replaying, copy._aiActive), std::make_tuple(1, 0, 0));
}

TEST(Phase, PhaseBasedPlayRunsEveryPhaseForBothSides)
{
    for (const int first : {0, 1}) {
        SCOPED_TRACE(first);
        const int second = 1 - first;
        ExpectSequenceThenEnd(PhaseAt(first, MovementPhase, 1, 2), first, kPhaseBased,
                              OverTurns(first, 2,
                                        {{second, DefensiveFirePhase},
                                         {first, OffensiveFirePhase},
                                         {first, MeleePhase},
                                         {second, MovementPhase},
                                         {first, DefensiveFirePhase},
                                         {second, OffensiveFirePhase},
                                         {second, MeleePhase}}));
    }
}

TEST(Phase, MeleeResolutionAddsAMeleePhaseToEachSidesTurn)
{
    for (const int first : {0, 1}) {
        SCOPED_TRACE(first);
        const int second = 1 - first;
        ExpectSequenceThenEnd(
            PhaseAt(first, MovementPhase, 1, 2), first, kMeleeResolution,
            OverTurns(first, 2, {{first, MeleePhase}, {second, MovementPhase}, {second, MeleePhase}}));
    }
}

TEST(Phase, TurnBasedPlayAlternatesTheSidesMovement)
{
    ExpectSequenceThenEnd(PhaseAt(0, MovementPhase, 1, 2), 0, kTurnBased,
                          {{1, MovementPhase, 1}, {0, MovementPhase, 2}, {1, MovementPhase, 2}});
    ExpectSequenceThenEnd(PhaseAt(1, MovementPhase, 3, 3), 1, kTurnBased, {{0, MovementPhase, 3}});
    // Whatever phase the rules left behind, a step ends the side's turn.
    ExpectSequenceThenEnd(PhaseAt(0, MeleePhase, 3, 3), 0, kTurnBased, {{1, MovementPhase, 3}});
}

TEST(Phase, FirePhaseLeftFromPhaseBasedPlayEndsTheSidesTurnUnderMeleeResolution)
{
    ExpectSequenceThenEnd(PhaseAt(0, OffensiveFirePhase, 4, 4), 0, kMeleeResolution,
                          {{1, MovementPhase, 4}, {1, MeleePhase, 4}});
    // At the second side's end of the last turn the battle is over, not one turn longer.
    ExpectSequenceThenEnd(PhaseAt(1, DefensiveFirePhase, 4, 4), 0, kMeleeResolution, {});
}

TEST(Phase, TurnPastTheLastEndsTheBattle)
{
    for (const Rules rules : {kPhaseBased, kMeleeResolution, kTurnBased})
        ExpectSequenceThenEnd(PhaseAt(1, MeleePhase, 5, 3), 0, rules, {});
}

TEST(Phase, OnlyTheTurnEndMovesTheDateByTheTurnLengthGiven)
{
    // The engine passes the day turn by daylight and the night turn at night.
    TestPhase phase = PhaseAt(0, MovementPhase, 1, 10, Date(1815, 6, 18, 23, 40));
    const int turnLengths[] = {20, 60, 30};
    const Date expectedDates[] = {Date(1815, 6, 19, 0, 0), Date(1815, 6, 19, 1, 0), Date(1815, 6, 19, 1, 30)};
    for (int turn = 0; turn < 3; ++turn) {
        const Date before = phase;
        for (int step = 0; step < 7; ++step) {
            ASSERT_TRUE(phase.Advance(0, turnLengths[turn], true, false));
            EXPECT_EQ(static_cast<const Date&>(phase), before) << "step " << step;
        }
        ASSERT_TRUE(phase.Advance(0, turnLengths[turn], true, false));
        EXPECT_EQ(static_cast<const Date&>(phase), expectedDates[turn]) << "turn " << turn;
        EXPECT_EQ(StepOf(phase), Step(0, MovementPhase, turn + 2));
    }
}

TEST(Phase, EngineRuleBitsSelectTheSequence)
{
    const unsigned rules = OptionalRule::ManualDefensiveFire | OptionalRule::OptionalMeleeResolution;
    TestPhase phase = PhaseAt(0, MovementPhase, 1, 5);
    ASSERT_TRUE(phase.Advance(0, 20, (rules & OptionalRule::ManualDefensiveFire) != 0,
                              (rules & OptionalRule::OptionalMeleeResolution) != 0));
    // Phase-based play takes precedence: the defender fires next.
    EXPECT_EQ(StepOf(phase), Step(1, DefensiveFirePhase, 1));
}

TEST(Phase, NamesAndTurnTexts)
{
    EXPECT_STREQ(Phase::PhaseName(0), "Movement Phase");
    EXPECT_STREQ(Phase::PhaseName(1), "Defensive Fire Phase");
    EXPECT_STREQ(Phase::PhaseName(2), "Offensive Fire Phase");
    EXPECT_STREQ(Phase::PhaseName(3), "Melee Phase");
    EXPECT_STREQ(Phase::PhaseName(4), "Unknown");
    EXPECT_STREQ(Phase::PhaseName(-1), "Unknown");

    struct Case {
        int phase;
        bool manualDefensiveFire, meleeResolution;
        const char* text;
    };
    const Case cases[] = {
        {OffensiveFirePhase, true, false, "Offensive Fire Phase, Turn 3 of 12"},
        {MeleePhase, true, true, "Melee Phase, Turn 3 of 12"},
        {MeleePhase, false, true, "Turn (Melee), Turn 3 of 12"},
        {MovementPhase, false, true, "Turn, Turn 3 of 12"},
        {MeleePhase, false, false, "Turn, Turn 3 of 12"},
        {MovementPhase, false, false, "Turn, Turn 3 of 12"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(PhaseAt(0, c.phase, 3, 12).TurnText(c.manualDefensiveFire, c.meleeResolution).Text(), c.text);
        EXPECT_STREQ(TestPhase::TurnWord(c.phase, c.meleeResolution),
                     c.meleeResolution && c.phase == MeleePhase ? "Turn (Melee)" : "Turn");
    }
}

TEST(Phase, ReadsWhatWriteWrote)
{
    const TestPhase original = PhaseAt(1, DefensiveFirePhase, 3, 12, Date(1811, 3, 14, 13, 5));
    EXPECT_EQ(Written(original), "1811 3 14 13 5 1 1 3 12");
    std::istringstream in(Written(original) + "\n");
    TestPhase read;
    EXPECT_TRUE(read.ReadPhase(in));
    EXPECT_EQ(Written(read), Written(original));
}

TEST(Phase, ReadStoresSideAndPhaseOnlyFromAWholeGoodLine)
{
    struct Case {
        const char* line;
        bool good;
        const char* state;
    };
    const Case cases[] = {
        {"1811 3 14 13 5 1 2 -4 12", true, "1811 3 14 13 5 1 2 0 12"},
        // Ends after the turn: the turn is taken, the side and phase stay.
        {"1811 3 14 13 5 1 2 6", false, "1811 3 14 13 5 0 3 6 9"},
        // Not a side or not a phase: refused, the turns as read.
        {"1811 3 14 13 5 2 0 6 7", false, "1811 3 14 13 5 0 3 6 7"},
        {"1811 3 14 13 5 -1 0 6 7", false, "1811 3 14 13 5 0 3 6 7"},
        {"1811 3 14 13 5 1 4 6 7", false, "1811 3 14 13 5 0 3 6 7"},
        {"1811 3 14 13 5 1 -1 6 7", false, "1811 3 14 13 5 0 3 6 7"},
        // A damaged date: nothing is taken.
        {"1811 3 34 13 5 1 2 6 7", false, "1815 6 18 13 0 0 3 2 9"},
    };
    for (const Case& c : cases) {
        TestPhase phase = PhaseAt(0, MeleePhase, 2, 9);
        std::istringstream in(c.line);
        EXPECT_EQ(static_cast<bool>(phase.ReadPhase(in)), c.good) << c.line;
        EXPECT_EQ(Written(phase), c.state) << c.line;
    }
}
