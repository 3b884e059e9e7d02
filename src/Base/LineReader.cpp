// Line and grid-line reading of text files, with the line count for error messages.
#include "LineReader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace {

constexpr int kEnd = std::char_traits<char>::eof();

// The length of the text before its first line end ("\n" or "\r").
std::size_t BeforeLineEnd(const char* text, std::size_t size)
{
    for (const char end : {'\n', '\r'})
        if (const void* found = std::memchr(text, end, size))
            size = static_cast<std::size_t>(static_cast<const char*>(found) - text);
    return size;
}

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
    ++_lineNumber;
    _lineEnded = false;
    if (!_in) {
        line.clear();
        return _in.bad() ? Fail("the file cannot be read") : false;
    }
    // Room for one character past the longest line and the terminator, so that a longer
    // line is told apart; the stream's own line read scans its buffer for the line end.
    constexpr std::streamsize Room = MaxLineLength + 2;
    thread_local const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(Room);
    _in.getline(buffer.get(), Room, '\n');
    const std::ios::iostate state = _in.rdstate();
    const std::streamsize got = _in.gcount();
    _lineEnded = (state & (std::ios::eofbit | std::ios::failbit)) == 0;
    line.assign(buffer.get(), static_cast<std::size_t>(got - (_lineEnded ? 1 : 0)));
    // A line cut at the buffer's end or an end of the text without a character is not a
    // failed stream: the stream is left as a read of single characters would leave it.
    _in.clear(state & ~std::ios::failbit);
    if (_in.bad())
        return Fail("the file cannot be read");
    if (got == 0)
        return false;
    if (line.size() > static_cast<std::size_t>(MaxLineLength))
        return Fail("the line is longer than " + std::to_string(MaxLineLength) + " characters");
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
    const auto count = static_cast<std::streamsize>(
        BeforeLineEnd(characters.data(), static_cast<std::size_t>(std::max<std::streamsize>(got, 0))));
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
