// Reads a message text of the multi-player protocol into its fields and checks every side,
// position, weather, player id and hex against the receiving battle, so that nothing out of
// range reaches the battle. A number ends at a blank or at the end of the message, and a
// message whose last field is a number ends there: "A 3X" is refused, not read as "A 3".
// Battle data is left for the engine's readers.
#pragma once

#include "ProtocolMessage.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

class MessageParser {
public:
    static constexpr int MaxTimerMinutes = 1440;
    static constexpr long long MaxAssignedPaths = 4096;

    enum class Status {
        Ok,
        Unknown,   // a letter the protocol does not have: ignored
        Malformed, // a field is missing, not a number, out of range or off the map
    };
    struct Result {
        Status status = Status::Malformed;
        ProtocolMessage message;
        std::string error; // what was wrong, for the log and the status text
    };

    static Result Parse(std::string_view text, const MessageLimits& limits);
    // For the engine's readers of 'f' and 'x': a hex "column row" that must lie on the map.
    static bool ReadHex(std::istream& in, const MessageLimits& limits, HexField& hex);
};
