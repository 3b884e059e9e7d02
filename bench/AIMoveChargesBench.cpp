// The computer opponent's charge and skirmisher tests on the large generated battle: the
// target choice of every French stack of mounted cavalry (the odds of each enemy hex within
// the cavalry radius and a charge route to each candidate), at the default radius of 4 and
// at 20 with every hex seen by the French, where the armies' stacks reach each other; and the recall test of every
// French infantry unit. Each run reports the time for all stacks or units.
#include "Control.h"
#include "ControlView.h"
#include "GeneratedBattle.h"
#include "RecordTraits.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The engine with the movement layer's helpers in reach: the benchmarks time two of them.
using ChargeEngine = ControlView;

ChargeEngine* LoadedEngine()
{
    ChargeEngine* engine = LoadedBattleEngine<ChargeEngine>();
    if (engine)
        engine->RebuildAIMaps();
    return engine;
}

// The first record of each French hex that passes the test, with its hex.
template <typename Test> std::vector<std::pair<HexPos, UnitState*>> FrenchRecords(ChargeEngine& engine, Test test)
{
    std::vector<std::pair<HexPos, UnitState*>> found;
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y) {
            if (engine.SideOfHex(x, y) != 0)
                continue;
            for (auto* node = engine._hexUnits[x][y].First(); node; node = node->_next)
                if (test(node->_item)) {
                    found.emplace_back(HexPos(x, y), &node->_item);
                    break;
                }
        }
    return found;
}

void BM_ChargeTargets(benchmark::State& state)
{
    ChargeEngine* engine = LoadedEngine();
    if (!engine) {
        state.SkipWithError("the generated battle cannot be read");
        return;
    }
    const auto riders = FrenchRecords(*engine, [](const UnitState& r) { return Record::IsMountedCavalry(r); });
    AIOrder order;
    order.kind = AIOrderKind::Attack;
    const int radius = engine->_tuning.fields[AITuning::CavalryRadius];
    engine->_tuning.fields[AITuning::CavalryRadius] = static_cast<int>(state.range(0));
    const auto spotted = engine->_spotted[0];
    if (state.range(0) > radius)
        engine->_spotted[0].Fill(1);
    double targets = 0;
    for (auto _ : state)
        for (const auto& [hex, rider] : riders) {
            XCList<HexPos> path;
            engine->_cursorHex = hex;
            const HexPos target = engine->ChooseChargeTarget(hex.x, hex.y, 100000, *rider, order, path);
            targets += target == HexPos() ? 0 : 1;
            benchmark::DoNotOptimize(target);
        }
    engine->_tuning.fields[AITuning::CavalryRadius] = radius;
    engine->_spotted[0] = spotted;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * riders.size()));
    state.counters["stacks"] = static_cast<double>(riders.size());
    state.counters["targets"] =
        targets / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_ChargeTargets)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_RecallTests(benchmark::State& state)
{
    ChargeEngine* engine = LoadedEngine();
    if (!engine) {
        state.SkipWithError("the generated battle cannot be read");
        return;
    }
    const auto infantry = FrenchRecords(*engine, [](const UnitState& r) { return Record::IsInfantry(r); });
    for (auto _ : state)
        for (const auto& [hex, unit] : infantry) {
            engine->_cursorHex = hex;
            benchmark::DoNotOptimize(engine->MayRecall(hex.x, hex.y, *unit));
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * infantry.size()));
    state.counters["units"] = static_cast<double>(infantry.size());
}
BENCHMARK(BM_RecallTests)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
