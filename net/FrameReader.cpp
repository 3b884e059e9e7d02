// Length-prefixed framing of a byte stream, with a cap on the length.
#include "FrameReader.h"

namespace {

// Collects stream bytes in one buffer and cuts them into frames by a four-byte length, high byte
// first, so 00 00 01 02 means 258. Append adds bytes at the end, and Next copies a frame out and
// moves _start past it. Both call CheckHeader, which latches _oversized once the waiting header
// exceeds the cap; from then on neither yields anything.
std::size_t LengthAt(const std::uint8_t* header)
{
    return (std::size_t{header[0]} << 24) | (std::size_t{header[1]} << 16) | (std::size_t{header[2]} << 8) |
           std::size_t{header[3]};
}

} // namespace

bool FrameReader::CheckHeader()
{
    if (_buffer.size() - _start >= HeaderLength && LengthAt(_buffer.data() + _start) > _cap)
        _oversized = true;
    return !_oversized;
}

bool FrameReader::Append(std::span<const std::uint8_t> bytes)
{
    if (_oversized)
        return false;
    _buffer.insert(_buffer.end(), bytes.begin(), bytes.end());
    return CheckHeader();
}

std::optional<std::vector<std::uint8_t>> FrameReader::Next()
{
    if (_oversized || _buffer.size() - _start < HeaderLength)
        return std::nullopt;
    const std::size_t length = LengthAt(_buffer.data() + _start);
    // The test above ensures a whole header is there, so this unsigned subtraction cannot wrap.
    if (_buffer.size() - _start - HeaderLength < length)
        return std::nullopt;
    const auto begin = _buffer.begin() + static_cast<std::ptrdiff_t>(_start + HeaderLength);
    std::vector<std::uint8_t> frame(begin, begin + static_cast<std::ptrdiff_t>(length));
    _start += HeaderLength + length;
    // Drop what was consumed once it outweighs what waits, so the buffer does not grow forever.
    if (_start > _buffer.size() / 2) {
        _buffer.erase(_buffer.begin(), _buffer.begin() + static_cast<std::ptrdiff_t>(_start));
        _start = 0;
    }
    // Append checked only the header that was first in line then, so the one now at _start is
    // checked here. The frame already cut is still returned.
    CheckHeader();
    return frame;
}

std::vector<std::uint8_t> FrameReader::Frame(std::span<const std::uint8_t> body)
{
    const std::size_t length = body.size();
    std::vector<std::uint8_t> frame;
    frame.reserve(HeaderLength + length);
    for (int shift = 24; shift >= 0; shift -= 8)
        frame.push_back(static_cast<std::uint8_t>(length >> shift));
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}
