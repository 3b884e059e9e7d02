// Line of sight and spotting on the generated battles of 100 to 1000 hexes a side: the lines
// from one stack to every hex within a radius, and the recompute of both spotted maps for the
// side to move (the update that runs after phases and may run after every move), beside the
// recompute that weighs every watched hex from every own hex.
#include "GeneratedBattle.h"
#include "HexGeometry.h"
#include "SightView.h"
#include "Spotted.h"
#include "SpottedView.h"
#include "UnknownView.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using SightEngine = SpottedView<SightView<Spotted>>;

// The sides of the square battles.
constexpr int BattleSides[] = {100, 250, 500, 1000};

SightEngine* LoadedEngine(benchmark::State& state)
{
    SightEngine* engine = LoadedSquareBattleEngine<SightEngine>(static_cast<int>(state.range(0)));
    if (!engine)
        state.SkipWithError("the generated battle cannot be read");
    return engine;
}

void EverySide(benchmark::internal::Benchmark* bench)
{
    for (int side : BattleSides)
        bench->Arg(side);
}

// The occupied hex of side 0 nearest the middle of the map.
HexPos MiddleStack(const SightEngine& engine)
{
    const int cx = engine.Width() / 2;
    const int cy = engine.Height() / 2;
    HexPos best;
    int bestDistance = 0;
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y) {
            const int distance = HexDistance(cx, cy, x, y);
            if (engine.SideOfHex(x, y) == 0 && (best.x < 0 || distance < bestDistance)) {
                best = HexPos(x, y);
                bestDistance = distance;
            }
        }
    return best;
}

// Arguments: the battle's side, the radius.
void LinesFromOneStack(benchmark::State& state)
{
    SightEngine* loaded = LoadedEngine(state);
    if (!loaded)
        return;
    SightEngine& engine = *loaded;
    const HexPos from = MiddleStack(engine);
    const int radius = static_cast<int>(state.range(1));
    int x0, x1, y0, y1;
    engine.ClampRange(from.x, from.y, radius, x0, x1, y0, y1);
    std::int64_t lines = 0;
    int seen = 0;
    for (auto _ : state) {
        seen = 0;
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                if (HexDistance(from.x, from.y, x, y) <= radius) {
                    seen += engine.LineOfSight(from.x, from.y, x, y, false);
                    ++lines;
                }
        benchmark::DoNotOptimize(seen);
    }
    state.counters["seen"] = seen;
    state.SetItemsProcessed(lines);
}
BENCHMARK(LinesFromOneStack)->ArgsProduct({{250}, {4, 12, 40}})->Unit(benchmark::kMicrosecond);

// The levels both maps hold after a recompute.
void CountLevels(benchmark::State& state, const SightEngine& engine)
{
    int seen = 0;
    int contacts = 0;
    for (int side = 0; side < 2; ++side)
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y) {
                const int level = engine.SeenLevel(side, x, y);
                const bool enemyHex = engine.SideOfHex(x, y) == 1 - side;
                seen += enemyHex && level == Spotted::Seen;
                contacts += level == Spotted::Contact;
            }
    state.counters["enemy hexes seen"] = seen;
    state.counters["contacts"] = contacts;
}

// Arguments: the battle's side, the side to move, whether every watched hex is weighed from
// every own hex (the measure of the recompute's growth).
void WholeSideSpotting(benchmark::State& state)
{
    SightEngine* loaded = LoadedEngine(state);
    if (!loaded)
        return;
    SightEngine& engine = *loaded;
    engine._side = static_cast<int>(state.range(1));
    const bool everyWatched = state.range(2) != 0;
    int stacks = 0;
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y)
            stacks += engine.SideOfHex(x, y) >= 0;
    for (auto _ : state) {
        if (everyWatched)
            engine.RecomputeAllOverEveryWatchedHex();
        else
            engine.RecomputeAll();
    }
    CountLevels(state, engine);
    state.counters["stacks"] = stacks;
    state.SetLabel(everyWatched ? "every watched hex" : "");
    engine._side = 0;
}
BENCHMARK(WholeSideSpotting)->ArgsProduct({{100, 250, 500, 1000}, {0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The spotting after a move: from every hex of side 0 in turn, within the contact range.
void SpotFromEveryHex(benchmark::State& state)
{
    SightEngine* loaded = LoadedEngine(state);
    if (!loaded)
        return;
    SightEngine& engine = *loaded;
    std::int64_t spots = 0;
    for (auto _ : state)
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y)
                if (engine.SideOfHex(x, y) == 0) {
                    engine.SpotFrom(x, y, 0, UnknownView<Spotted>::ContactSpotRange);
                    ++spots;
                }
    state.SetItemsProcessed(spots);
}
BENCHMARK(SpotFromEveryHex)->Apply(EverySide)->Unit(benchmark::kMillisecond);

void RecomputeAndList(benchmark::State& state)
{
    SightEngine* loaded = LoadedEngine(state);
    if (!loaded)
        return;
    SightEngine& engine = *loaded;
    for (auto _ : state) {
        XCList<HexPos> changed;
        engine.RecomputeAndListChanges(changed);
        benchmark::DoNotOptimize(changed.First());
    }
}
BENCHMARK(RecomputeAndList)->Apply(EverySide)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        for (int side : BattleSides)
            SquareBattle(side);
    });
}
