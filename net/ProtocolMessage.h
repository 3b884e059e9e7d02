// One message of the multi-player protocol as read: its letter and its fields, and the limits
// of the battle that the fields are checked against.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct HexField {
    int column = 0;
    int row = 0;
    bool operator==(const HexField&) const = default;
};

struct ProtocolMessage {
    char letter = 0;
    // The integer and flag fields in the order of the letter's fields (sides, positions, minutes,
    // values, counts), leaving out player ids and hexes.
    std::vector<long long> numbers;
    std::vector<HexField> hexes;
    std::uint32_t player = 0;
    // Names, reports, chat and the key: the text to the end.
    std::string text;
    // Battle data that the engine reads after the leading fields (hex states, unit lines, the
    // lists and the whole battle).
    std::string payload;
    std::vector<std::string> paths; // organisation paths of 't'
    // 'D', 'w' and 'i' naming an entry that is not there: nothing to do, yet no failure.
    bool missingEntry = false;
    bool operator==(const ProtocolMessage&) const = default;
};

// What the receiving battle holds, for the range checks.
struct MessageLimits {
    int mapColumns = 0;
    int mapRows = 0;
    int weatherCount = 0; // entries numbered from 1; 0 is the default weather
    int withdrawalCount = 0;
    int releaseCount = 0;
    int reinforcementCount = 0;
    int arrivalCount = 0; // of the side to move
    std::array<int, 2> playerCounts{};
    bool IsOnMap(const HexField& hex) const
    {
        return hex.column >= 0 && hex.column < mapColumns && hex.row >= 0 && hex.row < mapRows;
    }
};
