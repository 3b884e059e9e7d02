// The computer opponent playing both sides through the test harness: one whole side turn
// (its movement, the other side's defensive fire, its offensive fire and its melee) on the
// battle the game ships and on the large generated battle, each begun from the same saved
// battle, and the whole shipped battle from its first phase to its end.
#include "AIHarness.h"
#include "Auxiliary.h"
#include "GeneratedBattle.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iostream>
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

Opened& Large()
{
    static Opened large;
    return large;
}

void SideTurn(benchmark::State& state, const Opened& opened)
{
    if (opened.saved.empty()) {
        state.SkipWithError("the battle cannot be opened");
        return;
    }
    int actions = 0;
    double written = 0;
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
        harness.Play(SideTurnPhases);
        actions = harness.Actions();
        state.PauseTiming();
        written = WrittenHash(harness);
        state.ResumeTiming();
    }
    state.counters["actions"] = actions;
    state.counters["written hash"] = written;
}

void BundledSideTurn(benchmark::State& state) { SideTurn(state, Bundled()); }
BENCHMARK(BundledSideTurn)->Unit(benchmark::kMillisecond);

void LargeSideTurn(benchmark::State& state) { SideTurn(state, Large()); }
BENCHMARK(LargeSideTurn)->Unit(benchmark::kMillisecond)->Iterations(3);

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

void Prepare()
{
    Bundled() = OpenOnce(VELLMOOR_DATA_HOME, std::string(VELLMOOR_DATA_HOME) + "/Scenarios/main.scn");
    const GeneratedBattle& battle = Battle();
    Large() = OpenOnce(battle.Home().string(), battle.Scenario());
}

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, Prepare); }
