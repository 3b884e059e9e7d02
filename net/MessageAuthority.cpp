// The sender checks of received messages.
#include "MessageAuthority.h"

#include <algorithm>
#include <string_view>

namespace {

// Decides from a message's letter and its transport sender whether it may be acted on, and answers
// with a reason or an empty string. Refusal runs its tests in order and the first that matches the
// letter decides, handing battle letters to BattleRefusal. The letter sets overlap on purpose
// there: the commander-only and state-completing letters are all battle letters too.
bool Contains(const std::vector<std::uint32_t>& ids, std::uint32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

bool MessageAuthority::IsHostOnly(char letter)
{
    return std::string_view("Adqstuy").find(letter) != std::string_view::npos;
}

bool MessageAuthority::ChangesBattle(char letter)
{
    return std::string_view("BCDabfghilmnoprvwxz").find(letter) != std::string_view::npos;
}

bool MessageAuthority::IsCommanderOnly(char letter)
{
    return std::string_view("CDinpwz").find(letter) != std::string_view::npos;
}

bool MessageAuthority::CompletesState(char letter)
{
    return std::string_view("hlw").find(letter) != std::string_view::npos;
}

std::string MessageAuthority::Refusal(const ProtocolMessage& message, std::uint32_t sender, const Session& session)
{
    const char letter = message.letter;
    // The test for 0 keeps an unset hostId of 0 from making a sender of 0 the host.
    const bool fromHost = sender != 0 && sender == session.hostId;
    if (sender == 0 || sender == session.localId)
        return "message without a remote sender";
    if (IsHostOnly(letter))
        return fromHost ? "" : "only the host may send this message";
    if (letter == 'e' || letter == 'j') {
        // The player field is compared with the transport's id, so a player can't announce or
        // ready another.
        if (message.player != sender)
            return "a player may speak only for itself";
        if (letter == 'e' && session.localId != session.hostId)
            return "a caller's announcement reached a computer that does not host";
        return "";
    }
    if (letter == 'k')
        return fromHost || Contains(session.sideCommanders, sender) ? "" : "only a side's commander may set the key";
    // Letters in none of the sets, such as 'R', pass on to the last return.
    if (ChangesBattle(letter))
        return BattleRefusal(letter, sender, fromHost, session);
    return ""; // 'c': anybody may chat
}

std::string MessageAuthority::BattleRefusal(char letter, std::uint32_t sender, bool fromHost, const Session& session)
{
    // Must come before the commander checks: 'w' is also commander-only, yet the host whose battle
    // was just given may send it without commanding a side.
    if (fromHost && sender == session.stateSender && CompletesState(letter))
        return "";
    if (!Contains(session.gameCommanders, sender))
        return "the sender does not command the side to move";
    // Reached only by players of the side to move, so this narrows the choice from that group to
    // one.
    if (IsCommanderOnly(letter) && sender != session.commanderToMove)
        return "only the commander of the side to move may send this message";
    return "";
}
