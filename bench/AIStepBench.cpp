// The computer opponent's fire and melee steps of one side's turn, on the battle the game
// ships and on the large generated battle: side 0 plans its orders, then a copy of its first
// line unit under an order is put beside every other enemy stack and a copy of its first
// battery under an order two hexes from the others, each facing its enemy; each iteration
// walks the whole step: every fire (or melee) set up and resolved until the side has none
// left. The battle is read back from its saved text before each iteration, outside the timing.
#include "Auxiliary.h"
#include "Control.h"
#include "ControlView.h"
#include "GeneratedBattle.h"
#include "RecordTraits.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// A step never takes more actions than this.
constexpr int ActionCap = 100000;

struct StepBattle {
    ControlView engine;
    std::string saved;
    // The game's home folder while the battle is read.
    std::string home;
    bool ready = false;
};

// The first unit of side 0 of the kind whose formation has an order, ready to fight.
template <typename Kind> UnitState UnitUnderOrder(ControlView& engine, Kind kind)
{
    UnitState unit = FirstUnitOfSide0(
        engine, [&](const UnitState& record) { return kind(record) && engine._orders.FindOrder(record.Formation()); });
    unit.flags &= ~(UnitFlag::Travel | UnitFlag::Fixed | UnitFlag::FoughtThisTurn | UnitFlag::Fired);
    unit.movementUsed = 0;
    return unit;
}

// Every other enemy stack gets a copy of the line in its first free neighbour, facing it;
// the others a copy of the battery in the free hex beyond that neighbour.
void BringLinesAndGunsIntoContact(ControlView& engine)
{
    UnitState line = UnitUnderOrder(
        engine, [](const UnitState& unit) { return Record::IsInfantry(unit) && !Record::IsSkirmisher(unit); });
    UnitState battery = UnitUnderOrder(engine, [](const UnitState& unit) { return Record::IsGun(unit); });
    if (!line.item)
        return;
    bool gunsNext = false;
    BesideEachEnemyStack(engine, [&](HexPos n, Direction d) {
        HexPos beyond;
        gunsNext = !gunsNext && battery.item;
        const bool far =
            gunsNext && engine.Neighbour(d, n.x, n.y, beyond) && !engine._hexUnits[beyond.x][beyond.y].First();
        UnitState& copy = far ? battery : line;
        copy.facing = ControlView::FacingTowards(copy.facing, d.Opposite());
        engine.PlaceUnit(copy, far ? beyond.x : n.x, far ? beyond.y : n.y, false);
    });
}

void Prepare(StepBattle& battle)
{
    ControlView& engine = battle.engine;
    engine._side = 0;
    engine._phase = OffensiveFirePhase;
    engine.SetAutomatic(0, false);
    AIOrder order;
    XCList<AIOrder> subOrders;
    engine.PlanNext(order, subOrders);
    BringLinesAndGunsIntoContact(engine);
    engine.RebuildAreas(0);
    engine.RebuildAIMaps();
    std::ostringstream out;
    battle.ready = engine.WriteBattle(out);
    battle.saved = out.str();
}

StepBattle& Bundled()
{
    static StepBattle battle;
    return battle;
}

StepBattle& Large()
{
    static StepBattle battle;
    return battle;
}

void PrepareAll()
{
    Bundled().home = VELLMOOR_DATA_HOME;
    _GameHomeDirectory = Bundled().home;
    std::ifstream in(Bundled().home + "/Scenarios/main.scn", std::ios::binary);
    if (in && Bundled().engine.Read(in, true, "Scenarios/main.scn"))
        Prepare(Bundled());
    if (ReadBattle(Large().engine)) {
        Large().home = _GameHomeDirectory;
        Prepare(Large());
    }
}

// The battle as prepared, its step cursor on the first order of the phase.
bool Restore(StepBattle& battle, int phase)
{
    std::istringstream in(battle.saved);
    _GameHomeDirectory = battle.home;
    if (!battle.engine.ReadBattle(in, false))
        return false;
    battle.engine._phase = phase;
    battle.engine.FirstCursorOrder();
    return true;
}

int FireStep(ControlView& engine)
{
    XCString report;
    XCString detail;
    HexPos firer;
    HexPos target;
    int unit = 0;
    int fires = 0;
    while (fires < ActionCap && engine.NextFire(report, firer, target, unit, false).Length() > 0) {
        engine.ResolveFire(report, firer, target, detail);
        ++fires;
    }
    return fires;
}

int MeleeStep(ControlView& engine)
{
    XCString report;
    HexPos target;
    int melees = 0;
    while (melees < ActionCap && engine.NextMelee(report, target).Length() > 0) {
        engine.ResolveMelee(report, target);
        ++melees;
    }
    return melees;
}

void RunStep(benchmark::State& state, StepBattle& battle, int phase, int (*step)(ControlView&))
{
    if (!battle.ready) {
        state.SkipWithError("the battle cannot be read or prepared");
        return;
    }
    int actions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool restored = Restore(battle, phase);
        state.ResumeTiming();
        if (!restored) {
            state.SkipWithError("the prepared battle does not read back");
            return;
        }
        actions = step(battle.engine);
    }
    state.counters["actions"] = actions;
}

void BundledFireStep(benchmark::State& state) { RunStep(state, Bundled(), OffensiveFirePhase, FireStep); }
void BundledMeleeStep(benchmark::State& state) { RunStep(state, Bundled(), MeleePhase, MeleeStep); }
void LargeFireStep(benchmark::State& state) { RunStep(state, Large(), OffensiveFirePhase, FireStep); }
void LargeMeleeStep(benchmark::State& state) { RunStep(state, Large(), MeleePhase, MeleeStep); }

BENCHMARK(BundledFireStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BundledMeleeStep)->Unit(benchmark::kMillisecond);
BENCHMARK(LargeFireStep)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LargeMeleeStep)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, PrepareAll); }
