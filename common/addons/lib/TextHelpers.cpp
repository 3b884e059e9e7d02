// The shared text helpers: the printable form, quoting, trimming and the texts of characters and hexes.
#include "TextHelpers.h"

std::string Printable(std::string_view text)
{
    std::string shown(text);
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            c = '?';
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

std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}
