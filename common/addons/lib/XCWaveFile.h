// RIFF WAVE files: XCWaveFile reads the samples of one open file piece by piece, and
// the Wave functions open, read, load, create, write, save and copy chunks of such
// files. The format is the "fmt " chunk's wave format with its extra bytes.
#pragma once

#include "RiffFile.h"

#include <cstdint>
#include <memory>
#include <vector>

// The wave format of a "fmt " chunk: the 16 bytes every file has, and for formats other
// than PCM the extra size and the extra bytes behind it.
struct WaveFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
    std::vector<std::uint8_t> extra;

    bool operator==(const WaveFormat&) const = default;
};

inline constexpr std::uint16_t WaveFormatPcm = 1;

// Results of the Wave functions besides 0 (success) and the RiffError codes.
enum WaveError : int {
    WaveOutOfMemory = 0xE000,  // out of memory
    WaveCannotOpen = 0xE100,   // the file cannot be opened
    WaveNotUsable = 0xE101,    // no "RIFF"/"WAVE", "fmt " too short, extra bytes missing
    WaveFormatUnread = 0xE102, // a read of the format failed
    WaveDataEnded = 0xE103,    // the data ended before the requested bytes
    WaveWriteFailed = 0xE104,  // a write failed, or the file cannot be created
};

class XCWaveFile {
public:
    XCWaveFile() = default;
    ~XCWaveFile() { Close(); }
    XCWaveFile(const XCWaveFile&) = delete;
    XCWaveFile& operator=(const XCWaveFile&) = delete;

    // Opens the file, reads its format and goes to the start of its samples.
    int Open(const char* file);
    // Reads min(n, bytes left) bytes of samples into buffer; got is what was read.
    int Read(unsigned n, std::uint8_t* buffer, unsigned* got);
    void Close();

    // The format read by Open, null while closed.
    const WaveFormat* Format() const { return _format.get(); }
    // The bytes of samples not read yet.
    std::uint32_t DataLeft() const { return _data.size; }

private:
    std::unique_ptr<RiffFile> _file;
    std::unique_ptr<WaveFormat> _format;
    RiffChunk _data;
    RiffChunk _riff;
};

// Opens and checks the file and reads its format; on failure handle and format are null.
int WaveOpen(const char* file, std::unique_ptr<RiffFile>& handle, std::unique_ptr<WaveFormat>& format, RiffChunk& riff);
// Positions just past the form type and descends to the "data" chunk inside riff.
int WaveStartRead(RiffFile& handle, RiffChunk& data, const RiffChunk& riff);
// Copies min(n, data.size) bytes and counts them off data.size; got is 0 on failure.
int WaveRead(RiffFile& handle, unsigned n, std::uint8_t* buffer, RiffChunk& data, unsigned* got);
// Frees the format and closes the file; both become null.
void WaveCloseRead(std::unique_ptr<RiffFile>& handle, std::unique_ptr<WaveFormat>& format);
// Reads a whole file's format and samples; on failure nothing is kept.
int WaveLoad(const char* file, std::uint32_t& size, std::unique_ptr<WaveFormat>& format,
             std::vector<std::uint8_t>& data);

// Creates the file with its "RIFF" chunk of form "WAVE", the "fmt " chunk of format and
// a "fact" chunk whose sample count WaveFinishWrite fills in.
int WaveCreate(const char* file, std::unique_ptr<RiffFile>& handle, const WaveFormat& format, RiffChunk& fmt,
               RiffChunk& riff);
// Starts the "data" chunk.
int WaveStartWrite(RiffFile& handle, RiffChunk& data);
// Writes n bytes of samples; written is n, or 0 on failure.
int WaveWrite(RiffFile& handle, unsigned n, const std::uint8_t* bytes, unsigned* written);
// Completes the "data" and "RIFF" chunks, writes sampleCount into the "fact" chunk and
// closes the file.
int WaveFinishWrite(std::unique_ptr<RiffFile>& handle, RiffChunk& data, RiffChunk& riff, std::uint32_t sampleCount);
// WaveCreate, WaveStartWrite, WaveWrite and WaveFinishWrite in one.
int WaveSave(const char* file, unsigned bytes, std::uint32_t sampleCount, const WaveFormat& format,
             const std::uint8_t* data);
// Copies the source's "DISP" and "plst" chunks inside riff to the destination; ends
// positioned just past the form type.
int WaveCopyExtraChunks(RiffFile& source, RiffChunk& chunk, const RiffChunk& riff, RiffFile& destination);
// Makes a chunk of the same id in the destination and copies the chunk's bytes into it.
bool WaveCopyChunk(RiffFile& source, RiffFile& destination, const RiffChunk& chunk);
