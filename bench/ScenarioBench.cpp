// The phase processing on the large generated battle: entering the Movement phase, whose
// steps run every rule of the turn start, and its steps apart, with spotting measured by
// its own benchmark.
#include "GeneratedBattle.h"
#include "LowerRulesView.h"
#include "Scenario.h"
#include "ScenarioView.h"
#include "TurnRulesView.h"

#include <benchmark/benchmark.h>

namespace {

using ScenarioEngine = TurnRulesView<ScenarioView<LowerRulesView<Scenario>>>;

ScenarioEngine* LoadedEngine() { return LoadedBattleEngine<ScenarioEngine>(); }

bool Loaded(benchmark::State& state)
{
    if (!LoadedEngine()) {
        state.SkipWithError("the generated battle cannot be read");
        return false;
    }
    return true;
}

// The same battle again, untimed, side 0 to move in its Movement phase.
void Reload(benchmark::State& state, Scenario& engine)
{
    state.PauseTiming();
    ReadBattle(engine);
    engine._side = 0;
    engine._phase = MovementPhase;
    state.ResumeTiming();
}

// The whole processing of a Movement phase for side 0, from the same battle each time.
void EnterMovementPhase(benchmark::State& state)
{
    if (!Loaded(state))
        return;
    ScenarioEngine& engine = *LoadedEngine();
    for (auto _ : state) {
        Reload(state, engine);
        XCString report;
        XCList<HexPos> changed;
        XCList<HexPos> second;
        Scenario::TurnNumbers numbers;
        engine.EnterPhase(report, changed, second, numbers);
        benchmark::DoNotOptimize(report.Text());
    }
}
BENCHMARK(EnterMovementPhase)->Unit(benchmark::kMillisecond);

// The steps of the Movement phase without the spotting recompute.
void MovementPhaseRules(benchmark::State& state)
{
    if (!Loaded(state))
        return;
    ScenarioEngine& engine = *LoadedEngine();
    for (auto _ : state) {
        Reload(state, engine);
        XCString report;
        XCString part;
        XCList<HexPos> changed;
        XCList<HexPos> second;
        engine.ClearMelee();
        engine.DisorderMarkedUnits(changed);
        report += engine.IsolationReport(part, changed);
        report += engine.CommandPhase(part, changed);
        report += engine.Rally(part, changed);
        report += engine.RecoverFatigue(part, changed);
        report += engine.RoutPhase(part, changed);
        report += engine.Resupply(part, changed);
        report += engine.ReplaceLeaders(part, changed, -1);
        report += engine.BreastworksBuilt(part, changed);
        report += engine.BridgesRepaired(part, changed);
        report += engine.RandomBridgeDamage(part, changed);
        report += engine.BatteriesRecrewed(part, changed);
        engine.EndOfTurn(changed, second);
        benchmark::DoNotOptimize(report.Text());
    }
}
BENCHMARK(MovementPhaseRules)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        Battle();
        LoadedEngine();
    });
}
