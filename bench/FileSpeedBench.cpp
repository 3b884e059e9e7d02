// The speed of the battle files against what the disk and the number parsing alone cost: for
// generated battles of 100², 250², 500² and 1000² hexes, the engine's load (scenario, map
// and order of battle) and write are timed side by side with a baseline that reads the same
// files into buffers it reuses and parses every number in them with std::from_chars, or formats
// the same integers with std::to_chars into a buffer it reuses; a save through the safe
// writer is timed against the same write followed by a plain write of its bytes to a file.
// Each round times both sides, in this thread's processor time; the counters give the median
// round of each, their ratio and the units on the map.
#include "DescriptorStreamBuffer.h"
#include "Forces.h"
#include "GeneratedBattle.h"
#include "Timings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <malloc.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The bytes of the files, read into buffers that every round reuses, as the limit of a load
// reads them: no stream, no allocation once the buffers have grown.
class BaselineReader {
public:
    explicit BaselineReader(const std::vector<fs::path>& files) : _files(files), _texts(files.size()) {}

    // Every file read whole, every token that starts like a number parsed; the numbers' sum.
    long long Load()
    {
        long long sum = 0;
        for (std::size_t i = 0; i < _files.size(); ++i) {
            std::string& text = _texts[i];
            ReadWhole(_files[i], text);
            sum += SumOfNumbers(text);
        }
        return sum;
    }

private:
    static void ReadWhole(const fs::path& file, std::string& text)
    {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        if (fd < 0 || ::fstat(fd, &status) != 0) {
            text.clear();
            if (fd >= 0)
                ::close(fd);
            return;
        }
        text.resize(static_cast<std::size_t>(status.st_size));
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t read = ::read(fd, text.data() + got, text.size() - got);
            if (read <= 0)
                break;
            got += static_cast<std::size_t>(read);
        }
        text.resize(got);
        ::close(fd);
    }

    static long long SumOfNumbers(const std::string& text)
    {
        long long sum = 0;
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
        return sum;
    }

    const std::vector<fs::path>& _files;
    std::vector<std::string> _texts;
};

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

// The baseline write: the same integers formatted one after the other into a buffer that
// every round reuses.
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

// The rounds of both sides, one of each per round, the side that goes first changing every
// round; the medians stand for each side, so that neither a slow round (others' work on the
// machine) nor a lucky one decides the ratio.
class Rounds {
public:
    // Times project and baseline, in an order that alternates; false when project fails.
    template <typename Project, typename Baseline> bool Run(Project project, Baseline baseline)
    {
        const bool projectFirst = _project.size() % 2 == 0;
        double projectSeconds = 0;
        double baselineSeconds = 0;
        if (!projectFirst)
            baselineSeconds = Timed(baseline);
        bool done = true;
        projectSeconds = Timed([&] { done = project(); });
        if (projectFirst)
            baselineSeconds = Timed(baseline);
        _project.push_back(projectSeconds);
        _baseline.push_back(baselineSeconds);
        return done;
    }
    double LastProject() const { return _project.back(); }
    double ProjectMedian() const { return Median(_project); }
    double BaselineMedian() const { return Median(_baseline); }

private:
    template <typename Work> static double Timed(Work work)
    {
        const double start = ThreadSeconds();
        work();
        return ThreadSeconds() - start;
    }
    static double Median(std::vector<double> values)
    {
        if (values.empty())
            return 0;
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    }

    std::vector<double> _project;
    std::vector<double> _baseline;
};

// The units on the map of the battle, for the table of sizes.
int UnitsOnMap(const Forces& forces)
{
    int units = 0;
    for (const XCList<UnitState>& stack : forces._hexUnits.Cells())
        units += stack.Count();
    return units;
}

void SetCounters(benchmark::State& state, const Forces& forces, const Rounds& rounds)
{
    state.counters["units"] = UnitsOnMap(forces);
    state.counters["project_ms"] = rounds.ProjectMedian() * 1000;
    state.counters["baseline_ms"] = rounds.BaselineMedian() * 1000;
    state.counters["ratio"] = rounds.BaselineMedian() > 0 ? rounds.ProjectMedian() / rounds.BaselineMedian() : 0;
}

// The resident memory of this process in bytes, after what the allocator holds free has gone
// back to the system.
double ResidentBytes()
{
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long long size = 0;
    long long resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// The bytes of one hex in every grid of the map and the battle state.
double GridBytesPerHex(const Forces& forces)
{
    const auto cell = [](const auto& grid) {
        return sizeof(typename std::decay_t<decltype(grid.Cells())>::value_type);
    };
    // The grids the layer keeps to itself: two spotted maps, the breastworks, the
    // fortifications, the hex state and the loss grids.
    std::size_t bytes = sizeof(MapHex) + cell(forces._hexUnits) + cell(forces._objectiveHexes) +
                        cell(forces._supplySources) + cell(forces._bridges) + 2 * sizeof(std::int32_t) +
                        sizeof(DirectionSet) + sizeof(std::uint32_t) + sizeof(std::int32_t);
    bytes += static_cast<std::size_t>(forces.LossGridCount()) * sizeof(std::int32_t);
    return static_cast<double>(bytes);
}

// The resident memory that an engine holding the battle takes, against the battle's files
// and the map's grids (the map's hexes and the battle state's grids).
void ResidentMemory(benchmark::State& state)
{
    const GeneratedBattle& battle = SquareBattle(static_cast<int>(state.range(0)));
    double fileBytes = 0;
    for (const fs::path& file : battle.Files())
        fileBytes += static_cast<double>(fs::file_size(file));
    double held = 0;
    double grids = 0;
    for (auto _ : state) {
        const double before = ResidentBytes();
        auto forces = std::make_unique<Forces>();
        if (!ReadBattle(battle, *forces)) {
            state.SkipWithError(forces->ReadError().Text().c_str());
            return;
        }
        held = ResidentBytes() - before;
        grids = static_cast<double>(forces->Width()) * forces->Height() * GridBytesPerHex(*forces);
    }
    state.counters["resident_MB"] = held / 1e6;
    state.counters["files_MB"] = fileBytes / 1e6;
    state.counters["grids_MB"] = grids / 1e6;
    state.counters["over_files_and_grids"] = held / (3 * fileBytes + grids);
}
BENCHMARK(ResidentMemory)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

void LoadSpeed(benchmark::State& state)
{
    const GeneratedBattle& battle = SquareBattle(static_cast<int>(state.range(0)));
    Forces forces;
    BaselineReader baseline(battle.Files());
    // One round of each first, so that neither side pays for the first touch of its memory.
    if (!ReadBattle(battle, forces)) {
        state.SkipWithError(forces.ReadError().Text().c_str());
        return;
    }
    benchmark::DoNotOptimize(baseline.Load());
    Rounds rounds;
    for (auto _ : state) {
        if (!rounds.Run([&] { return ReadBattle(battle, forces); },
                        [&] { benchmark::DoNotOptimize(baseline.Load()); })) {
            state.SkipWithError(forces.ReadError().Text().c_str());
            return;
        }
        state.SetIterationTime(rounds.LastProject());
    }
    SetCounters(state, forces, rounds);
}
BENCHMARK(LoadSpeed)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->MinTime(2)->UseManualTime()->Unit(
    benchmark::kMillisecond);

// An output stream that hands its text to /dev/null in chunks, as a save hands it to its file.
class DiscardingStream {
public:
    DiscardingStream() : _fd(::open("/dev/null", O_WRONLY | O_CLOEXEC)), _buffer(_fd), _out(&_buffer) {}
    ~DiscardingStream() { ::close(_fd); }
    DiscardingStream(const DiscardingStream&) = delete;
    DiscardingStream& operator=(const DiscardingStream&) = delete;
    std::ostream& Out() { return _out; }

private:
    int _fd;
    DescriptorStreamBuffer _buffer;
    std::ostream _out;
};

// The battle written once, for the baselines: its text and its integers.
struct WrittenBattle {
    std::string text;
    std::vector<long long> numbers;
};

bool WriteOnce(const GeneratedBattle& battle, Forces& forces, WrittenBattle& written, benchmark::State& state)
{
    if (!ReadBattle(battle, forces)) {
        state.SkipWithError(forces.ReadError().Text().c_str());
        return false;
    }
    std::ostringstream first;
    forces.Write(first);
    written.text = first.str();
    written.numbers = NumbersOf(written.text);
    return true;
}

// Forces::Write into the stream a save writes through (its file here /dev/null; second
// argument 0) or into a string stream, which grows as the text comes (1).
void WriteSpeed(benchmark::State& state)
{
    const GeneratedBattle& battle = SquareBattle(static_cast<int>(state.range(0)));
    const bool intoString = state.range(1) != 0;
    Forces forces;
    WrittenBattle written;
    if (!WriteOnce(battle, forces, written, state))
        return;
    std::string buffer;
    benchmark::DoNotOptimize(BaselineWrite(written.numbers, buffer));
    DiscardingStream discarding;
    Rounds rounds;
    for (auto _ : state) {
        rounds.Run(
            [&] {
                if (!intoString)
                    return forces.Write(discarding.Out()) && discarding.Out().flush();
                std::ostringstream out;
                const bool done = forces.Write(out);
                benchmark::DoNotOptimize(out);
                return done;
            },
            [&] { benchmark::DoNotOptimize(BaselineWrite(written.numbers, buffer)); });
        state.SetIterationTime(rounds.LastProject());
    }
    SetCounters(state, forces, rounds);
    state.SetLabel(intoString ? "into a string stream" : "into the save's stream");
}
BENCHMARK(WriteSpeed)
    ->ArgsProduct({{100, 250, 500, 1000}, {0, 1}})
    ->MinTime(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The bytes written to a file of their own, as a plain save would: made anew, synced, closed.
bool WritePlainFile(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool written = true;
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t count = ::write(fd, text.data() + done, text.size() - done);
        written = count > 0;
        done += written ? static_cast<std::size_t>(count) : 0;
    }
    written = ::fsync(fd) == 0 && written;
    return ::close(fd) == 0 && written;
}

// A save through the safe writer (temporary file, sync, rename) against the same write into
// the stream of WriteSpeed followed by a plain file write of its bytes, synced: a ratio near
// 1 says that the safe writer adds no pass over the bytes beyond the one into the file.
void SaveSpeed(benchmark::State& state)
{
    const GeneratedBattle& battle = SquareBattle(static_cast<int>(state.range(0)));
    Forces forces;
    WrittenBattle written;
    if (!WriteOnce(battle, forces, written, state))
        return;
    std::filesystem::create_directories(battle.Home() / "Saves");
    const std::string path = (battle.Home() / "Saves" / "speed.btl").string();
    const std::string plain = (battle.Home() / "Saves" / "plain.btl").string();
    DiscardingStream out;
    std::string error;
    Rounds rounds;
    for (auto _ : state) {
        const bool saved = rounds.Run([&] { return forces.SaveBattle(path, error); },
                                      [&] {
                                          forces.Write(out.Out());
                                          out.Out().flush();
                                          benchmark::DoNotOptimize(WritePlainFile(plain, written.text));
                                      });
        if (!saved) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(rounds.LastProject());
    }
    SetCounters(state, forces, rounds);
}
BENCHMARK(SaveSpeed)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->MinTime(2)->UseManualTime()->Unit(
    benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
