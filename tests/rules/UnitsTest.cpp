// Tests of the Units layer: the flags each new phase clears, the battle-continues test,
// the advantage applied to losses, the hex lookups and the supply wagon draw.
#include "LowerRulesView.h"
#include "RulesBattle.h"

#include "GameMath.h"
#include "OptionalRule.h"
#include "RandomGlobals.h"
#include "Units.h"

#include <tuple>

namespace {

using rulesbattle::BritishSlot;
using rulesbattle::FrenchSlot;

// The random generator is a global shared by all tests of the program. Its seed is saved in SetUp
// and put back in TearDown, so a test that sets its own seed does not change the draws of those
// after it.
class UnitsTest : public rulesbattle::RulesBattle<UnitsLayerView<Units>> {
protected:
    void SetUp() override
    {
        RulesBattle::SetUp();
        savedSeed = _randomSC.Seed();
        // Leaves turns to play, as a step past the last turn is refused; the test of that refusal
        // lowers the value again.
        engine._lastTurn = 5;
    }
    void TearDown() override { _randomSC.SetSeed(savedSeed); }

    int savedSeed = 0;
};

// Both units start with all three bits set, so each bit missing after a step was cleared by that
// step.
constexpr unsigned PhaseBits = UnitFlag::Fired | UnitFlag::Meleed | UnitFlag::FoughtThisTurn;

struct PhaseCase {
    const char* name;
    std::uint32_t rules;
    int side, phase;          // before the step
    int newSide, newPhase;    // after it
    unsigned french, british; // the phase bits left on each side's units
    bool movementStarts;
};

// The case by its name in test listings.
void PrintTo(const PhaseCase& c, std::ostream* out) { *out << c.name; }

class PhaseStepTest : public UnitsTest, public ::testing::WithParamInterface<PhaseCase> {};

// The step is judged by what is left on one unit of each side, because the same step clears
// different bits for the mover and for the defender.
TEST_P(PhaseStepTest, TheNewPhaseClearsItsFlags)
{
    const PhaseCase& c = GetParam();
    engine._rules = c.rules;
    engine._side = c.side;
    engine._phase = c.phase;
    UnitState& french = Put("1er Ligne", 1, 1, PhaseBits);
    UnitState& british = Put("Foot Regiment", 3, 3, PhaseBits);
    // Values that are not zero, so that a reset can be told from a field nobody touched.
    french.movementUsed = 4;
    french.flags2 = UnitFlag2::RetreatedFromZone | UnitFlag2::MovedByComputer | UnitFlag2::Moving;

    ASSERT_TRUE(engine.AdvanceUnitsPhase(0, 30));

    EXPECT_EQ(engine._side, c.newSide);
    EXPECT_EQ(engine._phase, c.newPhase);
    EXPECT_EQ(french.flags & PhaseBits, c.french);
    EXPECT_EQ(british.flags & PhaseBits, c.british);
    EXPECT_EQ(french.movementUsed, c.movementStarts ? 0 : 4);
    // In both cases where movement starts it is side 1 that moves, yet the French unit of side 0
    // is made active and has its movement reset. This part of the step is thus not limited to the
    // moving side.
    EXPECT_EQ((french.flags & UnitFlag::Active) != 0, c.movementStarts);
    // The start of movement clears the marks for a retreat from a zone and a move by the computer
    // but keeps Moving; the other steps leave all three.
    EXPECT_EQ(french.flags2, c.movementStarts ? unsigned(UnitFlag2::Moving)
                                              : unsigned(UnitFlag2::RetreatedFromZone | UnitFlag2::MovedByComputer |
                                                         UnitFlag2::Moving));
}

constexpr std::uint32_t Phases = OptionalRule::ManualDefensiveFire;
constexpr unsigned F = UnitFlag::Fired, M = UnitFlag::Meleed, T = UnitFlag::FoughtThisTurn;

// In DefensiveFire side 0 ends phase 0 and side 1 enters phase 1: the French lose FoughtThisTurn
// and keep F | M, the British lose Fired and keep M | T. Entering melee, phase 3, clears none of
// the three bits. With no rule set, play goes from phase 0 of one side to phase 0 of the other;
// with OptionalMeleeResolution it goes from phase 0 to phase 3 of the same side.
INSTANTIATE_TEST_SUITE_P(Phases, PhaseStepTest,
                         ::testing::Values(
                             // Defensive fire: the defender (side 1) may fire again, the mover's fights are forgotten.
                             PhaseCase{"DefensiveFire", Phases, 0, 0, 1, 1, F | M, M | T, false},
                             PhaseCase{"OffensiveFire", Phases, 1, 1, 0, 2, T, F, false},
                             PhaseCase{"Melee", Phases, 0, 2, 0, 3, F | M | T, F | M | T, false},
                             PhaseCase{"MovementOfTheSecondSide", Phases, 0, 3, 1, 0, F, T, true},
                             // Turn-based play goes from one side's movement to the other's.
                             PhaseCase{"TurnBased", 0, 0, 0, 1, 0, F, T, true},
                             PhaseCase{"MeleeResolution", OptionalRule::OptionalMeleeResolution, 0, 0, 0, 3, F | M | T,
                                       F | M | T, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitsTest, AStepAfterTheLastTurnChangesNothing)
{
    // Side 1 is the second to move, so its step would end turn 1, which is made the last. The
    // battle is compared as written text before and after, which catches a change in any saved
    // field and not just in the flags.
    engine._lastTurn = 1;
    engine._side = 1;
    Put("1er Ligne", 1, 1, PhaseBits);
    const std::string before = Written();
    EXPECT_FALSE(engine.AdvanceUnitsPhase(0, 30));
    EXPECT_EQ(Written(), before);
}

struct ContinueCase {
    const char* name;
    int value;  // of the objective hex at (2, 2); 0 means no objective hex
    int holder; // its holder slot
    bool frenchOnMap, britishOnMap, britishScheduled;
    bool continues;
};

// The case by its name in test listings.
void PrintTo(const ContinueCase& c, std::ostream* out) { *out << c.name; }

class BattleContinuesTest : public UnitsTest, public ::testing::WithParamInterface<ContinueCase> {};

// The French stand on the objective hex itself and the British away from it at (5, 5), so the
// French can count as its holder while the British are merely present. Reinforcements still on the
// schedule count as presence too.
TEST_P(BattleContinuesTest, Answer)
{
    const ContinueCase& c = GetParam();
    // The holder decides whether the hex becomes an objective. NoObjectiveHexes passes -1 and gets
    // none, while ZeroValueHeld passes a value of 0 with a holder and does get one.
    if (c.holder >= 0)
        engine._objectiveHexes[2][2] = ObjectiveHex{c.value, c.holder, false};
    if (c.frenchOnMap)
        Put("1er Ligne", 2, 2);
    if (c.britishOnMap)
        Put("Foot Regiment", 5, 5);
    if (c.britishScheduled) {
        Reinforcement reinforcement;
        reinforcement.group.units.Append(UnitState(ItemNamed("Horse Regiment")));
        engine._schedule.Append(reinforcement);
    }
    EXPECT_EQ(engine.BattleContinues(), c.continues);
    // Once the battle is over the phase step must refuse as well, and leave the written battle as
    // it was.
    if (!c.continues) {
        const std::string before = Written();
        EXPECT_FALSE(engine.AdvanceUnitsPhase(0, 30));
        EXPECT_EQ(Written(), before);
    }
}

// With value 5 held by the French, the objective counts for the British: with no British unit on
// the map or on the schedule the battle ends, and either one keeps it going. The value -3 counts
// for the French themselves, who are there, so play goes on.
INSTANTIATE_TEST_SUITE_P(
    Objectives, BattleContinuesTest,
    ::testing::Values(ContinueCase{"NoObjectiveHexes", 0, -1, true, false, false, true},
                      // An objective of value 0 or less held by side s counts for s.
                      ContinueCase{"OwnExitHexHeld", -3, FrenchSlot, true, false, false, true},
                      ContinueCase{"ZeroValueHeld", 0, FrenchSlot, true, false, false, true},
                      // One of positive value held by s counts for the other side, which must be present.
                      ContinueCase{"ObjectiveHeldOtherSideGone", 5, FrenchSlot, true, false, false, false},
                      ContinueCase{"ObjectiveHeldOtherSidePresent", 5, FrenchSlot, true, true, false, true},
                      ContinueCase{"OtherSideOnlyScheduled", 5, FrenchSlot, true, false, true, true},
                      // A holder whose units have left the hex does not count.
                      ContinueCase{"HolderNotInTheHex", 5, BritishSlot, true, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// At 100 or -100 each pass of the loop succeeds, so the value runs to its bound: 0 for the side
// the advantage lowers, the maximum for the other. An advantage of 100 takes side 0 from 7 to 0
// and side 1 from 3 to 10; -100 swaps the sides, and 0 changes nothing.
TEST_F(UnitsTest, AdvantageMovesTheValueOfTheSideConcerned)
{
    // advantage, side, value, maximum, expected
    const std::vector<std::tuple<int, int, int, int, int>> cases = {
        {0, 0, 7, 10, 7},    {0, 1, 7, 10, 7},     {100, 0, 7, 10, 0}, {100, 1, 3, 10, 10},
        {-100, 1, 7, 10, 0}, {-100, 0, 3, 10, 10}, {100, 0, 0, 10, 0}, {100, 1, 10, 10, 10},
    };
    for (const auto& [advantage, side, value, maximum, expected] : cases) {
        engine._advantage = advantage;
        int v = value;
        engine.ApplyAdvantage(v, maximum, side);
        EXPECT_EQ(v, expected) << "advantage " << advantage << " side " << side << " value " << value;
    }
}

TEST_F(UnitsTest, EachPassOfTheAdvantageLoopDrawsAgain)
{
    engine._advantage = 50;
    _randomSC.SetSeed(12345);
    // A second generator with the same seed yields the same draws, so the loop can be replayed
    // here without disturbing the global one.
    RandomSC copy(12345);
    int expected = 20;
    // The draw comes before the test of the bound, so one is used up even when the value has
    // reached 0. Swapping the two conditions could change the number of draws, which the
    // comparison of the seeds would show.
    while (0.5 > copy.Next() && expected >= 1)
        --expected;
    int value = 20;
    engine.AdvantageLower(value);
    EXPECT_EQ(value, expected);
    EXPECT_EQ(_randomSC.Seed(), copy.Seed());
    EXPECT_DOUBLE_EQ(engine.AdvantageChance(), 0.5);
}

// The records at (1, 1) are numbered from 1 in the order they were put: line, leader, line, wagon.
// The second one that is not a leader is therefore record 3, and a fourth does not exist. The
// cuirassiers at (2, 1) show that cavalry does not count as infantry, and a column of -1 gives a
// null result.
TEST_F(UnitsTest, LookupsFindTheRecordsOfAKind)
{
    Put("1er Ligne", 1, 1);
    Put("Col. Premier", 1, 1);
    Put("2e Ligne", 1, 1);
    Put("Parc", 1, 1);
    Put("1er Cuirassiers", 2, 1);

    EXPECT_EQ(engine.FirstUnitOfClass(1, 1, KindUnit), &At(1, 1, 1));
    EXPECT_EQ(engine.FirstUnitOfClass(1, 1, KindSupply), &At(1, 1, 4));
    EXPECT_EQ(engine.FirstUnitOfClass(2, 1, KindLeader), nullptr);
    EXPECT_TRUE(engine.HasLeader(1, 1));
    EXPECT_FALSE(engine.HasLeader(2, 1));
    EXPECT_TRUE(engine.HasSupplyWagon(1, 1));
    EXPECT_TRUE(engine.HasInfantry(1, 1));
    EXPECT_FALSE(engine.HasInfantry(2, 1));
    EXPECT_EQ(engine.NthNonLeader(1, 1, 2), &At(1, 1, 3));
    EXPECT_EQ(engine.NthNonLeader(1, 1, 4), nullptr);
    EXPECT_EQ(engine.FirstUnitOfClass(-1, 9, KindUnit), nullptr);

    EXPECT_FALSE(engine.HasBridge(3, 3));
    engine._bridges[3][3] = Bridge{DirectionSet(Direction::Up), 200};
    EXPECT_TRUE(engine.HasBridge(3, 3));
    EXPECT_FALSE(engine.HasBridge(30, 3));
}

// Three reaches are tried in turn: one side, one hex, the whole map. After each the bits outside
// that reach must still be set, so the order matters; clearing everywhere first would leave
// nothing to check.
TEST_F(UnitsTest, FlagsAreClearedByHexBySideAndEverywhere)
{
    UnitState& a = Put("1er Ligne", 1, 1, F | M);
    UnitState& b = Put("Foot Regiment", 2, 2, F | M);
    engine.ClearSideUnitFlags(F, 1);
    EXPECT_EQ(a.flags & (F | M), F | M);
    EXPECT_EQ(b.flags & (F | M), M);
    engine.ClearUnitFlagsInHex(1, 1, M);
    EXPECT_EQ(a.flags & (F | M), F);
    engine.ClearUnitFlags(F | M);
    EXPECT_EQ(a.flags & (F | M), 0u);
    EXPECT_EQ(b.flags & (F | M), 0u);
}

// The second and third arguments name a hex where an emptied wagon is kept. Drawing 3 from 5
// leaves 2. Drawing 8 from those 2 at the kept hex (1, 1) stops at 0 and the wagon stays. With (0,
// 0) as the kept hex, the next draw removes it. A hex without a wagon is left alone.
TEST_F(UnitsTest, WagonSupplyIsDrawnAndAnEmptyWagonLeavesUnlessKept)
{
    UnitState& wagon = Put("Parc", 1, 1);
    wagon.strength = 5;
    engine.DrawWagonSupply(3, -1, -1, 1, 1);
    EXPECT_EQ(wagon.strength, 2);

    engine.DrawWagonSupply(8, 1, 1, 1, 1);
    ASSERT_EQ(Stack(1, 1).First() ? 1 : 0, 1);
    // Kept in its hex, and never below 0, so the battle can be saved and read again.
    EXPECT_EQ(At(1, 1, 1).strength, 0);

    engine.DrawWagonSupply(1, 0, 0, 1, 1);
    EXPECT_EQ(Stack(1, 1).First(), nullptr);

    Put("1er Ligne", 2, 2);
    engine.DrawWagonSupply(5, -1, -1, 2, 2);
    EXPECT_EQ(Names(2, 2), std::vector<std::string>{"1er Ligne"});
}

// The engine here is the Units layer itself, so these are its own answers: no fog, a clear view
// between any two hexes asked about, and a distance of 0 from each of the computer player's
// distance queries.
TEST_F(UnitsTest, DefaultsOfABattleWithoutComputerPlayerOrSight)
{
    UnitState line(ItemNamed("2e Ligne"));
    EXPECT_FALSE(engine.HasFogOfWar(0));
    EXPECT_TRUE(engine.HasLineOfSight(0, 0, 6, 6));
    EXPECT_FALSE(engine.IsOversizedLine(line));
    EXPECT_EQ(engine.AIEnemyDistance(1, 1), 0);
    EXPECT_EQ(engine.AICavalryDistance(1, 1), 0);
    EXPECT_EQ(engine.AIInfantryDistance(1, 1), 0);
    EXPECT_EQ(engine.AIArtilleryDistance(1, 1), 0);
    EXPECT_EQ(engine.AIFormedDistance(1, 1), 0);
}

} // namespace
