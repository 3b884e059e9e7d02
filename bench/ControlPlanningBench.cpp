// The computer opponent's planning of one side's orders, the work of every phase change of a
// side under the computer: a whole pass (the groups and objectives from the battle as it
// stands, then every queued order until the queue is empty) on the battle the game ships and
// on the large generated battle, the side's orders and script put back after each pass.
#include "Auxiliary.h"
#include "Control.h"
#include "ControlView.h"
#include "GameMath.h"
#include "GeneratedBattle.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <vector>

namespace {

struct PlanningBattle {
    ControlView engine;
    std::vector<AIScript> scripts;
    bool loaded = false;
};

bool Prepare(PlanningBattle& battle, bool read)
{
    if (!read)
        return false;
    battle.engine._side = 0;
    battle.engine._phase = MovementPhase;
    battle.engine._modes[0] = AI::Automatic;
    battle.engine.RebuildAIMaps();
    battle.scripts = battle.engine._aiScripts;
    return true;
}

PlanningBattle& Bundled()
{
    static PlanningBattle battle;
    static const bool once = [] {
        _GameHomeDirectory = VELLMOOR_DATA_HOME;
        std::ifstream in(std::string(VELLMOOR_DATA_HOME) + "/Scenarios/main.scn", std::ios::binary);
        battle.loaded = Prepare(battle, in && battle.engine.Read(in, true, "Scenarios/main.scn"));
        return true;
    }();
    benchmark::DoNotOptimize(once);
    return battle;
}

PlanningBattle& Large()
{
    static PlanningBattle battle;
    static const bool once = [] {
        Battle().MakeHome();
        battle.loaded = Prepare(battle, ReadBattle(battle.engine));
        return true;
    }();
    benchmark::DoNotOptimize(once);
    return battle;
}

void PlanningPass(benchmark::State& state, PlanningBattle& battle)
{
    if (!battle.loaded) {
        state.SkipWithError("the battle cannot be read");
        return;
    }
    ControlView& engine = battle.engine;
    std::int64_t orders = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine._orders.ClearSide(0);
        engine._aiScripts = battle.scripts;
        SeedRandom(4711, false);
        state.ResumeTiming();
        engine.Prime();
        AIOrder order;
        XCList<AIOrder> subOrders;
        // No leader is under command control: the first call plans the whole queue.
        benchmark::DoNotOptimize(engine.PlanNext(order, subOrders));
        orders += engine._orders.Orders(0).Count();
    }
    state.counters["orders"] = benchmark::Counter(static_cast<double>(orders), benchmark::Counter::kAvgIterations);
}

void BundledPlanningPass(benchmark::State& state) { PlanningPass(state, Bundled()); }
BENCHMARK(BundledPlanningPass)->Unit(benchmark::kMillisecond);

void LargePlanningPass(benchmark::State& state) { PlanningPass(state, Large()); }
BENCHMARK(LargePlanningPass)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        Bundled();
        Large();
    });
}
