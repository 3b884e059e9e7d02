// Who may send which message: the host alone sets up the session and its state, a player
// speaks only for itself, and only the players of the side to move change the battle, its
// commander alone ending the phase and starting the next. Being host gives no say over a
// battle's course: the host's whole battle and the messages that complete it are its own
// to send, nothing more. The transport's sender id is what counts, never a field of the
// message.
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
        // The commander of the side to move, who advances its phases; 0 none.
        std::uint32_t commanderToMove = 0;
        // The player whose whole battle the last battle messages gave, 0 none: its messages
        // that complete that battle are part of it.
        std::uint32_t stateSender = 0;
    };

    // Letters taken from the host only.
    static bool IsHostOnly(char letter);
    // Letters that change the battle.
    static bool ChangesBattle(char letter);
    // Letters of the phase's course (its advance, the processing of the next phase, the turn
    // timer), which the commander of the side to move alone sends.
    static bool IsCommanderOnly(char letter);
    // Letters that complete a whole battle just given (the arrivals, releases and hexes of a
    // scenario's start).
    static bool CompletesState(char letter);
    // Empty when the sender may send the message to this computer, else why not.
    static std::string Refusal(const ProtocolMessage& message, std::uint32_t sender, const Session& session);

private:
    static std::string BattleRefusal(char letter, std::uint32_t sender, bool fromHost, const Session& session);
};
