// The path solver alone on synthetic hex and 8-neighbour grids with random costs: short and
// long queries, each after a reset (as the player's path moves) or in series sharing the
// solver's nodes (as the computer opponent's planning), with and without the route cache, on
// grids of 100 to 1000 cells a side; and long queries with a first block of the node store of
// a quarter of the states beside those with a block of every state.
// Besides the mean time, each run reports the median and 95th percentile of one query, the
// nodes expanded per query and the expansions per second, all in this thread's processor time.
#include "GridGraph.h"
#include "Timings.h"
#include "astar/Solver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

struct Query {
    astar::State start, end;
};

enum class Length { Short, Long };

// How the queries use the solver: a reset before each, or a series of queries that starts
// with a reset and then shares the nodes, the neighbour cache and the route cache.
enum class Reuse { ResetEach, Series };

constexpr int kEnds = 8;
constexpr int kStartsPerEnd = 8;

astar::State PassableNear(const GridGraph& graph, std::mt19937& random, int x0, int y0, int x1, int y1)
{
    for (;;) {
        const int x = x0 + static_cast<int>(random() % static_cast<unsigned>(x1 - x0 + 1));
        const int y = y0 + static_cast<int>(random() % static_cast<unsigned>(y1 - y0 + 1));
        if (x >= 0 && y >= 0 && x < graph.Width() && y < graph.Height() && graph.Passable(graph.StateOf(x, y)))
            return graph.StateOf(x, y);
    }
}

// kEnds ends with kStartsPerEnd starts each: short queries start 5 to 10 steps from their end,
// long ones in the opposite corner of the map.
std::vector<Query> MakeQueries(const GridGraph& graph, Length length, std::uint32_t seed)
{
    std::mt19937 random(seed);
    const int w = graph.Width();
    const int h = graph.Height();
    const int corner = std::max(2, w / 10);
    std::vector<Query> queries;
    for (int e = 0; e < kEnds; ++e) {
        const astar::State end = length == Length::Long
                                     ? PassableNear(graph, random, w - corner, h - corner, w - 1, h - 1)
                                     : PassableNear(graph, random, 0, 0, w - 1, h - 1);
        for (int s = 0; s < kStartsPerEnd; ++s) {
            astar::State start;
            do {
                start = length == Length::Long ? PassableNear(graph, random, 0, 0, corner - 1, corner - 1)
                                               : PassableNear(graph, random, graph.X(end) - 10, graph.Y(end) - 10,
                                                              graph.X(end) + 10, graph.Y(end) + 10);
            } while (length == Length::Short && (graph.Distance(start, end) < 5 || graph.Distance(start, end) > 10));
            queries.push_back({start, end});
        }
    }
    return queries;
}

// Arguments: side of the square map, shape (0 hex, 1 8-neighbour), length (0 short, 1 long),
// reuse (0 reset each, 1 series), route cache (0 off, 1 on), budget in ms (0 none), the share
// of the states in the node store's first block (1 every state, 4 a quarter).
void BM_Solve(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const auto shape = state.range(1) == 0 ? GridShape::Hex : GridShape::EightNeighbour;
    const auto length = state.range(2) == 0 ? Length::Short : Length::Long;
    const auto reuse = state.range(3) == 0 ? Reuse::ResetEach : Reuse::Series;
    const bool useCache = state.range(4) != 0;
    const int budgetMs = static_cast<int>(state.range(5));
    const auto blockShare = static_cast<std::size_t>(state.range(6));

    GridGraph graph = GridGraph::Random(side, side, shape, 1000u + static_cast<std::uint32_t>(side), 0.1, false);
    const std::vector<Query> queries = MakeQueries(graph, length, 7u * static_cast<std::uint32_t>(side));
    astar::Solver solver(graph, graph.StateCount() / blockShare, shape == GridShape::Hex ? 6 : 8, useCache);

    std::vector<astar::State> path;
    Timings timings;
    std::uint64_t expanded = 0;
    std::uint64_t solved = 0;
    double seconds = 0.0;
    std::size_t next = 0;
    for (auto _ : state) {
        const Query& query = queries[next];
        const double began = ThreadSeconds();
        if (reuse == Reuse::ResetEach || next == 0)
            solver.Reset();
        float cost = 0.0f;
        const astar::PathResult result = solver.Solve(query.start, query.end, path, cost, budgetMs);
        const std::chrono::duration<double> took(ThreadSeconds() - began);
        benchmark::DoNotOptimize(cost);
        seconds += took.count();
        timings.Add(took);
        expanded += solver.ExpandedNodes();
        solved += result == astar::PathResult::Solved ? 1 : 0;
        next = (next + 1) % queries.size();
    }
    const auto count = static_cast<double>(timings.Count());
    timings.Report(state);
    state.counters["expanded"] = static_cast<double>(expanded) / count;
    state.counters["Mexp_per_s"] = seconds > 0.0 ? static_cast<double>(expanded) / seconds / 1e6 : 0.0;
    state.counters["solved"] = static_cast<double>(solved) / count;
    if (const astar::RouteCache* cache = solver.Cache()) {
        const auto lookups = static_cast<double>(cache->Hits() + cache->Misses());
        state.counters["cache_hits"] = lookups > 0 ? static_cast<double>(cache->Hits()) / lookups : 0.0;
    }
    state.SetLabel(std::string(ShapeName(shape)) + (length == Length::Short ? " short" : " long") +
                   (reuse == Reuse::ResetEach ? " reset-each" : " series") + (useCache ? " cache" : " no-cache") +
                   (budgetMs > 0 ? " budget" : "") + (blockShare > 1 ? " block 1/" + std::to_string(blockShare) : ""));
}

void AllGrids(benchmark::internal::Benchmark* bench)
{
    for (int side : {100, 250, 500, 1000}) {
        for (int shape : {0, 1}) {
            for (int length : {0, 1}) {
                for (int reuse : {0, 1}) {
                    for (int cache : {0, 1})
                        bench->Args({side, shape, length, reuse, cache, 0, 1});
                }
            }
        }
    }
    // The budget's clock read before each node, on the real steady clock.
    for (int shape : {0, 1})
        bench->Args({250, shape, 1, 0, 0, 250, 1});
    // Past the first block the store finds the nodes of the larger states by their hash.
    for (int shape : {0, 1})
        for (int reuse : {0, 1})
            for (int share : {1, 4})
                bench->Args({250, shape, 1, reuse, 0, 0, share});
}

} // namespace

BENCHMARK(BM_Solve)->Apply(AllGrids)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
