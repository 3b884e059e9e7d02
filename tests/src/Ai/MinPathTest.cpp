// Tests of the path-finder's solver queries: the paths are the cheapest an exhaustive search
// finds, for every mover and path mode, on maps of terrain, hexsides, roads and stacks; the
// budget and the cost cap; the shared solver of a series of short queries; the profiles.
#include "PathBattle.h"
#include "ReferencePaths.h"
#include "RulesView.h"

#include "HexGeometry.h"
#include "Logging.h"
#include "TempHome.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using rulesbattle::HexesOf;

struct Mover {
    const char* name;
    unsigned flags;
};

// Every kind of mover the stack rules tell apart.
const Mover Movers[] = {
    {"1er Ligne", UnitFlag::Travel},                          // infantry in column
    {"1er Ligne", 0},                                         // infantry in line
    {"1er Cuirassiers", 0},                                   // mounted cavalry
    {"Batterie a pied", UnitFlag::Travel},                    // limbered foot artillery
    {"Batterie a cheval", UnitFlag::Travel},                  // limbered horse artillery
    {"Parc", 0},                                              // a supply wagon
    {"Gen. Corps", 0},                                        // a leader alone
    {"1er Ligne", UnitFlag::Travel | UnitFlag::CarriesBoats}, // a column with boats
    {"2e Ligne", UnitFlag::Travel | UnitFlag::Disordered},    // not in good order
};

class MinPathTest : public pathbattle::PathBattle {
public:
    // The path's hexes are adjacent, start and end where asked, and its walked cost.
    float WalkedCost(const XCList<HexPos>& list, HexPos from, HexPos to)
    {
        const std::vector<HexPos> hexes = HexesOf(list);
        EXPECT_FALSE(hexes.empty());
        if (hexes.empty())
            return -1.0f;
        EXPECT_EQ(hexes.front(), from);
        EXPECT_EQ(hexes.back(), to);
        std::vector<astar::State> states;
        for (const HexPos& hex : hexes)
            states.push_back(engine.StateOf(hex.x, hex.y));
        const std::optional<float> cost = ::WalkedCost(engine, states);
        EXPECT_TRUE(cost.has_value()) << "a step of the path cannot be taken";
        return cost.value_or(-1.0f);
    }

    // The query just made, checked against the exhaustive search of the same graph.
    void ExpectCheapest(int answer, const XCList<HexPos>& list, HexPos from, HexPos to, const std::string& what)
    {
        const std::optional<float> best =
            DijkstraCost(engine, engine.StateOf(from.x, from.y), engine.StateOf(to.x, to.y));
        if (!best) {
            EXPECT_EQ(answer, -1) << what;
            EXPECT_EQ(list.Count(), 0) << what;
            return;
        }
        ASSERT_GT(answer, 0) << what;
        EXPECT_EQ(WalkedCost(list, from, to), *best) << what;
    }

    // A plain short query without cap or budget: its steps and cost.
    std::pair<int, int> PlainQuery(HexPos from, HexPos to, int kind, XCList<HexPos>& list)
    {
        int cost = 0;
        const int steps = engine.ShortPath(from.x, from.y, to.x, to.y, list, cost, true, kind, PathPlain, 0);
        return {steps, cost};
    }

    const std::vector<std::pair<HexPos, HexPos>> Queries{
        {{1, 1}, {10, 10}}, {{10, 1}, {1, 10}}, {{5, 0}, {6, 11}}, {{0, 6}, {11, 5}}, {{2, 9}, {4, 2}}};

    std::vector<HexPos> Ends() const
    {
        std::vector<HexPos> ends;
        for (const auto& [from, to] : Queries) {
            ends.push_back(from);
            ends.push_back(to);
        }
        return ends;
    }
};

TEST_F(MinPathTest, SelectionPathsAreTheCheapestForEveryMover)
{
    int solved = 0;
    for (unsigned seed : {11u, 12u, 13u}) {
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y)
                Stack(x, y).Clear();
        RandomMap(seed, Ends());
        for (const auto& [from, to] : Queries)
            for (const Mover& mover : Movers) {
                Put(mover.name, from.x, from.y, mover.flags);
                for (int query = 0; query < 3; ++query) {
                    const int positions[] = {1};
                    int count = 1;
                    XCList<HexPos> list;
                    const bool slow = query == 2;
                    const int answer =
                        slow ? engine.SlowPath(from.x, from.y, to.x, to.y, positions, count, list, true, 250)
                             : engine.FastPath(from.x, from.y, to.x, to.y, positions, count, list, query == 1, 250);
                    std::ostringstream what;
                    what << "seed " << seed << ' ' << mover.name << " flags " << mover.flags << " query " << query
                         << " from " << from.x << ',' << from.y << " to " << to.x << ',' << to.y;
                    ExpectCheapest(answer, list, from, to, what.str());
                    EXPECT_EQ(answer, list.Count() > 0 ? list.Count() : -1);
                    solved += answer > 0;
                }
                Stack(from.x, from.y).Clear();
            }
    }
    // The maps leave most queries a path.
    EXPECT_GT(solved, 200);
}

TEST_F(MinPathTest, ShortPathsAreTheCheapestForEveryKindAndMode)
{
    int solved = 0;
    for (unsigned seed : {21u, 22u}) {
        RandomMap(seed, Ends());
        for (const auto& [from, to] : Queries)
            for (int mode : {PathPlain, PathUnobstructed, PathKeepsOrder})
                for (int kind = MoveView<Move>::OrderColumn; kind <= MoveView<Move>::OrderLeaders; ++kind) {
                    XCList<HexPos> list;
                    int cost = 0;
                    const int steps = engine.ShortPath(from.x, from.y, to.x, to.y, list, cost, true, kind, mode, 250);
                    std::ostringstream what;
                    what << "seed " << seed << " mode " << mode << " kind " << kind;
                    ExpectCheapest(steps > 0 ? steps + 1 : -1, list, from, to, what.str());
                    if (steps > 0) {
                        EXPECT_EQ(steps, list.Count() - 1);
                        EXPECT_EQ(static_cast<float>(cost), WalkedCost(list, from, to)) << what.str();
                        ++solved;
                    }
                }
    }
    EXPECT_GT(solved, 60);
}

// The estimate stays a lower bound when a mover's road or Clear cost is not its cheapest
// step: a rail at 1 where the pike costs 3, and a line that pays less in fields than in the open.
TEST_F(MinPathTest, PathsStayCheapestWhenTheRoadCostIsNotTheCheapestStep)
{
    ParameterData& table = engine._parameters;
    table._hexsideMoveCost[MoverColumnInfantry][LayerIndex(HexsideLayer::Pike)] = 3;
    table._hexsideMoveCost[MoverColumnInfantry][LayerIndex(HexsideLayer::Rail)] = 1;
    table._terrainMoveCost[MoverColumnInfantry][static_cast<int>(TerrainType::Clear)] = 4;
    table._terrainMoveCost[MoverLineInfantry][static_cast<int>(TerrainType::Clear)] = 3;
    table._terrainMoveCost[MoverLineInfantry][static_cast<int>(TerrainType::Field)] = 1;
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y)
            engine.SetTerrain(x, y, (x + y) % 3 == 0 ? TerrainType::Field : TerrainType::Clear);
    for (int y = 1; y < 11; ++y)
        Road(4, y, Direction::Down, HexsideLayer::Rail);
    for (int kind : {MoveView<Move>::OrderColumn, MoveView<Move>::OrderLine}) {
        XCList<HexPos> list;
        int cost = 0;
        const int steps = engine.ShortPath(4, 1, 4, 11, list, cost, true, kind, PathPlain, 0);
        EXPECT_LE(engine.CostScale(), 1);
        ExpectCheapest(steps + 1, list, HexPos(4, 1), HexPos(4, 11), "kind " + std::to_string(kind));
    }
    // Where no step is cheaper than the road cost, the estimate is the road cost.
    table._hexsideMoveCost[MoverColumnInfantry][LayerIndex(HexsideLayer::Rail)] = 5;
    table._hexsideMoveCost[MoverColumnInfantry][LayerIndex(HexsideLayer::Path)] = 4;
    table._hexsideMoveCost[MoverColumnInfantry][LayerIndex(HexsideLayer::Road)] = 3;
    table._bridgeMoveCost = 5;
    for (int& cost : table._terrainMoveCost[MoverColumnInfantry])
        cost = cost == 0 ? 0 : 4;
    XCList<HexPos> list;
    int cost = 0;
    engine.ShortPath(4, 1, 4, 11, list, cost, true, MoveView<Move>::OrderColumn, PathPlain, 0);
    EXPECT_EQ(engine.CostScale(), 3);
}

TEST_F(MinPathTest, AQueryFromAHexToItselfListsTheGoalOnce)
{
    Put("1er Ligne", 3, 3, UnitFlag::Travel);
    const int positions[] = {1};
    int count = 1;
    XCList<HexPos> list;
    EXPECT_EQ(engine.FastPath(3, 3, 3, 3, positions, count, list, false, 250), 0);
    EXPECT_EQ(HexesOf(list), std::vector<HexPos>{HexPos(3, 3)});
    int cost = 17;
    for (bool useSolver : {true, false}) {
        EXPECT_EQ(engine.ShortPath(3, 3, 3, 3, list, cost, useSolver, MoveView<Move>::OrderColumn, PathPlain, 250), 0);
        EXPECT_EQ(HexesOf(list), std::vector<HexPos>{HexPos(3, 3)});
        EXPECT_EQ(cost, 17);
    }
}

TEST_F(MinPathTest, AnEnclosedGoalHasNoPath)
{
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next())
        engine.SetHexside(6, 6, d, HexsideLayer::High);
    Put("1er Ligne", 2, 2, UnitFlag::Travel);
    const int positions[] = {1};
    int count = 1;
    XCList<HexPos> list;
    list.Append(HexPos(9, 9));
    EXPECT_EQ(engine.FastPath(2, 2, 6, 6, positions, count, list, false, 250), -1);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(engine.SlowPath(2, 2, 6, 6, positions, count, list, false, 250), -1);
    int cost = 0;
    for (bool useSolver : {true, false}) {
        list.Append(HexPos(9, 9));
        EXPECT_EQ(engine.ShortPath(2, 2, 6, 6, list, cost, useSolver, MoveView<Move>::OrderColumn, PathPlain, 250), -1);
        EXPECT_EQ(list.Count(), 0) << useSolver;
    }
    // Hexes off the map are no query.
    EXPECT_EQ(engine.FastPath(2, 2, 12, 3, positions, count, list, false, 250), -1);
    EXPECT_EQ(engine.ShortPath(-1, 0, 2, 2, list, cost, true, MoveView<Move>::OrderColumn, PathPlain, 250), -1);
}

// The budget is counted on the solver's clock, which here advances 1 ms at each reading: a
// query gets as many nodes as its budget has milliseconds.
TEST_F(MinPathTest, TheBudgetEndsASearchWithoutAPartialPath)
{
    _clock->perRead = std::chrono::milliseconds(1);
    Put("1er Ligne", 0, 0, UnitFlag::Travel);
    const int positions[] = {1};
    int count = 1;
    XCList<HexPos> list;
    EXPECT_EQ(engine.FastPath(0, 0, 11, 11, positions, count, list, false, 5), -1);
    EXPECT_EQ(list.Count(), 0);
    int cost = 0;
    EXPECT_EQ(engine.ShortPath(0, 0, 11, 11, list, cost, true, MoveView<Move>::OrderColumn, PathPlain, 5), -1);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(cost, 0);
    const int steps = engine.ShortPath(0, 0, 11, 11, list, cost, true, MoveView<Move>::OrderColumn, PathPlain, 10000);
    EXPECT_GT(steps, 0);
    // No budget: never timed out, however the clock runs.
    _clock->perRead = std::chrono::hours(1);
    EXPECT_GT(engine.FastPath(0, 0, 11, 11, positions, count, list, false, 0), 0);
}

// A plain query that ran out of its budget is kept as well: asked again under any cap while
// what it read holds, it answers the same without a search (the clock is read once, by the
// query itself); an edit of the map or another clock makes it search again.
TEST_F(MinPathTest, AShortQueryThatRanOutOfTimeIsNotSearchedAgain)
{
    _clock->perRead = std::chrono::milliseconds(1);
    const auto ask = [&](int cap) {
        const std::chrono::nanoseconds before = _clock->now;
        XCList<HexPos> list;
        int cost = cap;
        const int steps = engine.ShortPath(0, 0, 11, 11, list, cost, true, MoveView<Move>::OrderColumn, PathPlain, 5);
        if (steps < 0) {
            EXPECT_EQ(list.Count(), 0);
            EXPECT_EQ(cost, cap);
        }
        return std::pair(steps, (_clock->now - before) / _clock->perRead);
    };
    const auto searched = ask(0);
    EXPECT_EQ(searched.first, -1);
    EXPECT_GT(searched.second, 5);
    for (const int cap : {0, 1, 1000})
        EXPECT_EQ(ask(cap), std::pair(-1, std::int64_t{1})) << "cap " << cap;
    engine.SetTerrain(6, 0, TerrainType::Forest);
    EXPECT_EQ(ask(0), searched);
    EXPECT_EQ(ask(0), std::pair(-1, std::int64_t{1}));
    const auto clockAnew = [&] {
        engine.SetPathClock([clock = _clock] {
            clock->now += clock->perRead;
            return clock->now;
        });
    };
    clockAnew();
    EXPECT_EQ(ask(0), searched);
    // A clock that runs slower finds the path only once it is given anew.
    _clock->perRead = std::chrono::microseconds(1);
    EXPECT_EQ(ask(0).first, -1);
    clockAnew();
    EXPECT_GT(ask(0).first, 0);
}

TEST_F(MinPathTest, ACostCapBelowTheCheapestPathFindsNothing)
{
    XCList<HexPos> list;
    int best = 0;
    ASSERT_GT(engine.ShortPath(1, 1, 8, 9, list, best, true, MoveView<Move>::OrderLine, PathPlain, 0), 0);
    struct Case {
        int cap;
        int steps; // -1 none, 1 some
        int cost;
    };
    for (const Case& c : {Case{best - 1, -1, best - 1}, Case{best, 1, best}, Case{2 * best, 1, best}}) {
        int cost = c.cap;
        list.Append(HexPos(0, 0));
        const int steps = engine.ShortPath(1, 1, 8, 9, list, cost, true, MoveView<Move>::OrderLine, PathPlain, 0);
        EXPECT_EQ(steps > 0 ? 1 : steps, c.steps) << c.cap;
        EXPECT_EQ(list.Count() > 0, c.steps > 0) << c.cap;
        if (c.steps > 0) {
            EXPECT_EQ(cost, c.cost) << c.cap;
        }
    }
}

// A plain query asked again under other caps, greater or smaller, answers as a search made
// afresh under each cap: the same steps, cost and hexes, or none.
TEST_F(MinPathTest, APlainQueryAskedUnderOtherCapsAnswersAsAFreshSearch)
{
    struct Outcome {
        int steps;
        int cost;
        std::vector<HexPos> hexes;
        bool operator==(const Outcome&) const = default;
    };
    const auto ask = [&](HexPos from, HexPos to, int kind, int cap) {
        XCList<HexPos> list;
        int cost = cap;
        const int steps = engine.ShortPath(from.x, from.y, to.x, to.y, list, cost, true, kind, PathPlain, 0);
        return Outcome{steps, cost, HexesOf(list)};
    };
    // A search of its own under the cap: a solver that is not reset keeps no answer, and a
    // new series begins with a reset.
    const auto searched = [&](HexPos from, HexPos to, int kind, int cap) {
        engine.SetResetSolver(false);
        engine.SetShareNodes(false);
        const Outcome outcome = ask(from, to, kind, cap);
        engine.SetResetSolver(true);
        return outcome;
    };
    RandomMap(21u, Ends());
    for (const auto& [from, to] : Queries)
        for (int kind : {MoveView<Move>::OrderColumn, MoveView<Move>::OrderCavalry}) {
            const int best = searched(from, to, kind, 0).cost;
            ASSERT_GT(best, 1);
            const std::vector<int> caps{1, best - 1, best, best + 1, 0};
            for (const bool rising : {true, false}) {
                engine.ForgetKeptAnswers();
                for (std::size_t i = 0; i < caps.size(); ++i) {
                    const int cap = caps[rising ? i : caps.size() - 1 - i];
                    const Outcome again = ask(from, to, kind, cap);
                    EXPECT_EQ(again, searched(from, to, kind, cap))
                        << "cap " << cap << (rising ? " rising" : " falling");
                }
            }
        }
}

// A series of short queries sharing the solver answers as queries that each start afresh,
// also when the series changes mode or kind in between.
TEST_F(MinPathTest, ASharedSolverGivesTheSamePathsAsAFreshOne)
{
    RandomMap(31, Ends());
    struct Query {
        HexPos from, to;
        int kind, mode;
    };
    std::vector<Query> series;
    for (const auto& [from, to] : Queries)
        for (int mode : {PathPlain, PathKeepsOrder, PathPlain})
            for (int kind : {MoveView<Move>::OrderColumn, MoveView<Move>::OrderCavalry}) {
                series.push_back({from, to, kind, mode});
                series.push_back({to, from, kind, mode});
                series.push_back({from, to, kind, mode});
            }
    const auto run = [&](bool reset) {
        engine.SetResetSolver(reset);
        std::vector<std::pair<std::vector<HexPos>, int>> answers;
        for (const Query& q : series) {
            XCList<HexPos> list;
            int cost = 0;
            engine.ShortPath(q.from.x, q.from.y, q.to.x, q.to.y, list, cost, true, q.kind, q.mode, 0);
            answers.emplace_back(HexesOf(list), cost);
        }
        return answers;
    };
    const auto fresh = run(true);
    const auto shared = run(false);
    EXPECT_EQ(shared, fresh);
    ASSERT_NE(engine.Solver().Cache(), nullptr);
    EXPECT_GT(engine.Solver().Cache()->Hits(), 0u);
    engine.SetResetSolver(true);
}

// Queries that share only the solver's nodes take the same nodes as fresh ones, so they end
// alike under a budget too, and ask fewer step costs; a new series starts afresh.
TEST_F(MinPathTest, QueriesSharingTheSolversNodesSearchAsFreshOnes)
{
    RandomMap(32, Ends());
    _clock->perRead = std::chrono::milliseconds(1);
    struct Answer {
        std::vector<HexPos> hexes;
        int steps, cost;
        std::size_t expanded;
        bool operator==(const Answer&) const = default;
    };
    const auto run = [&](bool share, int budgetMs) {
        std::vector<Answer> answers;
        // The answers the other run kept would answer this one without a search.
        engine.ForgetKeptAnswers();
        engine.stepCosts = 0;
        engine.SetShareNodes(share);
        for (int kind : {MoveView<Move>::OrderColumn, MoveView<Move>::OrderCavalry})
            for (const HexPos& from : Ends()) {
                XCList<HexPos> list;
                int cost = 0;
                const int steps = engine.ShortPath(from.x, from.y, 6, 6, list, cost, true, kind, PathPlain, budgetMs);
                answers.push_back({HexesOf(list), steps, cost, engine.Solver().ExpandedNodes()});
            }
        engine.SetShareNodes(false);
        return std::pair(answers, engine.stepCosts);
    };
    for (int budgetMs : {0, 25}) {
        const auto [fresh, freshCosts] = run(false, budgetMs);
        const auto [shared, sharedCosts] = run(true, budgetMs);
        EXPECT_EQ(shared, fresh) << "budget " << budgetMs;
        EXPECT_LT(sharedCosts, freshCosts) << "budget " << budgetMs;
        const bool timedOut = std::any_of(fresh.begin(), fresh.end(), [](const Answer& a) { return a.steps < 0; });
        EXPECT_EQ(timedOut, budgetMs != 0);
    }
    // A series begun after the costs changed asks them again.
    const auto query = [&] {
        XCList<HexPos> list;
        int cost = 0;
        engine.ShortPath(1, 1, 10, 10, list, cost, true, MoveView<Move>::OrderCavalry, PathPlain, 0);
        return std::pair(HexesOf(list), cost);
    };
    engine.SetShareNodes(true);
    const auto before = query();
    for (int x = 0; x < engine.Width(); ++x)
        engine.SetTerrain(x, 4, x == 9 ? TerrainType::Clear : TerrainType::Water);
    engine.SetShareNodes(true);
    const auto shared = query();
    engine.SetShareNodes(false);
    EXPECT_EQ(shared, query());
    EXPECT_NE(shared, before);
}

TEST_F(MinPathTest, TheSolverIsSizedForTheMapItSearches)
{
    Build(90, 80);
    rulesbattle::SetMovementBattle(engine);
    XCList<HexPos> list;
    int cost = 0;
    EXPECT_GT(engine.ShortPath(0, 0, 89, 79, list, cost, true, MoveView<Move>::OrderColumn, PathPlain, 0), 0);
    EXPECT_GE(engine.Solver().Store().BlockSize(), 90u * 80u);
    EXPECT_EQ(engine.Solver().Store().BlockCount(), 0u); // every hex has its node in place
}

// The plain short paths of leaders read the map alone, and an answer asked again is kept
// while the map stays: each edit of what their steps read makes the kept answer wrong, and
// the query asked again after it is the cheapest on the edited map.
TEST_F(MinPathTest, ALeadersShortPathAskedAgainFollowsEachEditOfTheMap)
{
    struct Case {
        const char* what;
        // Edits the map on the path first found, and back.
        void (*edit)(MinPathTest&, const std::vector<HexPos>& path, bool on);
        bool river = false;
    };
    const Case cases[] = {
        {"blocked terrain",
         [](MinPathTest& t, const std::vector<HexPos>& path, bool on) {
             const HexPos hex = path[path.size() / 2];
             t.engine.SetTerrain(hex.x, hex.y, on ? TerrainType::Blocked : TerrainType::Clear);
         }},
        {"an abatis",
         [](MinPathTest& t, const std::vector<HexPos>& path, bool on) {
             for (const HexPos hex : path)
                 t.engine.SetFortification(hex.x, hex.y, on ? std::uint32_t{FortificationBits::Abatis} : 0u);
         }},
        {"breastworks",
         [](MinPathTest& t, const std::vector<HexPos>& path, bool on) {
             for (std::size_t i = 0; i + 1 < path.size(); ++i) {
                 DirectionSet sides;
                 if (on)
                     sides.Add(Direction::FromAdjacent(path[i].x, path[i].y, path[i + 1].x, path[i + 1].y));
                 t.engine.SetBreastworks(path[i].x, path[i].y, sides);
             }
         }},
        // A river across the map, crossed at one bridge that the edit takes away.
        {"a bridge",
         [](MinPathTest& t, const std::vector<HexPos>&, bool on) {
             Bridge bridge;
             if (!on) {
                 bridge.hexsides = DirectionSet(0x3f);
                 bridge.capacity = 100;
             }
             t.engine.SetBridge(5, 5, bridge);
         },
         true},
    };
    const HexPos from(1, 1);
    const HexPos to(10, 10);
    const auto query = [&](XCList<HexPos>& list) { return PlainQuery(from, to, MoveView<Move>::OrderLeaders, list); };
    for (const Case& c : cases) {
        if (c.river) {
            for (int x = 0; x < engine.Width(); ++x)
                engine.SetTerrain(x, 5, TerrainType::Water);
            c.edit(*this, {}, false);
        }
        XCList<HexPos> first;
        const auto [steps, cost] = query(first);
        ASSERT_GT(steps, 0) << c.what;
        const std::vector<HexPos> path = HexesOf(first);
        c.edit(*this, path, true);
        XCList<HexPos> again;
        const auto [stepsAgain, costAgain] = query(again);
        ExpectCheapest(stepsAgain > 0 ? stepsAgain + 1 : -1, again, from, to, c.what);
        if (stepsAgain > 0) {
            EXPECT_EQ(static_cast<float>(costAgain), WalkedCost(again, from, to)) << c.what;
        }
        EXPECT_TRUE(costAgain != cost || HexesOf(again) != path) << c.what;
        c.edit(*this, path, false);
        for (int x = 0; c.river && x < engine.Width(); ++x)
            engine.SetTerrain(x, 5, TerrainType::Clear);
    }
}

// A column's plain short path asked again follows the stacks on its road: a non-leader in a
// hex ahead takes the road rate into it away, and the answer is then the cheapest without
// it; with the hex empty again, the first answer comes back.
TEST_F(MinPathTest, AColumnsShortPathAskedAgainFollowsTheStacksOnItsRoad)
{
    ParameterData& table = engine._parameters;
    table._hexsideMoveCost[MoverColumnInfantry][LayerIndex(HexsideLayer::Road)] = 1;
    table._terrainMoveCost[MoverColumnInfantry][static_cast<int>(TerrainType::Clear)] = 4;
    for (int y = 1; y < 11; ++y)
        Road(4, y, Direction::Down);
    const HexPos from(4, 1);
    const HexPos to(4, 11);
    const auto query = [&](XCList<HexPos>& list) { return PlainQuery(from, to, MoveView<Move>::OrderColumn, list); };
    XCList<HexPos> first;
    const auto [steps, cost] = query(first);
    ASSERT_GT(steps, 0);
    Put("3e Ligne", 4, 6);
    XCList<HexPos> blocked;
    const auto [stepsBlocked, costBlocked] = query(blocked);
    ExpectCheapest(stepsBlocked + 1, blocked, from, to, "a stack on the road");
    EXPECT_GT(costBlocked, cost);
    Stack(4, 6).Clear();
    XCList<HexPos> again;
    EXPECT_EQ(query(again), std::pair(steps, cost));
    EXPECT_EQ(HexesOf(again), HexesOf(first));
}

// Guns and wagons weigh 150 on a bridge, cavalry 100, foot 50: a bridge for 100 carries
// the short paths of cavalry and infantry but not those of guns.
TEST_F(MinPathTest, ShortPathsOfGunsKeepOffBridgesTooWeakForThem)
{
    for (int x = 0; x < engine.Width(); ++x)
        engine.SetTerrain(x, 5, TerrainType::Water);
    Bridge bridge;
    bridge.hexsides = DirectionSet(0);
    bridge.hexsides.Add(Direction::Up);
    bridge.hexsides.Add(Direction::Down);
    bridge.capacity = 100;
    engine.SetBridge(4, 5, bridge);
    struct Case {
        int kind;
        bool crosses;
    };
    for (const Case& c : {Case{MoveView<Move>::OrderColumn, true}, Case{MoveView<Move>::OrderCavalry, true},
                          Case{MoveView<Move>::OrderArtillery, false}, Case{MoveView<Move>::OrderWagons, false}}) {
        XCList<HexPos> list;
        int cost = 0;
        const int steps = engine.ShortPath(4, 3, 4, 8, list, cost, true, c.kind, PathPlain, 0);
        EXPECT_EQ(steps > 0, c.crosses) << c.kind;
    }
}

TEST_F(MinPathTest, TheEstimateFactorFollowsTheMover)
{
    // Every cost of the tables at least its class's pike (or the line's Clear) cost.
    ParameterData& table = engine._parameters;
    const int pike = LayerIndex(HexsideLayer::Pike);
    table._hexsideMoveCost[MoverColumnInfantry][pike] = 2;
    table._hexsideMoveCost[MoverCavalry][pike] = 3;
    table._hexsideMoveCost[MoverArtillery][pike] = 4;
    table._hexsideMoveCost[MoverSupplyWagon][pike] = 5;
    table._terrainMoveCost[MoverLineInfantry][static_cast<int>(TerrainType::Clear)] = 6;
    for (int mover = 0; mover < MoverClassCount; ++mover) {
        const int least = mover == MoverLineInfantry ? 6 : table._hexsideMoveCost[mover][pike];
        for (int& cost : table._terrainMoveCost[mover])
            cost = cost == 0 ? 0 : std::max(cost, least);
        for (HexsideLayer road : {HexsideLayer::Path, HexsideLayer::Road, HexsideLayer::Rail}) {
            int& cost = table._hexsideMoveCost[mover][LayerIndex(road)];
            cost = cost == 0 ? 0 : std::max(cost, least);
        }
    }
    table._bridgeMoveCost = 9;
    struct Case {
        const char* name;
        unsigned flags;
        int scale;
    };
    for (const Case& c :
         {Case{"1er Ligne", UnitFlag::Travel, 2}, Case{"1er Ligne", 0, 6}, Case{"1er Cuirassiers", 0, 3},
          Case{"Batterie a pied", UnitFlag::Travel, 4}, Case{"Parc", 0, 5},
          // on foot where horses cannot go, leaders pay the column's costs
          Case{"Gen. Corps", 0, 2}, Case{"1er Ligne", UnitFlag::Travel | UnitFlag::CarriesBoats, 1}}) {
        Stack(2, 2).Clear();
        Put(c.name, 2, 2, c.flags);
        const int positions[] = {1};
        int count = 1;
        XCList<HexPos> list;
        engine.FastPath(2, 2, 6, 6, positions, count, list, false, 0);
        EXPECT_EQ(engine.CostScale(), c.scale) << c.name << ' ' << c.flags;
        EXPECT_EQ(engine.EstimateCost(engine.StateOf(2, 2), engine.StateOf(6, 6)),
                  static_cast<float>(c.scale * HexDistance(2, 2, 6, 6)));
    }
    // Each step costs 1 when a formation keeps its order.
    XCList<HexPos> list;
    int cost = 0;
    engine.ShortPath(2, 2, 6, 6, list, cost, true, MoveView<Move>::OrderColumn, PathKeepsOrder, 0);
    EXPECT_EQ(engine.CostScale(), 1);
}

// The surcharges of the computer opponent's fast and cautious paths (allowance 12 for the
// infantry, 16 for the cuirassiers), step by step.
TEST_F(MinPathTest, FastAndSlowStepsAreSurchargedForObstruction)
{
    engine.SetTerrain(3, 2, TerrainType::Forest);
    engine.SetTerrain(5, 2, TerrainType::Forest);
    engine.SetFortification(3, 2, FortificationBits::Abatis);
    engine.SetFortification(5, 2, FortificationBits::Abatis);
    Put("1er Cuirassiers", 3, 3);
    Put("1er Ligne", 5, 3, UnitFlag::Travel);
    const auto stepCost = [&](int x, int mode, int formed) {
        engine.formedDistance = formed;
        const int positions[] = {1};
        int count = 1;
        XCList<HexPos> list;
        if (mode == PathFast)
            engine.FastPath(x, 3, x, 0, positions, count, list, false, 0);
        else
            engine.SlowPath(x, 3, x, 0, positions, count, list, false, 0);
        return engine.StepCost(x, 3, x, 2);
    };
    struct Case {
        int x, mode, formed, cost;
    };
    for (const Case& c : {Case{3, PathFast, 20, 16}, Case{3, PathFast, 10, 24}, Case{3, PathSlow, 20, 32},
                          Case{5, PathFast, 20, 12}, Case{5, PathSlow, 20, 24}})
        EXPECT_EQ(stepCost(c.x, c.mode, c.formed), c.cost) << c.x << ' ' << c.mode << ' ' << c.formed;
    // A road step is never surcharged: the column pays its road rate.
    Road(5, 3, Direction::Up);
    EXPECT_EQ(stepCost(5, PathFast, 20), 2);
}

// A lake across the map, rows 2 to 4: only boats cross it.
TEST_F(MinPathTest, StacksWithBoatsPayHalfTheirAllowanceForEachWaterHex)
{
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 2; y <= 4; ++y)
            engine.SetTerrain(x, y, TerrainType::Water);
    Put("1er Ligne", 3, 6, UnitFlag::Travel | UnitFlag::CarriesBoats);
    const int positions[] = {1};
    int count = 1;
    XCList<HexPos> list;
    ASSERT_GT(engine.FastPath(3, 6, 3, 0, positions, count, list, false, 0), 0);
    EXPECT_EQ(engine.CostScale(), 1);
    EXPECT_EQ(engine.StepCost(3, 5, 3, 4), 6);
    EXPECT_EQ(engine.StepCost(3, 4, 3, 3), 6);
    EXPECT_EQ(WalkedCost(list, HexPos(3, 6), HexPos(3, 0)), 2 + 3 * 6 + 2 + 2);
    // Without boats the lake is closed to them.
    Stack(3, 6).Clear();
    Put("1er Ligne", 3, 6, UnitFlag::Travel);
    EXPECT_EQ(engine.FastPath(3, 6, 3, 0, positions, count, list, false, 0), -1);
}

TEST_F(MinPathTest, AStepIntoAClashingOwnStackCostsThreeAllowances)
{
    Put("1er Ligne", 3, 3, UnitFlag::Travel);
    Put("3e Ligne", 3, 2);
    const int positions[] = {1};
    int count = 1;
    XCList<HexPos> list;
    engine.FastPath(3, 3, 3, 0, positions, count, list, false, 0);
    EXPECT_EQ(engine.StepCost(3, 3, 3, 2), 36);
}

TEST_F(MinPathTest, APathLogLineIsWrittenOnlyWithTheComputerLogLevel)
{
    TempHome home;
    const std::string path = (home.Path() / "path.log").string();
    const std::string before = LogFilePath(LogFile::Path);
    SetLogFilePath(LogFile::Path, path);
    Put("1er Ligne", 3, 4, UnitFlag::Travel);
    const int positions[] = {1};
    int count = 1;
    XCList<HexPos> list;
    engine.FastPath(3, 4, 10, 12 - 1, positions, count, list, false, 0);
    EXPECT_FALSE(std::ifstream(path).good());
    _ai_loglevel = 1;
    engine.FastPath(3, 4, 10, 11, positions, count, list, false, 0);
    // A query from a hex to itself is answered without a search and leaves no line.
    EXPECT_EQ(engine.FastPath(3, 4, 3, 4, positions, count, list, false, 0), 0);
    int cost = 0;
    EXPECT_EQ(engine.ShortPath(3, 4, 3, 4, list, cost, true, 0, 1, 250), 0);
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next())
        engine.SetHexside(9, 9, d, HexsideLayer::High);
    engine.SlowPath(3, 4, 9, 9, positions, count, list, false, 0);
    _ai_loglevel = 0;
    SetLogFilePath(LogFile::Path, before);
    std::ifstream in(path);
    std::string solved, failed;
    std::getline(in, solved);
    std::getline(in, failed);
    EXPECT_EQ(solved, "+FAST: 003/004 -> 010/011 Range: 011 Ret: 0 in 0.0000 seconds.");
    EXPECT_EQ(failed, "-SLOW: 003/004 -> 009/009 Range: 008 Ret: 1 in 0.0000 seconds.");
    std::string more;
    EXPECT_FALSE(std::getline(in, more)) << more;
}

} // namespace
