// Line and grid-line reading of text files, with the line count for error messages.
#include "LineReader.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kEnd = std::char_traits<char>::eof();

} // namespace

LineReader::LineReader(std::istream& in, std::string fileName) : _in(in), _fileName(std::move(fileName)) {}

int LineReader::Next()
{
    if (!_in)
        return kEnd;
    const int c = _in.rdbuf()->sbumpc();
    if (c == kEnd)
        _in.setstate(std::ios::eofbit);
    return c;
}

bool LineReader::ReadLine(std::string& line)
{
    line.clear();
    ++_lineNumber;
    _lineEnded = false;
    int c = Next();
    if (c == kEnd) {
        if (_in.bad())
            return Fail("the file cannot be read");
        return false;
    }
    for (; c != kEnd && c != '\n'; c = Next()) {
        if (static_cast<int>(line.size()) == MaxLineLength)
            return Fail("the line is longer than " + std::to_string(MaxLineLength) + " characters");
        line += static_cast<char>(c);
    }
    _lineEnded = c == '\n';
    if (_in.bad())
        return Fail("the file cannot be read");
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool LineReader::ReadGridLine(int width, const std::string& what, std::string& characters)
{
    ++_lineNumber;
    characters.resize(static_cast<std::size_t>(std::max(width, 0)));
    const std::streamsize got = _in ? _in.rdbuf()->sgetn(characters.data(), width) : 0;
    // No grid character is a line end, so one here ends a short line.
    const auto lineEnd =
        std::find_if(characters.begin(), characters.begin() + got, [](char c) { return c == '\n' || c == '\r'; });
    const auto count = lineEnd - characters.begin();
    if (got <= 0 && width > 0)
        return Fail("the file ends before the " + what + " grid is complete");
    if (count < width)
        return Fail("the " + what + " line has " + std::to_string(count) + " characters; the map is " +
                    std::to_string(width) + " columns wide");
    int c = Next();
    if (c == '\r')
        c = Next();
    if (c != '\n' && c != kEnd)
        return Fail("the " + what + " line is longer than the map's " + std::to_string(width) + " columns");
    if (_in.bad())
        return Fail("the file cannot be read");
    return true;
}

bool LineReader::Fail(const std::string& what, const std::string& field) { return FailAt(_lineNumber, what, field); }

bool LineReader::FailAt(int line, const std::string& what, const std::string& field)
{
    if (!_error.IsSet())
        _error = FileError{_fileName, line, field, what};
    return false;
}
