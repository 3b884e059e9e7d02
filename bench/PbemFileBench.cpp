// The large generated battle's turn file, sealed to the receiving side, written and read, beside
// the engine alone writing and reading the same battle text in the same run; and the side key's
// derivations alone (a new record, a typed key checked the first time in a session). A session
// derives each side key and each seal once (PbemSessionKeys): the counters give the
// derivations run per file, and the "first" variants time a file in a session that has
// remembered nothing, as the first file of a game's session is. Beside them, a file of nothing
// but line ends refused.
#include "Forces.h"
#include "GeneratedBattle.h"
#include "PbemSessionKeys.h"
#include "PbemSideKey.h"
#include "PbemTurnFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

struct LargeTurn {
    Forces forces;
    std::string battle;
    PbemTurn turn;
    std::string file;
};

const std::string WriterKey = "Abc";
const std::string ReceiverKey = "Blucher 1815";

// Made on the first call: the battle read, its text, the turn and its sealed file.
LargeTurn& Large()
{
    static LargeTurn made;
    static bool ready = false;
    if (ready)
        return made;
    ready = true;
    Battle().MakeHome();
    if (!ReadBattle(made.forces)) {
        std::fprintf(stderr, "the large battle could not be read: %s\n", made.forces.ReadError().Text().c_str());
        return made;
    }
    std::ostringstream out;
    made.forces.WriteBattle(out);
    made.battle = out.str();
    made.turn.header = PbemHeader::Sealed;
    made.turn.keyRecords = {PbemSideKey::MakeRecord(WriterKey).value_or(""),
                            PbemSideKey::MakeRecord(ReceiverKey).value_or("")};
    made.turn.info = PbemInfo::AfterHandOver(0, -1);
    made.turn.stateLines = PbemTurnFile::SplitLines(made.battle);
    made.turn.logLines = {"C2|"};
    std::string error;
    made.file = PbemTurnFile::Write(made.turn, WriterKey, error).value_or("");
    if (made.file.empty())
        std::fprintf(stderr, "the turn file could not be written: %s\n", error.c_str());
    return made;
}

void EngineWritesLargeBattle(benchmark::State& state)
{
    for (auto _ : state) {
        std::ostringstream out;
        Large().forces.WriteBattle(out);
        benchmark::DoNotOptimize(out);
    }
    state.counters["battle_kB"] = static_cast<double>(Large().battle.size()) / 1000;
    state.counters["turn_file_kB"] = static_cast<double>(Large().file.size()) / 1000;
}
BENCHMARK(EngineWritesLargeBattle)->Unit(benchmark::kMillisecond);

// The derivations run per iteration, as a counter.
class DerivationCount {
public:
    explicit DerivationCount(benchmark::State& state) : _state(state), _before(PbemSessionKeys::DerivationsRun()) {}
    ~DerivationCount()
    {
        _state.counters["derivations"] =
            benchmark::Counter(PbemSessionKeys::DerivationsRun() - _before, benchmark::Counter::kAvgIterations);
    }
    DerivationCount(const DerivationCount&) = delete;
    DerivationCount& operator=(const DerivationCount&) = delete;

private:
    benchmark::State& _state;
    int _before;
};

// Forgets the session's keys when the benchmark times a first file (argument 1).
void ForgetForAFirstFile(benchmark::State& state)
{
    if (state.range(0) != 0)
        PbemSessionKeys::Forget();
}

void SealedTurnFileOfLargeBattleWritten(benchmark::State& state)
{
    std::string error;
    Large();
    const DerivationCount count(state);
    for (auto _ : state) {
        ForgetForAFirstFile(state);
        std::ostringstream out;
        Large().forces.WriteBattle(out);
        PbemTurn turn = Large().turn;
        turn.stateLines = PbemTurnFile::SplitLines(out.str());
        if (!PbemTurnFile::Write(turn, WriterKey, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
}
BENCHMARK(SealedTurnFileOfLargeBattleWritten)->ArgName("first")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void EngineReadsLargeBattle(benchmark::State& state)
{
    Forces forces;
    Large();
    Battle().MakeHome();
    for (auto _ : state) {
        std::istringstream in(Large().battle);
        if (!forces.Read(in, true)) {
            state.SkipWithError(forces.ReadError().Text().c_str());
            return;
        }
    }
}
BENCHMARK(EngineReadsLargeBattle)->Unit(benchmark::kMillisecond);

void SealedTurnFileOfLargeBattleRead(benchmark::State& state)
{
    Forces forces;
    std::string error;
    Large();
    Battle().MakeHome();
    const DerivationCount count(state);
    for (auto _ : state) {
        ForgetForAFirstFile(state);
        auto turn = PbemTurnFile::Read(Large().file, error);
        if (!turn || !PbemTurnFile::CheckSideKey(*turn, 1, ReceiverKey) ||
            !PbemTurnFile::OpenState(*turn, ReceiverKey, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::string battle;
        for (const std::string& line : turn->stateLines)
            battle += line + '\n';
        std::istringstream in(battle);
        if (!forces.Read(in, true)) {
            state.SkipWithError(forces.ReadError().Text().c_str());
            return;
        }
    }
}
BENCHMARK(SealedTurnFileOfLargeBattleRead)->ArgName("first")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A turn file of 20 MiB of line ends, read from its file as the program reads one: the reader
// refuses it at its line cap without holding the rest.
void TurnFileOfLineEndsRefused(benchmark::State& state)
{
    const std::string path = (Battle().Home() / "lineends.bte").string();
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        const std::string block(1u << 20, '\n');
        for (int i = 0; i < 20; ++i)
            std::fwrite(block.data(), 1, block.size(), file);
        std::fclose(file);
    }
    std::string error;
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        if (PbemTurnFile::Read(in, error)) {
            state.SkipWithError("a file of line ends was read as a turn");
            return;
        }
    }
    std::remove(path.c_str());
}
BENCHMARK(TurnFileOfLineEndsRefused)->Unit(benchmark::kMillisecond);

// A side's key made into its record: the salted verifier and both key pairs derived from it.
void SideKeyRecordMade(benchmark::State& state)
{
    for (auto _ : state) {
        const std::optional<std::string> record = PbemSideKey::MakeRecord(ReceiverKey);
        if (!record) {
            state.SkipWithError("the record could not be made");
            return;
        }
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(SideKeyRecordMade)->Unit(benchmark::kMillisecond);

// The receiving player's typed key checked against the record the file carries, the first
// time in a session.
void SideKeyChecked(benchmark::State& state)
{
    const std::string record = PbemSideKey::MakeRecord(ReceiverKey).value_or("");
    for (auto _ : state) {
        PbemSessionKeys::Forget();
        if (!PbemSideKey::Matches(record, ReceiverKey)) {
            state.SkipWithError("the key does not match its record");
            return;
        }
    }
}
BENCHMARK(SideKeyChecked)->Unit(benchmark::kMillisecond);

} // namespace
