// The speed of the battle files against what the disk and the number parsing alone cost: for
// generated battles of 100², 250², 500² and 1000² hexes, the engine's load (scenario, map
// and order of battle) and write are timed side by side with a baseline that reads the same
// files and parses every number in them with std::from_chars, or formats the same integers
// with std::to_chars. The counters give the fastest round of each (in this thread's processor
// time), their ratio and the units on the map.
#include "Forces.h"
#include "GeneratedBattle.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The processor time of this thread: the machine may be shared, and the time that others
// take from it would blur both sides of each ratio.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The baseline load: every file read whole, every token that starts like a number parsed.
long long BaselineLoad(const std::vector<fs::path>& files)
{
    long long sum = 0;
    std::string text;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const char* at = text.data();
        const char* const end = at + text.size();
        while (at < end) {
            while (at < end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t'))
                ++at;
            const char* token = at;
            while (at < end && *at != ' ' && *at != '\n' && *at != '\r' && *at != '\t')
                ++at;
            long long value = 0;
            if (token < at && ((*token >= '0' && *token <= '9') || *token == '-'))
                std::from_chars(token, at, value);
            sum += value;
        }
    }
    return sum;
}

// The integers of a written battle, in their order.
std::vector<long long> NumbersOf(const std::string& text)
{
    std::vector<long long> numbers;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        long long value = 0;
        const auto [next, error] = std::from_chars(at, end, value);
        if (error == std::errc()) {
            numbers.push_back(value);
            at = next;
        } else {
            ++at;
        }
    }
    return numbers;
}

// The baseline write: the same integers formatted one after the other into a buffer.
std::size_t BaselineWrite(const std::vector<long long>& numbers, std::string& buffer)
{
    buffer.resize(numbers.size() * 21);
    char* at = buffer.data();
    char* const end = at + buffer.size();
    for (long long value : numbers) {
        at = std::to_chars(at, end, value).ptr;
        *at++ = ' ';
    }
    return static_cast<std::size_t>(at - buffer.data());
}

// The fastest round of each side: the rounds that others' work on the machine slowed down
// say nothing about either.
struct Fastest {
    double project = 1e300;
    double baseline = 1e300;

    void Take(double projectSeconds, double baselineSeconds)
    {
        project = std::min(project, projectSeconds);
        baseline = std::min(baseline, baselineSeconds);
    }
};

// The units on the map of the battle, for the table of sizes.
int UnitsOnMap(const Forces& forces)
{
    int units = 0;
    for (const XCList<UnitState>& stack : forces._hexUnits.Cells())
        units += stack.Count();
    return units;
}

void SetCounters(benchmark::State& state, const Forces& forces, const Fastest& fastest)
{
    state.counters["units"] = UnitsOnMap(forces);
    state.counters["project_ms"] = fastest.project * 1000;
    state.counters["baseline_ms"] = fastest.baseline * 1000;
    state.counters["ratio"] = fastest.baseline > 0 ? fastest.project / fastest.baseline : 0;
}

void LoadSpeed(benchmark::State& state)
{
    const GeneratedBattle& battle = SquareBattle(static_cast<int>(state.range(0)));
    Forces forces;
    // One round of each first, so that neither side pays for the first touch of its memory.
    if (!ReadBattle(battle, forces)) {
        state.SkipWithError(forces.ReadError().Text().c_str());
        return;
    }
    benchmark::DoNotOptimize(BaselineLoad(battle.Files()));
    Fastest fastest;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        if (!ReadBattle(battle, forces)) {
            state.SkipWithError(forces.ReadError().Text().c_str());
            return;
        }
        const double loaded = ThreadSeconds();
        benchmark::DoNotOptimize(BaselineLoad(battle.Files()));
        const double parsed = ThreadSeconds();
        fastest.Take(loaded - start, parsed - loaded);
        state.SetIterationTime(loaded - start);
    }
    SetCounters(state, forces, fastest);
}
BENCHMARK(LoadSpeed)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->MinTime(2)->UseManualTime()->Unit(
    benchmark::kMillisecond);

void WriteSpeed(benchmark::State& state)
{
    const GeneratedBattle& battle = SquareBattle(static_cast<int>(state.range(0)));
    Forces forces;
    if (!ReadBattle(battle, forces)) {
        state.SkipWithError(forces.ReadError().Text().c_str());
        return;
    }
    std::ostringstream first;
    forces.Write(first);
    const std::vector<long long> numbers = NumbersOf(first.str());
    std::string buffer;
    benchmark::DoNotOptimize(BaselineWrite(numbers, buffer));
    Fastest fastest;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        std::ostringstream out;
        forces.Write(out);
        benchmark::DoNotOptimize(out);
        const double written = ThreadSeconds();
        benchmark::DoNotOptimize(BaselineWrite(numbers, buffer));
        const double formatted = ThreadSeconds();
        fastest.Take(written - start, formatted - written);
        state.SetIterationTime(written - start);
    }
    SetCounters(state, forces, fastest);
}
BENCHMARK(WriteSpeed)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->MinTime(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
