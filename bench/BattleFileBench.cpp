// Loading and writing the large generated battle: the scenario read with its map and order
// of battle, and the battle written to memory and saved to a file.
#include "Forces.h"
#include "GeneratedBattle.h"
#include "LargeBattle.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::int64_t FileSize(const std::filesystem::path& path)
{
    return static_cast<std::int64_t>(std::filesystem::file_size(path));
}

// The bytes one load reads: the scenario, its map and its order of battle.
std::int64_t LoadedBytes()
{
    const std::filesystem::path& home = Battle().Home();
    return FileSize(Battle().Scenario()) + FileSize(home / "Maps" / LargeBattleMap) +
           FileSize(home / "OOBs" / LargeBattleOrderOfBattle);
}

void LoadLargeBattle(benchmark::State& state)
{
    Forces forces;
    for (auto _ : state) {
        if (!ReadBattle(forces)) {
            state.SkipWithError(forces.ReadError().Text().c_str());
            return;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * LoadedBytes());
}
BENCHMARK(LoadLargeBattle)->Unit(benchmark::kMillisecond);

void WriteLargeBattle(benchmark::State& state)
{
    Forces forces;
    if (!ReadBattle(forces)) {
        state.SkipWithError(forces.ReadError().Text().c_str());
        return;
    }
    std::int64_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        forces.Write(out);
        bytes += static_cast<std::int64_t>(out.tellp());
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(WriteLargeBattle)->Unit(benchmark::kMillisecond);

void SaveLargeBattle(benchmark::State& state)
{
    Forces forces;
    if (!ReadBattle(forces)) {
        state.SkipWithError(forces.ReadError().Text().c_str());
        return;
    }
    const std::string path = (Battle().Home() / "Saves" / "battle.btl").string();
    std::string error;
    for (auto _ : state)
        if (!forces.SaveBattle(path, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    state.SetBytesProcessed(state.iterations() * FileSize(path));
}
BENCHMARK(SaveLargeBattle)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] { Battle(); });
}
