// The computer opponent's steps of one side's turn, on the battle the game ships and on the
// large generated battle: the melee steps of side 0 (every charge and melee set up and
// resolved until its orders hold no more), with an attack order for each of its formations
// and a French line beside every enemy stack. The battle is read afresh for each run, outside
// the timing.
#include "Auxiliary.h"
#include "Control.h"
#include "GeneratedBattle.h"
#include "Item.h"
#include "ItemList.h"
#include "Sides.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace {

// ---- Loading ----

bool ReadBundledBattle(Control& engine)
{
    _GameHomeDirectory = VELLMOOR_DATA_HOME;
    std::ifstream in(std::string(VELLMOOR_DATA_HOME) + "/Scenarios/main.scn", std::ios::binary);
    return in && engine.Read(in, true, "Scenarios/main.scn");
}

bool ReadLargeBattle(Control& engine)
{
    Battle().MakeHome();
    return ReadBattle(engine);
}

using BattleReader = bool (*)(Control&);

// ---- The melee half ----

// Far more set-ups than any side could make in one phase.
constexpr int MaxMeleeSteps = 100000;

// Side 0 in the Melee phase under automatic control, an attack order for every formation of
// side 0 over the hexes of its units, and the step cursor on the first order.
void PrepareMeleeSteps(Control& engine)
{
    engine._side = 0;
    engine._phase = MeleePhase;
    engine._modes[0] = AI::Automatic;
    BringIntoContact(engine);
    engine._orders.Clear();
    ItemView formations;
    engine._oob.CollectFormations(formations);
    for (auto* node = formations.First(); node; node = node->_next)
        if (SideOfSlot(node->_item->NationSlot()) == 0)
            engine._orders.Append(
                AIOrder(node->_item, AIOrderKind::Attack, -1, -1, HexBox(), UnitState(), -1, -1, 0), 0);
    engine.RebuildAreas(0);
    engine.RebuildAIMaps();
    engine._cursorOrder = engine._orders.Orders(0).First();
    engine.StartCursor();
}

// Every melee step of the side: the melees set up and resolved.
int RunMeleeSteps(Control& engine)
{
    XCString report;
    HexPos target;
    int melees = 0;
    while (melees < MaxMeleeSteps && engine.NextMelee(report, target).Length() > 0) {
        engine.ResolveMelee(report, target);
        ++melees;
    }
    return melees;
}

void SideMeleeSteps(benchmark::State& state, BattleReader read)
{
    Control engine;
    std::int64_t melees = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!read(engine)) {
            state.SkipWithError("the battle cannot be read");
            return;
        }
        PrepareMeleeSteps(engine);
        state.ResumeTiming();
        melees += RunMeleeSteps(engine);
    }
    state.counters["melees"] = benchmark::Counter(static_cast<double>(melees), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(SideMeleeSteps, bundled, &ReadBundledBattle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SideMeleeSteps, large, &ReadLargeBattle)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] { Battle(); });
}
