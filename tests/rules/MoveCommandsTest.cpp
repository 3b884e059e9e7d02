// Tests of the move commands: what each changes, the undo that puts the written battle back
// exactly, the threat check, overruns and captures, reinforcement placement, deployments,
// stacking order and the disorder of a step.
#include "RulesBattle.h"
#include "RulesView.h"

#include "Move.h"
#include "MovementTable.h"
#include "OptionalRule.h"

#include <map>
#include <sstream>

namespace {

using rulesbattle::BritishSlot;
using rulesbattle::FrenchSlot;

// Replaces the sighting query with a table the test fills, so a step can be made to approach the
// enemy or leave it without setting up any line of sight.
class CommandEngine : public RulesView<Move> {
public:
    int NearestVisibleDistance(int x, int y, int, int) override
    {
        // A hex without an entry answers 0, and find keeps the query from adding one. A test about
        // approaching must therefore enter both hexes of the step; the last two arguments play no
        // part.
        const auto found = visible.find({x, y});
        return found == visible.end() ? 0 : found->second;
    }
    std::map<std::pair<int, int>, int> visible;
};

class MoveCommandsTest : public rulesbattle::RulesBattle<CommandEngine> {
public:
    // The base set-up runs first, then the movement battle is laid over it. The fatigue ceiling of
    // 1000 is what gives values such as 700 in the threat tests their weight.
    void SetUp() override
    {
        RulesBattle::SetUp();
        rulesbattle::SetMovementBattle(engine);
        engine._parameters._maxFatigue = 1000;
        engine._lastTurn = 10;
    }

    // The cast assigns only the Date part of the engine, so the units, rules and turn stay as they
    // are. The tests use 23:00 for night and 12:00 for day.
    void SetTime(int hour, int minute) { static_cast<Date&>(engine) = Date(1809, 5, 21, hour, minute); }

    // Receives the lines a command writes about its effects. A test that compares it a second time
    // empties it first.
    XCString report;
    // Passed as first argument to the Try commands. Their result reads as an empty text when the
    // command was carried out and as the reason when it was refused.
    XCString answer;
};

// Runs six different commands over three hexes and takes them all back with a single Restore, so
// the undo has to cover the whole series and not just the last command.
TEST_F(MoveCommandsTest, ATurnOfCommandsIsUndoneToTheWrittenBattle)
{
    Put("Col. Premier", 3, 3);
    Put("1er Ligne", 3, 3);
    Put("2e Ligne", 3, 3);
    Put("Voltigeurs", 2, 4);
    Put("1er Cuirassiers", 4, 4);
    Put("Col. Deux", 1, 1);
    Put("3e Ligne", 1, 1, UnitFlag::Travel);
    engine._objectiveHexes[1][0] = ObjectiveHex{5, BritishSlot, false};
    // Must be taken after the last piece of set-up and before the first command, or the comparison
    // at the end would measure the wrong battle.
    const std::string before = Written();

    // Positions count from 1 in stacking order: here 1 is the leader and 2 and 3 are the two
    // battalions.
    const int lines[] = {2, 3};
    EXPECT_STREQ(engine.TryTurnClockwise(answer, 3, 3, lines, 2).Text(), "");
    EXPECT_STREQ(engine.TryAboutFace(answer, 3, 3, lines, 2).Text(), "");
    EXPECT_STREQ(engine.TryChangeFormation(answer, 3, 3, lines, 2, report).Text(), "");
    // Positions and count are not const here because a move hands them back for the new hex. Each
    // moving command gets its own pair so that no selection leaks into the next.
    int all[] = {1, 2};
    int count = 2;
    EXPECT_STREQ(engine.TryMove(answer, 1, 1, 1, 0, all, count, report).Text(), "");
    // Entering the hex is enough to pass the objective from the British to the French.
    EXPECT_EQ(engine._objectiveHexes[1][0].holder, FrenchSlot);
    int light[] = {1};
    int one = 1;
    EXPECT_STREQ(engine.TryChangeSkirmishers(answer, 2, 4, light, one, false).Text(), "");
    const int cavalry[] = {1};
    EXPECT_STREQ(engine.TryCharge(answer, 4, 4, cavalry, 1, report).Text(), "");
    // Without this check the comparison after Restore would also succeed if none of the commands
    // had changed anything.
    EXPECT_NE(Written(), before);

    engine.Restore();
    EXPECT_EQ(Written(), before);
}

// The cost follows the number of hexsides and adds up: 1 for one hexside, then 2 for two (3 in
// all), then 2 for the about-face (5 in all). From UpRight, two hexsides counterclockwise pass Up
// and end at UpLeft, whose opposite is DownRight.
TEST_F(MoveCommandsTest, TurningChargesTheFacingCostAndTires)
{
    UnitState& line = Put("1er Ligne", 3, 3);
    const int first[] = {1};
    ASSERT_TRUE(engine.TurnClockwise(3, 3, first, 1));
    EXPECT_EQ(line.facing, Direction(Direction::UpRight));
    EXPECT_EQ(line.movementUsed, 1);
    EXPECT_NE(line.flags & UnitFlag::Active, 0u);
    ASSERT_TRUE(engine.TurnTwiceCounterclockwise(3, 3, first, 1));
    EXPECT_EQ(line.facing, Direction(Direction::UpLeft));
    EXPECT_EQ(line.movementUsed, 3);
    ASSERT_TRUE(engine.AboutFace(3, 3, first, 1));
    EXPECT_EQ(line.facing, Direction(Direction::DownRight));
    EXPECT_EQ(line.movementUsed, 5);
    // A refused turn changes nothing and answers its text.
    line.flags |= UnitFlag::Square;
    // Taken after the square flag is set by hand, so that only the refused turn could make a
    // difference.
    const std::string before = Written();
    EXPECT_STREQ(engine.TryTurnCounterclockwise(answer, 3, 3, first, 1).Text(), "Units in square cannot change facing");
    EXPECT_EQ(Written(), before);
}

TEST_F(MoveCommandsTest, AStepMovesChargesAndRecordsTheTrail)
{
    // The unit starts out Committed so that the test can see the step clear that flag while it
    // sets Active.
    UnitState& column = Put("1er Ligne", 3, 3, UnitFlag::Travel | UnitFlag::Committed);
    (void)column;
    engine.SetTerrain(3, 2, TerrainType::Forest);
    int positions[] = {1};
    int count = 1;
    ASSERT_TRUE(engine.MoveUnits(3, 3, 3, 2, positions, count, report));
    EXPECT_EQ(Stack(3, 3).First(), nullptr);
    ASSERT_EQ(Names(3, 2), std::vector<std::string>{"1er Ligne"});
    // The unit is looked up again at its new hex, because it has left the stack in which Put
    // created it.
    const UnitState& moved = At(3, 2, 1);
    EXPECT_EQ(moved.movementUsed, 3);
    EXPECT_EQ(moved.flags & UnitFlag::Committed, 0u);
    EXPECT_NE(moved.flags & UnitFlag::Active, 0u);
    // After the step, count and positions describe the unit in the destination stack, which lets
    // the same pair be used for the next step below.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(positions[0], 1);
    EXPECT_NE(engine.TrailMark(3, 3), 0);
    EXPECT_STREQ(report.Text(), "");

    // The step beyond the allowance is refused and changes nothing.
    At(3, 2, 1).movementUsed = 6;
    const std::string before = Written();
    EXPECT_STREQ(engine.TryMove(answer, 3, 2, 3, 1, positions, count, report).Text(), "Movement allowance exceeded");
    EXPECT_EQ(Written(), before);
}

// A unit that has not yet moved may enter a hex even at the price of its whole allowance; the
// charge stops there, at 4 for this unit, instead of the step being refused.
TEST_F(MoveCommandsTest, AFirstStepCostsAtMostTheAllowance)
{
    Put("Parc", 3, 3);
    engine.SetTerrain(3, 2, TerrainType::Forest);
    int positions[] = {1};
    int count = 1;
    ASSERT_TRUE(engine.MoveUnits(3, 3, 3, 2, positions, count, report));
    EXPECT_EQ(At(3, 2, 1).movementUsed, 4);
}

// One step meets three kinds of enemy, and each goes its own way: the leader to the casualties,
// the wagon to the captor, the uncrewed battery to the eliminated units. The report names all
// three in stacking order.
TEST_F(MoveCommandsTest, OverrunTakesLeadersCapturesWagonsAndEliminatesTheRest)
{
    Put("1er Ligne", 3, 3);
    Put("Col. Test", 3, 2);
    // An odd strength shows the rounding: the captor's wagon receives 301 / 2 = 150, while the
    // losses count the full 301.
    Put("Supply Wagon", 3, 2).strength = 301;
    Put("Foot Battery", 3, 2, UnitFlag::Uncrewed);
    engine._parameters._artilleryAmmoLoss[BritishSlot] = 3;
    engine._artilleryAmmo[BritishSlot] = 10;
    int positions[] = {1};
    int count = 1;
    ASSERT_TRUE(engine.MoveUnits(3, 3, 3, 2, positions, count, report));
    EXPECT_STREQ(report.Text(), "*** Overrun units ***\nCol. Test\nSupply Wagon\nFoot Battery\n");
    // The captured wagon appears under the captor's own item and stands ahead of the unit that
    // took it, so the moving unit is now at position 2.
    EXPECT_EQ(Names(3, 2), (std::vector<std::string>{"Parc", "1er Ligne"}));
    EXPECT_EQ(At(3, 2, 1).strength, 150);
    ASSERT_EQ(engine._leaderCasualties.Count(), 1);
    EXPECT_EQ(engine._leaderCasualties.First()->_item.fate, 2);
    ASSERT_EQ(engine._eliminated.Count(), 1);
    EXPECT_EQ(engine._eliminated.First()->_item.item, ItemNamed("Foot Battery"));
    // One lost battery takes the loss parameter off its side's supply: 10 - 3 = 7.
    EXPECT_EQ(engine._artilleryAmmo[BritishSlot], 7);
    // The hex losses add the wagon's whole strength and 6 for the battery; the leader adds
    // nothing.
    EXPECT_EQ(engine.HexLosses(3, 2, BritishSlot), 301 + 6);
}

// A crewed battery met by charging cavalry is not eliminated: it stays in the hex, first in the
// stack, and only gains the Uncrewed flag. The report still lists it as overrun.
TEST_F(MoveCommandsTest, CavalryAbandonsNoGunsButMakesCrewsFlee)
{
    Put("1er Cuirassiers", 3, 3, UnitFlag::Charging);
    Put("Foot Battery", 3, 2);
    int positions[] = {1};
    int count = 1;
    ASSERT_TRUE(engine.MoveUnits(3, 3, 3, 2, positions, count, report));
    EXPECT_EQ(Names(3, 2), (std::vector<std::string>{"Foot Battery", "1er Cuirassiers"}));
    EXPECT_NE(At(3, 2, 1).flags & UnitFlag::Uncrewed, 0u);
    EXPECT_STREQ(report.Text(), "*** Overrun units ***\nFoot Battery\n");
}

// 150 skirmishers stop 100 charging cavalry. Unlike an ordinary refusal this one changes the
// battle: the cavalry remains in its hex but is charged 12 movement points.
TEST_F(MoveCommandsTest, ChargingCavalryIsStoppedByStrongerSkirmishers)
{
    Put("1er Cuirassiers", 3, 3, UnitFlag::Charging).strength = 100;
    Put("Foot Regiment", 3, 2, UnitFlag::Skirmishers).strength = 150;
    int positions[] = {1};
    int count = 1;
    EXPECT_STREQ(engine.TryMove(answer, 3, 3, 3, 2, positions, count, report).Text(), "Charge stopped");
    EXPECT_STREQ(report.Text(), "Cavalry stopped by presence of skirmishers in hex");
    EXPECT_EQ(At(3, 3, 1).movementUsed, 12);
}

TEST_F(MoveCommandsTest, SkirmishersInTheOpenAreHeldByEnemyCavalry)
{
    Put("Voltigeurs", 3, 3, UnitFlag::Skirmishers);
    HexPos beyond;
    // The cavalry stands next to the hex being entered, not in it. Asking the engine for the
    // neighbour spares the test from working out the map's column offset.
    ASSERT_TRUE(engine.Neighbour(Direction::Up, 3, 2, beyond));
    Put("Horse Regiment", beyond.x, beyond.y);
    int positions[] = {1};
    int count = 1;
    EXPECT_STREQ(engine.TryMove(answer, 3, 3, 3, 2, positions, count, report).Text(),
                 "Movement prevent by enemy cavalry");
    // Only the terrain of the target hex changes between the two attempts. The first refusal left
    // the skirmishers where they were, so the same selection can be tried again.
    engine.SetTerrain(3, 2, TerrainType::Orchard);
    EXPECT_STREQ(engine.TryMove(answer, 3, 3, 3, 2, positions, count, report).Text(), "");
}

TEST_F(MoveCommandsTest, ThreatCheckOutcomes)
{
    // Exhausted at night the units have morale 0: every check fails.
    SetTime(23, 0);
    // The enemy faces Down towards the stack from two hexes away, which supplies the threat.
    Put("Foot Regiment", 3, 1, 0, Direction::Down);
    UnitState& fresh = Put("1er Ligne", 3, 3, UnitFlag::Enfiladed);
    fresh.fatigue = 700;
    UnitState& disordered = Put("2e Ligne", 3, 3, UnitFlag::Disordered);
    disordered.fatigue = 700;
    // Disordered with 6 points used, this unit is already past its halved allowance of 3, so a
    // failed check has nothing left to take from it.
    UnitState& spent = Put("3e Ligne", 3, 3, UnitFlag::Disordered);
    spent.fatigue = 700;
    spent.movementUsed = 6;
    Put("Col. Premier", 3, 3);
    // The leader at position 4 is selected as well, yet gets no line in the report.
    const int all[] = {1, 2, 3, 4};
    EXPECT_FALSE(engine.ThreatCheckAfterChange(3, 3, all, 4, report));
    EXPECT_STREQ(report.Text(),
                 "1er Ligne failed threat check, became disordered and lost movement\n"
                 "2e Ligne failed threat check and lost movement\n");
    // Their whole allowance is spent: a disordered unit's is half the infantry allowance.
    EXPECT_NE(fresh.flags & UnitFlag::Disordered, 0u);
    EXPECT_EQ(fresh.movementUsed, 3);
    EXPECT_EQ(disordered.movementUsed, 3);

    // Already disordered with no movement left: no line, no failure.
    report = "";
    const int last[] = {3};
    // Checked alone, the spent unit counts as passed, so the false result above came from the
    // other two.
    EXPECT_TRUE(engine.ThreatCheckAfterChange(3, 3, last, 1, report));
    EXPECT_STREQ(report.Text(), "");
}

// The test does not care whether the check passes, only that the same situation gives the same
// result, report and state twice. Other tests rely on this to foresee a roll.
TEST_F(MoveCommandsTest, ThreatCheckIsReproducible)
{
    Put("Foot Regiment", 3, 1, 0, Direction::Down);
    Put("1er Ligne", 3, 3);
    const int first[] = {1};
    const std::string before = Written();
    XCString firstReport;
    const bool firstPassed = engine.ThreatCheckAfterMove(3, 3, first, 1, firstReport);
    const std::string firstAfter = Written();
    // The same unit, hex, turn and phase roll the same dice.
    Stack(3, 3).Clear();
    Put("1er Ligne", 3, 3);
    XCString secondReport;
    EXPECT_EQ(engine.ThreatCheckAfterMove(3, 3, first, 1, secondReport), firstPassed);
    EXPECT_STREQ(secondReport.Text(), firstReport.Text());
    EXPECT_EQ(Written(), firstAfter);
    (void)before;
}

TEST_F(MoveCommandsTest, MovementThreatDisorderRefusesTheMoveWithTheReport)
{
    engine._rules = OptionalRule::MovementThreatDisorder;
    SetTime(23, 0);
    Put("Foot Regiment", 3, 1, 0, Direction::Down);
    // Rebuilds the hex with one tired, ordered battalion and returns its address. Each call clears
    // the stack, so a pointer from an earlier call must not be used afterwards.
    const auto fresh = [&] {
        Stack(3, 3).Clear();
        UnitState& line = Put("1er Ligne", 3, 3);
        line.fatigue = 700;
        return &line;
    };
    // The step goes from distance 3 to distance 2, so it approaches the enemy and calls for a
    // check.
    engine.visible[{3, 3}] = 3;
    engine.visible[{3, 2}] = 2;
    // Moving halves the chance to 50: find a turn whose dice make the check fail.
    XCString expected;
    int turn = 1;
    for (; turn < 50; ++turn) {
        // A check can leave the unit disordered and short of movement, so each turn must be tried
        // with a new one.
        fresh();
        engine._turn = turn;
        const int first[] = {1};
        expected = "";
        if (!engine.ThreatCheckAfterMove(3, 3, first, 1, expected))
            break;
    }
    // The loop leaves turn at 50 when no check failed; the rest of the test needs a failing turn,
    // which is still set in the engine.
    ASSERT_LT(turn, 50);
    // The search has already spoiled the unit. A new one in the same hex and turn meets the same
    // dice in TryMove.
    UnitState* line = fresh();
    int positions[] = {1};
    int count = 1;
    // The refusal is the threat report itself, word for word as the search recorded it.
    EXPECT_STREQ(engine.TryMove(answer, 3, 3, 3, 2, positions, count, report).Text(), expected.Text());
    EXPECT_EQ(Names(3, 3), std::vector<std::string>{"1er Ligne"});
    EXPECT_NE(line->flags & UnitFlag::Disordered, 0u);
    // Moving away from the enemy takes no check.
    engine.visible[{3, 2}] = 4;
    fresh();
    EXPECT_STREQ(engine.TryMove(answer, 3, 3, 3, 2, positions, count, report).Text(), "");
}

TEST_F(MoveCommandsTest, StepsThatDisorder)
{
    // One row of the table: the unit and its flags, the terrain entered, the optional rules and
    // the hour, with the expected answer last.
    struct Case {
        const char* unit;
        unsigned flags;
        TerrainType terrain;
        std::uint32_t rules;
        int hour;
        bool disorders;
    };
    // Neighbouring rows mostly differ in one condition. Cavalry is disordered by forest even in
    // Travel; infantry in Travel is spared unless the column restriction is on. Infantry out of
    // Travel suffers from forest and from night, while the routed unit and the leader are exempt.
    const std::vector<Case> cases = {
        {"1er Cuirassiers", UnitFlag::Travel, TerrainType::Forest, 0, 12, true},
        {"1er Cuirassiers", UnitFlag::Travel, TerrainType::Clear, 0, 12, false},
        {"1er Ligne", 0, TerrainType::Forest, 0, 12, true},
        {"1er Ligne", 0, TerrainType::Clear, 0, 12, false},
        {"1er Ligne", 0, TerrainType::Clear, 0, 23, true},
        {"1er Ligne", UnitFlag::Travel, TerrainType::Forest, 0, 12, false},
        {"1er Ligne", UnitFlag::Travel, TerrainType::Forest, OptionalRule::ColumnMovementRestriction, 12, true},
        {"1er Ligne", UnitFlag::Routed, TerrainType::Forest, 0, 12, false},
        {"Col. Premier", UnitFlag::Travel, TerrainType::Forest, 0, 23, false},
    };
    for (const Case& c : cases) {
        engine.SetTerrain(3, 2, c.terrain);
        engine._rules = c.rules;
        SetTime(c.hour, 0);
        // The unit is never placed on the map: the question is answered from the hexes and the
        // unit passed in, and nothing moves.
        UnitState unit(ItemNamed(c.unit));
        unit.flags = c.flags;
        EXPECT_EQ(engine.UnitStepDisorders(3, 3, 3, 2, unit, false), c.disorders)
            << c.unit << " into " << static_cast<int>(c.terrain) << " at " << c.hour;
    }
    // An abatis disorders everyone who does not march along a road.
    engine.SetTerrain(3, 2, TerrainType::Clear);
    SetTime(12, 0);
    engine._rules = 0;
    engine.SetFortification(3, 2, FortificationBits::Abatis);
    UnitState column(ItemNamed("1er Ligne"));
    column.flags = UnitFlag::Travel;
    EXPECT_TRUE(engine.UnitStepDisorders(3, 3, 3, 2, column, false));
    EXPECT_FALSE(engine.UnitStepDisorders(3, 3, 3, 2, column, true));
}

// The rule must be on before the roll can disorder anything. Chances of 100 and 0 then settle the
// result whatever the dice show.
TEST_F(MoveCommandsTest, LineMovementRollUsesTheNationsValueAndQuality)
{
    UnitState line(ItemNamed("1er Ligne")); // quality 4
    EXPECT_FALSE(engine.LineMovementRoll(line, 3, 3, 3, 2));
    engine._rules = OptionalRule::LineMovementRestriction;
    engine._parameters._lineDisorder[FrenchSlot] = 100;
    EXPECT_TRUE(engine.LineMovementRoll(line, 3, 3, 3, 2));
    engine._parameters._lineDisorder[FrenchSlot] = 0;
    EXPECT_FALSE(engine.LineMovementRoll(line, 3, 3, 3, 2));
}

TEST_F(MoveCommandsTest, AReinforcementOnAnEnemyHexEliminatesThemThroughTheLosses)
{
    Put("Foot Regiment", 3, 3);
    Put("Col. Test", 3, 3);
    // This regiment is two hexes from the arrival and is routed by it, while the battery at (6,6)
    // is left alone.
    Put("Horse Regiment", 3, 5);
    Put("Foot Battery", 6, 6);
    UnitGroup group;
    group.units.Append(UnitState(ItemNamed("1er Ligne")));
    group.units.Append(UnitState(ItemNamed("Batterie a pied")));
    group.hex = HexPos(3, 3);
    // The id is what allows the group to arrive on an enemy hex; the next test leaves it out and
    // is refused.
    group.id = 3;
    XCList<HexPos> changed;
    EXPECT_STREQ(engine.TryPlaceReinforcement(answer, group, changed).Text(), "");
    EXPECT_EQ(Names(3, 3), (std::vector<std::string>{"1er Ligne", "Batterie a pied"}));
    EXPECT_EQ(engine._eliminated.Count(), 1);
    EXPECT_EQ(engine.HexLosses(3, 3, BritishSlot), 550);
    ASSERT_EQ(engine._leaderCasualties.Count(), 1);
    EXPECT_EQ(engine._leaderCasualties.First()->_item.unit.item, ItemNamed("Col. Test"));
    EXPECT_NE(At(3, 5, 1).flags & UnitFlag::Routed, 0u);
    EXPECT_EQ(At(6, 6, 1).flags & UnitFlag::Routed, 0u);
    std::vector<HexPos> hexes;
    for (auto* node = changed.First(); node; node = node->_next)
        hexes.push_back(node->_item);
    // The list of changed hexes starts with the hex of arrival and goes on with the hex where a
    // unit was routed.
    EXPECT_EQ(hexes, (std::vector<HexPos>{HexPos(3, 3), HexPos(3, 5)}));
    EXPECT_EQ(engine._artilleryAmmo[FrenchSlot], 8);
}

TEST_F(MoveCommandsTest, AReinforcementWithoutIdIsNotPlacedAmongTheEnemy)
{
    Put("Foot Regiment", 3, 3);
    UnitGroup group;
    group.units.Append(UnitState(ItemNamed("1er Ligne")));
    group.hex = HexPos(3, 3);
    XCList<HexPos> changed;
    const std::string before = Written();
    EXPECT_STREQ(engine.TryPlaceReinforcement(answer, group, changed).Text(), "Cannot place unit with enemy units");
    EXPECT_EQ(Written(), before);
    // The same group is used again with only its hex changed, so the second refusal comes from the
    // map limit.
    group.hex = HexPos(30, 3);
    EXPECT_STREQ(engine.TryPlaceReinforcement(answer, group, changed).Text(), "Reinforcement hex is off the map");
}

// The last argument asks for repeated rounds of deployment. They need two ways to end: the hex is
// full at 4 counter points, or a round places nothing. Without the second the loop would have no
// end at a fraction of 0.
TEST_F(MoveCommandsTest, DeployingAllStopsAtTheCounterLimitOrWhenNothingIsPlaced)
{
    Put("Voltigeurs", 3, 3);
    engine._parameters._maxCounters = 4;
    int positions[] = {1};
    int count = 1;
    ASSERT_TRUE(engine.ChangeSkirmishers(3, 3, positions, count, true));
    // No unit remains selected once the deployment is over.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(engine.HexCounterPoints(3, 3), 4);

    // Without a fraction a round places nothing, and the deployment ends there.
    Put("Voltigeurs", 5, 5);
    engine._parameters._skirmisherFraction = 0;
    int other[] = {1};
    int one = 1;
    ASSERT_TRUE(engine.ChangeSkirmishers(5, 5, other, one, true));
    EXPECT_EQ(Names(5, 5), std::vector<std::string>{"Voltigeurs"});
}

TEST_F(MoveCommandsTest, StackingOrderCostsAThirdUnlessNothingMoves)
{
    UnitState& top = Put("1er Ligne", 3, 3);
    Put("2e Ligne", 3, 3);
    const int first[] = {1};
    // Position 1 is the top of the stack. A change that would move nothing is refused and costs
    // nothing.
    EXPECT_STREQ(engine.TryToTopOfStack(answer, 3, 3, first, 1).Text(), "Unit is already at the requested position");
    EXPECT_EQ(top.movementUsed, 0);
    const int second[] = {2};
    EXPECT_STREQ(engine.TryToBottomOfStack(answer, 3, 3, second, 1).Text(),
                 "Unit is already at the requested position");
    EXPECT_STREQ(engine.TryToBottomOfStack(answer, 3, 3, first, 1).Text(), "");
    EXPECT_EQ(Names(3, 3), (std::vector<std::string>{"2e Ligne", "1er Ligne"}));
    // The moved unit is now second and has paid a third of its allowance: 6 / 3 = 2.
    EXPECT_EQ(At(3, 3, 2).movementUsed, 2);
    // The count decides what is selected: with 0 the entry in the array is ignored.
    EXPECT_STREQ(engine.TryMoveToFront(answer, 3, 3, first, 0).Text(),
                 "No units have been selected to change position");
    engine._side = 1;
    EXPECT_STREQ(engine.TryMoveToBack(answer, 3, 3, first, 1).Text(),
                 "Cannot change position of units from other side");
}

TEST_F(MoveCommandsTest, WorkRemovalAndBoats)
{
    // With this rule night work tires at once: starting the breastworks adds 50 fatigue, and
    // stopping them gives it back, so toggling twice leaves no trace.
    engine._rules = OptionalRule::NightMovementFatigue;
    SetTime(23, 0);
    UnitState& line = Put("1er Ligne", 3, 3);
    const int first[] = {1};
    EXPECT_STREQ(engine.TryToggleBreastworks(answer, 3, 3, first, 1).Text(), "");
    EXPECT_NE(line.flags & UnitFlag::MakingBreastworks, 0u);
    EXPECT_EQ(line.fatigue, 50);
    EXPECT_STREQ(engine.TryToggleBreastworks(answer, 3, 3, first, 1).Text(), "");
    EXPECT_EQ(line.fatigue, 0);

    // Column 0 is the edge of the map. A unit removed there goes to the exited list, not to the
    // eliminated ones.
    Put("2e Ligne", 0, 3);
    EXPECT_STREQ(engine.TryRemoveFromMap(answer, 0, 3, first, 1).Text(), "");
    EXPECT_EQ(Stack(0, 3).First(), nullptr);
    EXPECT_EQ(engine._exited.Count(), 1);

    // The ship belongs to the other side, so the side changes before it may move. Both hexes are
    // made water, and the step costs 1 point.
    engine._side = 1;
    engine.SetTerrain(5, 5, TerrainType::Water);
    engine.SetTerrain(5, 4, TerrainType::Water);
    Put("HMS Example", 5, 5);
    int ship[] = {1};
    int count = 1;
    EXPECT_STREQ(engine.TryMove(answer, 5, 5, 5, 4, ship, count, report).Text(), "");
    EXPECT_EQ(At(5, 4, 1).movementUsed, 1);
}

TEST_F(MoveCommandsTest, EliminatingAStackCapturesItsWagons)
{
    Put("Col. Test", 2, 2);
    Put("Supply Wagon", 2, 2);
    Put("Foot Regiment", 2, 2);
    // The slot names the captor: the British wagon becomes the French one in the same hex, and
    // only the regiment counts as eliminated.
    engine.EliminateStack(2, 2, FrenchSlot);
    EXPECT_EQ(Names(2, 2), std::vector<std::string>{"Parc"});
    EXPECT_EQ(engine._eliminated.Count(), 1);
    EXPECT_EQ(engine._leaderCasualties.Count(), 1);
    UnitState wagon(ItemNamed("Supply Wagon"));
    // A capture can fail, as it does here with 4 as the last argument, so the result has to be
    // looked at.
    EXPECT_FALSE(engine.CaptureWagon(wagon, 2, 2, 4));
}

TEST_F(MoveCommandsTest, ExtendedLineAndSquareCommands)
{
    UnitState& line = Put("1er Ligne", 3, 3);
    line.strength = 950;
    const int first[] = {1};
    HexPos flank;
    // The extension needs a second hex, here the DownRight neighbour. Afterwards the same
    // battalion stands in both hexes, which is why its name is found in the flank hex too.
    ASSERT_TRUE(engine.Neighbour(Direction::DownRight, 3, 3, flank));
    EXPECT_STREQ(engine.ExtendedLineRefusal(3, 3, first, 1).Text(), "");
    EXPECT_STREQ(engine.TryChangeExtendedLine(answer, 3, 3, first, 1, flank, report).Text(), "");
    EXPECT_NE(At(3, 3, 1).flags & UnitFlag::ExtendedLine, 0u);
    EXPECT_EQ(At(3, 3, 1).movementUsed, 4);
    EXPECT_EQ(Names(flank.x, flank.y), std::vector<std::string>{"1er Ligne"});

    UnitState& square = Put("3e Ligne", 5, 5);
    const int one[] = {1};
    EXPECT_STREQ(engine.TryChangeSquare(answer, 5, 5, one, 1, report).Text(), "");
    EXPECT_NE(square.flags & UnitFlag::Square, 0u);
    // Forming square takes half the infantry allowance: 6 / 2 = 3.
    EXPECT_EQ(square.movementUsed, 3);
}

// Line beside column or square disorders every formed unit of the hex, those the command
// left alone too; the report says so for each unit that was in good order.
TEST_F(MoveCommandsTest, AFormationClashDisordersTheHexAndTheReportSaysWhy)
{
    const char* const Clash = " became disordered by the clash of formations in its hex\n";
    // Each row starts from two battalions in line. A clash arises when only one of them changes;
    // when both change together the hex stays uniform and the report stays empty.
    const struct {
        const char* what;
        bool square;
        std::vector<int> changed;
        bool secondDisordered; // the second battalion was disordered before
        std::string report;
    } cases[] = {
        {"one of two into column", false, {1}, false, std::string("1er Ligne") + Clash + "2e Ligne" + Clash},
        {"both into column", false, {1, 2}, false, ""},
        {"one of two into square", true, {2}, false, std::string("1er Ligne") + Clash + "2e Ligne" + Clash},
        {"the other already disordered", false, {1}, true, std::string("1er Ligne") + Clash},
    };
    for (const auto& c : cases) {
        // The rows share one hex, so the units of the row before must go first, and the references
        // are taken anew in each round.
        Stack(3, 3).Clear();
        UnitState& first = Put("1er Ligne", 3, 3);
        UnitState& second = Put("2e Ligne", 3, 3, c.secondDisordered ? UnitFlag::Disordered : 0u);
        report = "";
        const int count = static_cast<int>(c.changed.size());
        const XCString& refusal = c.square ? engine.TryChangeSquare(answer, 3, 3, c.changed.data(), count, report)
                                           : engine.TryChangeFormation(answer, 3, 3, c.changed.data(), count, report);
        EXPECT_STREQ(refusal.Text(), "") << c.what;
        EXPECT_EQ(std::string(report.Text()), c.report) << c.what;
        // The expected report also tells whether a clash is due: an empty text means that nobody
        // may be disordered by the command.
        const bool clash = !c.report.empty();
        EXPECT_EQ((first.flags & UnitFlag::Disordered) != 0, clash) << c.what;
        // The second battalion may have been disordered beforehand. It stays so, but it gets no
        // line, because the command did not cause it.
        EXPECT_EQ((second.flags & UnitFlag::Disordered) != 0, clash || c.secondDisordered) << c.what;
    }
}

} // namespace
