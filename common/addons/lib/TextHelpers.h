// Small text helpers the file readers, their messages and the programs' output share.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

// text with every control character (below a blank, DEL, and U+0080 to U+009F) and every
// byte that is not part of well-formed UTF-8 shown as "?", for printing or logging text read
// from a file, so that a file cannot drive the terminal.
std::string Printable(std::string_view text);

// text between double quotes, in its printable form.
std::string Quoted(std::string_view text);

// text without the blanks, tabs and carriage returns at either end.
std::string Trimmed(std::string_view text);

// A message box's text: its first line, then, when there is one, the line that names the
// file and says what went wrong.
std::string WithCause(std::string_view text, std::string_view cause);

// value lies in low..high.
inline bool InRange(long long value, long long low, long long high) { return value >= low && value <= high; }
// c is a blank or a tab, the separators of the files' fields.
inline bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
// c is a printable ASCII character, a blank to "~".
inline bool IsPrintable(char c) { return c >= ' ' && c <= '~'; }
// A character for a message: "'c'" when printable, else "of code N".
std::string CharText(char c);
// A hex for a message: "(x, y)".
std::string HexText(long long x, long long y);

// Appends value in decimal, the same whatever the locale (inline: writers call it per value).
inline void AppendDecimal(std::string& text, long long value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, static_cast<std::size_t>(result.ptr - digits));
}
