// The solver's rules on small graphs: the cheapest path, start = end, cost caps, time budgets
// on a test clock, impassable steps, the route cache, reset and resize.
#include "GridGraph.h"
#include "ReferencePaths.h"
#include "TableGraph.h"
#include "astar/Solver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using astar::kImpassable;
using astar::PathResult;
using astar::Solver;
using astar::State;
using namespace std::chrono_literals;

namespace {

struct Answer {
    PathResult result;
    std::vector<State> path;
    float cost;
};

// Starts with a path and cost the solver must overwrite.
Answer SolveOn(Solver& solver, State start, State end, float cap = 0.0f, int budgetMs = 0)
{
    Answer answer{PathResult::NoSolution, {777, 778}, cap};
    answer.result = solver.Solve(start, end, answer.path, answer.cost, budgetMs);
    return answer;
}

// 1 -> 2 -> 3 costs 1 + 1, the direct step 1 -> 3 costs 3.
TableGraph Triangle()
{
    TableGraph graph;
    graph.AddStep(1, 2, 1.0f);
    graph.AddStep(2, 3, 1.0f);
    graph.AddStep(1, 3, 3.0f);
    return graph;
}

// 0 -> 1 -> ... -> 9, each step costing 1.
TableGraph Chain()
{
    TableGraph graph;
    for (State s = 0; s < 9; ++s)
        graph.AddStep(s, s + 1, 1.0f);
    return graph;
}

// A clock that moves on by a fixed step each time it is read.
struct StepClock {
    std::chrono::nanoseconds now{0};
    std::chrono::nanoseconds step{0};
    int reads = 0;

    astar::Clock AsClock()
    {
        return [this] {
            ++reads;
            const auto time = now;
            now += step;
            return time;
        };
    }
};

} // namespace

TEST(Solver, StartIsEndAnswersAnEmptyPathAtNoCostWithoutAskingTheGraph)
{
    for (bool useCache : {false, true}) {
        for (float cap : {0.0f, 5.0f}) {
            TableGraph graph = Triangle();
            Solver solver(graph, 16, 6, useCache);
            const Answer answer = SolveOn(solver, 2, 2, cap, 100);
            EXPECT_EQ(answer.result, PathResult::StartIsEnd);
            EXPECT_TRUE(answer.path.empty());
            EXPECT_EQ(answer.cost, 0.0f);
            EXPECT_EQ(graph.Calls(), 0);
        }
    }
}

TEST(Solver, TakesTheCheapestPathFromStartToEndInclusive)
{
    for (bool useCache : {false, true}) {
        TableGraph graph = Triangle();
        Solver solver(graph, 16, 6, useCache);
        const Answer answer = SolveOn(solver, 1, 3);
        EXPECT_EQ(answer.result, PathResult::Solved);
        EXPECT_EQ(answer.path, (std::vector<State>{1, 2, 3}));
        EXPECT_EQ(answer.cost, 2.0f);
        EXPECT_EQ(solver.ExpandedNodes(), 3u);
    }
}

// A path through states of every kind the store keeps: in place, in the first block's tail,
// in a block past it, at either side of the first hashed state and the highest state (whose
// bits are those of no node), against a dearer way through blocks; again after a reset.
TEST(Solver, FindsPathsThroughStatesInPlaceInBlocksAndHashed)
{
    constexpr State kHighest = std::numeric_limits<State>::max();
    for (bool useCache : {false, true}) {
        TableGraph graph;
        Solver solver(graph, 6, 6, useCache); // blocks of 8 states, the first with a tail of 2
        const State hashed = solver.Store().HashedFrom();
        const std::vector<State> cheap{2, 7, 30, hashed - 1, hashed, kHighest, hashed + 9, 1};
        for (std::size_t i = 0; i + 1 < cheap.size(); ++i)
            graph.AddStep(cheap[i], cheap[i + 1], 1.0f);
        graph.AddStep(2, 100, 4.0f);
        graph.AddStep(100, 1, 4.0f);
        for (int search = 0; search < 2; ++search) {
            const Answer answer = SolveOn(solver, 2, 1);
            EXPECT_EQ(answer.result, PathResult::Solved) << useCache;
            EXPECT_EQ(answer.path, cheap) << useCache;
            EXPECT_EQ(answer.cost, 7.0f) << useCache;
            EXPECT_EQ(WalkedCost(graph, answer.path), 7.0f);
            solver.Reset();
        }
    }
}

TEST(Solver, ACostCapStopsTheSearchAtTheFirstTotalAboveIt)
{
    struct Case {
        float cap;
        PathResult result;
        float cost;
        std::size_t pathLength;
    };
    const Case cases[] = {
        {0.0f, PathResult::Solved, 2.0f, 3},      {1.5f, PathResult::OverCostCap, 2.0f, 0},
        {2.0f, PathResult::Solved, 2.0f, 3},      {3.0f, PathResult::Solved, 2.0f, 3},
        {0.5f, PathResult::OverCostCap, 1.0f, 0}, // the step to 2 already costs more
    };
    for (const Case& c : cases) {
        TableGraph graph = Triangle();
        Solver solver(graph, 16, 6, false);
        const Answer answer = SolveOn(solver, 1, 3, c.cap);
        EXPECT_EQ(answer.result, c.result) << c.cap;
        EXPECT_EQ(answer.cost, c.cost) << c.cap;
        EXPECT_EQ(answer.path.size(), c.pathLength) << c.cap;
    }
}

TEST(Solver, AStartWhoseEstimateIsAboveTheCapEndsBeforeAnyNeighbourIsAsked)
{
    TableGraph graph = Triangle();
    graph.SetEstimate(1, 2.0f);
    Solver solver(graph, 16, 6, true);
    const Answer answer = SolveOn(solver, 1, 3, 1.0f);
    EXPECT_EQ(answer.result, PathResult::OverCostCap);
    EXPECT_EQ(answer.cost, 2.0f);
    EXPECT_TRUE(answer.path.empty());
    EXPECT_EQ(solver.ExpandedNodes(), 1u);
    EXPECT_EQ(graph.adjacentCalls, 0);
    EXPECT_EQ(solver.Cache()->Count(), 0u); // nothing is known of the pair
}

TEST(Solver, TheBudgetCountsWholeMillisecondsOnTheSolversClockBeforeEachNodeIsTaken)
{
    struct Case {
        int budgetMs;
        std::chrono::nanoseconds step;
        PathResult result;
        std::size_t expanded;
        int reads;
    };
    // Ten nodes must be taken to reach the end of the chain.
    const Case cases[] = {
        {0, 1ms, PathResult::Solved, 10, 0},   {-5, 1ms, PathResult::Solved, 10, 0},
        {11, 1ms, PathResult::Solved, 10, 11}, {10, 1ms, PathResult::TimedOut, 9, 11},
        {3, 1ms, PathResult::TimedOut, 2, 4},  {1, 999us, PathResult::TimedOut, 1, 3},
        {1, 0ms, PathResult::Solved, 10, 11},
    };
    for (const Case& c : cases) {
        TableGraph graph = Chain();
        StepClock clock{.step = c.step};
        Solver solver(graph, 16, 6, true, clock.AsClock());
        const Answer answer = SolveOn(solver, 0, 9, 0.0f, c.budgetMs);
        EXPECT_EQ(answer.result, c.result) << c.budgetMs;
        EXPECT_EQ(solver.ExpandedNodes(), c.expanded) << c.budgetMs;
        EXPECT_EQ(clock.reads, c.reads) << c.budgetMs;
        if (c.result == PathResult::TimedOut) {
            EXPECT_TRUE(answer.path.empty());
            EXPECT_EQ(answer.cost, 0.0f);
        } else {
            EXPECT_EQ(answer.cost, 9.0f);
            EXPECT_EQ(answer.path.size(), 10u);
        }
    }
}

TEST(Solver, ASearchThatTimedOutLeavesNothingBehindForTheNext)
{
    TableGraph graph = Chain();
    StepClock clock{.step = 1ms};
    Solver solver(graph, 16, 6, true, clock.AsClock());
    EXPECT_EQ(SolveOn(solver, 0, 9, 0.0f, 2).result, PathResult::TimedOut);
    EXPECT_EQ(solver.Cache()->Count(), 0u);
    const Answer answer = SolveOn(solver, 0, 9);
    EXPECT_EQ(answer.result, PathResult::Solved);
    EXPECT_EQ(answer.cost, 9.0f);
}

TEST(Solver, StepsThatCannotBeTakenAreNeverTaken)
{
    const float unusable[] = {kImpassable,
                              -1.0f,
                              -std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::quiet_NaN(),
                              -std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity()};
    for (float cost : unusable) {
        TableGraph graph;
        graph.AddStep(1, 2, cost);
        graph.AddStep(1, 3, cost);
        graph.AddStep(2, 3, 1.0f);
        Solver solver(graph, 16, 6, false);
        const Answer answer = SolveOn(solver, 1, 3);
        EXPECT_EQ(answer.result, PathResult::NoSolution) << cost;
        EXPECT_TRUE(answer.path.empty());
        EXPECT_EQ(answer.cost, 0.0f);
        EXPECT_EQ(solver.ExpandedNodes(), 1u);
        EXPECT_EQ(graph.adjacentCalls, 1);
    }
}

// The costs at the edges of those that can be taken: nothing (of either sign), the least and
// the most short of impassable.
TEST(Solver, StepsOfEveryCostFromNothingToJustShortOfImpassableAreTaken)
{
    const float usable[] = {0.0f, -0.0f, std::numeric_limits<float>::denorm_min(), std::nextafter(kImpassable, 0.0f)};
    for (float cost : usable) {
        TableGraph graph;
        graph.AddStep(1, 3, cost);
        Solver solver(graph, 16, 6, false);
        const Answer answer = SolveOn(solver, 1, 3);
        EXPECT_EQ(answer.result, PathResult::Solved) << cost;
        EXPECT_EQ(answer.path, (std::vector<State>{1, 3})) << cost;
        EXPECT_EQ(answer.cost, cost) << cost;
    }
}

// A state offered more than once in one answer is reached once, at the cheapest of its steps.
TEST(Solver, AStateOfferedTwiceByOneNodeIsReachedOnceAtItsCheaperStep)
{
    struct Case {
        float first, second;
    };
    for (const Case c : {Case{5.0f, 2.0f}, Case{2.0f, 5.0f}, Case{kImpassable, 2.0f}, Case{2.0f, 2.0f}}) {
        for (bool offerRoom : {true, false}) {
            TableGraph graph;
            graph.AddStep(0, 1, c.first);
            graph.AddStep(0, 1, c.second);
            graph.AddStep(0, 2, 4.5f);
            graph.AddStep(1, 2, 1.0f);
            graph.offerRoom = offerRoom;
            Solver solver(graph, 16, 6, false);
            const Answer answer = SolveOn(solver, 0, 2);
            EXPECT_EQ(answer.result, PathResult::Solved) << c.first << " " << c.second;
            EXPECT_EQ(answer.path, (std::vector<State>{0, 1, 2})) << c.first << " " << c.second;
            EXPECT_EQ(answer.cost, 3.0f) << c.first << " " << c.second;
            EXPECT_EQ(solver.ExpandedNodes(), 3u) << c.first << " " << c.second;
        }
    }
}

TEST(Solver, TheRouteCacheAnswersRepeatedQueriesWithoutAskingTheGraph)
{
    TableGraph graph = Triangle();
    graph.AddStep(4, 1, 1.0f);
    Solver solver(graph, 16, 6, true);
    const Answer first = SolveOn(solver, 4, 3);
    ASSERT_EQ(first.result, PathResult::Solved);
    EXPECT_EQ(first.path, (std::vector<State>{4, 1, 2, 3}));

    graph.ClearCalls();
    const Answer again = SolveOn(solver, 4, 3);
    EXPECT_EQ(again.result, PathResult::Solved);
    EXPECT_EQ(again.path, first.path);
    EXPECT_EQ(again.cost, 3.0f);
    const Answer rest = SolveOn(solver, 1, 3);
    EXPECT_EQ(rest.path, (std::vector<State>{1, 2, 3}));
    EXPECT_EQ(rest.cost, 2.0f);
    EXPECT_EQ(graph.Calls(), 0);
    EXPECT_EQ(solver.Cache()->Hits(), 2u);

    solver.Reset();
    EXPECT_EQ(solver.Cache()->Count(), 0u);
    const Answer afterReset = SolveOn(solver, 4, 3);
    EXPECT_EQ(afterReset.path, first.path);
    EXPECT_EQ(afterReset.cost, first.cost);
    EXPECT_GT(graph.adjacentCalls, 0);
}

TEST(Solver, TheRouteCacheRemembersAnUnreachableEnd)
{
    TableGraph graph;
    graph.AddStep(1, 2, kImpassable);
    Solver solver(graph, 16, 6, true);
    EXPECT_EQ(SolveOn(solver, 1, 2).result, PathResult::NoSolution);
    EXPECT_EQ(graph.adjacentCalls, 1);

    graph.ClearCalls();
    const Answer again = SolveOn(solver, 1, 2);
    EXPECT_EQ(again.result, PathResult::NoSolution);
    EXPECT_TRUE(again.path.empty());
    EXPECT_EQ(again.cost, 0.0f);
    EXPECT_EQ(graph.Calls(), 0);
}

// The graph's quick test comes after the route cache and before the search: a refused pair is
// no path without a node taken, and the cache remembers it as it remembers a search's.
TEST(Solver, APairTheGraphRefusesIsNoSolutionWithoutASearch)
{
    TableGraph graph = Triangle();
    graph.AddStep(4, 1, 1.0f);
    Solver solver(graph, 16, 6, true);
    ASSERT_EQ(SolveOn(solver, 4, 3).result, PathResult::Solved);
    graph.RefusePair(4, 3);
    graph.RefusePair(1, 2);
    graph.ClearCalls();
    graph.reachCalls = 0;

    EXPECT_EQ(SolveOn(solver, 4, 3).result, PathResult::Solved); // from the cache
    EXPECT_EQ(graph.reachCalls, 0);
    const Answer refused = SolveOn(solver, 1, 2, 5.0f, 10);
    EXPECT_EQ(refused.result, PathResult::NoSolution);
    EXPECT_TRUE(refused.path.empty());
    EXPECT_EQ(refused.cost, 0.0f);
    EXPECT_EQ(solver.ExpandedNodes(), 0u);
    EXPECT_EQ(graph.Calls(), 0);
    EXPECT_EQ(graph.reachCalls, 1);

    EXPECT_EQ(SolveOn(solver, 1, 2).result, PathResult::NoSolution);
    EXPECT_EQ(graph.reachCalls, 1);
    EXPECT_EQ(SolveOn(solver, 2, 2).result, PathResult::StartIsEnd);
    EXPECT_EQ(graph.reachCalls, 1);
}

TEST(Solver, ACachedPathOverTheCapIsNoSuccessAndNoPath)
{
    TableGraph graph = Triangle();
    Solver solver(graph, 16, 6, true);
    ASSERT_EQ(SolveOn(solver, 1, 3).result, PathResult::Solved);
    graph.ClearCalls();

    const Answer over = SolveOn(solver, 1, 3, 1.5f);
    EXPECT_EQ(over.result, PathResult::OverCostCap);
    EXPECT_TRUE(over.path.empty());
    EXPECT_EQ(over.cost, 2.0f);

    const Answer atCap = SolveOn(solver, 1, 3, 2.0f);
    EXPECT_EQ(atCap.result, PathResult::Solved);
    EXPECT_EQ(atCap.path, (std::vector<State>{1, 2, 3}));
    EXPECT_EQ(graph.Calls(), 0);
}

TEST(Solver, AClosedStateReachedMoreCheaplyIsOpenedAgain)
{
    // The estimate of 1 is a lower bound (the end is 6 away) but not consistent, so 2 is
    // first closed through the dear step 0 -> 2 and only then reached through 1.
    TableGraph graph;
    graph.AddStep(0, 1, 1.0f);
    graph.AddStep(0, 2, 3.0f);
    graph.AddStep(1, 2, 1.0f);
    graph.AddStep(2, 3, 5.0f);
    graph.SetEstimate(1, 5.0f);
    Solver solver(graph, 16, 6, true);
    const Answer answer = SolveOn(solver, 0, 3);
    EXPECT_EQ(answer.result, PathResult::Solved);
    EXPECT_EQ(answer.path, (std::vector<State>{0, 1, 2, 3}));
    EXPECT_EQ(answer.cost, 7.0f);
    EXPECT_EQ(WalkedCost(graph, answer.path), 7.0f);
}

TEST(Solver, AResetGivesBackTheBlocksBeyondTheFirstAndRepeatsTheAnswer)
{
    GridGraph graph = GridGraph::Uniform(10, 10, GridShape::Hex, 1.0f);
    Solver solver(graph, 4, 6, false);
    const Answer first = SolveOn(solver, graph.StateOf(0, 0), graph.StateOf(9, 9));
    ASSERT_EQ(first.result, PathResult::Solved);
    EXPECT_GT(solver.Store().BlockCount(), 1u);

    solver.Reset();
    EXPECT_EQ(solver.Store().BlockCount(), 1u);
    EXPECT_EQ(solver.Store().NodesInUse(), 0u);
    const Answer again = SolveOn(solver, graph.StateOf(0, 0), graph.StateOf(9, 9));
    EXPECT_EQ(again.path, first.path);
    EXPECT_EQ(again.cost, first.cost);
}

TEST(Solver, ResizingKeepsNothingOfTheEarlierSizeOrSearches)
{
    GridGraph graph = GridGraph::Random(12, 9, GridShape::Hex, 5, 0.1, true);
    Solver solver(graph, 1, 6, true);
    EXPECT_EQ(solver.Store().BucketCount(), 8u);
    EXPECT_EQ(solver.Cache()->Capacity(), 4u);
    const State start = graph.StateOf(0, 0);
    const State end = graph.StateOf(11, 8);
    const Answer small = SolveOn(solver, start, end);

    solver.Resize(graph.StateCount());
    EXPECT_EQ(solver.Store().BlockSize(), 108u);
    EXPECT_EQ(solver.Store().BucketCount(), 128u);
    EXPECT_EQ(solver.Store().NodesInUse(), 0u);
    EXPECT_EQ(solver.Store().NeighbourCacheCapacity(), 648u);
    EXPECT_EQ(solver.Cache()->Capacity(), 432u);
    EXPECT_EQ(solver.Cache()->Count(), 0u);

    graph.adjacentCalls = 0;
    const Answer resized = SolveOn(solver, start, end);
    EXPECT_GT(graph.adjacentCalls, 0u);
    EXPECT_EQ(resized.result, small.result);
    EXPECT_EQ(resized.path, small.path);
    EXPECT_EQ(resized.cost, small.cost);
    EXPECT_EQ(solver.Store().BlockCount(), 0u); // every state has its node in place
}

TEST(Solver, AStateWithMoreNeighboursThanANodeCountsIsAskedAgainAndAnsweredTheSame)
{
    // 0 steps to 1 .. 65537 (the last the cheapest), each of them to the end.
    constexpr State kLast = 65537;
    constexpr State kEnd = kLast + 1;
    TableGraph graph;
    for (State next = 1; next <= kLast; ++next) {
        graph.AddStep(0, next, next == kLast ? 1.0f : 2.0f);
        graph.AddStep(next, kEnd, 1.0f);
    }
    Solver solver(graph, kEnd + 1, 6, true);
    for (int search = 0; search < 2; ++search) {
        const Answer answer = SolveOn(solver, 0, kEnd);
        EXPECT_EQ(answer.result, PathResult::Solved) << search;
        EXPECT_EQ(answer.path, (std::vector<State>{0, kLast, kEnd})) << search;
        EXPECT_EQ(answer.cost, 2.0f) << search;
        solver.ForgetPaths();
    }
}

// A graph may write a state's neighbours into the room the solver gives; a state with more
// than fit is asked again as a list, and both ways answer the same.
TEST(Solver, NeighboursWrittenIntoTheRoomOrAskedAsAListGiveTheSamePaths)
{
    // 0 steps to 1 .. 20 (more than fit in the room; the last the cheapest), each of them to 21,
    // which steps on to 22 and 23, and 22 to 23 more cheaply.
    constexpr State kMany = astar::kAdjacentRoom + 4;
    const auto build = [](bool offerRoom) {
        TableGraph graph;
        for (State next = 1; next <= kMany; ++next) {
            graph.AddStep(0, next, next == kMany ? 1.0f : 2.0f);
            graph.AddStep(next, kMany + 1, 1.0f);
        }
        graph.AddStep(kMany + 1, kMany + 2, 1.0f);
        graph.AddStep(kMany + 1, kMany + 3, 5.0f);
        graph.AddStep(kMany + 2, kMany + 3, 1.0f);
        graph.offerRoom = offerRoom;
        return graph;
    };
    for (bool useCache : {false, true}) {
        TableGraph roomy = build(true);
        TableGraph listed = build(false);
        Solver inRoom(roomy, 64, 6, useCache);
        Solver asList(listed, 64, 6, useCache);
        const Answer fromRoom = SolveOn(inRoom, 0, kMany + 3);
        const Answer fromList = SolveOn(asList, 0, kMany + 3);
        EXPECT_EQ(fromRoom.result, PathResult::Solved);
        EXPECT_EQ(fromRoom.path, (std::vector<State>{0, kMany, kMany + 1, kMany + 2, kMany + 3}));
        EXPECT_EQ(fromRoom.cost, 4.0f);
        EXPECT_EQ(fromRoom.path, fromList.path);
        EXPECT_EQ(fromRoom.cost, fromList.cost);
        EXPECT_EQ(inRoom.ExpandedNodes(), asList.ExpandedNodes());
        // Only the state of many neighbours was asked as a list.
        EXPECT_EQ(roomy.adjacentCalls, 1) << useCache;
        EXPECT_GT(roomy.fillCalls, 1) << useCache;
        EXPECT_EQ(listed.fillCalls, 0);
    }
}
