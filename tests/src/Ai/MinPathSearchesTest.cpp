// Tests of the path-finder's own searches: charge routes, the hexes a unit can reach and the
// short paths found without the solver.
#include "PathBattle.h"
#include "ReferencePaths.h"
#include "RulesView.h"

#include "HexGeometry.h"
#include "OptionalRule.h"

#include <map>

namespace {

using rulesbattle::HexesOf;

class MinPathSearchesTest : public pathbattle::PathBattle {
public:
    HexPos Walk(HexPos from, std::initializer_list<Direction> steps)
    {
        for (Direction d : steps)
            EXPECT_TRUE(engine.Neighbour(d, from.x, from.y, from));
        return from;
    }

    // Keyed by (x, y).
    std::map<std::pair<int, int>, int> CostByHex(const PathNodes& nodes)
    {
        std::map<std::pair<int, int>, int> costs;
        for (const PathNode& node : nodes)
            costs[{node.hex.x, node.hex.y}] = node.cost;
        return costs;
    }
};

TEST_F(MinPathSearchesTest, AChargeRouteKeepsToTheFrontOfTheChargers)
{
    const HexPos from(3, 9);
    const HexPos goal = Walk(from, {Direction::UpRight, Direction::Up, Direction::UpRight, Direction::Up});
    Put("1er Cuirassiers", from.x, from.y, UnitFlag::Charging);
    Put("Foot Regiment", goal.x, goal.y, 0, Direction::Down);
    const int positions[] = {1};
    int count = 1;
    XCList<HexPos> route;
    ASSERT_EQ(engine.FindRoute(from.x, from.y, goal.x, goal.y, positions, count, route), 5);
    const std::vector<HexPos> hexes = HexesOf(route);
    EXPECT_EQ(hexes.front(), from);
    EXPECT_EQ(hexes.back(), goal);
    for (std::size_t i = 0; i + 1 < hexes.size(); ++i) {
        const Direction d = Direction::FromAdjacent(hexes[i].x, hexes[i].y, hexes[i + 1].x, hexes[i + 1].y);
        EXPECT_TRUE(d == Direction::Up || d == Direction::UpRight) << i;
    }
    // A goal off the front, and a route to the hex itself, are no routes.
    const HexPos behind = Walk(from, {Direction::DownLeft});
    Put("Foot Regiment", behind.x, behind.y);
    EXPECT_EQ(engine.FindRoute(from.x, from.y, behind.x, behind.y, positions, count, route), -1);
    EXPECT_EQ(route.Count(), 0);
    EXPECT_EQ(engine.FindRoute(from.x, from.y, from.x, from.y, positions, count, route), -1);
}

// The charge may go beyond the allowance for its last step into the enemy, not otherwise.
TEST_F(MinPathSearchesTest, AChargeRouteMayEndBeyondTheAllowanceOnlyInTheEnemy)
{
    engine._parameters._allowance[AllowHeavyCavalry] = 3;
    const HexPos from(5, 9);
    const HexPos goal = Walk(from, {Direction::Up, Direction::Up, Direction::Up, Direction::Up});
    Put("1er Cuirassiers", from.x, from.y, UnitFlag::Charging);
    const int positions[] = {1};
    int count = 1;
    XCList<HexPos> route;
    EXPECT_EQ(engine.FindRoute(from.x, from.y, goal.x, goal.y, positions, count, route), -1);
    Put("Foot Regiment", goal.x, goal.y, 0, Direction::Down);
    EXPECT_EQ(engine.FindRoute(from.x, from.y, goal.x, goal.y, positions, count, route), 5);
}

// A charge keeps out of other enemy hexes and out of enemy zones of control short of the
// last hex before its target.
TEST_F(MinPathSearchesTest, AChargeRouteKeepsOutOfOtherEnemiesAndTheirZones)
{
    const HexPos from(5, 9);
    const HexPos goal(5, 3);
    const HexPos other(8, 6);
    Put("1er Cuirassiers", from.x, from.y, UnitFlag::Charging);
    Put("Foot Regiment", goal.x, goal.y, UnitFlag::Square);
    Put("Fusiliers", other.x, other.y, UnitFlag::Square);
    const int positions[] = {1};
    int count = 1;
    XCList<HexPos> route;
    ASSERT_GT(engine.FindRoute(from.x, from.y, goal.x, goal.y, positions, count, route), 0);
    const HexPos zone = Walk(other, {Direction::UpLeft});
    const HexPos beforeZone = Walk(zone, {Direction::Down});
    ASSERT_GT(HexDistance(zone.x, zone.y, goal.x, goal.y), 1);
    EXPECT_EQ(engine.StepCost(beforeZone.x, beforeZone.y, zone.x, zone.y), 0);
    const HexPos beforeOther = Walk(other, {Direction::Down});
    EXPECT_EQ(engine.StepCost(beforeOther.x, beforeOther.y, other.x, other.y), 0);
    // Next to the target its zone is no bar, and the target itself is entered at the plain cost.
    const HexPos last = Walk(goal, {Direction::Down});
    const HexPos beforeLast = Walk(last, {Direction::Down});
    EXPECT_EQ(engine.StepCost(beforeLast.x, beforeLast.y, last.x, last.y), 1);
    EXPECT_EQ(engine.StepCost(last.x, last.y, goal.x, goal.y), 1);
    for (const HexPos& hex : HexesOf(route))
        EXPECT_FALSE(hex == zone || hex == other);
}

TEST_F(MinPathSearchesTest, AUnitThatCannotMoveReachesNothing)
{
    struct Case {
        const char* name;
        unsigned flags;
    };
    for (const Case& c :
         {Case{"1er Ligne", UnitFlag::Travel | UnitFlag::Fired}, Case{"1er Ligne", UnitFlag::Travel | UnitFlag::Meleed},
          Case{"1er Ligne", UnitFlag::Travel | UnitFlag::Fixed},
          Case{"Batterie a pied", UnitFlag::Travel | UnitFlag::Uncrewed}, Case{"Batterie a pied", 0}}) {
        Stack(6, 6).Clear();
        UnitState& unit = PutExactly(c.name, 6, 6, c.flags);
        PathNodes nodes;
        engine.FindReachable(6, 6, unit, nodes);
        ASSERT_EQ(nodes.size(), 1u) << c.name << ' ' << c.flags;
        EXPECT_EQ(nodes.front().hex, HexPos(6, 6));
        EXPECT_EQ(nodes.front().cost, 0);
    }
}

// Column infantry on open ground pays 2 a hex from an allowance of 12: six hexes every way,
// listed by increasing cost from the start.
TEST_F(MinPathSearchesTest, ReachableHexesAreListedByCostWithinTheMovementLeft)
{
    UnitState& unit = PutExactly("1er Ligne", 6, 6, UnitFlag::Travel);
    PathNodes nodes;
    engine.FindReachable(6, 6, unit, nodes);
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(nodes.front().hex, HexPos(6, 6));
    int last = 0;
    for (const PathNode& node : nodes) {
        EXPECT_GE(node.cost, last);
        last = node.cost;
        EXPECT_EQ(node.cost, 2 * HexDistance(6, 6, node.hex.x, node.hex.y));
    }
    int within = 0;
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y)
            within += HexDistance(6, 6, x, y) <= 6;
    EXPECT_EQ(static_cast<int>(nodes.size()), within);
    // With movement used, the reach shrinks by it.
    unit.movementUsed = 8;
    engine.FindReachable(6, 6, unit, nodes);
    for (const PathNode& node : nodes)
        EXPECT_LE(HexDistance(6, 6, node.hex.x, node.hex.y), 2);
    EXPECT_EQ(nodes.size(), 19u);
}

TEST_F(MinPathSearchesTest, AUnitThatHasNotMovedAlwaysReachesItsNeighbours)
{
    engine._parameters._allowance[AllowInfantry] = 3;
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        const HexPos n = Walk(HexPos(6, 6), {d});
        engine.SetTerrain(n.x, n.y, TerrainType::Marsh); // 4 for a column
    }
    UnitState& unit = PutExactly("1er Ligne", 6, 6, UnitFlag::Travel);
    PathNodes nodes;
    engine.FindReachable(6, 6, unit, nodes);
    ASSERT_EQ(nodes.size(), 7u);
    for (const PathNode& node : nodes)
        EXPECT_EQ(node.cost, node.parent ? 3 : 0);
    unit.movementUsed = 1;
    engine.FindReachable(6, 6, unit, nodes);
    EXPECT_EQ(nodes.size(), 1u);
}

TEST_F(MinPathSearchesTest, UnderWeakZonesOfControlTheFirstZoneHexEndsTheReach)
{
    engine._rules = OptionalRule::WeakZoneOfControl;
    Put("Foot Regiment", 6, 2, UnitFlag::Square);
    UnitState& unit = PutExactly("1er Ligne", 6, 6, UnitFlag::Travel);
    PathNodes nodes;
    engine.FindReachable(6, 6, unit, nodes);
    int inZone = 0;
    for (const PathNode& node : nodes) {
        if (!engine.InKnownEnemyZoc(node.hex.x, node.hex.y, 0))
            continue;
        ++inZone;
        EXPECT_EQ(node.cost, 12);
        for (const PathNode& other : nodes)
            EXPECT_NE(other.parent, &node) << "a step beyond the zone";
    }
    EXPECT_GT(inZone, 0);
}

// A column entering abatis off the road is disordered: the first such step costs the
// allowance less its disorder share (24 - 12) on top of its cost (4); later such steps on
// the same branch pay their cost.
TEST_F(MinPathSearchesTest, TheFirstDisorderingStepCostsTheDisorderShare)
{
    engine._parameters._allowance[AllowInfantry] = 24;
    engine._parameters._abatisMovement = 2;
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y <= 8; ++y)
            engine.SetFortification(x, y, FortificationBits::Abatis);
    UnitState& unit = PutExactly("1er Ligne", 5, 9, UnitFlag::Travel);
    PathNodes nodes;
    engine.FindReachable(5, 9, unit, nodes);
    std::map<std::pair<int, int>, int> costs = CostByHex(nodes);
    EXPECT_EQ(costs[std::pair(5, 8)], 16);
    EXPECT_EQ(costs[std::pair(5, 7)], 20);
    EXPECT_EQ(costs[std::pair(5, 6)], 24);
    EXPECT_EQ(costs.count(std::pair(5, 5)), 0u);
}

// Without the solver a short path is the own search's: either a walkable path from the
// start to the goal with its cost, or nothing at all.
TEST_F(MinPathSearchesTest, ShortPathsWithoutTheSolverNeverStopShortOfTheGoal)
{
    const std::vector<std::pair<HexPos, HexPos>> queries{{{1, 1}, {10, 10}}, {{10, 1}, {1, 10}}, {{5, 0}, {6, 11}}};
    std::vector<HexPos> ends;
    for (const auto& [from, to] : queries) {
        ends.push_back(from);
        ends.push_back(to);
    }
    int found = 0;
    int missed = 0;
    for (unsigned seed = 40; seed < 46; ++seed) {
        RandomMap(seed, ends);
        for (const auto& [from, to] : queries)
            for (int kind : {MoveView<Move>::OrderColumn, MoveView<Move>::OrderLine, MoveView<Move>::OrderCavalry,
                             MoveView<Move>::OrderArtillery}) {
                XCList<HexPos> list;
                int cost = -7;
                const int steps = engine.ShortPath(from.x, from.y, to.x, to.y, list, cost, false, kind, PathPlain, 0);
                if (steps < 0) {
                    EXPECT_EQ(steps, -1);
                    EXPECT_EQ(list.Count(), 0);
                    ++missed;
                    continue;
                }
                const std::vector<HexPos> hexes = HexesOf(list);
                ASSERT_EQ(static_cast<int>(hexes.size()), steps + 1);
                EXPECT_EQ(hexes.front(), from);
                EXPECT_EQ(hexes.back(), to);
                std::vector<astar::State> states;
                for (const HexPos& hex : hexes)
                    states.push_back(engine.StateOf(hex.x, hex.y));
                EXPECT_EQ(WalkedCost(engine, states), std::optional<float>(static_cast<float>(cost)));
                ++found;
            }
    }
    EXPECT_GT(found, 0);
    EXPECT_GT(missed, 0);
}

TEST_F(MinPathSearchesTest, AShortPathWithoutTheSolverOnOpenGround)
{
    XCList<HexPos> list;
    int cost = 0;
    EXPECT_EQ(engine.ShortPath(2, 2, 9, 7, list, cost, false, MoveView<Move>::OrderColumn, PathPlain, 0),
              HexDistance(2, 2, 9, 7));
    EXPECT_EQ(cost, 2 * HexDistance(2, 2, 9, 7));
}

} // namespace
