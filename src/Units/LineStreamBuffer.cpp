// The line-fed stream buffer of the battle-file reading.
#include "LineStreamBuffer.h"

#include <algorithm>
#include <utility>

LineStreamBuffer::LineStreamBuffer(std::istream& source, std::string fileName) : _reader(source, std::move(fileName)) {}

LineStreamBuffer* LineStreamBuffer::Of(std::istream& in) { return dynamic_cast<LineStreamBuffer*>(in.rdbuf()); }

int LineStreamBuffer::Line() const
{
    const bool consumed = gptr() == egptr();
    return consumed && _lineEnded ? _lineNumber + 1 : std::max(_lineNumber, 1);
}

FileError LineStreamBuffer::ErrorAt(int line, const std::string& field, const std::string& what) const
{
    if (_reader.Error().IsSet())
        return _reader.Error();
    return FileError{_reader.FileName(), line, field, what};
}

bool LineStreamBuffer::RestOfLineIsBlank() const
{
    return std::all_of(gptr(), egptr(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

LineStreamBuffer::int_type LineStreamBuffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    // Tested before the reader is asked, so the next line stays unread and can still be fetched
    // once the flag is cleared.
    if (_stopAtLineEnd)
        return traits_type::eof();
    // Reading into _line may move its storage, so the old pointers are dropped first; after a
    // failed read the get area is then simply empty.
    setg(nullptr, nullptr, nullptr);
    if (!_reader.ReadLine(_line))
        return traits_type::eof();
    _lineNumber = _reader.LineNumber();
    _lineEnded = _reader.LineEnded();
    if (_lineEnded)
        _line += '\n';
    char* const begin = _line.data();
    setg(begin, begin, begin + _line.size());
    return traits_type::to_int_type(*gptr());
}
