// An output stream buffer over an open file descriptor: the text goes to the file in chunks
// of a fixed buffer, so that a stream of any length is written with no growing copy of it.
#pragma once

#include <array>
#include <cstddef>
#include <streambuf>

class DescriptorStreamBuffer : public std::streambuf {
public:
    // Writes to fd, which stays open and belongs to the caller. Text that was not flushed when
    // the buffer goes is dropped: a writer that gives up leaves no tail behind in the file.
    explicit DescriptorStreamBuffer(int fd);
    DescriptorStreamBuffer(const DescriptorStreamBuffer&) = delete;
    DescriptorStreamBuffer& operator=(const DescriptorStreamBuffer&) = delete;

    // The errno of the write that failed, 0 while every write went through.
    int Error() const { return _error; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    static constexpr std::size_t ChunkSize = 1 << 16;

    // Writes what the buffer holds; false, with Error set, when the file refuses it.
    bool Drain();
    bool WriteAll(const char* bytes, std::size_t count);

    int _fd;
    int _error = 0;
    std::array<char, ChunkSize> _chunk;
};
