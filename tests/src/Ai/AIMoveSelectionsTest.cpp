// Tests of the computer opponent's movers: where a march stops, how a destination is pulled
// back and re-aimed, when cavalry may not take a step, how a withdrawal picks its hexes, the
// leaders that join a selection and a leader's own move.
#include "MoverBattle.h"

#include "AIOrder.h"
#include "Callbackk.h"
#include "FireBattle.h"
#include "OptionalRule.h"

#include <functional>
#include <string>

namespace {

using moverbattle::MoverBattle;
using rulesbattle::FrenchSlot;
using rulesbattle::HexesOf;

// Each test places units on a small battlefield, calls one engine mover and checks the returned
// answer, the hexes left in the shared path and the stacks afterwards. March hands the mover the
// whole stack of a hex, and All and Column build its positions and the hexes expected. Movers
// report through arguments passed by reference, so a destination or count is a fresh variable per
// call, and a test that marches repeatedly clears the path in between.
class AIMoveSelectionsTest : public MoverBattle<> {
public:
    // Marches the whole stack of the hex.
    bool March(HexPos from, HexPos& destination, bool stopWhenSpent, int stopDistance)
    {
        // Taken before the call, because the mover gets a plain pointer and a length. The vector
        // has to outlive the call, and it does not follow the stack once units leave it.
        std::vector<int> positions = All(from);
        return engine.March(from.x, from.y, destination, positions.data(), static_cast<int>(positions.size()),
                            stopWhenSpent, stopDistance, path);
    }
    std::vector<int> All(HexPos hex)
    {
        std::vector<int> positions;
        // Stack positions count from 1, so the loop includes Count() itself. An empty hex gives an
        // empty list.
        for (int p = 1; p <= Stack(hex.x, hex.y).Count(); ++p)
            positions.push_back(p);
        return positions;
    }
    // The hexes straight up from (x, fromY) to (x, toY), both included.
    static std::vector<HexPos> Column(int x, int fromY, int toY)
    {
        std::vector<HexPos> hexes;
        // Rows count downward, so going up means a falling y. Column(5, 10, 5) gives six hexes,
        // and a fromY smaller than toY gives none.
        for (int y = fromY; y >= toY; --y)
            hexes.emplace_back(x, y);
        return hexes;
    }

    XCList<HexPos> path;
};

// Lets a lambda serve where the engine wants a callback object. A lambda that captures by
// reference ties the object to the test's locals, so the engine must let go of it before they end.
class FunctionCallback : public Callbackk {
public:
    explicit FunctionCallback(std::function<void()> f) : _f(std::move(f)) {}
    void Call() override { _f(); }

private:
    std::function<void()> _f;
};

TEST_F(AIMoveSelectionsTest, AMarchStopsWhereTheNextHexWouldBringItInsideTheStopDistance)
{
    engine.enemy = {HexPos(5, 0)};
    Put("1er Ligne", 5, 10, UnitFlag::Travel);
    // The mover both reads and rewrites this variable: it goes in as the wish to reach (5, 1), and
    // comes back as the hex where the group halted.
    HexPos destination(5, 1);
    ASSERT_TRUE(March(HexPos(5, 10), destination, false, 5));
    // At (5, 5) the enemy is 5 hexes away: the step to (5, 4) would come nearer.
    EXPECT_EQ(HexesOf(path), Column(5, 10, 5));
    EXPECT_EQ(destination, HexPos(5, 5)) << "the march hex follows the group";
    EXPECT_EQ(Names(5, 5), std::vector<std::string>{"1er Ligne"});
    EXPECT_EQ(Stack(5, 10).Count(), 0);
}

// The unit stands on the same open ground each time and has the same goal, so what it has used and
// the order of its formation decide the outcome. A refused march either sets the moving mark or,
// for an order with the crossing flag, leaves the unit unmarked.
TEST_F(AIMoveSelectionsTest, AMarchThatCannotTakeItsFirstStepMarksItsUnitsUnlessTheirOrderCrosses)
{
    const struct {
        const char* what;
        int movementUsed;
        bool crossingOrder;
        bool acts;
        bool marked;
    } cases[] = {
        {"fresh", 0, false, true, false},
        {"two thirds spent", 8, false, false, true},
        {"two thirds spent, crossing", 8, true, false, false},
    };
    for (const auto& c : cases) {
        ClearUnits();
        // Orders outlive ClearUnits, so without this an order appended for one case could still
        // apply to the formation in the next.
        engine._orders.Clear();
        path.Clear();
        UnitState& unit = Put("1er Ligne", 5, 10, UnitFlag::Travel);
        unit.movementUsed = c.movementUsed;
        if (c.crossingOrder) {
            AIOrder order;
            // The order is tied to the unit through its formation, which is how the march can tell
            // that this unit has a crossing to make.
            order.item = unit.Formation();
            order.kind = AIOrderKind::Attack;
            order.flags = AIOrderFlag::Crossing;
            engine._orders.Append(order, 0);
        }
        HexPos destination(5, 6);
        EXPECT_EQ(March(HexPos(5, 10), destination, true, 0), c.acts) << c.what;
        // The fresh unit has really marched, so its path and stack no longer match the checks
        // below, which describe a group that stayed where it was.
        if (c.acts)
            continue;
        EXPECT_TRUE(HexesOf(path).empty()) << c.what;
        EXPECT_EQ(Names(5, 10), std::vector<std::string>{"1er Ligne"}) << c.what;
        EXPECT_EQ((At(5, 10, 1).flags2 & UnitFlag2::Moving) != 0, c.marked) << c.what;
    }
}

// The limit is taken from the engine's own allowance, so the test follows a change of that
// parameter. The division is in whole numbers: an allowance of 12 would put the limit at 8, with 7
// not yet spent and 8 spent. The last three cases use up the full allowance, so their state alone
// explains the answer false.
TEST_F(AIMoveSelectionsTest, TwoThirdsOfTheAllowanceCountOnlyForUnitsFreeToMove)
{
    const int allowance = engine._parameters._allowance[0];
    const struct {
        const char* what;
        unsigned flags;
        int movementUsed;
        bool spent;
    } cases[] = {
        {"just under two thirds", 0, allowance * 2 / 3 - 1, false},
        {"two thirds", 0, allowance * 2 / 3, true},
        {"disordered", UnitFlag::Disordered, allowance, false},
        {"in square", UnitFlag::Square, allowance, false},
        {"fixed", UnitFlag::Fixed, allowance, false},
    };
    for (const auto& c : cases) {
        ClearUnits();
        Put("1er Ligne", 3, 3, c.flags).movementUsed = c.movementUsed;
        const int positions[] = {1};
        EXPECT_EQ(engine.HasSpentTwoThirds(3, 3, positions, 1), c.spent) << c.what;
    }
    ClearUnits();
    // A leader with far more movement used than the limit shows that leaders are left out of the
    // count, whatever they have used.
    Put("Col. Premier", 3, 3).movementUsed = 100;
    const int leader[] = {1};
    EXPECT_FALSE(engine.HasSpentTwoThirds(3, 3, leader, 1)) << "a leader is no unit";
}

// The callback plays the part of the fire itself: it notes the target hex and empties the stack
// while the march is still running. The mover must then notice that its group is gone and end the
// path there, without going on to the destination.
TEST_F(AIMoveSelectionsTest, AGroupDestroyedByOpportunityFireOnTheWayEndsWhereItFell)
{
    rulesbattle::SetFireBattle(engine);
    engine._autoFireRange = {{{2, 2}, {2, 2}}};
    Put("1er Ligne", 2, 10, UnitFlag::Travel);
    // An enemy line beside the road fires at the column as it passes.
    for (int y = 4; y <= 9; ++y)
        Put("Foot Regiment", 1, y, 0, Direction::DownRight);
    // A hex off the map stands for no fire yet. If the callback is not called, the check after the
    // march reports that, and the path is not compared with a meaningless hex.
    HexPos fellAt(-1, -1);
    FunctionCallback eliminate([&] {
        fellAt = engine.TripFire::_target;
        Stack(fellAt.x, fellAt.y).Clear();
        // The firing hex is reset along with the target's stack, so that the engine does not go on
        // holding a shot that has been dealt with.
        engine._firer = HexPos();
    });
    engine._tripFireCallback = &eliminate;
    HexPos destination(2, 3);
    const bool acted = March(HexPos(2, 10), destination, false, 0);
    // The engine holds a pointer to a local object. It is taken back before the assertions, since
    // a failed one returns at once and would leave the pointer dangling.
    engine._tripFireCallback = nullptr;
    ASSERT_TRUE(acted);
    ASSERT_FALSE(fellAt == HexPos(-1, -1)) << "no fire was drawn";
    // Guards the calls of back() and front() below, which are undefined on an empty vector.
    ASSERT_FALSE(HexesOf(path).empty());
    EXPECT_EQ(HexesOf(path).back(), fellAt) << "the path ends where the group was destroyed";
    EXPECT_EQ(HexesOf(path).front(), HexPos(2, 10));
}

TEST_F(AIMoveSelectionsTest, PullingADestinationBackEndsWhereAQuarterStepComesToNothing)
{
    // Pulling back quarter by quarter never ends within a limit that a quarter step cannot
    // reach: the loop stops when its step comes to nothing.
    HexPos near(8, 5);
    engine.ShortenDestination(5, 5, near, 1);
    EXPECT_EQ(near, HexPos(8, 5));

    HexPos within(11, 11);
    engine.ShortenDestination(0, 5, within, 80);
    EXPECT_EQ(within, HexPos(11, 11)) << "a destination within the limit stays";
}

// Needs a field wide enough for a destination in column 100, far beyond the limit of 80 hexes.
class WideMoverTest : public MoverBattle<110, 12> {};

// From column 0 to column 100 is 100 hexes; one quarter step of 25 brings the goal to column 75,
// which is within 80. A road is then sought around that hex: column 78 is 3 away and beats column
// 70 at 5, columns 72 and 78 tie at 3, and column 64 is 11 away and thus out of reach.
TEST_F(WideMoverTest, ADestinationFarAwayComesBackWithinEightyHexesAndOntoTheNearestRoad)
{
    const struct {
        const char* what;
        std::vector<HexPos> roads;
        HexPos shortened;
    } cases[] = {
        {"no road near", {}, HexPos(75, 5)},
        {"the nearer road", {HexPos(70, 5), HexPos(78, 5)}, HexPos(78, 5)},
        {"ties go to the later hex", {HexPos(72, 5), HexPos(78, 5)}, HexPos(78, 5)},
        {"a road beyond ten hexes", {HexPos(64, 5)}, HexPos(75, 5)},
        {"a road on the spot", {HexPos(75, 5)}, HexPos(75, 5)},
    };
    for (const auto& c : cases) {
        ClearGround();
        // A road across a single hexside is enough to make the hex count as a road hex in the
        // search.
        for (const HexPos& hex : c.roads)
            Road(hex.x, hex.y, Direction::Up);
        HexPos destination(100, 5);
        engine.ShortenDestination(0, 5, destination, 80);
        EXPECT_EQ(destination, c.shortened) << c.what;
    }
}

// Infantry keeps the chateau as its aim. For guns and cavalry the aim shifts to a neighbour,
// trying the hex above first and going on to the upper right when the one above is water or
// another chateau.
TEST_F(AIMoveSelectionsTest, GunsAndCavalryAimBesideAChateauThatInfantryMayEnter)
{
    const HexPos chateau(5, 5);
    engine.SetTerrain(chateau.x, chateau.y, TerrainType::Chateau);
    const HexPos up = Next(chateau, Direction::Up);
    const HexPos upRight = Next(chateau, Direction::UpRight);
    const struct {
        const char* what;
        const char* unit;
        TerrainType upTerrain;
        HexPos aimed;
    } cases[] = {
        {"infantry", "1er Ligne", TerrainType::Clear, chateau},
        {"guns", "Batterie a pied", TerrainType::Clear, up},
        {"cavalry", "1er Cuirassiers", TerrainType::Clear, up},
        {"cavalry, water above", "1er Cuirassiers", TerrainType::Water, upRight},
        {"cavalry, another chateau above", "1er Cuirassiers", TerrainType::Chateau, upRight},
    };
    for (const auto& c : cases) {
        ClearUnits();
        // Set in each case, clear ground included, so the water of one case does not carry over to
        // the next.
        engine.SetTerrain(up.x, up.y, c.upTerrain);
        Put(c.unit, 2, 9);
        const int positions[] = {1};
        EXPECT_EQ(engine.AvoidChateau(2, 9, chateau, positions, 1), c.aimed) << c.what;
    }
}

// A negative value marks an exit hex and a positive one an objective, so -5 and 5 differ in kind
// and not in worth. Leaving also requires that the holder is the unit's own nation, and it takes
// the unit out of its stack.
TEST_F(AIMoveSelectionsTest, UnitsLeaveTheMapOnlyAtAnExitHexOfTheirOwnNation)
{
    const struct {
        const char* what;
        int value;
        int holder;
        bool leaves;
    } cases[] = {
        {"own exit hex", -5, FrenchSlot, true},
        {"exit hex of the enemy", -5, rulesbattle::BritishSlot, false},
        {"an objective", 5, FrenchSlot, false},
        {"plain ground", 0, -1, false},
    };
    for (const auto& c : cases) {
        ClearUnits();
        ObjectiveHex objective;
        objective.value = c.value;
        objective.holder = c.holder;
        // A hex on the map's edge.
        engine.SetObjective(0, 4, objective);
        Put("1er Ligne", 0, 4, UnitFlag::Travel);
        int positions[] = {1};
        EXPECT_EQ(engine.ExitAtExitHex(0, 4, positions, 1), c.leaves) << c.what;
        EXPECT_EQ(Stack(0, 4).Count(), c.leaves ? 0 : 1) << c.what;
    }
}

TEST_F(AIMoveSelectionsTest, CavalryKeepsToTheRoadAndAwayFromEnemyFootAndGuns)
{
    const HexPos from(5, 6);
    const HexPos to = Next(from, Direction::Up);
    engine.SetTerrain(to.x, to.y, TerrainType::Forest);
    // The expectations below rest on the forest being an obstruction to cavalry. Checking that
    // first keeps a changed terrain rule from showing up as a puzzling failure in the table.
    ASSERT_TRUE(engine.IsObstructedHex(to.x, to.y, true));
    // The forest ahead stays the same while the start varies. Leaving a road for it is bad, and so
    // is entering it from open ground when the step is not bound to roads. A unit already in a
    // forest off the road may go on, as may one in open ground that is bound to roads.
    const struct {
        const char* what;
        const char* unit;
        bool roadAtStart;
        TerrainType start;
        bool roadOnly;
        bool bad;
    } cases[] = {
        {"mounted, from the road into the forest", "1er Cuirassiers", true, TerrainType::Clear, true, true},
        {"mounted, already off the road in a forest", "1er Cuirassiers", false, TerrainType::Forest, false, false},
        {"mounted, marching from open ground", "1er Cuirassiers", false, TerrainType::Clear, true, false},
        {"mounted, open ground, not road-bound", "1er Cuirassiers", false, TerrainType::Clear, false, true},
        {"infantry", "1er Ligne", true, TerrainType::Clear, true, false},
        {"a leader alone", "Col. Premier", true, TerrainType::Clear, true, false},
    };
    for (const auto& c : cases) {
        ClearUnits();
        // Roads from the previous case would remain on the hexsides, so all of them are cleared
        // before the case lays its own.
        for (Direction d = Direction::Up; d.IsHexside(); d = d.Next())
            engine.ClearHexside(from.x, from.y, d, HexsideLayer::Road);
        // The road leads down, away from the step that is tested. The start is thus a road hex
        // while the step itself leaves the road.
        if (c.roadAtStart)
            Road(from.x, from.y, Direction::Down);
        engine.SetTerrain(from.x, from.y, c.start);
        Put(c.unit, from.x, from.y, UnitFlag::Travel);
        const int positions[] = {1};
        EXPECT_EQ(engine.IsBadCavalryStep(from.x, from.y, to.x, to.y, positions, 1, c.roadOnly), c.bad) << c.what;
    }

    // Toward enemy foot or guns: a step that comes within the cavalry radius (4, or 6 when no
    // selected unit is in good order) is bad on any ground.
    engine.SetTerrain(to.x, to.y, TerrainType::Clear);
    // Both hexes are open again, so that an obstruction cannot be the reason for a bad step and
    // the distance alone decides.
    engine.SetTerrain(from.x, from.y, TerrainType::Clear);
    // The step goes from (5, 6) to (5, 5). Foot at (5, 2) is then 3 away, less than 4, which is
    // bad, while foot at (5, 1) is exactly 4 away and still allowed. For the disordered unit the
    // radius is 6, so a distance of 5 is bad.
    const struct {
        const char* what;
        HexPos infantry;
        unsigned flags;
        bool bad;
    } threats[] = {
        {"comes within 3", HexPos(5, 2), 0, true},
        {"comes within 4", HexPos(5, 1), 0, false},
        {"disordered, comes within 5", HexPos(5, 0), UnitFlag::Disordered, true},
    };
    for (const auto& c : threats) {
        ClearUnits();
        engine.infantry = {c.infantry};
        Put("1er Cuirassiers", from.x, from.y, UnitFlag::Travel | c.flags);
        const int positions[] = {1};
        EXPECT_EQ(engine.IsBadCavalryStep(from.x, from.y, to.x, to.y, positions, 1, false), c.bad) << c.what;
    }
}

TEST_F(AIMoveSelectionsTest, AWithdrawalStepsAwayFromTheEnemyIntoEmptyHexesFirst)
{
    engine.enemy = {HexPos(5, 0)};
    const HexPos start(5, 4);
    const HexPos down = Next(start, Direction::Down);
    const HexPos downLeft = Next(start, Direction::DownLeft);
    const HexPos downRight = Next(start, Direction::DownRight);
    // With the enemy straight above, the three lower neighbours are the ones that gain distance. A
    // combat unit prefers those without friends and falls back on occupied ones when none is
    // empty. The wagon takes no notice of friends, so an occupied hex is a valid pick for it even
    // while one is empty.
    const struct {
        const char* what;
        const char* mover;
        std::vector<HexPos> friends;
        std::vector<HexPos> choices;
    } cases[] = {
        {"combat units, one empty hex", "1er Ligne", {down, downLeft}, {downRight}},
        {"combat units, no empty hex", "1er Ligne", {down, downLeft, downRight}, {down, downLeft, downRight}},
        {"a wagon", "Parc", {down, downLeft}, {down, downLeft, downRight}},
    };
    for (const auto& c : cases) {
        ClearUnits();
        Put(c.mover, start.x, start.y, UnitFlag::Travel);
        for (const HexPos& hex : c.friends)
            Put("3e Ligne", hex.x, hex.y, UnitFlag::Travel);
        const int positions[] = {1};
        // Where several hexes are equally good the pick is random. Each seed must give a member of
        // the allowed set, and repeating it makes a stray choice more likely to show.
        for (int seed = 1; seed <= 6; ++seed) {
            SeedRandom(seed, false);
            const HexPos step = engine.WithdrawStep(start.x, start.y, positions, 1);
            EXPECT_NE(std::find(c.choices.begin(), c.choices.end(), step), c.choices.end())
                << c.what << ": (" << step.x << ", " << step.y << ")";
        }
    }

    ClearUnits();
    Put("1er Ligne", start.x, start.y, UnitFlag::Travel);
    int positions[] = {1};
    // The 7 is the distance to reach. The unit starts 4 hexes from the enemy and has to gain 3,
    // each step leading farther away than the one before, and it halts as soon as it stands at 7.
    ASSERT_TRUE(engine.Withdraw(start.x, start.y, positions, 1, 7, false, path));
    const std::vector<HexPos> hexes = HexesOf(path);
    ASSERT_GE(hexes.size(), 2u);
    EXPECT_EQ(hexes.front(), start);
    for (std::size_t i = 1; i < hexes.size(); ++i)
        EXPECT_GT(engine.AIEnemyDistance(hexes[i].x, hexes[i].y),
                  engine.AIEnemyDistance(hexes[i - 1].x, hexes[i - 1].y));
    EXPECT_EQ(engine.AIEnemyDistance(hexes.back().x, hexes.back().y), 7);
    EXPECT_EQ(Stack(hexes.back().x, hexes.back().y).Count(), 1);
}

TEST_F(AIMoveSelectionsTest, AWithdrawalWithNowhereToGoIsNoAction)
{
    engine.enemy = {HexPos(5, 0)};
    const HexPos start(5, 4);
    Put("1er Ligne", start.x, start.y, UnitFlag::Travel);
    // Blocks the three neighbours that gain distance. The others are open but no farther from the
    // enemy, and a withdrawal does not use them, so the unit stays and the path remains empty.
    for (Direction d : {Direction::Down, Direction::DownLeft, Direction::DownRight}) {
        const HexPos n = Next(start, d);
        engine.SetTerrain(n.x, n.y, TerrainType::Blocked);
    }
    int positions[] = {1};
    EXPECT_FALSE(engine.Withdraw(start.x, start.y, positions, 1, 7, false, path));
    EXPECT_TRUE(HexesOf(path).empty());
    EXPECT_EQ(Stack(start.x, start.y).Count(), 1);
}

// The stack holds the unit at position 1 and five leaders behind it. The major has used movement
// and joins when moved leaders are allowed; the corps general joins when the march is kept; the
// general of the second formation joins in none of the cases.
TEST_F(AIMoveSelectionsTest, LeadersJoinTheSelectionOfTheirFormationOrOfOneBelowIt)
{
    const struct {
        const char* what;
        bool withSubordinates;
        bool keepMarch;
        bool allowMoved;
        std::vector<std::string> joined;
    } cases[] = {
        {"own formation", false, false, false, {"Col. Premier"}},
        {"with the division's commander", true, false, false, {"Col. Premier", "Gen. Premier"}},
        {"any level while marching", true, true, false, {"Col. Premier", "Gen. Premier", "Gen. Corps"}},
        {"moved leaders too", true, false, true, {"Col. Premier", "Maj. Second", "Gen. Premier"}},
    };
    for (const auto& c : cases) {
        ClearUnits();
        Put("1er Ligne", 3, 3, UnitFlag::Travel);
        Put("Col. Premier", 3, 3, UnitFlag::MarchMark);
        Put("Maj. Second", 3, 3).movementUsed = 1;
        Put("Gen. Premier", 3, 3, UnitFlag::MarchMark);
        Put("Gen. Corps", 3, 3);
        Put("Gen. Second", 3, 3);
        // AddLeaders writes the positions it finds behind the first count entries and raises
        // count. Eight places are enough for the unit and the five leaders.
        int positions[8] = {1};
        int count = 1;
        const bool added = engine.AddLeaders(3, 3, ItemNamed("1re Brigade"), positions, count, c.withSubordinates,
                                             c.keepMarch, c.allowMoved);
        EXPECT_TRUE(added) << c.what;
        std::vector<std::string> joined;
        for (int i = 1; i < count; ++i)
            joined.push_back(At(3, 3, positions[i]).DisplayName().Text());
        EXPECT_EQ(joined, c.joined) << c.what;
        // Position 2 is the colonel, who joins in each case. Joining costs him his march mark
        // unless the caller asks to keep it.
        EXPECT_EQ((At(3, 3, 2).flags & UnitFlag::MarchMark) != 0, c.keepMarch) << c.what;
    }
}

TEST_F(AIMoveSelectionsTest, ALeaderGoesToAFriendlyHexAndWithdrawsInsteadOfGoingElsewhere)
{
    engine.enemy = {HexPos(5, 0)};
    UnitState& leader = Put("Col. Premier", 5, 4);
    Put("1er Ligne", 5, 8, UnitFlag::Travel);
    // The reference points to the record in the stack at (5, 4), which the move takes out of that
    // stack. Passing a copy keeps the leader's data steady during the call.
    const UnitState copy = leader;
    ASSERT_TRUE(engine.MoveLeader(copy, 5, 4, 5, 8, path));
    EXPECT_EQ(HexesOf(path),
              (std::vector<HexPos>{HexPos(5, 4), HexPos(5, 5), HexPos(5, 6), HexPos(5, 7), HexPos(5, 8)}));
    EXPECT_EQ(Names(5, 8), (std::vector<std::string>{"1er Ligne", "Col. Premier"}));

    // No friend at the goal: the leader only draws back out of the enemy's reach.
    ClearUnits();
    path.Clear();
    const UnitState alone = Put("Col. Premier", 5, 4);
    const int radius = engine.LeaderRadius(alone);
    const bool moved = engine.MoveLeader(alone, 5, 4, 9, 4, path);
    EXPECT_EQ(Stack(9, 4).Count(), 0);
    // The leader moves just when the enemy is nearer than his radius. The test reads the radius
    // from the engine, so either outcome is accepted as long as it fits that rule.
    EXPECT_EQ(moved, engine.AIEnemyDistance(5, 4) < radius);
    if (moved) {
        const HexPos end = HexesOf(path).back();
        EXPECT_GE(engine.AIEnemyDistance(end.x, end.y), radius);
        EXPECT_EQ(Names(end.x, end.y), std::vector<std::string>{"Col. Premier"});
    }
}

// The enemy is exactly 5 hexes away and the stop distance is 5, so a plain march would not start.
// Following allows the first step to (5, 4), at distance 4, and the stop distance then holds the
// group there.
TEST_F(AIMoveSelectionsTest, AFollowingGroupTakesItsFirstStepEvenTowardTheEnemy)
{
    engine.enemy = {HexPos(5, 0)};
    Put("1er Ligne", 5, 5, UnitFlag::Travel);
    HexPos destination(5, 1);
    int positions[] = {1};
    ASSERT_TRUE(engine.Follow(5, 5, destination, positions, 1, 5, path));
    EXPECT_EQ(HexesOf(path), (std::vector<HexPos>{HexPos(5, 5), HexPos(5, 4)}));
    EXPECT_EQ(destination, HexPos(5, 4));
}

// The third argument decides whether streams count. The ford, the bridge and the creek road are
// near a crossing either way, while the road over a stream is one just when streams are included.
TEST_F(AIMoveSelectionsTest, AHexIsNearACrossingWhenABridgeFordOrRoadOverACreekLeavesIt)
{
    const HexPos hex(5, 5);
    const HexPos up = Next(hex, Direction::Up);
    const struct {
        const char* what;
        std::function<void()> build;
        bool withoutStreams;
        bool withStreams;
    } cases[] = {
        {"open ground", [] {}, false, false},
        {"a ford",
         [&] {
             engine.SetTerrain(up.x, up.y, TerrainType::Water);
             engine.SetHexside(hex.x, hex.y, Direction::Up, HexsideLayer::Path);
         },
         true, true},
        {"a bridge",
         [&] {
             engine.SetTerrain(up.x, up.y, TerrainType::Water);
             Bridge bridge;
             // The bridge stands on the upper water hex, so it has to open downward, toward the
             // hex being asked about.
             bridge.hexsides = DirectionSet(Direction(Direction::Down).Value());
             bridge.capacity = 100;
             engine.SetBridge(up.x, up.y, bridge);
         },
         true, true},
        {"a road over a creek",
         [&] {
             engine.SetHexside(hex.x, hex.y, Direction::Up, HexsideLayer::Creek);
             Road(hex.x, hex.y, Direction::Up);
         },
         true, true},
        {"a road over a stream",
         [&] {
             engine.SetHexside(hex.x, hex.y, Direction::Up, HexsideLayer::Stream);
             Road(hex.x, hex.y, Direction::Up);
         },
         false, true},
    };
    for (const auto& c : cases) {
        ClearGround();
        c.build();
        EXPECT_EQ(engine.IsNearCrossing(hex.x, hex.y, false), c.withoutStreams) << c.what;
        EXPECT_EQ(engine.IsNearCrossing(hex.x, hex.y, true), c.withStreams) << c.what;
    }
}

TEST_F(AIMoveSelectionsTest, AStepIntoWeakEnemySkirmishersPushesThemBackAndLeavesNoMovingMark)
{
    // Sets the optional rule that allows the push, replacing any other rules in force.
    engine._rules = OptionalRule::PushSkirmishers;
    const HexPos from(5, 6);
    const HexPos to = Next(from, Direction::Up);
    Put("1er Ligne", from.x, from.y);
    Put("Foot Regiment", to.x, to.y, UnitFlag::Skirmishers, Direction::Down).strength = 100;
    int positions[] = {1};
    int count = 1;
    ASSERT_TRUE(engine.Step(from.x, from.y, to.x, to.y, positions, count));
    EXPECT_EQ(Names(to.x, to.y), std::vector<std::string>{"1er Ligne"});
    EXPECT_EQ(At(to.x, to.y, 1).flags2 & UnitFlag2::Moving, 0u);
    bool pushed = false;
    // Which neighbour the skirmishers fall back to is not laid down here, so each one is searched
    // for a stack that holds just them.
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        const HexPos n = Next(to, d);
        pushed = pushed || Names(n.x, n.y) == std::vector<std::string>{"Foot Regiment"};
    }
    EXPECT_TRUE(pushed) << "the skirmishers stand next to the hex they left";
}

} // namespace
