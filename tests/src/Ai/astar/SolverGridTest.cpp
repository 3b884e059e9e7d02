// The solver against an exhaustive search on random hex and 8-neighbour grids with impassable
// cells: the same costs for every store size, the same paths and nodes taken whatever share of
// the states has its nodes in place, caps at and below the optimum, and the same paths with the
// route cache as without it.
#include "GridGraph.h"
#include "ReferencePaths.h"
#include "astar/Solver.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using astar::PathResult;
using astar::Solver;
using astar::State;

namespace {

struct Query {
    State start, end;
};

struct GridCase {
    GridShape shape;
    int width, height;
    std::uint32_t seed;
    double blockedShare;
};

const GridCase kGrids[] = {
    {GridShape::Hex, 17, 13, 1, 0.0},
    {GridShape::Hex, 23, 19, 2, 0.2},
    {GridShape::Hex, 31, 11, 3, 0.35},
    {GridShape::EightNeighbour, 17, 13, 4, 0.0},
    {GridShape::EightNeighbour, 23, 19, 5, 0.2},
    {GridShape::EightNeighbour, 31, 11, 6, 0.35},
    {GridShape::Hex, 16, 12, 7, 0.15},
    {GridShape::EightNeighbour, 32, 8, 8, 0.25},
};

std::string Describe(const GridCase& grid, const Query& query)
{
    return std::string(ShapeName(grid.shape)) + " " + std::to_string(grid.width) + "x" + std::to_string(grid.height) +
           " seed " + std::to_string(grid.seed) + ": " + std::to_string(query.start) + " -> " +
           std::to_string(query.end);
}

// Random pairs of passable cells, a few of them to the same ends so that cached paths are met.
std::vector<Query> QueriesOn(const GridGraph& graph, std::uint32_t seed, int count)
{
    std::mt19937 random(seed * 7919u);
    std::vector<State> open;
    for (State s = 0; s < graph.StateCount(); ++s) {
        if (graph.Passable(s))
            open.push_back(s);
    }
    std::vector<Query> queries;
    for (int i = 0; i < count; ++i) {
        const State end = i % 3 == 0 || queries.empty() ? open[random() % open.size()] : queries.back().end;
        queries.push_back({open[random() % open.size()], end});
    }
    return queries;
}

struct GridAnswer {
    PathResult result;
    std::vector<State> path;
    float cost;
};

GridAnswer SolveQuery(Solver& solver, const Query& query, float cap = 0.0f)
{
    GridAnswer answer{PathResult::NoSolution, {}, cap};
    answer.result = solver.Solve(query.start, query.end, answer.path, answer.cost, 0);
    return answer;
}

void ExpectCheapest(GridGraph& graph, const GridAnswer& answer, const Query& query, const std::string& where)
{
    const auto cheapest = DijkstraCost(graph, query.start, query.end);
    if (query.start == query.end) {
        EXPECT_EQ(answer.result, PathResult::StartIsEnd) << where;
        return;
    }
    if (!cheapest) {
        EXPECT_EQ(answer.result, PathResult::NoSolution) << where;
        EXPECT_TRUE(answer.path.empty()) << where;
        return;
    }
    ASSERT_EQ(answer.result, PathResult::Solved) << where;
    EXPECT_EQ(answer.cost, *cheapest) << where;
    ASSERT_FALSE(answer.path.empty()) << where;
    EXPECT_EQ(answer.path.front(), query.start) << where;
    EXPECT_EQ(answer.path.back(), query.end) << where;
    EXPECT_EQ(WalkedCost(graph, answer.path), answer.cost) << where;
}

} // namespace

// Whole-number costs add up exactly, so the costs must be equal to the last bit.
TEST(SolverOnGrids, CostsEqualAnExhaustiveSearchForEveryStoreSize)
{
    for (const GridCase& grid : kGrids) {
        GridGraph graph = GridGraph::Random(grid.width, grid.height, grid.shape, grid.seed, grid.blockedShare, true);
        const std::size_t sizes[] = {1, 8, 100, graph.StateCount()};
        for (std::size_t blockSize : sizes) {
            for (bool useCache : {false, true}) {
                Solver solver(graph, blockSize, 6, useCache);
                for (const Query& query : QueriesOn(graph, grid.seed, 40)) {
                    const std::string where =
                        Describe(grid, query) + " block " + std::to_string(blockSize) + (useCache ? " cached" : "");
                    ExpectCheapest(graph, SolveQuery(solver, query), query, where);
                }
            }
        }
    }
}

// Whole-number costs tie often: the order in which equal totals leave the open set decides
// the path, and it must not depend on where the store keeps the nodes. Both a reset before
// each query and a series sharing the nodes.
TEST(SolverOnGrids, EveryStoreSizeTakesTheSamePathsAndNodes)
{
    for (const GridCase& grid : kGrids) {
        GridGraph graph = GridGraph::Random(grid.width, grid.height, grid.shape, grid.seed, grid.blockedShare, true);
        const std::size_t states = graph.StateCount();
        const std::size_t sizes[] = {1, 8, states / 4, states - 1};
        for (bool series : {false, true}) {
            Solver reference(graph, states, 6, false);
            std::vector<std::unique_ptr<Solver>> others;
            for (std::size_t blockSize : sizes)
                others.push_back(std::make_unique<Solver>(graph, blockSize, 6, false));
            for (const Query& query : QueriesOn(graph, grid.seed + 11, 40)) {
                if (!series)
                    reference.Reset();
                const GridAnswer expected = SolveQuery(reference, query);
                for (std::size_t i = 0; i < others.size(); ++i) {
                    const std::string where = Describe(grid, query) + " block " + std::to_string(sizes[i]) +
                                              (series ? " series" : " reset each");
                    if (!series)
                        others[i]->Reset();
                    const GridAnswer answer = SolveQuery(*others[i], query);
                    EXPECT_EQ(answer.result, expected.result) << where;
                    EXPECT_EQ(answer.path, expected.path) << where;
                    EXPECT_EQ(answer.cost, expected.cost) << where;
                    EXPECT_EQ(others[i]->ExpandedNodes(), reference.ExpandedNodes()) << where;
                }
            }
        }
    }
}

TEST(SolverOnGrids, ACapBelowTheOptimumFindsNothingAndACapAtItFindsThePath)
{
    for (const GridCase& grid : kGrids) {
        GridGraph graph = GridGraph::Random(grid.width, grid.height, grid.shape, grid.seed, grid.blockedShare, true);
        for (bool useCache : {false, true}) {
            Solver solver(graph, graph.StateCount(), 6, useCache);
            for (const Query& query : QueriesOn(graph, grid.seed + 100, 25)) {
                const auto cheapest = DijkstraCost(graph, query.start, query.end);
                if (!cheapest || query.start == query.end)
                    continue;
                const std::string where = Describe(grid, query) + (useCache ? " cached" : "");
                const GridAnswer below = SolveQuery(solver, query, *cheapest - 0.5f);
                EXPECT_EQ(below.result, PathResult::OverCostCap) << where;
                EXPECT_TRUE(below.path.empty()) << where;
                EXPECT_GT(below.cost, *cheapest - 0.5f) << where;
                const GridAnswer at = SolveQuery(solver, query, *cheapest);
                EXPECT_EQ(at.result, PathResult::Solved) << where;
                EXPECT_EQ(at.cost, *cheapest) << where;
                EXPECT_EQ(SolveQuery(solver, query, *cheapest - 0.5f).result, PathResult::OverCostCap) << where;
            }
        }
    }
}

// Costs drawn from a continuum leave one cheapest path per query, so the paths themselves can
// be compared.
TEST(SolverOnGrids, TheRouteCacheGivesTheSamePathsAsASolverWithoutIt)
{
    for (const GridCase& grid : kGrids) {
        GridGraph graph = GridGraph::Random(grid.width, grid.height, grid.shape, grid.seed, grid.blockedShare, false);
        Solver cached(graph, graph.StateCount(), 6, true);
        Solver plain(graph, graph.StateCount(), 6, false);
        const auto expectSame = [&](const Query& query) {
            const GridAnswer withCache = SolveQuery(cached, query);
            const GridAnswer without = SolveQuery(plain, query);
            const std::string where = Describe(grid, query);
            EXPECT_EQ(withCache.result, without.result) << where;
            EXPECT_EQ(withCache.path, without.path) << where;
            EXPECT_EQ(withCache.cost, without.cost) << where;
            return without.path;
        };
        for (const Query& query : QueriesOn(graph, grid.seed + 200, 60)) {
            // Then again from a state along the way, and the same query once more.
            const std::vector<State> path = expectSame(query);
            if (path.size() > 2)
                expectSame({path[path.size() / 2], query.end});
            expectSame(query);
        }
        EXPECT_GT(cached.Cache()->Hits(), 0u) << ShapeName(grid.shape) << " seed " << grid.seed;
    }
}

TEST(SolverOnGrids, ASeriesWithoutResetAnswersLikeAFreshSolverEachTime)
{
    for (const GridCase& grid : kGrids) {
        GridGraph graph = GridGraph::Random(grid.width, grid.height, grid.shape, grid.seed, grid.blockedShare, false);
        Solver series(graph, graph.StateCount(), 6, false);
        for (const Query& query : QueriesOn(graph, grid.seed + 300, 20)) {
            Solver fresh(graph, graph.StateCount(), 6, false);
            const GridAnswer warm = SolveQuery(series, query);
            const GridAnswer cold = SolveQuery(fresh, query);
            EXPECT_EQ(warm.result, cold.result) << Describe(grid, query);
            EXPECT_EQ(warm.path, cold.path) << Describe(grid, query);
            EXPECT_EQ(warm.cost, cold.cost) << Describe(grid, query);
        }
    }
}

// The grids' estimate is exact on open ground, so it is a lower bound wherever cells cost more.
TEST(SolverOnGrids, TheGridDistanceIsTheCheapestPathOverOpenGround)
{
    for (GridShape shape : {GridShape::Hex, GridShape::EightNeighbour}) {
        for (int width : {9, 8}) {
            GridGraph graph = GridGraph::Uniform(width, 7, shape, 1.0f);
            for (State from : {graph.StateOf(0, 0), graph.StateOf(3, 3), graph.StateOf(4, 2)}) {
                for (State to = 0; to < graph.StateCount(); ++to)
                    EXPECT_EQ(DijkstraCost(graph, from, to), static_cast<float>(graph.Distance(from, to)))
                        << ShapeName(shape) << ' ' << width << ": " << from << " -> " << to;
            }
        }
    }
}
