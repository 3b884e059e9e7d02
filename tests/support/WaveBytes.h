// Builds the bytes of RIFF files in tests: chunks with their pad bytes, "fmt " chunks
// of PCM and other formats, and whole WAVE files of given samples.
#pragma once

#include <cstdint>
#include <string>

namespace wavebytes {

inline std::string U16(std::uint16_t value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

inline std::string U32(std::uint32_t value)
{
    return U16(static_cast<std::uint16_t>(value & 0xFFFF)) + U16(static_cast<std::uint16_t>(value >> 16));
}

// A chunk: id, the declared size (the body's length unless given), the body and the
// pad byte after an odd body.
inline std::string Chunk(const std::string& id, const std::string& body, std::int64_t declared = -1)
{
    const auto size = static_cast<std::uint32_t>(declared < 0 ? body.size() : declared);
    return id + U32(size) + body + (body.size() % 2 ? std::string(1, '\0') : std::string());
}

inline std::string Riff(const std::string& form, const std::string& chunks) { return Chunk("RIFF", form + chunks); }

// The 16 format fields of a "fmt " chunk.
inline std::string FormatFields(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    const auto blockAlign = static_cast<std::uint16_t>(channels * ((bits + 7) / 8));
    return U16(tag) + U16(channels) + U32(rate) + U32(rate * blockAlign) + U16(blockAlign) + U16(bits);
}

inline std::string PcmFmt(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    return Chunk("fmt ", FormatFields(1, channels, rate, bits));
}

// A whole PCM WAVE file holding samples.
inline std::string PcmWave(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, const std::string& samples)
{
    return Riff("WAVE", PcmFmt(channels, rate, bits) + Chunk("data", samples));
}

// Bytes counting 0, 1, 2, ... (modulo 251, so that no period matches a block size).
inline std::string Counting(std::size_t length)
{
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

} // namespace wavebytes
