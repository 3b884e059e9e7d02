// Escaping and framing of log records.
#include "LogRecord.h"

// Replaces '|' and '~' by two-character pairs so that a bare '|' can only be the end of a record,
// and turns the pairs back on reading. Frame escapes first and adds the terminator afterwards,
// since the terminator itself must stay bare.
std::string LogRecord::EscapeText(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        if (c == Terminator)
            escaped += "~!";
        else if (c == Escape)
            escaped += "~~";
        else
            escaped += c;
    }
    return escaped;
}

std::string LogRecord::UnescapeText(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bound test keeps a '~' at the very end as it is. Both characters of a pair are
        // consumed together, so "~~!" reads as "~!" and not as '~' followed by '|'.
        if (text[i] == Escape && i + 1 < text.size() && (text[i + 1] == '!' || text[i + 1] == Escape)) {
            plain += text[i + 1] == '!' ? Terminator : Escape;
            ++i;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

std::string LogRecord::Frame(std::string_view text) { return EscapeText(text) + Terminator + "\n"; }
