// Fuzz target of what a sealed turn file carries: the input is a battle state and an action
// log (split at the first NUL byte), which the target writes as a sealed turn, signed by the
// writer's test key and sealed to the receiver's; the file must read back, open with the
// receiver's key and give the same lines. Then the readers inside are reached as a receiver
// reaches them: the battle reader over the state, the record reader and the message parser
// over the log, each message applied to the battle read, and the game record, which judges the
// turn and must read back as it wrote itself after noting it.
#include "FuzzSupport.h"

#include "BattleMessages.h"
#include "Forces.h"
#include "MessageParser.h"
#include "PbemGameRecord.h"
#include "PbemSideKey.h"
#include "PbemTurnFile.h"
#include "RecordReader.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

const std::string WriterKey = "fuzz writer";
const std::string ReceiverKey = "fuzz receiver";

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "sealed turn: %s\n", what);
    std::abort();
}

const std::array<std::string, 2>& Records()
{
    static const std::array<std::string, 2> records = {PbemSideKey::MakeRecord(WriterKey).value_or(""),
                                                       PbemSideKey::MakeRecord(ReceiverKey).value_or("")};
    return records;
}

// The log replayed against the battle, as the receiver watches the sender's turn.
void Replay(Forces& battle, const std::vector<std::string>& log)
{
    std::istringstream in(PbemTurnFile::JoinLines(log));
    RecordReader reader(in);
    std::string message;
    for (int played = 0; played < 64 && reader.Next(message) == RecordReader::Status::Message; ++played) {
        const MessageLimits limits = BattleMessages::LimitsOf(battle, 4);
        const MessageParser::Result parsed = MessageParser::Parse(message, limits);
        if (parsed.status == MessageParser::Status::Ok)
            BattleMessages::Apply(battle, parsed.message, limits, false);
    }
}

void CheckGameRecord(const PbemTurn& turn)
{
    PbemGameRecord game;
    game.Judge(turn);
    game.NoteRead(turn);
    game.SetFirstSide(0);
    game.Judge(turn);
    PbemGameRecord again;
    std::string error;
    std::istringstream text(game.Text());
    if (!again.ReadText(text, error) || again.Text() != game.Text())
        Fail("the game record does not read back as it wrote itself");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetUpFuzzHome("FuzzSealedPbemTurn");
    ServeHomeDataFromMemory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = InputText(data, size);
    const std::size_t split = std::min(input.find('\0'), input.size());
    PbemTurn turn;
    turn.header = PbemHeader::Sealed;
    turn.keyRecords = Records();
    // The writer is side 0, the receiver side 1, which has the turn.
    turn.info = PbemInfo::AfterHandOver(0, -1);
    turn.stateLines = PbemTurnFile::SplitLines(std::string_view(input).substr(0, split));
    turn.logLines = PbemTurnFile::SplitLines(std::string_view(input).substr(std::min(split + 1, input.size())));
    std::string error;
    const auto file = PbemTurnFile::Write(turn, WriterKey, error);
    if (!file)
        return 0; // a line the file cannot carry
    auto read = PbemTurnFile::Read(*file, error);
    if (!read || !read->stateSealed || !PbemTurnFile::CheckSideKey(*read, 1, ReceiverKey))
        Fail("a sealed turn as written does not read back");
    if (!PbemTurnFile::OpenState(*read, ReceiverKey, error) || read->stateLines != turn.stateLines ||
        read->logLines != turn.logLines)
        Fail("a sealed turn as written does not open to its lines");
    CheckGameRecord(*read);
    Forces battle;
    std::istringstream state(PbemTurnFile::JoinLines(read->stateLines));
    if (battle.Read(state, true, "Saves/pbemail.xxx"))
        Replay(battle, read->logLines);
    return 0;
}
