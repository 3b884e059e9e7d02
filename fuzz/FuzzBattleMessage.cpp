// Fuzz target of the battle messages a moving player's copy applies, through the checks of
// what they may do to the side that is not moving: the first byte chooses the side to move
// and its phase, and the messages that follow, a record separator byte between them, are
// read and applied in turn to the bundled battle. No input crashes it; a message that fails
// (a whole battle aside) leaves the battle as it was; and, unless the sender just gave its
// whole battle, no message adds a unit or strength to the waiting side.
#include "FuzzSupport.h"

#include "Auxiliary.h"
#include "BattleMessages.h"
#include "Forces.h"
#include "Item.h"
#include "MessageAuthority.h"
#include "MessageParser.h"
#include "Sides.h"
#include "WaitingSideGuard.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr std::uint32_t Sender = 2;
constexpr int MaxMessages = 8;
// What stands between the messages of an input (a whole battle's message has line ends).
constexpr char Separator = '\x1e';

[[noreturn]] void Fail(const char* what, char letter)
{
    std::fprintf(stderr, "battle message '%c': %s\n", letter, what);
    std::abort();
}

std::string& Scenario()
{
    static std::string text;
    return text;
}

std::string Written(const Forces& forces)
{
    std::ostringstream out;
    forces.WriteBattle(out);
    return out.str();
}

// The units and the strength the side has on the map.
std::pair<long long, long long> Standing(const Forces& forces, int side)
{
    std::pair<long long, long long> standing{0, 0};
    for (int x = 0; x < forces.Width(); ++x)
        for (int y = 0; y < forces.Height(); ++y)
            for (const auto* node = forces.HexUnits(x, y).First(); node; node = node->_next)
                if (node->_item.item && SideOfSlot(node->_item.item->NationSlot()) == side) {
                    ++standing.first;
                    standing.second += node->_item.strength;
                }
    return standing;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetUpFuzzHome("FuzzBattleMessage");
    ServeHomeDataFromMemory();
    std::ifstream in(std::filesystem::path(_GameHomeDirectory) / "Scenarios" / "main.scn", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Scenario() = text.str();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Forces battle;
    std::istringstream scenario(Scenario());
    if (!battle.Read(scenario, true, "Scenarios/main.scn"))
        Fail("the bundled battle does not read", ' ');
    // The first byte chooses the side to move and its phase.
    const int side = data[0] & 1;
    battle.SetTurnPosition(side, (data[0] >> 1) % 4, battle.Turn(), battle.LastTurn());
    const MessageLimits limits = BattleMessages::LimitsOf(battle, 3);
    WaitingSideGuard guard;
    const std::string input = InputText(data + 1, size - 1);
    std::size_t start = 0;
    for (int count = 0; count < MaxMessages && start <= input.size(); ++count) {
        const std::size_t end = std::min(input.find(Separator, start), input.size());
        const std::string_view text = std::string_view(input).substr(start, end - start);
        start = end + 1;
        const MessageParser::Result parsed = MessageParser::Parse(text, limits);
        if (parsed.status != MessageParser::Status::Ok)
            continue;
        const ProtocolMessage& m = parsed.message;
        if (!MessageAuthority::ChangesBattle(m.letter) && m.letter != 's')
            continue;
        const std::string before = Written(battle);
        const auto standing = Standing(battle, OtherSide(side));
        guard.Begin(m, Sender, battle);
        const BattleMessages::Applied applied = BattleMessages::Apply(battle, m, limits, true, nullptr, &guard);
        if (applied == BattleMessages::Applied::Failed) {
            // A whole battle that fails to read may be read in part.
            if (m.letter != 's' && Written(battle) != before)
                Fail(guard.Refusal().empty() ? "a failed message changed the battle"
                                             : "a refused message changed the battle",
                     m.letter);
            continue;
        }
        if (guard.FollowsFullState(Sender))
            continue;
        const auto after = Standing(battle, OtherSide(side));
        if (after.first > standing.first)
            Fail("a unit was added to the waiting side", m.letter);
        if (after.second > standing.second)
            Fail("the waiting side gained strength", m.letter);
    }
    return 0;
}
