// Tests of the path-finder's tests before a search: queries that can only end without a path
// are answered so without the solver taking a node, only where an exhaustive search finds
// none, and a map edited after its areas were built is not answered from them.
#include "PathBattle.h"
#include "ReferencePaths.h"
#include "RulesView.h"

#include <sstream>
#include <string>

namespace {

class MinPathReachTest : public pathbattle::PathBattle {
public:
    // A Water column across the map at x 6: no mover without boats crosses it.
    void River()
    {
        for (int y = 0; y < engine.Height(); ++y)
            engine.SetTerrain(6, y, TerrainType::Water);
    }

    // The selection stays for Joined, whose steps read it.
    int Fast(HexPos from, HexPos to, bool slow = false)
    {
        int count = 1;
        XCList<HexPos> list;
        return slow ? engine.SlowPath(from.x, from.y, to.x, to.y, _positions, count, list, true, 0)
                    : engine.FastPath(from.x, from.y, to.x, to.y, _positions, count, list, true, 0);
    }

    int Short(HexPos from, HexPos to, int kind, int mode)
    {
        XCList<HexPos> list;
        int cost = 0;
        return engine.ShortPath(from.x, from.y, to.x, to.y, list, cost, true, kind, mode, 0);
    }

    // Whether the graph of the query just made joins the two hexes.
    bool Joined(HexPos from, HexPos to)
    {
        return DijkstraCost(engine, engine.StateOf(from.x, from.y), engine.StateOf(to.x, to.y)).has_value();
    }

    std::size_t Expanded() const { return engine.Solver().ExpandedNodes(); }

private:
    const int _positions[1] = {1};
};

// A goal that no hex can step into is no path for every solver query, before any node.
TEST_F(MinPathReachTest, AGoalNoHexCanEnterIsNoPathBeforeAnyNode)
{
    struct Case {
        const char* what;
        HexPos goal;
        void (*shut)(MinPathReachTest&, HexPos);
        bool keepsOrderToo; // Blocked terrain does not disorder a formation
    };
    const Case cases[] = {
        {"walled by High hexsides",
         {9, 8},
         [](MinPathReachTest& t, HexPos g) {
             for (Direction d = Direction::Up; d.IsHexside(); d = d.Next())
                 t.engine.SetHexside(g.x, g.y, d, HexsideLayer::High);
         },
         true},
        {"Blocked terrain",
         {9, 3},
         [](MinPathReachTest& t, HexPos g) { t.engine.SetTerrain(g.x, g.y, TerrainType::Blocked); },
         false},
    };
    Put("1er Ligne", 2, 2, UnitFlag::Travel);
    const HexPos from(2, 2);
    for (const Case& c : cases) {
        c.shut(*this, c.goal);
        EXPECT_EQ(Fast(from, c.goal), -1) << c.what;
        EXPECT_EQ(Expanded(), 0u) << c.what;
        EXPECT_EQ(Fast(from, c.goal, true), -1) << c.what;
        EXPECT_EQ(Expanded(), 0u) << c.what;
        for (int mode : {PathPlain, PathUnobstructed, PathKeepsOrder}) {
            if (mode == PathKeepsOrder && !c.keepsOrderToo)
                continue;
            EXPECT_EQ(Short(from, c.goal, MoveView<Move>::OrderColumn, mode), -1) << c.what << " mode " << mode;
            EXPECT_EQ(Expanded(), 0u) << c.what << " mode " << mode;
        }
        // A neighbour of the goal is still reached.
        EXPECT_GT(Fast(from, HexPos(c.goal.x - 1, c.goal.y)), 0) << c.what;
    }
}

// Across a river only the movers with boats find a path; the others search once, and then
// answer from the areas of their class wherever they start on the same bank.
TEST_F(MinPathReachTest, AMoverThatFailedOnceAnswersFromItsAreasThereafter)
{
    struct Case {
        const char* name;
        unsigned flags;
        bool slow;
        bool crosses;
    };
    const Case cases[] = {
        {"1er Ligne", 0, false, false},
        {"1er Ligne", UnitFlag::Travel, true, false},
        {"1er Cuirassiers", 0, false, false},
        {"Batterie a pied", UnitFlag::Travel, false, false},
        {"1er Ligne", UnitFlag::Travel | UnitFlag::CarriesBoats, false, true},
    };
    River();
    const HexPos goal(10, 5);
    for (const Case& c : cases) {
        std::ostringstream what;
        what << c.name << " flags " << c.flags << (c.slow ? " slow" : " fast");
        for (const HexPos from : {HexPos(1, 5), HexPos(2, 9), HexPos(4, 1)}) {
            Put(c.name, from.x, from.y, c.flags);
            const int answer = Fast(from, goal, c.slow);
            EXPECT_EQ(answer > 0, c.crosses) << what.str();
            EXPECT_EQ(Joined(from, goal), c.crosses) << what.str();
            if (!c.crosses && !(from == HexPos(1, 5)))
                EXPECT_EQ(Expanded(), 0u) << what.str() << " from " << from.x << ',' << from.y;
            else
                EXPECT_GT(Expanded(), 0u) << what.str();
            Stack(from.x, from.y).Clear();
        }
    }
    // A column's plain short paths share the class of the column that failed above.
    for (const HexPos from : {HexPos(1, 5), HexPos(3, 3)}) {
        EXPECT_EQ(Short(from, goal, MoveView<Move>::OrderColumn, PathPlain), -1);
        EXPECT_EQ(Expanded(), 0u);
    }
}

// Areas built before an edit of the map are never the reason for a "no path" after it. Each
// case moves another class of mover, whose areas are first built on the river.
TEST_F(MinPathReachTest, AnEditedMapIsLabelledAgainBeforeItAnswersNoPath)
{
    struct Case {
        const char* what;
        unsigned flags;
        void (*open)(MinPathReachTest&);
    };
    const Case cases[] = {
        {"a ford", 0, [](MinPathReachTest& t) { t.engine.SetTerrain(6, 4, TerrainType::Clear); }},
        {"frost", UnitFlag::Travel, [](MinPathReachTest& t) { t.engine._season = SeasonFrozen; }},
        // The last hex of a column, and the bridges kept beside the map, are compared too.
        {"a ford in the last row", 0,
         [](MinPathReachTest& t) { t.engine.SetTerrain(6, t.engine.Height() - 1, TerrainType::Clear); }},
        {"a bridge", UnitFlag::Travel,
         [](MinPathReachTest& t) {
             Bridge bridge;
             bridge.hexsides = DirectionSet(0x3f);
             bridge.capacity = 200;
             t.engine.SetBridge(6, 4, bridge);
         }},
        {"a whole map assigned", 0,
         [](MinPathReachTest& t) {
             Map forded = t.engine;
             forded.SetTerrain(6, 7, TerrainType::Clear);
             static_cast<Map&>(t.engine) = forded;
         }},
    };
    const HexPos goal(10, 5);
    const auto season = engine._season;
    for (const Case& c : cases) {
        engine._season = season;
        engine.SetBridge(6, 4, Bridge{});
        River();
        for (const HexPos from : {HexPos(1, 5), HexPos(2, 2)}) {
            Put("1er Ligne", from.x, from.y, c.flags);
            ASSERT_EQ(Fast(from, goal), -1) << c.what;
            Stack(from.x, from.y).Clear();
        }
        ASSERT_EQ(Expanded(), 0u) << c.what;
        c.open(*this);
        Put("1er Ligne", 2, 2, c.flags);
        ASSERT_TRUE(Joined(HexPos(2, 2), goal)) << c.what;
        EXPECT_GT(Fast(HexPos(2, 2), goal), 0) << c.what;
        Stack(2, 2).Clear();
    }
}

// A bridge built after the areas of several classes answers each of them as a build on the
// new map would: the first query after it asks again the steps at the bridge for every class.
TEST_F(MinPathReachTest, ABridgeBuiltOpensTheRiverToEveryClassWithAreas)
{
    struct Case {
        const char* name;
        unsigned flags;
    };
    const Case cases[] = {
        {"1er Ligne", UnitFlag::Travel},
        {"Batterie a pied", UnitFlag::Travel},
        {"1er Cuirassiers", UnitFlag::Travel},
    };
    River();
    const HexPos goal(10, 5);
    for (const Case& c : cases)
        for (const HexPos from : {HexPos(1, 5), HexPos(2, 2)}) {
            Put(c.name, from.x, from.y, c.flags);
            ASSERT_EQ(Fast(from, goal), -1) << c.name;
            Stack(from.x, from.y).Clear();
        }
    ASSERT_EQ(Expanded(), 0u);
    Bridge bridge;
    bridge.hexsides = DirectionSet(0x3f);
    bridge.capacity = 200;
    engine.SetBridge(6, 4, bridge);
    for (const Case& c : cases) {
        Put(c.name, 2, 2, c.flags);
        ASSERT_TRUE(Joined(HexPos(2, 2), goal)) << c.name;
        EXPECT_GT(Fast(HexPos(2, 2), goal), 0) << c.name;
        Stack(2, 2).Clear();
    }
}

// A map written over with what it held is still the one the areas were built on: the
// "no" comes from them, also for a stack that starts elsewhere on the same bank.
TEST_F(MinPathReachTest, AMapRewrittenWithItsOwnValuesStillAnswersFromItsAreas)
{
    River();
    const HexPos goal(10, 5);
    Put("1er Ligne", 1, 5, 0);
    ASSERT_EQ(Fast(HexPos(1, 5), goal), -1);
    ASSERT_GT(Expanded(), 0u);
    Stack(1, 5).Clear();
    const HexPos starts[] = {HexPos(2, 2), HexPos(3, 8), HexPos(4, 4)};
    for (const HexPos from : starts) {
        River();
        engine.SetBridge(6, 4, Bridge{});
        Put("1er Ligne", from.x, from.y, 0);
        EXPECT_EQ(Fast(from, goal), -1) << from.x << ',' << from.y;
        EXPECT_EQ(Expanded(), 0u) << from.x << ',' << from.y;
        Stack(from.x, from.y).Clear();
    }
}

// On random maps with stacks, every query answered without a node has no path, and the
// others are found as before.
TEST_F(MinPathReachTest, OnRandomMapsOnlyPairsWithoutAPathAreAnsweredUnsearched)
{
    const char* const movers[] = {"1er Ligne", "1er Cuirassiers", "Batterie a cheval", "Parc", "Gen. Corps"};
    int unsearched = 0;
    int found = 0;
    for (unsigned seed : {31u, 32u, 33u}) {
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y)
                Stack(x, y).Clear();
        RandomMap(seed, {});
        for (const char* mover : movers)
            for (int from = 0; from < engine.Width() * engine.Height(); from += 7) {
                const HexPos start(from % engine.Width(), from / engine.Width());
                if (Stack(start.x, start.y).Count() != 0)
                    continue;
                Put(mover, start.x, start.y, UnitFlag::Travel);
                for (const HexPos goal : {HexPos(5, 5), HexPos(11, 0), HexPos(0, 11)}) {
                    std::ostringstream what;
                    what << "seed " << seed << ' ' << mover << " from " << start.x << ',' << start.y << " to " << goal.x
                         << ',' << goal.y;
                    const int answer = Fast(start, goal, from % 2 == 1);
                    const bool joined = Joined(start, goal);
                    EXPECT_EQ(answer > 0 || start == goal, joined) << what.str();
                    unsearched += answer < 0 && Expanded() == 0;
                    found += answer > 0;
                }
                Stack(start.x, start.y).Clear();
            }
    }
    EXPECT_GT(unsearched, 0);
    EXPECT_GT(found, 0);
}

} // namespace
