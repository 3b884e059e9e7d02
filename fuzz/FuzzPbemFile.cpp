// Fuzz target of the turn file reader: no bytes crash it, every refusal has a reason, a
// file that reads has sides and bids in range, and a plain one writes back to what was read.
#include "PbemTurnFile.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "turn file reader: %s\n", what);
    std::abort();
}

bool InRange(const PbemInfo& info)
{
    const auto isBid = [](int bid) { return bid >= -1 && bid <= 4; };
    return (info.replay == 0 || info.replay == 1) && (info.receivingSide == 0 || info.receivingSide == 1) &&
           isBid(info.otherBid) && isBid(info.ownBid);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto turn = PbemTurnFile::Read(text, error);
    if (!turn) {
        if (error.empty())
            Fail("a refusal without a reason");
        return 0;
    }
    if (!InRange(turn->info))
        Fail("an info line out of range was read");
    if (turn->IsSealed())
        return 0;
    const auto written = PbemTurnFile::Write(*turn, "", error);
    if (!written)
        Fail("a plain turn that was read cannot be written");
    const auto again = PbemTurnFile::Read(*written, error);
    if (!again || again->info != turn->info || again->stateLines != turn->stateLines ||
        again->logLines != turn->logLines)
        Fail("a plain turn does not read back as written");
    return 0;
}
