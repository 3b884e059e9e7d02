// The computer opponent's movement step on the battle the game ships: one whole movement
// phase of the side to move, from its orders just planned to the call that finds nothing
// left, with the path-finder's budgets on the real clock.
#include "Auxiliary.h"
#include "Control.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

// A fresh engine holding the bundled battle under the computer opponent, its orders planned;
// null when the battle cannot be read.
std::unique_ptr<Control> OpenedBattle()
{
    _GameHomeDirectory = VELLMOOR_DATA_HOME;
    std::ifstream in(std::string(VELLMOOR_DATA_HOME) + "/Scenarios/main.scn", std::ios::binary);
    auto engine = std::make_unique<Control>();
    const int modes[2] = {AI::Automatic, AI::Automatic};
    const bool fog[2] = {false, false};
    XCString report;
    Scenario::TurnNumbers numbers;
    XCList<HexPos> changed;
    if (!in || !engine->StartBattle(in, modes, fog, report, numbers, changed, "Scenarios/main.scn"))
        return nullptr;
    AIOrder order;
    XCList<AIOrder> subOrders;
    engine->PlanNext(order, subOrders);
    return engine;
}

void BundledMovementPhase(benchmark::State& state)
{
    int actions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Control> engine = OpenedBattle();
        if (!engine) {
            state.SkipWithError("the bundled battle cannot be read");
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
BENCHMARK(BundledMovementPhase)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
