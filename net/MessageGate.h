// What a received message goes through before the battle sees it: its text is read and range
// checked, its sender is checked, and a refusal is logged with a text for the status bar; a
// message the sender was entitled to send but that cannot be read means the battles differ,
// so a resync is asked for instead of applying half of it.
#pragma once

#include "MessageAuthority.h"
#include "MessageParser.h"

#include <cstdint>
#include <string>
#include <string_view>

class MessageGate {
public:
    enum class Verdict { Apply, Ignore, Refuse };
    struct Outcome {
        Verdict verdict = Verdict::Refuse;
        ProtocolMessage message;
        std::string statusText;       // for the status bar on a refusal
        std::uint32_t resyncFrom = 0; // on a refusal: whose full state to ask for (0: none)
        std::uint32_t resyncTo = 0;   // on the host: whom to send the full state to (0: none)
    };

    static Outcome Receive(std::string_view text, std::uint32_t sender, const MessageLimits& limits,
                           const MessageAuthority::Session& session);
};
