// The computer opponent's facing choices (safe fronts, the side chosen toward the enemy, the
// turn commands) and its march-formation changes.
#include "EnemyDistanceBattle.h"
#include "FireBattle.h"
#include "HexGeometry.h"
#include "MovementAllowance.h"
#include "RecordTraits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enemydistance::EnemyDistanceBattle;

// Plain integers let the tables hold directions, None included, and compare with Value() and the
// engine's results. Where a Direction object is needed, the tests wrap them.
constexpr int Up = Direction::Up;
constexpr int UpRight = Direction::UpRight;
constexpr int DownRight = Direction::DownRight;
constexpr int Down = Direction::Down;
constexpr int DownLeft = Direction::DownLeft;
constexpr int UpLeft = Direction::UpLeft;
constexpr int None = Direction::None;

// The tests set what the engine knows of the enemy by hand, through its enemies list and its
// cavalryDistance. They go from the question whether a front is safe, through the choice of a new
// one, to the changes of formation, which depend on the units in the hex and on how near the
// cavalry is. The turn commands have their own fixture below.
class AIMoveFacing : public EnemyDistanceBattle {};

// A front covers two hexsides, the facing itself and the next one clockwise. A unit facing Up
// therefore looks Up and Up-Right, and an enemy toward one of the other four makes the front
// unsafe.
TEST_F(AIMoveFacing, AFrontIsUnsafeWhenASideOrTheRearIsNearerTheEnemyUnlessOnlySkirmishersStandThere)
{
    const struct {
        const char* name;
        int enemyDirection;
        int steps;
        bool safe;
        bool safeForSkirmishers;
    } cases[] = {
        {"no enemy", None, 0, true, true},
        {"the enemy ahead", Up, 2, true, true},
        {"the enemy ahead to the right", UpRight, 2, true, true},
        {"the enemy on the right", DownRight, 2, false, true},
        {"the enemy behind", Down, 2, false, true},
        {"the enemy behind to the left", DownLeft, 2, false, true},
        {"the enemy on the left", UpLeft, 2, false, true},
    };
    for (const auto& c : cases) {
        engine.enemies.clear();
        if (c.enemyDirection != None)
            EnemyToward(c.enemyDirection, c.steps);
        Stack(3, 3).Clear();
        Put("1er Ligne", 3, 3);
        EXPECT_EQ(engine.IsFacingSafe(3, 3, Up), c.safe) << c.name;
        Stack(3, 3).Clear();
        Put("Col. Premier", 3, 3);
        // The leader beside the skirmishers does not spoil their exemption: the hex still counts
        // as held by skirmishers alone.
        Put("Voltigeurs", 3, 3, UnitFlag::Skirmishers);
        EXPECT_EQ(engine.IsFacingSafe(3, 3, Up), c.safeForSkirmishers) << c.name << ", skirmishers";
    }
}

TEST_F(AIMoveFacing, AFrontOverTheMapEdgeIsUnsafeEvenForSkirmishers)
{
    Put("Voltigeurs", 3, 0, UnitFlag::Skirmishers);
    EXPECT_FALSE(engine.IsFacingSafe(3, 0, Up));
    EXPECT_FALSE(engine.IsFacingSafe(3, 0, UpLeft)) << "its second hexside is Up";
    EXPECT_TRUE(engine.IsFacingSafe(3, 0, Down));
    // None is no front at all, so it is unsafe even in the middle of the map with no enemy about.
    EXPECT_FALSE(engine.IsFacingSafe(3, 3, None));
}

// The first side is taken when the enemy's centre lies before it, otherwise the second. A draw
// decides only when there is no centre or it falls on the hex itself: below 0.5 gives the first
// side, 0.5 and above the second. Enemies two hexes ahead and two behind balance out on the hex.
TEST_F(AIMoveFacing, TheSideChosenIsTheOneFacingTheEnemysCentreElseAnEvenDraw)
{
    Build(12, 12);
    const HexPos unit(5, 6);
    const HexPos upLeft = Toward(unit.x, unit.y, Direction(UpLeft), 2);
    const HexPos upRight = Toward(unit.x, unit.y, Direction(UpRight), 2);
    const HexPos behind = Toward(unit.x, unit.y, Direction(Down), 2);
    const HexPos ahead = Toward(unit.x, unit.y, Direction(Up), 2);
    const struct {
        const char* name;
        std::vector<HexPos> enemies;
        double draw;
        int chosen;
    } cases[] = {
        {"the centre before the first", {upLeft}, 0.9, UpLeft},
        {"the centre before the second", {upRight}, 0.1, UpRight},
        {"the centre before neither", {behind}, 0.1, UpRight},
        {"the centre on the hex itself, a low draw", {ahead, behind}, 0.2, UpLeft},
        {"the centre on the hex itself, a high draw", {ahead, behind}, 0.7, UpRight},
        {"no enemy near, a low draw", {}, 0.4999, UpLeft},
        {"no enemy near, a high draw", {}, 0.5, UpRight},
    };
    for (const auto& c : cases) {
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y)
                Stack(x, y).Clear();
        for (const HexPos& hex : c.enemies)
            Put("Foot Regiment", hex.x, hex.y);
        // Where the centre should decide, the draw is set to point to the other side. With the
        // enemy up-left, 0.9 would give Up-Right, so an answer of Up-Left shows that no draw was
        // used.
        rulesbattle::NextUnseededDraw(c.draw);
        EXPECT_EQ(engine.PickSide(unit.x, unit.y, UpLeft, UpRight), c.chosen) << c.name;
    }
    // The wedges the cases rely on.
    EXPECT_TRUE(IsInArc(unit.x, unit.y, Direction(UpLeft), upLeft.x, upLeft.y));
    EXPECT_FALSE(IsInArc(unit.x, unit.y, Direction(UpRight), upLeft.x, upLeft.y));
    EXPECT_TRUE(IsInArc(unit.x, unit.y, Direction(UpRight), upRight.x, upRight.y));
    EXPECT_FALSE(IsInArc(unit.x, unit.y, Direction(UpLeft), upRight.x, upRight.y));
}

TEST_F(AIMoveFacing, OnlyASafeSideIsChosenAndTheOppositeFrontComesFirst)
{
    // At the top edge the fronts Up and Up-Left look over it.
    EXPECT_EQ(engine.PickSide(3, 0, UpLeft, DownRight), DownRight);
    EXPECT_EQ(engine.PickSide(3, 0, Down, Up), Down);
    EXPECT_EQ(engine.PickSide(3, 0, Up, UpLeft), None);
    EXPECT_EQ(engine.ChooseFacing(3, 0, Up), Down);

    // The enemy two hexes to the right: only the fronts that hold his side of the hex
    // (Up-Right and Down-Right) are safe.
    EnemyToward(DownRight, 2);
    // After the opposite front come the two neighbours of the present one. From Up, the opposite
    // Down covers Down and Down-Left and is unsafe, then Up-Left fails and Up-Right holds the
    // enemy's side. Down-Right is safe as well but is not reached.
    const struct {
        int facing;
        int chosen;
    } cases[] = {
        {DownLeft, UpRight}, // the opposite front first
        {UpLeft, DownRight}, // the same
        {Up, UpRight},       // the opposite is unsafe; of the next pair only the right one is safe
        {Down, DownRight},   // the same, the left one of the pair
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine.ChooseFacing(3, 3, c.facing), c.chosen) << Direction(c.facing).Name().Text();

    // On a map one hex wide every front looks over an edge.
    Build(1, 7);
    engine.enemies.clear();
    UnitState& unit = Put("1er Ligne", 0, 3);
    int top[] = {1};
    // With no safe front there is nothing to turn to, so the turn command reports false and leaves
    // the unit as it was.
    EXPECT_EQ(engine.ChooseFacing(0, 3, Up), None);
    EXPECT_FALSE(engine.TurnUnitsFacing(top, 1, 0, 3, Up));
    EXPECT_EQ(unit.facing.Value(), Up);
}

// One line faces Up at (3, 3), and selection holds its position in the stack. Tests set its facing
// and used movement directly to start each turn from a known state.
class AIMoveTurns : public EnemyDistanceBattle {
public:
    void SetUp() override
    {
        EnemyDistanceBattle::SetUp();
        unit = &Put("1er Ligne", 3, 3);
    }

    // Allowance left for one change of facing, not for two.
    void LeaveOneTurn()
    {
        // What remains is exactly the cost of one change of facing, so a turn of two hexsides
        // cannot be paid for.
        unit->movementUsed = MovementAllowance(engine._parameters, *unit, false) - engine.ChangeFacingCost(*unit);
        ASSERT_GT(unit->movementUsed, 0);
    }

    UnitState* unit = nullptr;
    int selection[1] = {1};
};

// Down-Right is two hexsides clockwise from Up and Down-Left two the other way. With movement for
// one turn left, they end at Up-Right and Up-Left: the units go as far as they can in the right
// direction, and the result is still true. Turning to the present facing or to None does nothing
// and gives false.
TEST_F(AIMoveTurns, EachTurnTakesTheShortWayAndARefusedDoubleTurnTurnsOneHexside)
{
    const struct {
        int to;
        bool oneTurnLeft;
        bool turned;
        int facing;
    } cases[] = {
        {UpRight, false, true, UpRight},   {DownRight, false, true, DownRight}, {Down, false, true, Down},
        {DownLeft, false, true, DownLeft}, {UpLeft, false, true, UpLeft},       {Up, false, false, Up},
        {None, false, false, Up},          {DownRight, true, true, UpRight},    {DownLeft, true, true, UpLeft},
    };
    for (const auto& c : cases) {
        // The same unit serves every case, so facing and used movement from the case before must
        // be undone.
        unit->facing = Direction(Up);
        unit->movementUsed = 0;
        if (c.oneTurnLeft)
            LeaveOneTurn();
        EXPECT_EQ(engine.TurnTo(3, 3, selection, 1, Up, c.to), c.turned) << Direction(c.to).Name().Text();
        EXPECT_EQ(unit->facing.Value(), c.facing) << Direction(c.to).Name().Text();
    }
}

TEST_F(AIMoveTurns, UnitsWithAnUnsafeFrontFaceTheEnemyUnlessTheyCannotTurn)
{
    // Units in line turn together; a column turns on its own.
    Put("2e Ligne", 3, 3, UnitFlag::Travel, Direction::Down);
    int both[] = {1, 2};
    // The enemy behind the first unit: it turns round; the second already faces him.
    EnemyToward(Down, 2);
    // One unit that turns is enough for a true result, though the other had nothing to do.
    EXPECT_TRUE(engine.FaceEnemy(3, 3, both, 2));
    EXPECT_EQ(At(3, 3, 1).facing.Value(), Down);
    EXPECT_EQ(At(3, 3, 2).facing.Value(), Down);
    EXPECT_FALSE(engine.FaceEnemy(3, 3, both, 2)) << "both fronts are safe now";

    // A square does not turn, nor an uncrewed gun.
    At(3, 3, 1).facing = Direction(Up);
    // The front set to Up is unsafe with the enemy behind, so it is the square alone that prevents
    // the turn.
    At(3, 3, 1).flags |= UnitFlag::Square;
    EXPECT_FALSE(engine.FaceEnemy(3, 3, both, 2));
    EXPECT_EQ(At(3, 3, 1).facing.Value(), Up);

    // At the map edge with no enemy near the unit looks away from the edge.
    UnitState& edge = Put("3e Ligne", 3, 0);
    int top[] = {1};
    EXPECT_TRUE(engine.FaceEnemy(3, 0, top, 1));
    EXPECT_EQ(edge.facing.Value(), Down);
}

TEST_F(AIMoveTurns, UnitsTakeTheirLeadersFacingWhenItIsSafe)
{
    Put("2e Ligne", 3, 3, UnitFlag::Travel, Direction::DownRight);
    int both[] = {1, 2};
    AIOrder order;
    // FaceWithLeader reads the facing from the order's record of the leader, so no leader has to
    // stand on the map. The hex beside it tells whether he is present.
    order.leader.facing = Direction(DownRight);
    order.leaderHex = HexPos(3, 4);
    EXPECT_TRUE(engine.FaceWithLeader(3, 3, both, 2, order));
    EXPECT_EQ(At(3, 3, 1).facing.Value(), DownRight);
    EXPECT_EQ(At(3, 3, 2).facing.Value(), DownRight);

    // No leader on the map: the units face the enemy instead.
    At(3, 3, 1).facing = Direction(Up);
    At(3, 3, 2).facing = Direction(Up);
    order.leaderHex = HexPos(-1, -1);
    // This enemy stays for the last part of the test too, where he makes the leader's Up-Left
    // front unsafe.
    EnemyToward(Down, 2);
    EXPECT_TRUE(engine.FaceWithLeader(3, 3, both, 2, order));
    EXPECT_EQ(At(3, 3, 1).facing.Value(), Down);

    // The leader's facing is unsafe here: the same.
    At(3, 3, 1).facing = Direction(Up);
    At(3, 3, 2).facing = Direction(Up);
    order.leaderHex = HexPos(3, 4);
    order.leader.facing = Direction(UpLeft);
    EXPECT_TRUE(engine.FaceWithLeader(3, 3, both, 2, order));
    EXPECT_EQ(At(3, 3, 2).facing.Value(), Down);
}

// The two permissions are independent. An uncrewed gun may change formation but cannot turn, while
// a leader, mounted cavalry and skirmishers may turn but not change. A square never turns, and may
// change formation from a cavalry distance of 12 on, not at 11.
TEST_F(AIMoveFacing, OnlyFootAndDismountedUnitsChangeFormationAndASquareOnlyFarFromCavalry)
{
    const struct {
        const char* name;
        const char* unit;
        unsigned flags;
        int cavalryDistance;
        bool mayChange;
        bool mayTurn;
    } cases[] = {
        {"a line", "1er Ligne", 0, 20, true, true},
        {"a column", "1er Ligne", UnitFlag::Travel, 20, true, true},
        {"a leader", "Col. Premier", 0, 20, false, true},
        {"mounted cavalry", "1er Cuirassiers", UnitFlag::Travel, 20, false, true},
        {"dismounted cavalry", "1er Cuirassiers", 0, 20, true, true},
        {"skirmishers", "Voltigeurs", UnitFlag::Skirmishers | UnitFlag::Travel, 20, false, true},
        {"an uncrewed gun", "Batterie a pied", UnitFlag::Uncrewed, 20, true, false},
        {"a wagon", "Parc", UnitFlag::Travel, 20, false, false},
        {"a square, cavalry 11 hexes away", "1er Ligne", UnitFlag::Square, 11, false, false},
        {"a square, cavalry 12 hexes away", "1er Ligne", UnitFlag::Square, 12, true, false},
    };
    for (const auto& c : cases) {
        engine.cavalryDistance = c.cavalryDistance;
        // The flags matter exactly as given: cavalry with Travel is mounted, and without it
        // dismounted, which decides whether it may change formation.
        const UnitState& unit = PutExactly(c.unit, 2, 2, c.flags);
        EXPECT_EQ(engine.MayChangeFormation(unit, 2, 2), c.mayChange) << c.name;
        EXPECT_EQ(engine.CanTurn(unit), c.mayTurn) << c.name;
        Stack(2, 2).Clear();
    }
}

// The skirmishers and the mounted cavalry are left behind in each case and carry Travel, yet they
// count neither as a line nor as a column.
TEST_F(AIMoveFacing, AMarchColumnLeavesNoLineOrColumnBehind)
{
    Put("1er Ligne", 3, 3);
    Put("2e Ligne", 3, 3);
    Put("4e Ligne", 3, 3, UnitFlag::Travel);
    Put("Voltigeurs", 3, 3, UnitFlag::Skirmishers | UnitFlag::Travel);
    Put("1er Cuirassiers", 3, 3, UnitFlag::Travel);
    // Selecting 1 and 2 leaves the 4e Ligne, a column. Selecting 1 and 3 leaves the 2e Ligne, a
    // line. Selecting 3 alone leaves both lines.
    const struct {
        std::vector<int> selection;
        bool lineBehind;
        bool columnBehind;
    } cases[] = {
        {{1, 2, 3}, false, false},
        {{1, 2}, false, true},
        {{1, 3}, true, false},
        {{3}, true, false},
    };
    for (const auto& c : cases) {
        const int count = static_cast<int>(c.selection.size());
        EXPECT_EQ(engine.LeavesLineBehind(3, 3, c.selection.data(), count), c.lineBehind) << count;
        EXPECT_EQ(engine.LeavesColumnBehind(3, 3, c.selection.data(), count), c.columnBehind) << count;
    }
}

TEST_F(AIMoveFacing, TheFormationOfTheFirstSelectedUnitFormsColumnTogether)
{
    Put("1er Ligne", 3, 3);
    Put("2e Ligne", 3, 3);
    Put("Voltigeurs", 3, 3, UnitFlag::Skirmishers | UnitFlag::Travel);
    int first[] = {1};
    // The count rules, not the array: with 0 there is no first unit whose formation could be used.
    EXPECT_FALSE(engine.FormFormationColumn(3, 3, first, 0));
    EXPECT_FALSE(engine.FormFormationColumn(3, 3, first, 1)) << "the second line stays behind";
    int lines[] = {1, 2};
    // With both lines selected none of the brigade stays behind in line. The skirmishers in the
    // hex are not selected and do not stand in the way.
    ASSERT_TRUE(engine.FormFormationColumn(3, 3, lines, 2));
    EXPECT_TRUE(Record::IsInTravel(At(3, 3, 1)) && Record::IsInTravel(At(3, 3, 2)));
    // A search from the end limited to position 0 finds the text only at the start, so this checks
    // the beginning of the report and leaves what follows open.
    EXPECT_EQ(std::string(engine._moveReport.Text())
                  .rfind("Changing formation of units at (3, 3)\n    1er Ligne\n    2e Ligne\n", 0),
              0u)
        << engine._moveReport.Text();

    // A line of another formation in the hex keeps the brigade in line.
    Stack(3, 3).Clear();
    Put("1er Ligne", 3, 3);
    Put("3e Ligne", 3, 3);
    // Both units are selected, so it is not an unselected line that stops them: the 3e Ligne does
    // not belong to the first unit's formation and would remain in line.
    EXPECT_FALSE(engine.FormFormationColumn(3, 3, lines, 2));
    EXPECT_FALSE(Record::IsInTravel(At(3, 3, 1)));
}

TEST_F(AIMoveFacing, ASelectionFormsColumnWithItsLeadersMarkedButASquareStaysNearCavalry)
{
    Put("Col. Premier", 3, 3);
    Put("1er Ligne", 3, 3, UnitFlag::Square);
    Put("2e Ligne", 3, 3, UnitFlag::Travel);
    int all[] = {1, 2, 3};
    engine.cavalryDistance = 11;
    // A refusal changes nothing at all: the square stays and the leader gets no mark, so the
    // selection is not left half changed.
    EXPECT_FALSE(engine.FormSelectionColumn(3, 3, all, 3, false));
    EXPECT_TRUE(Record::IsInSquare(At(3, 3, 2)));
    EXPECT_FALSE(Record::HasFlags(At(3, 3, 1), UnitFlag::MarchMark));

    engine.cavalryDistance = 12;
    // At 12 hexes the square may go straight into column. The leader has no formation to change
    // and gets the march mark instead.
    EXPECT_TRUE(engine.FormSelectionColumn(3, 3, all, 3, true));
    EXPECT_TRUE(Record::IsInTravel(At(3, 3, 2)));
    EXPECT_TRUE(Record::HasFlags(At(3, 3, 1), UnitFlag::MarchMark));
    // The list of names opens with the regiment, although the leader stands before it in the stack
    // and in the selection.
    EXPECT_EQ(std::string(engine._moveReport.Text()).rfind("Changing formation of units at (3, 3)\n    1er Ligne\n", 0),
              0u)
        << engine._moveReport.Text();
}

TEST_F(AIMoveFacing, OnlyTheSelectedUnitsAtWorkStopBuildingBreastworks)
{
    Put("1er Ligne", 3, 3, UnitFlag::MakingBreastworks);
    Put("2e Ligne", 3, 3);
    int second[] = {2};
    // The unit at work is in the hex but not selected, so there is nothing to stop and the result
    // is false. With both selected, one unit at work is enough for true.
    EXPECT_FALSE(engine.StopBreastworks(3, 3, second, 1));
    int both[] = {1, 2};
    EXPECT_TRUE(engine.StopBreastworks(3, 3, both, 2));
    EXPECT_FALSE(Record::HasFlags(At(3, 3, 1), UnitFlag::MakingBreastworks));
}

} // namespace
