// Fuzz target of the turn file reader past the signature: the input is a flags byte and the
// body of a sealed file after its key records, in plain text, which the target scrambles as a
// writer does and signs with a test key whose record stands for both sides, so that
// every reader after the signature check is reached: the key records, the info line, the
// markers, the sealed state's opening and the game record's judgement. Nothing crashes, every
// refusal has a reason, and what reads has its fields in range.
#include "FuzzSupport.h"

#include "PbemGameRecord.h"
#include "PbemSideKey.h"
#include "PbemTurnFile.h"

#include <cstdio>
#include <cstdlib>

namespace {

const std::string Key = "fuzz side key";

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "signed turn file reader: %s\n", what);
    std::abort();
}

const std::string& Record()
{
    static const std::string record = PbemSideKey::MakeRecord(Key).value_or("");
    return record;
}

// A game that has kept two turns of the same keys, to judge what reads.
const PbemGameRecord& Kept()
{
    static const PbemGameRecord game = [] {
        PbemGameRecord kept;
        PbemTurn turn;
        turn.header = PbemHeader::Sealed;
        turn.keyRecords = {Record(), Record()};
        turn.stateLines = {"14", "Fuzz", "1813 6 12 8 0 1 1 2 12"};
        turn.digest = std::string(64, 'a');
        kept.NoteWritten(turn);
        kept.SetFirstSide(0);
        return kept;
    }();
    return game;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte: the header, and which sides' records the body begins with.
    const std::uint8_t flags = data[0];
    const PbemHeader header = (flags & 1) != 0 ? PbemHeader::SealedNoSave : PbemHeader::Sealed;
    std::vector<std::string> body;
    for (int side = 0; side < 2; ++side)
        body.push_back((flags & (2 << side)) != 0 ? std::string() : Record());
    for (std::string& line : PbemTurnFile::SplitLines(InputText(data + 1, size - 1)))
        body.push_back(std::move(line));
    const auto file = PbemTurnFile::Assemble(header, body, Record(), Key);
    if (!file)
        Fail("the test key does not sign under its own record");
    std::string error;
    auto turn = PbemTurnFile::Read(*file, error);
    if (!turn) {
        if (error.empty())
            Fail("a refusal without a reason");
        return 0;
    }
    if (turn->header != header || turn->digest.size() != 64)
        Fail("a signed file reads with another header or without its digest");
    const auto isSide = [](int value) { return value == 0 || value == 1; };
    if (!isSide(turn->info.replay) || !isSide(turn->info.receivingSide))
        Fail("an info line out of range was read");
    Kept().Judge(*turn);
    if (turn->stateSealed) {
        if (!PbemTurnFile::OpenState(*turn, Key, error)) {
            if (error.empty())
                Fail("a sealed state refused without a reason");
            return 0;
        }
        Kept().Judge(*turn);
    }
    return 0;
}
