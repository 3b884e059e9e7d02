// Who may send which message: the host alone sets up the session and its state, a player
// speaks only for itself, and only the players of the side to move (or the host) change
// the battle. The transport's sender id is what counts, never a field of the message.
#pragma once

#include "ProtocolMessage.h"

#include <cstdint>
#include <string>
#include <vector>

class MessageAuthority {
public:
    struct Session {
        std::uint32_t localId = 0;
        std::uint32_t hostId = 0;
        // The players who may change the battle now: the players of the side to move.
        std::vector<std::uint32_t> gameCommanders;
        // The players commanding a side, who may give the session key.
        std::vector<std::uint32_t> sideCommanders;
    };

    // Letters taken from the host only.
    static bool IsHostOnly(char letter);
    // Letters that change the battle.
    static bool ChangesBattle(char letter);
    // Empty when the sender may send the message to this computer, else why not.
    static std::string Refusal(const ProtocolMessage& message, std::uint32_t sender, const Session& session);
};
