// The computer opponent's movement step on the battle the game ships and on generated square
// battles of 100 to 500 hexes a side: one whole movement phase of the side to move, from its
// orders just planned to the call that finds nothing left, with the path-finder's budgets on
// the real clock.
#include "Auxiliary.h"
#include "Control.h"
#include "GeneratedBattle.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

// A fresh engine holding the scenario under the computer opponent, its orders planned; null
// when the scenario cannot be read.
std::unique_ptr<Control> Opened(const std::string& scenario)
{
    std::ifstream in(scenario, std::ios::binary);
    auto engine = std::make_unique<Control>();
    const int modes[2] = {AI::Automatic, AI::Automatic};
    const bool fog[2] = {false, false};
    XCString report;
    Scenario::TurnNumbers numbers;
    XCList<HexPos> changed;
    if (!in || !engine->StartBattle(in, modes, fog, report, numbers, changed, scenario))
        return nullptr;
    AIOrder order;
    XCList<AIOrder> subOrders;
    engine->PlanNext(order, subOrders);
    return engine;
}

std::unique_ptr<Control> OpenedBundledBattle()
{
    _GameHomeDirectory = VELLMOOR_DATA_HOME;
    return Opened(std::string(VELLMOOR_DATA_HOME) + "/Scenarios/main.scn");
}

void MovementPhase(benchmark::State& state, const std::function<std::unique_ptr<Control>()>& open)
{
    int actions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Control> engine = open();
        if (!engine) {
            state.SkipWithError("the battle cannot be read");
            return;
        }
        state.ResumeTiming();
        XCList<HexPos> path;
        for (actions = 0; actions < AIMove::MaxPhaseActions && engine->NextMove(path).Length() > 0; ++actions) {
        }
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["actions"] = actions;
}

void BundledMovementPhase(benchmark::State& state) { MovementPhase(state, OpenedBundledBattle); }
BENCHMARK(BundledMovementPhase)->Unit(benchmark::kMillisecond);

// The square battle of range(0) hexes a side.
void LargeMovementPhase(benchmark::State& state)
{
    const GeneratedBattle& battle = SquareBattle(static_cast<int>(state.range(0)));
    MovementPhase(state, [&battle] {
        battle.MakeHome();
        return Opened(battle.Scenario());
    });
}
BENCHMARK(LargeMovementPhase)->Arg(100)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {});
}
