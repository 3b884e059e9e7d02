// The speed of the battle files against what the disk and the number parsing alone cost: for
// generated battles of 100², 250², 500² and 1000² hexes, the engine's load (scenario, map
// and order of battle) and write are timed side by side with a baseline that reads the same
// files and parses every number in them with std::from_chars, or formats the same integers
// with std::to_chars. The counters give both times and their ratio.
#include "Forces.h"
#include "LargeBattle.h"
#include "Startup.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One generated battle in a temporary folder of its own, removed at exit.
class GeneratedBattle {
public:
    explicit GeneratedBattle(int side)
    {
        _home = fs::temp_directory_path() /
                ("vellmoor-speed-" + std::to_string(getpid()) + "-" + std::to_string(side));
        fs::create_directories(_home);
        std::string report;
        if (!MakeLargeBattle(_home.string(), SquareLargeBattle(side), report)) {
            std::cerr << "cannot generate the battle: " << report << '\n';
            std::exit(1);
        }
        std::cerr << report << '\n';
        _files = {_home / "Scenarios" / LargeBattleScenario, _home / "Maps" / LargeBattleMap,
                  _home / "OOBs" / LargeBattleOrderOfBattle};
    }
    ~GeneratedBattle()
    {
        std::error_code ignored;
        fs::remove_all(_home, ignored);
    }
    GeneratedBattle(const GeneratedBattle&) = delete;
    GeneratedBattle& operator=(const GeneratedBattle&) = delete;

    const fs::path& Home() const { return _home; }
    const std::vector<fs::path>& Files() const { return _files; }
    std::string Scenario() const { return _files.front().string(); }

private:
    fs::path _home;
    std::vector<fs::path> _files;
};

const GeneratedBattle& Battle(int side)
{
    static std::map<int, std::unique_ptr<GeneratedBattle>> battles;
    auto& battle = battles[side];
    if (!battle)
        battle = std::make_unique<GeneratedBattle>(side);
    InitStartupValues(battle->Home().string());
    return *battle;
}

bool LoadBattle(const GeneratedBattle& battle, Forces& forces)
{
    std::ifstream in(battle.Scenario(), std::ios::binary);
    forces._readSource = battle.Scenario();
    return forces.Read(in, true);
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

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

void SetCounters(benchmark::State& state, double project, double baseline)
{
    const double runs = static_cast<double>(state.iterations());
    state.counters["project_ms"] = project * 1000 / runs;
    state.counters["baseline_ms"] = baseline * 1000 / runs;
    state.counters["ratio"] = baseline > 0 ? project / baseline : 0;
}

void LoadSpeed(benchmark::State& state)
{
    const GeneratedBattle& battle = Battle(static_cast<int>(state.range(0)));
    Forces forces;
    double project = 0;
    double baseline = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!LoadBattle(battle, forces)) {
            state.SkipWithError(forces._readError.c_str());
            return;
        }
        const Clock::time_point loaded = Clock::now();
        benchmark::DoNotOptimize(BaselineLoad(battle.Files()));
        const Clock::time_point parsed = Clock::now();
        project += Seconds(start, loaded);
        baseline += Seconds(loaded, parsed);
        state.SetIterationTime(Seconds(start, loaded));
    }
    SetCounters(state, project, baseline);
}
BENCHMARK(LoadSpeed)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

void WriteSpeed(benchmark::State& state)
{
    const GeneratedBattle& battle = Battle(static_cast<int>(state.range(0)));
    Forces forces;
    if (!LoadBattle(battle, forces)) {
        state.SkipWithError(forces._readError.c_str());
        return;
    }
    std::ostringstream first;
    forces.Write(first);
    const std::vector<long long> numbers = NumbersOf(first.str());
    std::string buffer;
    double project = 0;
    double baseline = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::ostringstream out;
        forces.Write(out);
        benchmark::DoNotOptimize(out);
        const Clock::time_point written = Clock::now();
        benchmark::DoNotOptimize(BaselineWrite(numbers, buffer));
        const Clock::time_point formatted = Clock::now();
        project += Seconds(start, written);
        baseline += Seconds(written, formatted);
        state.SetIterationTime(Seconds(start, written));
    }
    SetCounters(state, project, baseline);
}
BENCHMARK(WriteSpeed)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
