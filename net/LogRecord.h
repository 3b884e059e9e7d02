// The framing of a message in a record or action log: the text with its '|' escaped, then "|"
// and a line end. A text may therefore hold any character, '|' included.
#pragma once

#include <string>
#include <string_view>

class LogRecord {
public:
    static constexpr char Terminator = '|';
    // Introduces an escaped character: "~!" stands for '|', "~~" for '~'. A '~' before any
    // other character is kept as it is, so older records read back unchanged.
    static constexpr char Escape = '~';

    static std::string EscapeText(std::string_view text);
    static std::string UnescapeText(std::string_view text);
    // The whole record of a message.
    static std::string Frame(std::string_view text);
};
