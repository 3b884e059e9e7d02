// The computer opponent's order handlers: where a unit may take its place in a line, the
// distance band of an order, the sides a line grows on, the crossing test, the choice of
// the unit that leads a march and a leader's walk to his objective.
#include "AIMoveBattle.h"
#include "HexGeometry.h"
#include "OptionalRule.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using rulesbattle::HexesOf;

// Checks how an order is carried out, from small decisions to whole marches. The early tests ask
// single questions: whether a hex suits a line, which distances an order keeps, which unit leads.
// The later ones run HandleOrder, MarchOrder, AdvanceGroup and AdvanceInHex, and read the start
// and end of the move from path. These work from state kept in the engine, such as the cursor hex,
// march hex and objective hex, which the tests fill in by hand, and from maps that must be rebuilt
// once the units stand.
class AIMoveOrders : public aimovebattle::AIMoveBattle {
public:
    // The name of the unit that leads the order toward the hex, "" none; leadHex gets its hex.
    std::string Lead(const AIOrder& order, HexPos to, bool byArm)
    {
        // The search writes the leader's hex through leadHex, and sets it to (-1, -1) when nobody
        // may lead, so an earlier result does not linger.
        const UnitState* lead = engine.FindLeadUnit(order, to.x, to.y, leadHex, byArm);
        return lead ? lead->DisplayName().Text() : "";
    }

    HexPos leadHex;
};

struct LineCase {
    const char* name;
    const char* joining;
    unsigned joiningFlags;
    TerrainType terrain; // of the line's hex (4, 4), where "1er Ligne" (600) stands in line
    int enemyY;          // enemy infantry at (4, enemyY)
    bool suits;
};

class SuitsLine : public AIMoveOrders, public ::testing::WithParamInterface<LineCase> {};

// With a stacking value of 2000, infantry joining a line near the enemy may bring the hex to
// 40 per cent of it (800) in line formation; a column never stands beside a line, and a line
// takes no place in the broken ground of a Chateau.
TEST_P(SuitsLine, NearTheEnemyALineTakesInfantryUpToItsShareOfTheStackingValue)
{
    const LineCase& c = GetParam();
    engine.SetTerrain(4, 4, c.terrain);
    Put("1er Ligne", 4, 4);
    // The joining unit waits at (1, 1), away from the line, so its strength is not yet part of
    // what stands in (4, 4).
    const UnitState& joining = Put(c.joining, 1, 1, c.joiningFlags);
    Put("Foot Regiment", 4, c.enemyY, 0, Direction::Down);
    engine.RebuildAIMaps();
    EXPECT_EQ(engine.SuitsLine(4, 4, joining), c.suits);
}

// The line's 600 leaves room for 200 more under the limit of 800. The Voltigeurs fit and the 3e
// Ligne does not. The other rows use the unit that fits, so its column or the terrain is what
// refuses it.
INSTANTIATE_TEST_SUITE_P(
    Joins, SuitsLine,
    ::testing::Values(LineCase{"SmallUnitInLine", "Voltigeurs", 0, TerrainType::Clear, 1, true},
                      LineCase{"LargeUnitInLine", "3e Ligne", 0, TerrainType::Clear, 1, false},
                      LineCase{"ColumnBesideALine", "Voltigeurs", UnitFlag::Travel, TerrainType::Clear, 1, false},
                      LineCase{"LineIntoAChateau", "Voltigeurs", 0, TerrainType::Chateau, 1, false},
                      LineCase{"OnWater", "Voltigeurs", 0, TerrainType::Water, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The same unit that is too large to join an occupied line is accepted in an empty hex. The share
// of the stacking value therefore restricts joining, not the first unit to arrive.
TEST_F(AIMoveOrders, AHexTheSideDoesNotHoldSuitsAnyLine)
{
    const UnitState& joining = Put("3e Ligne", 1, 1);
    Put("Foot Regiment", 4, 1, 0, Direction::Down);
    engine.RebuildAIMaps();
    EXPECT_TRUE(engine.SuitsLine(4, 4, joining));
    // A creek bridged by a road makes the hex a crossing, and even an empty crossing is refused as
    // a place in the line.
    engine.SetHexside(4, 4, Direction::Down, HexsideLayer::Creek);
    engine.SetHexside(4, 4, Direction::Down, HexsideLayer::Road);
    EXPECT_FALSE(engine.SuitsLine(4, 4, joining));
}

struct BandCase {
    int nearest;
    int farthest;
    int lo;
    int hi;
};

TEST_F(AIMoveOrders, TheDistanceBandRunsFromTheFarthestLessSixToTheNearestPlusSix)
{
    // The first row gives 8 - 6 = 2 and 3 + 6 = 9. In the second, 15 - 6 = 9 exceeds 1 + 6 = 7, so
    // the ends are exchanged to keep lo below hi. The third holds the starting values of a search
    // that met no enemy; they must be recognised before 6 is added, as INT_MAX + 6 overflows, and
    // give the band 1 to 20.
    const BandCase cases[] = {{3, 8, 2, 9}, {1, 15, 7, 9}, {INT_MAX, INT_MIN, 1, 20}};
    for (const BandCase& c : cases) {
        engine._nearestEnemy = c.nearest;
        engine._farthestEnemy = c.farthest;
        int lo = 0;
        int hi = 0;
        engine.DistanceBand(0, 0, lo, hi);
        EXPECT_EQ(lo, c.lo) << c.nearest << " " << c.farthest;
        EXPECT_EQ(hi, c.hi) << c.nearest << " " << c.farthest;
    }
}

TEST_F(AIMoveOrders, ALineExtendedFromItsAnchorAlternatesSides)
{
    const UnitState& unit = Put("1er Ligne", 0, 0);
    engine.RebuildAIMaps();
    const HexPos anchor(4, 4);
    engine.SetTerrain(4, 4, TerrainType::Water);
    // Finds the neighbour by the same geometry the engine uses, so the expectations below name
    // directions and not coordinates that depend on the column.
    const auto neighbour = [&](Direction d) {
        HexPos n;
        EXPECT_TRUE(Neighbour(d, anchor.x, anchor.y, n));
        return n;
    };
    // The line starts at the anchor with side 1, and the hex asked about is the march hex itself.
    // The answer is a neighbour of the anchor, after which the side turns to 2 and the line hex
    // moves on to (6, 6).
    engine._scanCode = 0;
    engine._lineSide = 1;
    engine._lineHex = anchor;
    engine._marchHex = HexPos(6, 6);
    EXPECT_EQ(engine.LineHexFrom(6, 6, unit), neighbour(Direction::DownLeft));
    EXPECT_EQ(engine._lineSide, 2);
    EXPECT_EQ(engine._lineHex, HexPos(6, 6));

    // The first call moved the line hex, so it is put back to try side 2 from the same anchor.
    // With the upper left hex under water the place falls to the hex above, and the side still
    // turns back to 1.
    engine._lineHex = anchor;
    engine.SetTerrain(neighbour(Direction::UpLeft).x, neighbour(Direction::UpLeft).y, TerrainType::Water);
    EXPECT_EQ(engine.LineHexFrom(6, 6, unit), neighbour(Direction::Up));
    EXPECT_EQ(engine._lineSide, 1);
}

TEST_F(AIMoveOrders, RoutesCrossWaterOrACreekByRoadUnlessFrozen)
{
    XCList<HexPos> route;
    for (int y = 2; y <= 5; ++y)
        route.Append(HexPos(2, y));
    // The limit of 4 is more than the three steps between four hexes, so the test must stop at the
    // end of the route.
    EXPECT_FALSE(engine.RouteCrosses(route, 4));

    engine.SetHexside(2, 3, Direction::Down, HexsideLayer::Creek);
    engine.SetHexside(2, 3, Direction::Down, HexsideLayer::Road);
    // The number is how many steps are examined. The creek lies between (2, 3) and (2, 4), which
    // is the second step, so a limit of 1 misses it and 2 finds it.
    EXPECT_FALSE(engine.RouteCrosses(route, 1));
    EXPECT_TRUE(engine.RouteCrosses(route, 2));
    engine._season = SeasonFrozen;
    EXPECT_FALSE(engine.RouteCrosses(route, 4));

    engine._season = SeasonNone;
    // Here the water is in the hex entered and no road or creek is involved. The empty route after
    // it has no step to examine and crosses nothing.
    XCList<HexPos> wet;
    wet.Append(HexPos(5, 5));
    wet.Append(HexPos(5, 6));
    engine.SetTerrain(5, 6, TerrainType::Water);
    EXPECT_TRUE(engine.RouteCrosses(wet, 2));
    EXPECT_FALSE(engine.RouteCrosses(XCList<HexPos>(), 5));
}

TEST_F(AIMoveOrders, TheLeadUnitIsTheNearestByPathWithTheRoadBreakingTies)
{
    // Counted in hexes to (4, 8), the units are 7, 3 and 5 away, so the second leads. Once it has
    // moved and the Voltigeurs carry the moving mark, the farthest is the one left to lead.
    Put("1er Ligne", 2, 2);
    Put("2e Ligne", 2, 6);
    Put("Voltigeurs", 6, 4);
    const AIOrder& order = Order("1re Brigade", AIOrderKind::Attack, HexPos(4, 8), Box({{2, 2}, {2, 6}, {6, 4}}));
    EXPECT_EQ(Lead(order, HexPos(4, 8), false), "2e Ligne");
    EXPECT_EQ(leadHex, HexPos(2, 6));

    // Units that have moved or carry the moving mark do not lead.
    At(2, 6, 1).movementUsed = 1;
    At(6, 4, 1).flags2 |= UnitFlag2::Moving;
    EXPECT_EQ(Lead(order, HexPos(4, 8), false), "1er Ligne");

    At(2, 2, 1).movementUsed = 1;
    EXPECT_EQ(Lead(order, HexPos(4, 8), false), "");
    EXPECT_EQ(leadHex, HexPos(-1, -1));
}

TEST_F(AIMoveOrders, OfTwoLeadUnitsAsNearTheOneOnARoadLeads)
{
    Put("1er Ligne", 2, 6);
    Put("2e Ligne", 6, 6);
    const AIOrder& order = Order("1re Brigade", AIOrderKind::Attack, HexPos(4, 6), Box({{2, 6}, {6, 6}}));
    EXPECT_EQ(Lead(order, HexPos(4, 6), false), "1er Ligne");
    // Both units are two hexes from the goal. The road leaves (6, 6) upward and not toward the
    // goal, so it settles the tie by touching the unit's hex and not by shortening the way.
    engine.SetHexside(6, 6, Direction::Up, HexsideLayer::Road);
    EXPECT_EQ(Lead(order, HexPos(4, 6), false), "2e Ligne");
}

TEST_F(AIMoveOrders, ByArmTheInfantryLeadsBeforeNearerCavalryAndGuns)
{
    // The infantry is eight hexes from the goal and the other two arms are within two. The same
    // positions are asked both ways, so the change of leader comes from byArm.
    Put("1er Ligne", 2, 1);
    Put("1er Cuirassiers", 4, 6);
    Put("Batterie a pied", 3, 7);
    const AIOrder& order = Order("1re Brigade", AIOrderKind::Attack, HexPos(4, 8), Box({{2, 1}, {4, 6}, {3, 7}}));
    EXPECT_EQ(Lead(order, HexPos(4, 8), true), "1er Ligne");
    EXPECT_NE(Lead(order, HexPos(4, 8), false), "1er Ligne");
}

TEST_F(AIMoveOrders, UnitsThatMustStayDoNotLead)
{
    UnitState& unit = Put("1er Ligne", 3, 3);
    // The order is made by hand and is not added to the engine's list; MayLead judges by the one
    // it is given.
    AIOrder order;
    order.item = ItemNamed("1re Brigade");
    order.kind = AIOrderKind::Defend;
    order.objective = HexPos(3, 6);
    EXPECT_TRUE(engine.MayLead(unit, 3, 3, order));
    // One flag is set at a time and removed again, so each is shown to be enough by itself.
    for (const unsigned flag : {UnitFlag::Routed, UnitFlag::Fixed, UnitFlag::Uncrewed}) {
        unit.flags |= flag;
        EXPECT_FALSE(engine.MayLead(unit, 3, 3, order)) << flag;
        unit.flags &= ~flag;
    }
    // A defender standing on an objective near its own objective stays.
    ObjectiveHex objective;
    objective.value = 10;
    // The unit's hex is three hexes from the order's objective. The defender now stays to hold it,
    // while the same unit under an attack order may still leave it and lead.
    engine.SetObjective(3, 3, objective);
    EXPECT_FALSE(engine.MayLead(unit, 3, 3, order));
    order.kind = AIOrderKind::Attack;
    EXPECT_TRUE(engine.MayLead(unit, 3, 3, order));
}

TEST_F(AIMoveOrders, ALeaderWithAnOrderOfHisOwnWalksToHisObjective)
{
    Put("Gen. Second", 1, 1);
    AIOrder& order = Order("Gen. Second", AIOrderKind::Attack, HexPos(1, 5), Box({{1, 1}}));
    // The cursor is set to the order and to the leader's hex, as HandleOrder is called here
    // without the search that would step through orders and hexes.
    engine._cursorOrder = engine._orders.Orders(0).First();
    engine._cursorHex = HexPos(1, 1);
    engine.RebuildAIMaps();

    ASSERT_TRUE(engine.HandleOrder(order, path));
    EXPECT_TRUE(engine.HexUnits(1, 1).Count() == 0);
    ASSERT_FALSE(HexesOf(path).empty());
    EXPECT_EQ(HexesOf(path).front(), HexPos(1, 1));
    const HexPos end = HexesOf(path).back();
    EXPECT_EQ(Names(end.x, end.y), std::vector<std::string>{"Gen. Second"});
    // The walk begins four hexes from the objective, so any distance below four shows that he came
    // nearer. How far he gets in one action is left open.
    EXPECT_LT(HexDistance(end.x, end.y, 1, 5), 4);
}

TEST_F(AIMoveOrders, AnOrderWithoutAnObjectiveStaysWhereItIs)
{
    Put("Gen. Second", 1, 1);
    Put("3e Ligne", 1, 2);
    AIOrder& order = Order("Gen. Second", AIOrderKind::Attack, HexPos(-1, -1), Box({{1, 1}}));
    // The cursor points at a hex that does hold the unit, so the refusal comes from the missing
    // objective and not from an empty hex. The brigade is tried the same way next.
    engine._cursorHex = HexPos(1, 1);
    EXPECT_FALSE(engine.HandleOrder(order, path));
    AIOrder& brigade = Order("2e Brigade", AIOrderKind::Attack, HexPos(-1, -1), Box({{1, 2}}));
    engine._cursorHex = HexPos(1, 2);
    EXPECT_FALSE(engine.HandleOrder(brigade, path));
    EXPECT_EQ(Names(1, 1), std::vector<std::string>{"Gen. Second"});
    EXPECT_EQ(Names(1, 2), std::vector<std::string>{"3e Ligne"});
}

struct WindowCase {
    const char* name;
    int marchY; // the march hex (4, marchY); the enemy stands at (4, 1), the unit at (4, 9)
    int lo;
    int hi;
    int endDistance; // the enemy distance where the group stops
};

class AdvanceWindow : public AIMoveOrders, public ::testing::WithParamInterface<WindowCase> {};

// A group steps toward the enemy only while its distance exceeds the window's low end, and
// away only while the new distance stays below its high end.
TEST_P(AdvanceWindow, TheGroupStopsAtTheEdgeOfItsDistanceWindow)
{
    const WindowCase& c = GetParam();
    Open(9, 16);
    Put("1er Ligne", 4, 9);
    Put("Foot Regiment", 4, 1);
    AIOrder& order = Order("1re Brigade", AIOrderKind::Attack, HexPos(4, c.marchY), Box({{4, 9}}));
    engine._cursorHex = HexPos(4, 9);
    engine._marchHex = HexPos(4, c.marchY);
    engine.RebuildAIMaps();
    // The moving units are given as positions in the stack, counted from one at the top; here the
    // group is the single unit in the hex.
    int position = 1;
    int count = 1;
    ASSERT_TRUE(engine.AdvanceGroup(4, 9, &position, count, c.lo, c.hi, order, false, path));
    ASSERT_FALSE(HexesOf(path).empty());
    EXPECT_EQ(HexesOf(path).front(), HexPos(4, 9));
    const HexPos end = HexesOf(path).back();
    EXPECT_EQ(Names(end.x, end.y), std::vector<std::string>{"1er Ligne"});
    EXPECT_EQ(engine.AIEnemyDistance(end.x, end.y), c.endDistance);
    // The march hex moves to where the group stopped, which is what later groups of the order
    // march to.
    EXPECT_EQ(engine._marchHex, end);
}

// Both groups start eight hexes from the enemy. With a low end of 6 the first steps to 7 and then
// to 6, where it stops. With a high end of 11 the second steps to 9 and 10 and stops, since 11
// would no longer be below it. The march hex lies beyond both stops, so the window and not the
// goal ends the move.
INSTANTIATE_TEST_SUITE_P(Windows, AdvanceWindow,
                         ::testing::Values(WindowCase{"TowardTheEnemy", 2, 6, INT_MAX, 6},
                                           WindowCase{"AwayFromTheEnemy", 15, 1, 11, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AIMoveOrders, TheGroupsOfAnOrderMarchOneAfterAnotherToWhereThePreviousOneStopped)
{
    Open(9, 16);
    Put("1er Ligne", 4, 12, UnitFlag::Travel);
    Put("2e Ligne", 4, 13, UnitFlag::Travel);
    Put("Foot Regiment", 4, 2);
    AIOrder& order = Order("1re Brigade", AIOrderKind::Attack, HexPos(4, 3), Box({{4, 12}, {4, 13}}));
    engine._cursorHex = HexPos(4, 12);
    // The objective is set beside the order because MarchOrder is called directly. It lies one hex
    // from the enemy, nearer than the group is expected to go.
    engine._objectiveHex = order.objective;
    engine.RebuildAIMaps();

    // The first group stops at the close distance from the enemy.
    ASSERT_TRUE(engine.MarchOrder(order, path));
    const HexPos first = HexesOf(path).back();
    EXPECT_EQ(Names(first.x, first.y), std::vector<std::string>{"1er Ligne"});
    EXPECT_EQ(engine.AIEnemyDistance(first.x, first.y), 5);
    EXPECT_EQ(engine._marchHex, first);

    // No state is reset between the calls. The first unit has moved, so the column at (4, 13) is
    // next, and it ends in the first one's hex although the order names (4, 3).
    ASSERT_TRUE(engine.MarchOrder(order, path));
    EXPECT_EQ(HexesOf(path).front(), HexPos(4, 13));
    EXPECT_EQ(HexesOf(path).back(), first);
}

TEST_F(AIMoveOrders, AColumnOfAnOrderTheEnemySeesDeploysIntoLineAsTheAdvancesAction)
{
    Put("3e Ligne", 4, 6, UnitFlag::Travel);
    Put("Foot Regiment", 4, 2, 0, Direction::Down);
    AIOrder& order = Order("2e Brigade", AIOrderKind::Attack, HexPos(4, 3), Box({{4, 6}}));
    // The column's hex is marked as seen by the enemy, four hexes away, before the advance is
    // asked for.
    Seen(4, 6);
    engine._cursorHex = HexPos(4, 6);
    engine._objectiveHex = order.objective;
    engine.RebuildAIMaps();

    // The deployed line may go on toward its place in the line within the same action.
    ASSERT_TRUE(engine.AdvanceInHex(order, path));
    ASSERT_FALSE(HexesOf(path).empty());
    EXPECT_EQ(HexesOf(path).front(), HexPos(4, 6));
    const HexPos end = HexesOf(path).back();
    ASSERT_EQ(Names(end.x, end.y), std::vector<std::string>{"3e Ligne"});
    // The unit is looked up again where the path ends, because it may have left the hex in which
    // it deployed.
    EXPECT_FALSE(At(end.x, end.y, 1).flags & UnitFlag::Travel);
}

struct ColumnCase {
    const char* name;
    int enemyY; // enemy infantry at (4, enemyY), the order's hex (4, 20)
    unsigned orderFlags;
    std::uint32_t rules;
    bool column;
};

class MarchesInColumn : public AIMoveOrders, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(MarchesInColumn, FarFromTheEnemyOrAcrossWaterAnOrderKeepsItsColumns)
{
    const ColumnCase& c = GetParam();
    Open(9, 22);
    Put("3e Ligne", 4, 20);
    Put("Foot Regiment", 4, c.enemyY);
    AIOrder& order = Order("2e Brigade", AIOrderKind::Attack, HexPos(4, 1), Box({{4, 20}}));
    // The flags and the optional rules are set after the order is made and before the question, so
    // each row varies only these and the enemy's distance.
    order.flags = c.orderFlags;
    engine._rules = c.rules;
    engine._cursorHex = HexPos(4, 20);
    engine.RebuildAIMaps();
    EXPECT_EQ(engine.MarchesInColumn(order), c.column);
}

// The enemy is 13, 10, 10, 4 and 4 hexes away. At 13 the column is kept without further reason; at
// 10 it is kept only under the line movement rule; at 4 that rule no longer helps, but an order
// marked as crossing still keeps its columns.
INSTANTIATE_TEST_SUITE_P(Orders, MarchesInColumn,
                         ::testing::Values(ColumnCase{"BeyondTheNearDistance", 7, 0, 0, true},
                                           ColumnCase{"WithinItWithoutTheLineRule", 10, 0, 0, false},
                                           ColumnCase{"WithinItUnderTheLineRule", 10, 0,
                                                      OptionalRule::LineMovementRestriction, true},
                                           ColumnCase{"Close", 16, 0, OptionalRule::LineMovementRestriction, false},
                                           ColumnCase{"CloseButCrossing", 16, AIOrderFlag::Crossing, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
