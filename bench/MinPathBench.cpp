// The path-finder's queries on the generated battles of 100 to 1000 hexes a side: fast paths
// of side 0's stacks across the map and over a few hexes (each after a reset, as the player's
// path moves), series of short paths sharing the solver (as the computer opponent's planning),
// and the reachable hexes of single units. Each run reports the median and 95th percentile of one
// query (in this thread's processor time) and the nodes the solver expanded per query.
#include "GeneratedBattle.h"
#include "HexGeometry.h"
#include "MinPath.h"
#include "MinPathView.h"
#include "RulesView.h"
#include "Timings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// The sides of the square battles.
const std::vector<std::int64_t> BattleSides = {100, 250, 500, 1000};

// The path-finder with the movement layer's path query in reach.
using PathEngine = MinPathView<RulesView<MinPath>>;

// The engine of the battle whose side is the benchmark's first argument.
PathEngine* LoadedEngine(benchmark::State& state)
{
    PathEngine* engine = LoadedSquareBattleEngine<PathEngine>(static_cast<int>(state.range(0)));
    if (!engine)
        state.SkipWithError("the generated battle cannot be read");
    return engine;
}

struct Query {
    HexPos from, to;
};

bool OpenGround(const MinPath& engine, int x, int y)
{
    const TerrainType terrain = engine.Terrain(x, y);
    return terrain != TerrainType::Water && terrain != TerrainType::Blocked && engine.HexUnits(x, y).Count() == 0;
}

// Starts on side 0's stacks; long goals at least 3/5 of the map's width away (150 hexes on
// the 250-hex battle) on open, empty ground, short ones 5 to 10 hexes away.
std::vector<Query> MakeQueries(const PathEngine& engine, bool longQueries, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<HexPos> stacks;
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y)
            if (engine.SideOfHex(x, y) == 0 && engine.CountUnits(x, y) > 0)
                stacks.push_back(HexPos(x, y));
    std::shuffle(stacks.begin(), stacks.end(), random);
    std::vector<Query> queries;
    for (const HexPos& from : stacks) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            const int reach = longQueries ? engine.Width() : 21;
            const int x = longQueries ? static_cast<int>(random() % engine.Width())
                                      : from.x - 10 + static_cast<int>(random() % reach);
            const int y = longQueries ? static_cast<int>(random() % engine.Height())
                                      : from.y - 10 + static_cast<int>(random() % reach);
            if (!engine.IsOnMap(x, y) || !OpenGround(engine, x, y))
                continue;
            const int distance = HexDistance(from.x, from.y, x, y);
            if (longQueries ? distance >= engine.Width() * 3 / 5 : distance >= 5 && distance <= 10) {
                queries.push_back({from, HexPos(x, y)});
                break;
            }
        }
        if (queries.size() == 64)
            break;
    }
    return queries;
}

struct Tally {
    Timings all;
    Timings found;
    double expanded = 0;

    void Report(benchmark::State& state) const
    {
        const auto count = static_cast<double>(std::max<std::size_t>(1, all.Count()));
        all.Report(state);
        state.counters["expanded"] = expanded / count;
        state.counters["found"] = static_cast<double>(found.Count()) / count;
        found.Report(state, "found_");
    }
};

template <typename Run>
void Measure(benchmark::State& state, const PathEngine& engine, const std::vector<Query>& queries, Run run)
{
    Tally tally;
    std::size_t next = 0;
    for (auto _ : state) {
        const Query& query = queries[next];
        const double began = ThreadSeconds();
        const int answer = run(query, next == 0);
        const std::chrono::duration<double> took(ThreadSeconds() - began);
        benchmark::DoNotOptimize(answer);
        tally.all.Add(took);
        tally.expanded += static_cast<double>(engine.Solver().ExpandedNodes());
        if (answer > 0)
            tally.found.Add(took);
        next = (next + 1) % queries.size();
    }
    tally.Report(state);
}

// Arguments: the battle's side, long (1) or short (0) queries, FAST (0) or SLOW (1), budget in ms.
void BM_SelectionPath(benchmark::State& state)
{
    PathEngine* engine = LoadedEngine(state);
    if (!engine)
        return;
    const bool longQueries = state.range(1) != 0;
    const bool slow = state.range(2) != 0;
    const int budgetMs = static_cast<int>(state.range(3));
    const std::vector<Query> queries = MakeQueries(*engine, longQueries, 250u);
    Measure(state, *engine, queries, [&](const Query& q, bool) {
        int positions[128];
        int count = 0;
        engine->SelectStack(q.from.x, q.from.y, positions, count, false);
        XCList<HexPos> list;
        return slow ? engine->SlowPath(q.from.x, q.from.y, q.to.x, q.to.y, positions, count, list, true, budgetMs)
                    : engine->FastPath(q.from.x, q.from.y, q.to.x, q.to.y, positions, count, list, true, budgetMs);
    });
    state.SetLabel(std::string(longQueries ? "long" : "short") + (slow ? " SLOW" : " FAST") +
                   (budgetMs > 0 ? " budget" : ""));
}
// The long runs take each of their 64 queries once.
BENCHMARK(BM_SelectionPath)
    ->ArgsProduct({BattleSides, {1}, {0}, {0, 250}})
    ->ArgsProduct({BattleSides, {1}, {1}, {0}})
    ->Iterations(64)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectionPath)->ArgsProduct({BattleSides, {0}, {0, 1}, {0}})->Unit(benchmark::kMicrosecond);

// Arguments: the battle's side, long (1) or short (0) queries, shared solver (1) or a reset
// before each (0).
void BM_ShortPath(benchmark::State& state)
{
    PathEngine* engine = LoadedEngine(state);
    if (!engine)
        return;
    const bool longQueries = state.range(1) != 0;
    const bool shared = state.range(2) != 0;
    const std::vector<Query> queries = MakeQueries(*engine, longQueries, 77u);
    engine->SetResetSolver(true);
    Measure(state, *engine, queries, [&](const Query& q, bool first) {
        engine->SetResetSolver(!shared || first);
        XCList<HexPos> list;
        int cost = 0;
        return engine->ShortPath(q.from.x, q.from.y, q.to.x, q.to.y, list, cost, true, PathEngine::OrderColumn,
                                 PathPlain, 0);
    });
    engine->SetResetSolver(true);
    state.SetLabel(std::string(longQueries ? "long" : "short") + (shared ? " shared" : " reset-each"));
}
BENCHMARK(BM_ShortPath)->ArgsProduct({BattleSides, {1}, {0}})->Iterations(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShortPath)->ArgsProduct({BattleSides, {0}, {0, 1}})->Unit(benchmark::kMicrosecond);

// Arguments: the battle's side.
void BM_FindReachable(benchmark::State& state)
{
    PathEngine* engine = LoadedEngine(state);
    if (!engine)
        return;
    const std::vector<Query> queries = MakeQueries(*engine, false, 5u);
    PathNodes nodes;
    Timings timings;
    double reached = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const HexPos hex = queries[next].from;
        const UnitState& unit = engine->HexUnits(hex.x, hex.y).First()->_item;
        const double began = ThreadSeconds();
        engine->FindReachable(hex.x, hex.y, unit, nodes);
        const std::chrono::duration<double> took(ThreadSeconds() - began);
        timings.Add(took);
        reached += static_cast<double>(nodes.size());
        next = (next + 1) % queries.size();
    }
    timings.Report(state);
    state.counters["hexes"] = reached / static_cast<double>(std::max<std::size_t>(1, timings.Count()));
}
BENCHMARK(BM_FindReachable)->ArgsProduct({BattleSides})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        for (int side : BattleSides)
            SquareBattle(side);
    });
}
