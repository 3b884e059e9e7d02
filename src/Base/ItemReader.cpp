// Line, word and number reading for order-of-battle files.
#include "ItemReader.h"
#include "TextHelpers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

namespace {

// Tabs indent lines; every other control character marks a damaged file.
constexpr bool IsControlByte(unsigned byte) { return (byte < 0x20 && byte != '\t') || byte == 0x7F; }

// The answer for every byte, so that a line is checked with one look-up a character.
constexpr std::array<std::uint8_t, 256> ControlBytes = [] {
    std::array<std::uint8_t, 256> table{};
    for (unsigned byte = 0; byte < table.size(); ++byte)
        table[byte] = IsControlByte(byte) ? 1 : 0;
    return table;
}();

bool IsControl(char c) { return ControlBytes[static_cast<unsigned char>(c)] != 0; }

} // namespace

ItemReader::ItemReader(std::istream& in, std::string fileName) : _lines(in, std::move(fileName)) {}

bool ItemReader::LoadLine()
{
    _position = 0;
    if (!_lines.ReadLine(_line)) {
        _line.clear();
        return false;
    }
    // The line reader counts the attempt past the last line too; problems name a line read.
    _lineNumber = _lines.LineNumber();
    return CheckLine();
}

bool ItemReader::CheckLine()
{
    // Every line is asked at once, without a branch for each character; only a damaged one
    // is looked at again for the character to name.
    unsigned holdsControl = 0;
    for (const char c : _line)
        holdsControl |= ControlBytes[static_cast<unsigned char>(c)];
    if (holdsControl == 0)
        return true;
    const char c = *std::find_if(_line.begin(), _line.end(), IsControl);
    return Refuse("the line holds a control character (code " + std::to_string(static_cast<unsigned char>(c)) + ")");
}

void ItemReader::SkipBlanks()
{
    while (!AtLineEnd() && IsBlankOrTab(_line[_position]))
        ++_position;
}

std::string_view ItemReader::NextToken()
{
    const std::size_t start = _position;
    while (!AtLineEnd() && !IsBlankOrTab(_line[_position]))
        ++_position;
    return std::string_view(_line).substr(start, _position - start);
}

bool ItemReader::Word(std::string& word)
{
    if (HasProblem())
        return false;
    SkipBlanks();
    while (AtLineEnd()) {
        if (!LoadLine())
            return false;
        SkipBlanks();
    }
    const std::string_view token = NextToken();
    if (token.size() > static_cast<std::size_t>(MaxWordLength))
        return Refuse("a word is longer than " + std::to_string(MaxWordLength) + " characters");
    word.assign(token);
    return true;
}

bool ItemReader::FieldToken(std::string_view& token, const char* what)
{
    if (HasProblem())
        return false;
    SkipBlanks();
    if (AtLineEnd())
        return Refuse(std::string("the line ends before the ") + what);
    token = NextToken();
    if (token.size() > static_cast<std::size_t>(MaxWordLength))
        return Refuse(std::string("the ") + what + " is longer than " + std::to_string(MaxWordLength) + " characters");
    return true;
}

bool ItemReader::Field(XCString& word, const char* what)
{
    std::string_view token;
    if (!FieldToken(token, what))
        return false;
    word = std::string(token).c_str();
    return true;
}

bool ItemReader::NextIsNegative()
{
    SkipBlanks();
    return !AtLineEnd() && _line[_position] == '-';
}

bool ItemReader::Number(int& value, const char* what, int min, int max)
{
    std::string_view token;
    if (!FieldToken(token, what))
        return false;
    const char* first = token.data();
    const char* last = first + token.size();
    long long number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (error == std::errc::result_out_of_range ||
        (error == std::errc() && end == last && (number < min || number > max)))
        return Refuse(std::string("the ") + what + " must be " + std::to_string(min) + " to " + std::to_string(max) +
                      ", not " + std::string(token));
    if (error != std::errc() || end != last)
        return Refuse(std::string("the ") + what + " must be a whole number, not " + Quoted(token));
    value = static_cast<int>(number);
    return true;
}

bool ItemReader::Character(char& c, const char* what)
{
    std::string_view token;
    if (!FieldToken(token, what))
        return false;
    const auto byte = token.empty() ? 0 : static_cast<unsigned char>(token.front());
    if (token.size() != 1 || byte < 0x21 || byte > 0x7E)
        return Refuse(std::string("the ") + what + " must be one printable character, not " + Quoted(token));
    c = token.front();
    return true;
}

XCString ItemReader::RestOfLine()
{
    if (!AtLineEnd())
        ++_position;
    // A checked line holds no NUL, so its rest is the text from the position on.
    XCString rest(_line.c_str() + std::min(_position, _line.size()));
    _position = _line.size();
    return rest;
}

bool ItemReader::Refuse(const std::string& reason) { return _lines.FailAt(std::max(_lineNumber, 1), reason); }
