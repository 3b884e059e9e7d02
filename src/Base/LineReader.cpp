// Line and grid-line reading of text files, with the line count for error messages.
#include "LineReader.h"

#include <utility>

namespace {

constexpr int kEnd = std::char_traits<char>::eof();

} // namespace

LineReader::LineReader(std::istream& in, std::string fileName)
    : _in(in), _fileName(std::move(fileName))
{
}

bool LineReader::ReadLine(std::string& line)
{
    line.clear();
    ++_lineNumber;
    int c = _in.get();
    if (c == kEnd) {
        if (_in.bad())
            return Fail("the file cannot be read");
        return false;
    }
    for (; c != kEnd && c != '\n'; c = _in.get()) {
        if (static_cast<int>(line.size()) == MaxLineLength)
            return Fail("the line is longer than " + std::to_string(MaxLineLength) + " characters");
        line += static_cast<char>(c);
    }
    if (_in.bad())
        return Fail("the file cannot be read");
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool LineReader::ReadGridLine(int width, const std::string& what, std::string& characters)
{
    characters.clear();
    ++_lineNumber;
    const std::string widthText = std::to_string(width);
    while (static_cast<int>(characters.size()) < width) {
        const int c = _in.get();
        if (c == kEnd && characters.empty())
            return Fail("the file ends before the " + what + " grid is complete");
        // No grid character is a line end, so a carriage return here ends a short line.
        if (c == kEnd || c == '\n' || c == '\r')
            return Fail("the " + what + " line has " + std::to_string(characters.size()) +
                        " characters; the map is " + widthText + " columns wide");
        characters += static_cast<char>(c);
    }
    int c = _in.get();
    if (c == '\r')
        c = _in.get();
    if (c != '\n' && c != kEnd)
        return Fail("the " + what + " line is longer than the map's " + widthText + " columns");
    if (_in.bad())
        return Fail("the file cannot be read");
    return true;
}

bool LineReader::Fail(const std::string& message) { return FailAt(_lineNumber, message); }

bool LineReader::FailAt(int line, const std::string& message)
{
    if (_error.empty())
        _error = _fileName + ", line " + std::to_string(line) + ": " + message;
    return false;
}
