// The protocol's messages that carry battle data, between the messages and the engine: their
// texts made from the battle's state, and their changes applied to it through the engine's
// own readers, each whole or not at all. Showing the change (scrolling, redrawing, sounds,
// spotting) is the window layer's.
#pragma once

#include "ProtocolMessage.h"

#include <optional>
#include <string>

class Forces;
class WaitingSideGuard;

class BattleMessages {
public:
    // The limits of the battle the engine holds; the weather count is the caller's (it lives
    // with the rules' parameters).
    static MessageLimits LimitsOf(const Forces& forces, int weatherCount);

    // The hex's whole state as the engine writes it.
    static std::string HexState(const Forces& forces, HexField hex);
    // 'g', 'h' or 'o' with the hex's whole state.
    static std::string HexChange(char letter, const Forces& forces, HexField hex);
    static std::string Move(const Forces& forces, HexField from, HexField to);
    static std::string LeaderCasualties(const Forces& forces);
    static std::string AmmoAndLosses(const Forces& forces);
    static std::string FullState(const Forces& forces, int side);

    enum class Applied {
        Done,
        Failed,   // the battle is as it was before the message, but for a whole battle read in part
        NotBattle // a letter that does not change the battle's data
    };
    // Applies a parsed message; upgrade reads a full state up to the current file version
    // (not while replaying). The destination of an applied move 'x' comes back in
    // moveDestination when one is given. With a guard, begun for the message, a change the
    // guard refuses fails as well (its reason stays with the guard).
    static Applied Apply(Forces& forces, const ProtocolMessage& message, const MessageLimits& limits, bool upgrade,
                         std::optional<HexField>* moveDestination = nullptr, WaitingSideGuard* guard = nullptr);

private:
    static bool ApplyChange(Forces& forces, const ProtocolMessage& message, const MessageLimits& limits, bool upgrade,
                            std::optional<HexField>* moveDestination, WaitingSideGuard* guard);
};
