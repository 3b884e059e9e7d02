// The rule checks on the large generated battle: every one-hex move of every unit of one
// side, the zone-of-control test of every hex, and the stack sums of every hex; then the
// turn-start rules of one side (resupply, the chain of command with the undisorder rolls,
// the isolation flood with its report), which change the battle and so run last; and the
// opportunity-fire check made after each move.
#include "GeneratedBattle.h"
#include "Isolation.h"
#include "OptionalRule.h"
#include "RulesView.h"
#include "TripFireView.h"
#include "TurnRulesView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// The rule layers with the movement check and the counter sum that the sweeps time in reach.
using RulesEngine = TurnRulesView<TripFireView<RulesView<Isolation>>>;

RulesEngine* LoadedEngine() { return LoadedBattleEngine<RulesEngine>(); }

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
    RulesEngine& engine = *LoadedEngine();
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
    RulesEngine& engine = *LoadedEngine();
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
    RulesEngine& engine = *LoadedEngine();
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

// The opportunity-fire check after a move, at every hex of side 0's units in turn; each
// fire drawn is dropped, so the battle does not change.
void TripFireCheck(benchmark::State& state)
{
    if (!Loaded(state))
        return;
    RulesEngine& engine = *LoadedEngine();
    std::vector<HexPos> hexes;
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y)
            if (engine.SideOfHex(x, y) == 0)
                hexes.emplace_back(x, y);
    // Opportunity fire belongs to turn-based play.
    const std::uint32_t rules = engine._rules;
    engine._rules &= ~OptionalRule::ManualDefensiveFire;
    std::size_t next = 0;
    int drawn = 0;
    for (auto _ : state) {
        const HexPos hex = hexes[next++ % hexes.size()];
        engine._tripCount = 1;
        drawn += engine.CheckTripFire(hex.x, hex.y);
        engine._firer = HexPos();
    }
    engine._rules = rules;
    state.counters["drawn"] = static_cast<double>(drawn) / static_cast<double>(std::max<std::size_t>(1, next));
}
BENCHMARK(TripFireCheck)->Unit(benchmark::kMillisecond);

// One turn-start step of side 0, every unit of the side first marked with the bits
// outside the timing.
template <typename Step> void TurnStart(benchmark::State& state, unsigned bits, Step step)
{
    if (!Loaded(state))
        return;
    RulesEngine& engine = *LoadedEngine();
    for (auto _ : state) {
        state.PauseTiming();
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y)
                if (engine.SideOfHex(x, y) == 0)
                    for (auto* node = engine._hexUnits[x][y].First(); node; node = node->_next)
                        node->_item.flags |= bits;
        state.ResumeTiming();
        XCString report;
        XCList<HexPos> changed;
        step(engine, report, changed);
        benchmark::DoNotOptimize(report.Length());
    }
}

// Every unit of the side is low on ammunition; the wagons' loads run down over the runs.
void ResupplySide(benchmark::State& state)
{
    TurnStart(state, UnitFlag::LowAmmunition,
              [](RulesEngine& engine, XCString& report, XCList<HexPos>& changed) { engine.Resupply(report, changed); });
}
BENCHMARK(ResupplySide)->Unit(benchmark::kMillisecond);

// Every unit of the side is disordered before the command phase.
void CommandPhase(benchmark::State& state)
{
    TurnStart(state, UnitFlag::Disordered, [](RulesEngine& engine, XCString& report, XCList<HexPos>& changed) {
        engine.CommandPhase(report, changed);
    });
    state.counters["leaders"] = static_cast<double>(LoadedEngine() ? LoadedEngine()->CommandLeaders().Count() : 0);
}
BENCHMARK(CommandPhase)->Unit(benchmark::kMillisecond);

void IsolationReport(benchmark::State& state)
{
    TurnStart(state, 0, [](RulesEngine& engine, XCString& report, XCList<HexPos>& changed) {
        engine.IsolationReport(report, changed);
    });
}
BENCHMARK(IsolationReport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        Battle();
        LoadedEngine();
    });
}
