// Fire on the battle the game ships: the fire value of a line against an enemy two hexes
// away with its target modifiers (what the computer opponent weighs for every target), and a
// whole fire resolved with its report, the battle put back after each fire.
#include "Auxiliary.h"
#include "ForcesView.h"
#include "HexGeometry.h"
#include "Target.h"
#include "TargetView.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

// The French line at (21, 23) and, two hexes away, the allied Jaeger of the outposts.
constexpr int FirerX = 21, FirerY = 23, TargetX = 23, TargetY = 23;

using FireEngine = TargetView<ForcesView<Target>>;

FireEngine* LoadedEngine()
{
    static FireEngine engine;
    static const bool loaded = [] {
        _GameHomeDirectory = VELLMOOR_DATA_HOME;
        std::ifstream in(std::string(VELLMOOR_DATA_HOME) + "/Scenarios/main.scn", std::ios::binary);
        if (!in || !engine.Read(in, true, "Scenarios/main.scn"))
            return false;
        engine._side = 0;
        engine._phase = OffensiveFirePhase;
        const UnitState jaeger = engine._hexUnits[30][17].First()->_item;
        int top[] = {1};
        engine.RemoveUnits(30, 17, top, 1);
        engine.PlaceUnit(jaeger, TargetX, TargetY, false);
        return true;
    }();
    return loaded ? &engine : nullptr;
}

bool Loaded(benchmark::State& state)
{
    if (!LoadedEngine()) {
        state.SkipWithError("the bundled battle cannot be read");
        return false;
    }
    return true;
}

void FireValueOfALine(benchmark::State& state)
{
    if (!Loaded(state))
        return;
    FireEngine& engine = *LoadedEngine();
    const UnitState& firer = engine._hexUnits[FirerX][FirerY].First()->_item;
    const UnitState& target = engine._hexUnits[TargetX][TargetY].First()->_item;
    const int range = HexDistance(FirerX, FirerY, TargetX, TargetY);
    for (auto _ : state) {
        const int modifier = engine.TargetModifier(FirerX, FirerY, TargetX, TargetY, target, false);
        benchmark::DoNotOptimize(engine.FireStrength(firer, target, range, FirerX, FirerY, TargetX, TargetY, modifier));
    }
}
BENCHMARK(FireValueOfALine)->Unit(benchmark::kMicrosecond);

// Each iteration also copies the two records back, which costs next to nothing beside a fire.
void FireResolution(benchmark::State& state)
{
    if (!Loaded(state))
        return;
    FireEngine& engine = *LoadedEngine();
    UnitState& firer = engine._hexUnits[FirerX][FirerY].First()->_item;
    UnitState& target = engine._hexUnits[TargetX][TargetY].First()->_item;
    const UnitState firerBefore = firer;
    const UnitState targetBefore = target;
    int positions[] = {1};
    XCString report;
    XCString ammunition;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.Fire(report, FirerX, FirerY, TargetX, TargetY, positions, 1, 1, ammunition));
        firer = firerBefore;
        target = targetBefore;
    }
}
BENCHMARK(FireResolution)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
