// The computer opponent playing both sides through the test harness: one whole side turn
// (its movement, the other side's defensive fire, its offensive fire and its melee) on the
// battle the game ships and on generated square battles of 100 to 1000 hexes a side, each
// begun from the same saved battle, and the whole shipped battle from its first phase to its
// end. The side turns report their processor time per action, so that growth with the
// battle's size shows.
#include "AIHarness.h"
#include "Auxiliary.h"
#include "GeneratedBattle.h"
#include "Timings.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

namespace {

using aiharness::AIHarness;

constexpr int SideTurnPhases = 4;

// A 32-bit FNV-1a hash of the battle as written: equal between two builds when both played
// the same (the JSON output shows it in full).
double WrittenHash(const AIHarness& harness)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : harness.Written())
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

struct Opened {
    std::string home;
    std::string scenario;
    // The battle right after the scenario opened, both sides under the computer opponent.
    std::string saved;
};

Opened OpenOnce(const std::string& home, const std::string& scenario)
{
    Opened opened{home, scenario, ""};
    _GameHomeDirectory = home;
    std::ifstream in(scenario, std::ios::binary);
    ControlView engine;
    AIHarness harness(engine, AIHarness::Settings{});
    std::string error;
    if (!in || !harness.OpenScenario(in, scenario, error)) {
        std::cerr << "cannot open " << scenario << ": " << error << '\n';
        return opened;
    }
    opened.saved = harness.Written();
    return opened;
}

Opened& Bundled()
{
    static Opened bundled;
    return bundled;
}

// The square battle of the side, opened on the first call for it.
const Opened& Square(int side)
{
    static std::map<int, Opened> opened;
    auto found = opened.find(side);
    if (found == opened.end()) {
        const GeneratedBattle& battle = SquareBattle(side);
        found = opened.emplace(side, OpenOnce(battle.Home().string(), battle.Scenario())).first;
    }
    return found->second;
}

void SideTurn(benchmark::State& state, const Opened& opened)
{
    if (opened.saved.empty()) {
        state.SkipWithError("the battle cannot be opened");
        return;
    }
    int actions = 0;
    double written = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        _GameHomeDirectory = opened.home;
        const auto engine = std::make_unique<ControlView>();
        AIHarness harness(*engine, AIHarness::Settings{});
        std::istringstream in(opened.saved);
        std::string error;
        if (!harness.OpenBattle(in, "Saves/bench.btl", error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.ResumeTiming();
        const double began = ThreadSeconds();
        harness.Play(SideTurnPhases);
        seconds += ThreadSeconds() - began;
        actions = harness.Actions();
        state.PauseTiming();
        written = WrittenHash(harness);
        state.ResumeTiming();
    }
    state.counters["actions"] = actions;
    state.counters["written hash"] = written;
    if (actions > 0 && state.iterations() > 0)
        state.counters["cpu_ms_per_action"] =
            1e3 * seconds / static_cast<double>(state.iterations()) / static_cast<double>(actions);
}

void BundledSideTurn(benchmark::State& state) { SideTurn(state, Bundled()); }
BENCHMARK(BundledSideTurn)->Unit(benchmark::kMillisecond);

// A side turn of the square battle of range(0) hexes a side; the largest are run once.
void LargeSideTurn(benchmark::State& state) { SideTurn(state, Square(static_cast<int>(state.range(0)))); }
BENCHMARK(LargeSideTurn)->Arg(100)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LargeSideTurn)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void WholeBundledBattle(benchmark::State& state)
{
    const Opened& opened = Bundled();
    int phases = 0;
    int actions = 0;
    double written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        _GameHomeDirectory = opened.home;
        std::ifstream in(opened.scenario, std::ios::binary);
        const auto engine = std::make_unique<ControlView>();
        AIHarness harness(*engine, AIHarness::Settings{});
        std::string error;
        if (!harness.OpenScenario(in, opened.scenario, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.ResumeTiming();
        // Bounded: the battle ends at its last turn.
        harness.Play(100000);
        phases = harness.Phases();
        actions = harness.Actions();
        state.PauseTiming();
        written = WrittenHash(harness);
        state.ResumeTiming();
    }
    state.counters["phases"] = phases;
    state.counters["actions"] = actions;
    state.counters["written hash"] = written;
}
BENCHMARK(WholeBundledBattle)->Unit(benchmark::kMillisecond)->Iterations(2);

void Prepare() { Bundled() = OpenOnce(VELLMOOR_DATA_HOME, std::string(VELLMOOR_DATA_HOME) + "/Scenarios/main.scn"); }

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, Prepare); }
