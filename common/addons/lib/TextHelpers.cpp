// The shared text helpers: the printable form, quoting, trimming and the texts of characters and hexes.
#include "TextHelpers.h"

#include <algorithm>

namespace {

// The length of the well-formed UTF-8 sequence at the start of text (1 to 4), 0 when the
// bytes there are not one: a stray continuation byte, a cut sequence, an overlong form, a
// surrogate or a code point beyond U+10FFFF.
std::size_t SequenceLength(std::string_view text)
{
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((at(i) & 0xC0) != 0x80)
            return 0;
    const unsigned char second = at(1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

// U+0080 to U+009F, the second set of control characters, which terminals obey too.
bool IsC1Control(std::string_view sequence)
{
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 &&
           static_cast<unsigned char>(sequence[1]) <= 0x9F;
}

} // namespace

std::string Printable(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = SequenceLength(text);
        const std::string_view sequence = text.substr(0, std::max<std::size_t>(length, 1));
        const auto byte = static_cast<unsigned char>(sequence[0]);
        if (length == 0 || byte < 0x20 || byte == 0x7F || IsC1Control(sequence))
            shown += '?';
        else
            shown += sequence;
        text.remove_prefix(sequence.size());
    }
    return shown;
}

std::string Quoted(std::string_view text)
{
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "\"" + a string.
    std::string quoted(1, '"');
    quoted += Printable(text);
    quoted += '"';
    return quoted;
}

std::string CharText(char c)
{
    if (IsPrintable(c))
        return std::string("'") + c + "'";
    return "of code " + std::to_string(static_cast<unsigned char>(c));
}

std::string HexText(long long x, long long y)
{
    std::string text = "(";
    AppendDecimal(text, x);
    text += ", ";
    AppendDecimal(text, y);
    text += ')';
    return text;
}

std::string WithCause(std::string_view text, std::string_view cause)
{
    std::string message(text);
    if (!cause.empty())
        message.append("\n").append(cause);
    return message;
}

std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}
