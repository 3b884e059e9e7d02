// RiffFile: a file of RIFF chunks (id, little-endian size, data, a pad byte after odd
// sizes) opened for reading, or created for reading and writing, with the steps the
// WAVE reader and writer take: descend into a chunk, ascend out of it, create one.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

// The four-character code of a chunk id or form type, as it lies in the file.
constexpr std::uint32_t FourCC(const char (&code)[5])
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])) << 24;
}

// What the chunk steps answer besides 0 (success).
enum RiffError : int {
    RiffSeekFailed = -1,        // the file cannot be positioned there
    RiffChunkNotFound = 0xE110, // no such chunk before the end of the enclosing chunk
    RiffCannotWrite = 0xE111,   // a chunk header, size or pad byte cannot be written
};

// One chunk: its id and size as the file declares them, the form type of a "RIFF" or
// "LIST" chunk, and where its data starts (at the form type for those two).
struct RiffChunk {
    std::uint32_t id = 0;
    std::uint32_t size = 0;
    std::uint32_t formType = 0;
    std::uint64_t dataOffset = 0;
    bool created = false; // made by CreateChunk: Ascend fills in its size
};

class RiffFile {
public:
    // Opens an existing file for reading; false when it cannot be opened.
    bool OpenForReading(const std::string& path);
    // Creates (or empties) a file for reading and writing; false when it cannot.
    bool Create(const std::string& path);
    void Close();

    // Reads exactly n bytes; false (and nothing promised about the buffer) when the
    // file ends first.
    bool Read(void* buffer, std::size_t n);
    bool Write(const void* bytes, std::size_t n);
    bool Seek(std::uint64_t offset);
    std::uint64_t Position();
    // The file's length in bytes when it was opened (reading) or now (writing).
    std::uint64_t Length();

    // Reads the chunk header at the current position and, when wanted is not 0, skips
    // chunks (with their pad bytes) until one with that id, and for a "RIFF" or "LIST"
    // chunk that form type, is found. The search stays inside parent (when given) and
    // the file; a chunk's declared size is not checked against either, so a reader of
    // the chunk meets the file's end itself. Positions at the chunk's data, past the
    // form type of "RIFF" and "LIST".
    int Descend(RiffChunk& chunk, const RiffChunk* parent, std::uint32_t wanted = 0, std::uint32_t wantedForm = 0);
    // Positions just past the chunk and its pad byte; for a created chunk first writes
    // its size and pad byte.
    int Ascend(RiffChunk& chunk);
    // Writes the header of a new chunk of chunk.id (with chunk.formType when withForm)
    // at the current position; Ascend completes it.
    int CreateChunk(RiffChunk& chunk, bool withForm);

private:
    std::fstream _stream;
    std::uint64_t _length = 0;
    bool _writing = false;
};

// Little-endian integers in byte buffers.
std::uint16_t LittleEndian16(const std::uint8_t* bytes);
std::uint32_t LittleEndian32(const std::uint8_t* bytes);
void PutLittleEndian16(std::uint8_t* bytes, std::uint16_t value);
void PutLittleEndian32(std::uint8_t* bytes, std::uint32_t value);
