// The chunked output buffer over a file descriptor.
#include "DescriptorStreamBuffer.h"

#include "DescriptorWrite.h"

#include <cerrno>
#include <cstring>

// Collects characters in the fixed chunk and passes them to the descriptor when the chunk runs out
// of room or the stream is flushed; pieces larger than the chunk go out directly. Drain empties
// the chunk and WriteAll does the writing, keeping the first errno in _error. From then on
// WriteAll refuses further bytes without touching the descriptor.
DescriptorStreamBuffer::DescriptorStreamBuffer(int fd) : _fd(fd) { setp(_chunk.data(), _chunk.data() + _chunk.size()); }

bool DescriptorStreamBuffer::WriteAll(const char* bytes, std::size_t count)
{
    if (_error != 0)
        return false;
    if (!WriteToDescriptor(_fd, bytes, count)) {
        _error = errno;
        return false;
    }
    return true;
}

bool DescriptorStreamBuffer::Drain()
{
    const auto count = static_cast<std::size_t>(pptr() - pbase());
    // Only the pointers are reset, so the bytes are still in _chunk for the write below; if it
    // fails they are dropped.
    setp(_chunk.data(), _chunk.data() + _chunk.size());
    return WriteAll(_chunk.data(), count);
}

DescriptorStreamBuffer::int_type DescriptorStreamBuffer::overflow(int_type c)
{
    if (!Drain())
        return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize DescriptorStreamBuffer::xsputn(const char* text, std::streamsize count)
{
    const auto size = static_cast<std::size_t>(count);
    // With 65000 bytes held, 536 are free, so a piece of 1000 drains the chunk first and the order
    // is kept.
    if (size > static_cast<std::size_t>(epptr() - pptr()) && !Drain())
        return 0;
    // A piece larger than the whole buffer goes out as it stands.
    if (size > _chunk.size())
        return WriteAll(text, size) ? count : 0;
    std::memcpy(pptr(), text, size);
    pbump(static_cast<int>(size));
    return count;
}

int DescriptorStreamBuffer::sync() { return Drain() ? 0 : -1; }
