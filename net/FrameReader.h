// Splits a byte stream into length-prefixed frames: a 4-byte big-endian length, then that many
// bytes. A length above the cap is refused before anything of the frame is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class FrameReader {
public:
    static constexpr std::size_t HeaderLength = 4;

    explicit FrameReader(std::size_t cap) : _cap(cap) {}

    void SetCap(std::size_t cap) { _cap = cap; }
    // Adds received bytes. False when a frame announces more than the cap; the reader then
    // keeps refusing (the stream cannot be trusted past that point).
    bool Append(std::span<const std::uint8_t> bytes);
    // The next whole frame, when one has arrived.
    std::optional<std::vector<std::uint8_t>> Next();
    bool Oversized() const { return _oversized; }
    // Bytes of an incomplete frame are waiting (a stream that ends now was cut off).
    bool HasPartialFrame() const { return _buffer.size() > _start; }

    // The frame header and body of bytes, for writing.
    static std::vector<std::uint8_t> Frame(std::span<const std::uint8_t> body);

private:
    bool CheckHeader();

    std::size_t _cap;
    std::vector<std::uint8_t> _buffer;
    std::size_t _start = 0;
    bool _oversized = false;
};
