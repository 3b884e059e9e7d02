// The rule checks on the large generated battle: every one-hex move of every unit of one
// side, the zone-of-control test of every hex, and the stack sums of every hex.
#include "GeneratedBattle.h"
#include "Move.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

Move* LoadedEngine() { return LoadedBattleEngine<Move>(); }

bool Loaded(benchmark::State& state)
{
    if (!LoadedEngine()) {
        state.SkipWithError("the generated battle cannot be read");
        return false;
    }
    return true;
}

// Every unit of side 0, alone, tried against each of its hex's neighbours.
void SideMoveSweep(benchmark::State& state)
{
    if (!Loaded(state))
        return;
    Move& engine = *LoadedEngine();
    std::int64_t checks = 0;
    for (auto _ : state) {
        int allowed = 0;
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y) {
                if (engine.SideOfHex(x, y) != 0)
                    continue;
                const int units = engine._hexUnits[x][y].Count();
                for (int p = 1; p <= units; ++p)
                    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
                        HexPos to;
                        if (!engine.Neighbour(d, x, y, to))
                            continue;
                        int positions[] = {p};
                        int count = 1;
                        allowed += engine.CanMove(x, y, to.x, to.y, positions, count);
                        ++checks;
                    }
            }
        benchmark::DoNotOptimize(allowed);
    }
    state.counters["checks"] = benchmark::Counter(static_cast<double>(checks), benchmark::Counter::kIsRate);
}
BENCHMARK(SideMoveSweep)->Unit(benchmark::kMillisecond);

void ZoneOfControlSweep(benchmark::State& state)
{
    if (!Loaded(state))
        return;
    Move& engine = *LoadedEngine();
    for (auto _ : state) {
        int inZone = 0;
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y)
                inZone += engine.InEnemyZoc(x, y, 0);
        benchmark::DoNotOptimize(inZone);
    }
    state.SetItemsProcessed(state.iterations() * engine.Width() * engine.Height());
}
BENCHMARK(ZoneOfControlSweep)->Unit(benchmark::kMillisecond);

void StackSums(benchmark::State& state)
{
    if (!Loaded(state))
        return;
    Move& engine = *LoadedEngine();
    for (auto _ : state) {
        long sum = 0;
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y)
                sum += engine.HexStackStrength(x, y) + engine.HexCounterPoints(x, y);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * engine.Width() * engine.Height());
}
BENCHMARK(StackSums)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        Battle();
        LoadedEngine();
    });
}
