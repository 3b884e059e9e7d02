// Fuzz target of the protocol's message reader: no text crashes it, and whatever it accepts
// stays inside the battle's limits, whoever the sender is.
#include "MessageAuthority.h"
#include "MessageParser.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Aborting is what makes libFuzzer keep the input as a crash, so a broken rule is reported just as
// a memory fault would be.
[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "message reader: %s\n", what);
    std::abort();
}

MessageLimits Limits()
{
    MessageLimits limits;
    limits.mapColumns = 20;
    limits.mapRows = 15;
    limits.weatherCount = 3;
    limits.withdrawalCount = 2;
    limits.releaseCount = 1;
    limits.reinforcementCount = 4;
    limits.arrivalCount = 2;
    // Indexed by side. The counts differ, so a 'y' message with numbers {2, 0} is in range while
    // {2, 1} must be refused.
    limits.playerCounts = {2, 1};
    return limits;
}

// The view's length leaves out the literal's terminator, so a zero letter does not match.
bool IsSideLetter(char letter) { return std::string_view("dnstu").find(letter) != std::string_view::npos; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const MessageLimits limits = Limits();
    // The view borrows the fuzzer's buffer, which has no terminator and may hold zero bytes.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const MessageParser::Result result = MessageParser::Parse(text, limits);
    if (result.status != MessageParser::Status::Ok) {
        if (result.error.empty())
            Fail("a refusal without a reason");
        return 0;
    }
    const ProtocolMessage& m = result.message;
    for (const HexField& hex : m.hexes)
        if (!limits.IsOnMap(hex))
            Fail("a hex off the map was accepted");
    if (IsSideLetter(m.letter) && (m.numbers.empty() || m.numbers[0] < 0 || m.numbers[0] > 1))
        Fail("a side out of range was accepted");
    // The side in numbers[1] is checked before it indexes playerCounts; positions count from 1.
    if (m.letter == 'y' && (m.numbers.size() != 2 || m.numbers[1] < 0 || m.numbers[1] > 1 || m.numbers[0] < 1 ||
                            m.numbers[0] > limits.playerCounts[static_cast<std::size_t>(m.numbers[1])]))
        Fail("a commander position out of range was accepted");
    if (m.letter == 'C' && (m.numbers[0] < 0 || m.numbers[0] > limits.weatherCount))
        Fail("a weather out of range was accepted");
    const MessageAuthority::Session session{1, 2, {3}, {2, 3}};
    // The verdict is dropped because either answer is acceptable here; the call only has to
    // return, also for senders 0 and 4, which the session does not list.
    for (std::uint32_t sender : {0u, 1u, 2u, 3u, 4u})
        (void)MessageAuthority::Refusal(m, sender, session);
    return 0;
}
