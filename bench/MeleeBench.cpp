// The melee and morale rules on the large generated battle: the odds of every melee that
// side 0 could begin against a neighbouring enemy stack with all of a hex's units (a
// French line unit is first put beside every enemy stack that has a free neighbour), and a
// round of rout checks with every unit of side 0 marked.
#include "GeneratedBattle.h"
#include "Melee.h"
#include "MeleeView.h"
#include "RecordTraits.h"
#include "RoutView.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Side and phase are set after the read, so they override whatever it left there; a failed read
// returns before touching them.
bool Load(Melee& engine)
{
    if (!ReadBattle(engine))
        return false;
    engine._side = 0;
    engine._phase = MeleePhase;
    return true;
}

void MeleeOddsSweep(benchmark::State& state)
{
    static MeleeView<Melee> engine;
    static const bool loaded = Load(engine);
    // The library may call this function several times with different iteration counts. The static
    // initialiser brings the sides into contact on the first call only, so later calls measure the
    // same positions.
    static const bool placed = [] {
        BringIntoContact(engine);
        return true;
    }();
    benchmark::DoNotOptimize(placed);
    if (!loaded) {
        state.SkipWithError("the generated battle cannot be read");
        return;
    }
    std::int64_t melees = 0;
    for (auto _ : state) {
        int codes = 0;
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y) {
                if (engine.SideOfHex(x, y) != 1)
                    continue;
                // Each pair of enemy hex and attacking neighbour counts as its own melee: an enemy
                // stack with three eligible neighbours of side 0 gives three.
                for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
                    HexPos from;
                    // Neighbour has to come first, as it fills in the hex that the next test
                    // reads.
                    if (!engine.Neighbour(d, x, y, from) || engine.SideOfHex(from.x, from.y) != 0 ||
                        !engine.CanBeginMelee(x, y, true))
                        continue;
                    // Positions count from 1, so a hex with three records gives 1, 2, 3.
                    std::vector<int> positions;
                    for (int p = 1; p <= engine._hexUnits[from.x][from.y].Count(); ++p)
                        positions.push_back(p);
                    engine.AddAttackers(from.x, from.y, positions.data(), static_cast<int>(positions.size()));
                    int code = 0;
                    benchmark::DoNotOptimize(engine.MeleeOdds(code));
                    codes += code;
                    // Clears this pair's attackers before the next pair adds its own.
                    engine.ClearMelee();
                    ++melees;
                }
            }
        benchmark::DoNotOptimize(codes);
    }
    // The total covers all iterations and is divided by the elapsed time: 2000 melees in half a
    // second show as 4000 per second.
    state.counters["melees"] = benchmark::Counter(static_cast<double>(melees), benchmark::Counter::kIsRate);
}
BENCHMARK(MeleeOddsSweep)->Unit(benchmark::kMillisecond);

void SideRoutChecks(benchmark::State& state)
{
    RoutView<Melee> engine;
    std::int64_t checked = 0;
    for (auto _ : state) {
        // The rout phase works on the engine's own records, so each iteration reads the battle
        // afresh and marks its units again, with the clock stopped to keep that out of the result.
        state.PauseTiming();
        if (!Load(engine)) {
            state.SkipWithError("the generated battle cannot be read");
            return;
        }
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y)
                for (auto* node = engine._hexUnits[x][y].First(); node; node = node->_next)
                    if (engine.SideOfHex(x, y) == 0 && Record::IsUnit(node->_item)) {
                        node->_item.flags |= UnitFlag::MoraleCheck;
                        // Counts the marks set, not the outcomes: 300 units over four iterations
                        // make 1200.
                        ++checked;
                    }
        XCList<HexPos> hexes;
        XCString report;
        state.ResumeTiming();
        engine.RoutPhase(report, hexes);
        benchmark::DoNotOptimize(report);
    }
    state.counters["units"] = benchmark::Counter(static_cast<double>(checked), benchmark::Counter::kIsRate);
}
BENCHMARK(SideRoutChecks)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] { Battle(); });
}
