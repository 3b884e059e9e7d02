// Tests of command: the leaders' chain of command with its bonuses, reach and rolls, the
// in-command test of units, the undisorder rolls, leaders found again after moves, undo and
// eliminations, and the order-of-battle checks of second and duplicate leaders.
#include "RulesBattle.h"
#include "RulesView.h"

#include "Command.h"
#include "CommandView.h"
#include "Date.h"
#include "GameClock.h"
#include "ParameterFields.h"

#include <chrono>
#include <functional>

namespace {

using rulesbattle::FrenchSlot;

// An army with its whole chain: army, corps, division and brigade commanders, a second
// leader in the corps, in the division and in the first brigade, and a brigade without a leader.
const char* const ChainText =
    "2\n"
    "French A Armee du Nord\n"
    "\tBegin\n"
    "\tL 6 3 0 Empereur\n"
    "\tC Ier Corps\n"
    "\t\tBegin\n"
    "\t\tL 6 3 0 Gen. Corps\n"
    "\t\tL 3 2 0 Gen. Second\n"
    "\t\tD 1re Division\n"
    "\t\t\tBegin\n"
    "\t\t\tL 4 2 0 Gen. Premier\n"
    "\t\t\tL 2 2 0 Gen. Adjoint\n"
    "\t\t\tB 1re Brigade\n"
    "\t\t\t\tBegin\n"
    "\t\t\t\tL 1 3 0 Col. Premier\n"
    "\t\t\t\tL 3 1 0 Maj. Second\n"
    "\t\t\t\tU 600 4 I M 0 1 1er Ligne\n"
    "\t\t\t\tU 400 4 I M 0 1 2e Ligne\n"
    "\t\t\t\tEnd\n"
    "\t\t\tB 2e Brigade\n"
    "\t\t\t\tBegin\n"
    "\t\t\t\tU 500 4 I M 0 1 3e Ligne\n"
    "\t\t\t\tEnd\n"
    "\t\t\tEnd\n"
    "\t\tEnd\n"
    "\tEnd\n"
    "British B Line Brigade\n"
    "\tBegin\n"
    "\tL 2 2 0 Col. Test\n"
    "\tU 550 4 I M 0 3 Foot Regiment\n"
    "\tEnd\n";

constexpr unsigned Detached = UnitFlag::Detached;
constexpr unsigned Disordered = UnitFlag::Disordered;

using CommandEngine = CommandView<RulesView<Command>>;

class CommandTest : public rulesbattle::RulesBattle<CommandEngine> {
protected:
    void SetUp() override
    {
        Build(9, 9, ChainText);
        engine._side = 0;
        SetTime(12, 0);
        // 8 January 2025: the week of the year in every seed.
        GameClock::SetSource([] { return GameClock::TimePoint(std::chrono::seconds(1736337600)); });
    }

    void SetTime(int hour, int minute) { static_cast<Date&>(engine) = Date(1815, 6, 18, hour, minute); }
    void SetDistance(CommandLevel level, int hexes) { engine._parameters._commandDistance[level][FrenchSlot] = hexes; }

    std::string Phase()
    {
        XCString report;
        engine.CommandPhase(report, changed);
        return report.Text();
    }

    XCList<HexPos> changed;
};

TEST_F(CommandTest, EachPassingLeaderPassesOneMoreDownTheChain)
{
    UnitState& emperor = Put("Empereur", 4, 0, Detached);
    UnitState& corps = Put("Gen. Corps", 4, 2);
    UnitState& division = Put("Gen. Premier", 4, 4, Disordered);
    UnitState& brigade = Put("Col. Premier", 4, 6);
    division.flags2 |= UnitFlag2::SelfDisordered;

    Phase();

    // Ratings 6, 6, 4 and 1: the bonus grows 0, 1, 2, 3 and the value stops at 6.
    EXPECT_EQ(emperor.strength, 6);
    EXPECT_EQ(corps.strength, 6);
    EXPECT_EQ(division.strength, 6);
    EXPECT_EQ(brigade.strength, 4);
    for (const UnitState* leader : {&emperor, &corps, &division})
        EXPECT_EQ(leader->flags & (Detached | Disordered), 0u) << leader->DisplayName().Text();
    EXPECT_EQ(division.flags2 & UnitFlag2::SelfDisordered, 0u);
    ASSERT_EQ(engine.CommandLeaders().Count(), 4);
    EXPECT_EQ(engine.CommandLeaders().Item(1)->_item.superior, nullptr);
    EXPECT_EQ(engine.CommandLeaders().Item(4)->_item.superior, ItemNamed("1re Division"));
}

struct ReachCase {
    const char* name;
    int corpsDistance;
    int divisionRow; // the corps commander stands at (4, 1)
    unsigned divisionFlags;
    int value;
    bool detached;
};

void PrintTo(const ReachCase& c, std::ostream* out) { *out << c.name; }

class CommandReachTest : public CommandTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(CommandReachTest, ALeaderBeyondHisSuperiorsReachOrIsolatedRollsWithoutBonus)
{
    const ReachCase& c = GetParam();
    SetDistance(CommandCorps, c.corpsDistance);
    SetDistance(CommandArmy, 1);
    UnitState& emperor = Put("Empereur", 8, 8);
    Put("Gen. Corps", 4, 1);
    UnitState& division = Put("Gen. Premier", 4, c.divisionRow, c.divisionFlags | Detached);

    Phase();

    // The corps commander's own superior is far, so he passes only 1 down.
    EXPECT_EQ(division.strength, c.value);
    EXPECT_EQ((division.flags & Detached) != 0, c.detached);
    EXPECT_EQ(emperor.flags & Detached, 0u);
}

INSTANTIATE_TEST_SUITE_P(Reach, CommandReachTest,
                         ::testing::Values(ReachCase{"WithinReach", 3, 4, 0, 5, false},
                                           ReachCase{"BeyondReach", 3, 5, 0, 4, true},
                                           ReachCase{"UnlimitedReach", 0, 8, 0, 5, false},
                                           ReachCase{"Isolated", 3, 2, UnitFlag::Isolated, 4, false}),
                         [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

TEST_F(CommandTest, AnAnonymousLeaderAtNightAlwaysFailsAndHisUnitsStayDisordered)
{
    SetTime(23, 0);
    // The second leader's item has rating 3, but an anonymous colonel rates 1.
    UnitState& colonel = Put("Maj. Second", 2, 2, UnitFlag::AnonymousLeader);
    UnitState& line = Put("1er Ligne", 2, 3, Disordered);

    EXPECT_EQ(Phase(), "***** 0 units undisordered out of 1 units checked *****\n");
    EXPECT_EQ(colonel.strength, 0);
    EXPECT_EQ(colonel.flags & Disordered, Disordered);
    EXPECT_EQ(line.flags & (Disordered | Detached), Disordered);
    EXPECT_EQ(rulesbattle::HexesOf(changed), std::vector<HexPos>{});
}

struct InCommandCase {
    const char* name;
    const char* unit;   // at (4, 4), an objective hex
    const char* leader; // with command value 5
    HexPos leaderHex;
    unsigned leaderFlags;
    const char* senior; // another leader, or ""
    HexPos seniorHex;
    int brigadeDistance;
    int answer;
    bool detached;
    int holder; // of the objective at (4, 4)
};

void PrintTo(const InCommandCase& c, std::ostream* out) { *out << c.name; }

class InCommandTest : public CommandTest, public ::testing::WithParamInterface<InCommandCase> {};

TEST_P(InCommandTest, AUnitIsInCommandWithinItsCommandersRadiusOrBesideASeniorCommander)
{
    const InCommandCase& c = GetParam();
    SetDistance(CommandBrigade, c.brigadeDistance);
    SetDistance(CommandDivision, 2);
    engine.SetObjective(4, 4, ObjectiveHex{5, -1, false});
    UnitState& unit = Put(c.unit, 4, 4, c.detached ? 0 : Detached);
    Put(c.leader, c.leaderHex.x, c.leaderHex.y);
    if (*c.senior)
        Put(c.senior, c.seniorHex.x, c.seniorHex.y);
    engine.RebuildLeaders();
    UnitState& leader = *engine.FirstUnitOfClass(c.leaderHex.x, c.leaderHex.y, KindLeader);
    leader.strength = 5;
    leader.flags |= c.leaderFlags;

    EXPECT_EQ(engine.InCommand(unit, 4, 4), c.answer);
    EXPECT_EQ((unit.flags & Detached) != 0, c.detached);
    EXPECT_EQ(engine.Objective(4, 4).holder, c.holder);
}

INSTANTIATE_TEST_SUITE_P(
    InCommand, InCommandTest,
    ::testing::Values(
        InCommandCase{"WithinRadius", "1er Ligne", "Col. Premier", {4, 6}, 0, "", {}, 2, 5, false, FrenchSlot},
        InCommandCase{
            "DisorderedCommander", "1er Ligne", "Col. Premier", {4, 6}, Disordered, "", {}, 2, 0, false, FrenchSlot},
        InCommandCase{"BeyondRadius", "1er Ligne", "Col. Premier", {4, 7}, 0, "", {}, 2, 0, true, -1},
        InCommandCase{"UnlimitedRadius", "1er Ligne", "Col. Premier", {8, 8}, 0, "", {}, 0, 5, false, FrenchSlot},
        // The objective of the commander's hex is updated, not the unit's.
        InCommandCase{
            "BesideTheCorpsCommander", "1er Ligne", "Col. Premier", {4, 7}, 0, "Gen. Corps", {4, 5}, 2, 0, false, -1},
        // Any leader of the corps will do, not only its commander; of a division only the commander.
        InCommandCase{"BesideASecondLeaderOfTheCorps",
                      "1er Ligne",
                      "Col. Premier",
                      {4, 7},
                      0,
                      "Gen. Second",
                      {4, 5},
                      2,
                      0,
                      false,
                      -1},
        InCommandCase{"BesideASecondLeaderOfTheDivision",
                      "1er Ligne",
                      "Col. Premier",
                      {4, 7},
                      0,
                      "Gen. Adjoint",
                      {4, 5},
                      2,
                      0,
                      true,
                      -1},
        InCommandCase{"BesideADivisionLeaderOfAnotherBrigade",
                      "1er Ligne",
                      "Col. Premier",
                      {4, 7},
                      0,
                      "Gen. Premier",
                      {4, 5},
                      2,
                      0,
                      true,
                      -1},
        InCommandCase{"TheDivisionLeaderOfABrigadeWithoutOne",
                      "3e Ligne",
                      "Gen. Premier",
                      {4, 6},
                      0,
                      "",
                      {},
                      0,
                      5,
                      false,
                      FrenchSlot}),
    [](const ::testing::TestParamInfo<InCommandCase>& info) { return std::string(info.param.name); });

TEST_F(CommandTest, DisorderedUnitsInCommandRecoverAndTheCountsAreReported)
{
    // The division commander of the leaderless 2e Brigade gets bonus 2: value 6, and his
    // units' 6 + 1 by day beats every die.
    Put("Empereur", 0, 0);
    Put("Gen. Corps", 0, 2);
    Put("Gen. Premier", 0, 4);
    UnitState& inCommand = Put("3e Ligne", 2, 2, Disordered | Detached);
    UnitState& own = Put("1er Ligne", 8, 8, Disordered); // out of reach, disordered by its own change
    own.flags2 |= UnitFlag2::SelfDisordered;
    UnitState& clashing = Put("2e Ligne", 6, 6, Disordered);
    Put("1er Ligne", 6, 6, UnitFlag::Travel);                   // a column beside a line
    UnitState& steady = Put("Foot Regiment", 3, 3, Disordered); // the other side waits

    EXPECT_EQ(Phase(), "***** 2 units undisordered out of 2 units checked *****\n");
    EXPECT_EQ(inCommand.flags & (Disordered | Detached), 0u);
    EXPECT_EQ(own.flags & (Disordered | Detached), Detached);
    EXPECT_EQ(own.flags2 & UnitFlag2::SelfDisordered, 0u);
    EXPECT_EQ(clashing.flags & Disordered, Disordered);
    EXPECT_EQ(steady.flags & Disordered, Disordered);
    EXPECT_EQ(rulesbattle::HexesOf(changed), (std::vector<HexPos>{{2, 2}, {8, 8}}));
}

TEST_F(CommandTest, ATypicalTurnsRollsArePinned)
{
    SetDistance(CommandBrigade, 3);
    SetDistance(CommandDivision, 4);
    Put("Gen. Corps", 1, 1);
    Put("Gen. Premier", 3, 3);
    UnitState& colonel = Put("Col. Premier", 5, 5);
    Put("1er Ligne", 5, 6, Disordered);
    Put("2e Ligne", 6, 6, Disordered);
    Put("3e Ligne", 2, 3, Disordered);
    Put("3e Ligne", 8, 0, Disordered);

    EXPECT_EQ(Phase(), "***** 1 units undisordered out of 4 units checked *****\n");
    EXPECT_EQ(colonel.strength, 3);
    EXPECT_EQ(rulesbattle::HexesOf(changed), (std::vector<HexPos>{{2, 3}}));
}

TEST_F(CommandTest, LeadersAreFoundAgainAfterMovesUndoAndEliminations)
{
    SetDistance(CommandBrigade, 2);
    Put("Col. Premier", 4, 5);
    UnitState& line = Put("1er Ligne", 4, 4);
    engine.RebuildLeaders();
    engine.FirstUnitOfClass(4, 5, KindLeader)->strength = 5;
    EXPECT_EQ(engine.InCommand(line, 4, 4), 5);

    // The move frees the leader's old list entry.
    engine.SaveHex(4, 5);
    engine.SaveHex(8, 8);
    int positions[] = {1};
    engine.TransferUnits(4, 5, 8, 8, positions, 1);
    EXPECT_EQ(engine.InCommand(line, 4, 4), 0);
    EXPECT_EQ(line.flags & Detached, Detached);

    // Undo brings back copies of the records, and the commit frees the moved ones.
    engine.Restore();
    engine.Commit();
    EXPECT_EQ(engine.InCommand(line, 4, 4), 5);
    EXPECT_EQ(line.flags & Detached, 0u);

    const int first[] = {1};
    engine.RemoveUnits(4, 5, first, 1);
    EXPECT_EQ(engine.InCommand(line, 4, 4), 0);
    EXPECT_EQ(line.flags & Detached, Detached);
}

TEST_F(CommandTest, TwoCommandersOfOneFormationWalkItsSubordinatesOnce)
{
    SetDistance(CommandDivision, 2);
    Put("Gen. Premier", 1, 1);
    Put("Gen. Adjoint", 7, 7, UnitFlag::ActingHigher);
    UnitState& colonel = Put("Col. Premier", 1, 2);

    Phase();

    // Walked from the first commander only, the colonel is within reach of him.
    EXPECT_EQ(colonel.flags & Detached, 0u);
    EXPECT_EQ(engine.DuplicateCommanders().Text(),
              std::string(CommandEngine::DuplicateHeader) + "   Gen. Premier and Gen. Adjoint in 1re Division\n");
}

TEST_F(CommandTest, SecondLeadersWithoutACommanderOnTheMapOrToComeAreListed)
{
    Put("Gen. Adjoint", 1, 1);
    Put("Maj. Second", 2, 2);
    Put("1er Ligne", 2, 2);
    EXPECT_EQ(engine.UncommandedSecondLeaders().Text(), std::string("   Gen. Adjoint\n   Maj. Second\n"));
    EXPECT_EQ(engine.DuplicateCommanders().Text(), std::string());

    Reinforcement colonel;
    colonel.group.units.Append(UnitState(ItemNamed("Col. Premier")));
    engine.ScheduledReinforcements().Append(colonel);
    Put("Gen. Premier", 3, 3);
    EXPECT_EQ(engine.UncommandedSecondLeaders().Text(), std::string());

    // A second leader acting for his formation is one of its commanders.
    engine.ScheduledReinforcements().Clear();
    At(2, 2, 1).flags |= UnitFlag::ActingHigher;
    EXPECT_EQ(engine.UncommandedSecondLeaders().Text(), std::string());
}

TEST_F(CommandTest, CommandRadiusFollowsTheLeadersLevelAndNation)
{
    SetDistance(CommandBrigade, 2);
    SetDistance(CommandDivision, 4);
    SetDistance(CommandCorps, 6);
    SetDistance(CommandArmy, 12);
    engine._parameters._commandDistance[CommandBrigade][rulesbattle::BritishSlot] = 3;
    for (const auto& [name, radius] :
         {std::pair{"Empereur", 12}, {"Gen. Corps", 6}, {"Gen. Premier", 4}, {"Col. Premier", 2}, {"Col. Test", 3}})
        EXPECT_EQ(engine.CommandRadius(UnitState(ItemNamed(name)), false), radius) << name;
    // A second leader commands nothing unless asked for his formation's radius.
    UnitState second(ItemNamed("Maj. Second"));
    EXPECT_EQ(engine.CommandRadius(second, false), 0);
    EXPECT_EQ(engine.CommandRadius(second, true), 2);
}

} // namespace
