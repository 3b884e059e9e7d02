// Line of sight and spotting on the large generated battle: the lines from one stack to every
// hex within a radius, and the recompute of both spotted maps for the side to move (the update
// that runs after phases and may run after every move).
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

SightEngine* LoadedEngine() { return LoadedBattleEngine<SightEngine>(); }

bool Loaded(benchmark::State& state)
{
    if (!LoadedEngine()) {
        state.SkipWithError("the generated battle cannot be read");
        return false;
    }
    return true;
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

void LinesFromOneStack(benchmark::State& state)
{
    if (!Loaded(state))
        return;
    SightEngine& engine = *LoadedEngine();
    const HexPos from = MiddleStack(engine);
    const int radius = static_cast<int>(state.range(0));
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
BENCHMARK(LinesFromOneStack)->Arg(4)->Arg(12)->Arg(40)->Unit(benchmark::kMicrosecond);

void WholeSideSpotting(benchmark::State& state)
{
    if (!Loaded(state))
        return;
    SightEngine& engine = *LoadedEngine();
    engine._side = static_cast<int>(state.range(0));
    for (auto _ : state)
        engine.RecomputeAll();
    int seen = 0;
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y)
            seen += engine.SeenLevel(engine._side, x, y) == Spotted::Seen && engine.SideOfHex(x, y) != engine._side;
    state.counters["enemy hexes seen"] = seen;
    engine._side = 0;
}
BENCHMARK(WholeSideSpotting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The spotting after a move: from every hex of side 0 in turn, within the contact range.
void SpotFromEveryHex(benchmark::State& state)
{
    if (!Loaded(state))
        return;
    SightEngine& engine = *LoadedEngine();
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
BENCHMARK(SpotFromEveryHex)->Unit(benchmark::kMillisecond);

void RecomputeAndList(benchmark::State& state)
{
    if (!Loaded(state))
        return;
    SightEngine& engine = *LoadedEngine();
    for (auto _ : state) {
        XCList<HexPos> changed;
        engine.RecomputeAndListChanges(changed);
        benchmark::DoNotOptimize(changed.First());
    }
}
BENCHMARK(RecomputeAndList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        Battle();
        LoadedEngine();
    });
}
