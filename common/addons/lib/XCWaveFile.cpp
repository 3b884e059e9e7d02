// Reading and writing RIFF WAVE files chunk by chunk. Files may come from anywhere: a
// damaged one gives its code, and nothing is read past the data the file holds.
#include "XCWaveFile.h"

#include <algorithm>
#include <new>

namespace {

// Four 16-bit and two 32-bit fields make these 16 bytes; it is both the least "fmt " size
// ReadFormat accepts and the whole chunk that FmtChunkBytes makes for PCM.
constexpr std::uint32_t FormatFieldsSize = 16;
constexpr std::uint32_t ExtraSizeFieldSize = 2;
// Fills the "fact" chunk from WaveCreate until WaveFinishWrite overwrites it, because the sample
// count is not passed in until the end.
constexpr std::uint32_t PlaceholderSampleCount = 0xFFFFFFFF;

// Expects at least 16 readable bytes and leaves extraSize at 0 and extra empty. Fields are decoded
// by offset, low byte first, so the bytes 22 56 00 00 (hex) at offset 4 give 0x5622, a rate of
// 22050.
WaveFormat FormatFromFields(const std::uint8_t* fields)
{
    WaveFormat format;
    format.formatTag = LittleEndian16(fields);
    format.channels = LittleEndian16(fields + 2);
    format.samplesPerSec = LittleEndian32(fields + 4);
    format.avgBytesPerSec = LittleEndian32(fields + 8);
    format.blockAlign = LittleEndian16(fields + 12);
    format.bitsPerSample = LittleEndian16(fields + 14);
    return format;
}

std::vector<std::uint8_t> FmtChunkBytes(const WaveFormat& format)
{
    std::vector<std::uint8_t> bytes(FormatFieldsSize);
    PutLittleEndian16(bytes.data(), format.formatTag);
    PutLittleEndian16(bytes.data() + 2, format.channels);
    PutLittleEndian32(bytes.data() + 4, format.samplesPerSec);
    PutLittleEndian32(bytes.data() + 8, format.avgBytesPerSec);
    PutLittleEndian16(bytes.data() + 12, format.blockAlign);
    PutLittleEndian16(bytes.data() + 14, format.bitsPerSample);
    if (format.formatTag != WaveFormatPcm) {
        // The size comes from the extra vector, not from format.extraSize, and the same value
        // bounds the insert below, so the size field and the bytes behind it agree.
        const auto extraSize = static_cast<std::uint16_t>(format.extra.size());
        bytes.resize(FormatFieldsSize + ExtraSizeFieldSize);
        PutLittleEndian16(bytes.data() + FormatFieldsSize, extraSize);
        bytes.insert(bytes.end(), format.extra.begin(), format.extra.begin() + extraSize);
    }
    return bytes;
}

// Reads the format of the "fmt " chunk the file is positioned in. The extra size and
// bytes are read only within the chunk: a chunk of 16 bytes has no extra size field, so
// its format has no extra bytes.
int ReadFormat(RiffFile& file, const RiffChunk& fmt, std::unique_ptr<WaveFormat>& format)
{
    if (fmt.size < FormatFieldsSize)
        return WaveNotUsable;
    std::uint8_t fields[FormatFieldsSize];
    if (!file.Read(fields, sizeof fields))
        return WaveFormatUnread;
    WaveFormat read = FormatFromFields(fields);
    // PCM formats skip the extra size even when the chunk has room for it, so they keep extraSize
    // 0 and no extra bytes.
    if (read.formatTag != WaveFormatPcm && fmt.size >= FormatFieldsSize + ExtraSizeFieldSize) {
        std::uint8_t extraSize[ExtraSizeFieldSize];
        if (!file.Read(extraSize, sizeof extraSize))
            return WaveFormatUnread;
        read.extraSize = LittleEndian16(extraSize);
    }
    // The extra bytes must fit in the chunk, or the read would run into the next one. An extraSize
    // of 32 needs a chunk of at least 16 + 2 + 32 = 50 bytes.
    if (read.extraSize > 0 && FormatFieldsSize + ExtraSizeFieldSize + read.extraSize > fmt.size)
        return WaveNotUsable;
    try {
        read.extra.resize(read.extraSize);
        format = std::make_unique<WaveFormat>(std::move(read));
    } catch (const std::bad_alloc&) {
        return WaveOutOfMemory;
    }
    // With no extra bytes this asks for 0 bytes, and the format is accepted only if that read
    // succeeds. On failure the format is dropped, so the caller never gets one with unfilled extra
    // bytes.
    if (!file.Read(format->extra.data(), format->extra.size())) {
        format.reset();
        return WaveNotUsable;
    }
    return 0;
}

// The steps depend on each other: riff must be filled before it can bound the search for "fmt ",
// and the format is read while the file stands in that chunk. An early return may leave the file
// open; WaveOpen cleans up.
int OpenChecked(const char* file, RiffFile& handle, std::unique_ptr<WaveFormat>& format, RiffChunk& riff)
{
    if (!file || !handle.OpenForReading(file))
        return WaveCannotOpen;
    if (handle.Descend(riff, nullptr) != 0 || riff.id != FourCC("RIFF") || riff.formType != FourCC("WAVE"))
        return WaveNotUsable;
    RiffChunk fmt;
    if (const int code = handle.Descend(fmt, &riff, FourCC("fmt ")); code != 0)
        return code;
    if (const int code = ReadFormat(handle, fmt, format); code != 0)
        return code;
    // Leaves the "fmt " chunk even if ReadFormat did not use all of it; a failure here also fails
    // the open.
    return handle.Ascend(fmt);
}

} // namespace

int WaveOpen(const char* file, std::unique_ptr<RiffFile>& handle, std::unique_ptr<WaveFormat>& format, RiffChunk& riff)
{
    format.reset();
    handle = std::make_unique<RiffFile>();
    const int code = OpenChecked(file, *handle, format, riff);
    if (code != 0)
        WaveCloseRead(handle, format);
    return code;
}

// Seeking back to the first chunk makes the search independent of where earlier reads left the
// file. With "RIFF" at offset 0, dataOffset is 8 and the search starts at 12, behind "WAVE".
int WaveStartRead(RiffFile& handle, RiffChunk& data, const RiffChunk& riff)
{
    if (!handle.Seek(riff.dataOffset + 4))
        return RiffSeekFailed;
    return handle.Descend(data, &riff, FourCC("data"));
}

int WaveRead(RiffFile& handle, unsigned n, std::uint8_t* buffer, RiffChunk& data, unsigned* got)
{
    *got = 0;
    // data.size holds the bytes still unread, which keeps reads inside the chunk. With 1000 left,
    // a request for 4096 reads 1000 and leaves 0. The count is taken off before the read, so a
    // failed read uses it up too.
    const unsigned count = std::min<std::uint32_t>(n, data.size);
    data.size -= count;
    if (!handle.Read(buffer, count))
        return WaveDataEnded;
    *got = count;
    return 0;
}

// Accepts a null handle or format, so it also serves after a failed open or once the format has
// been moved out.
void WaveCloseRead(std::unique_ptr<RiffFile>& handle, std::unique_ptr<WaveFormat>& format)
{
    format.reset();
    if (handle)
        handle->Close();
    handle.reset();
}

// Works on a local handle and format and hands the format over only when every step has succeeded;
// the outputs are emptied first, so a failure leaves size 0, no format and no samples.
int WaveLoad(const char* file, std::uint32_t& size, std::unique_ptr<WaveFormat>& format,
             std::vector<std::uint8_t>& data)
{
    size = 0;
    data.clear();
    format.reset();
    std::unique_ptr<RiffFile> handle;
    std::unique_ptr<WaveFormat> loaded;
    RiffChunk riff;
    RiffChunk chunk;
    int code = WaveOpen(file, handle, loaded, riff);
    if (code != 0)
        return code;
    code = WaveStartRead(*handle, chunk, riff);
    // A declared size beyond the file's end is refused before anything is allocated.
    if (code == 0 && chunk.dataOffset + chunk.size > handle->Length())
        code = WaveDataEnded;
    if (code == 0) {
        try {
            data.resize(chunk.size);
        } catch (const std::bad_alloc&) {
            code = WaveOutOfMemory;
        }
    }
    unsigned got = 0;
    // chunk.size is passed by value as the request and also counted down through chunk, so it is 0
    // after the call; the size reported therefore comes from got.
    if (code == 0)
        code = WaveRead(*handle, chunk.size, data.data(), chunk, &got);
    if (code == 0) {
        format = std::move(loaded);
        size = got;
    } else {
        data.clear();
        data.shrink_to_fit();
    }
    WaveCloseRead(handle, loaded);
    return code;
}

// On success the "RIFF" chunk is left open so that "data" can follow inside it, while "fmt " and
// "fact" are already completed. The caller goes on with WaveStartWrite, WaveWrite and
// WaveFinishWrite. On failure handle is null.
int WaveCreate(const char* file, std::unique_ptr<RiffFile>& handle, const WaveFormat& format, RiffChunk& fmt,
               RiffChunk& riff)
{
    handle = std::make_unique<RiffFile>();
    if (!file || !handle->Create(file)) {
        handle.reset();
        return WaveWriteFailed;
    }
    riff = RiffChunk{};
    riff.id = FourCC("RIFF");
    riff.formType = FourCC("WAVE");
    fmt = RiffChunk{};
    fmt.id = FourCC("fmt ");
    RiffChunk fact;
    fact.id = FourCC("fact");
    const std::vector<std::uint8_t> fmtBytes = FmtChunkBytes(format);
    std::uint8_t placeholder[4];
    PutLittleEndian32(placeholder, PlaceholderSampleCount);
    // The && chain fixes the chunk order and stops at the first failure, so nothing is written
    // after a step that failed.
    const bool written = handle->CreateChunk(riff, true) == 0 && handle->CreateChunk(fmt, false) == 0 &&
                         handle->Write(fmtBytes.data(), fmtBytes.size()) && handle->Ascend(fmt) == 0 &&
                         handle->CreateChunk(fact, false) == 0 && handle->Write(placeholder, sizeof placeholder) &&
                         handle->Ascend(fact) == 0;
    if (!written) {
        handle.reset();
        return WaveWriteFailed;
    }
    return 0;
}

int WaveStartWrite(RiffFile& handle, RiffChunk& data)
{
    data = RiffChunk{};
    data.id = FourCC("data");
    return handle.CreateChunk(data, false) == 0 ? 0 : WaveWriteFailed;
}

int WaveWrite(RiffFile& handle, unsigned n, const std::uint8_t* bytes, unsigned* written)
{
    *written = 0;
    if (!handle.Write(bytes, n))
        return WaveWriteFailed;
    *written = n;
    return 0;
}

// Needs a non-null handle with "data" and "RIFF" still open. The handle is closed and null
// afterwards, whatever the result.
int WaveFinishWrite(std::unique_ptr<RiffFile>& handle, RiffChunk& data, RiffChunk& riff, std::uint32_t sampleCount)
{
    // The inner chunk is completed before the one around it; only then is the file walked again
    // from its start to find "fact".
    bool done = handle->Ascend(data) == 0 && handle->Ascend(riff) == 0 && handle->Seek(0);
    RiffChunk readRiff;
    RiffChunk fact;
    done = done && handle->Descend(readRiff, nullptr, FourCC("RIFF"), FourCC("WAVE")) == 0;
    // A file without a "fact" chunk is not an error: done stays true and no count is written.
    if (done && handle->Descend(fact, &readRiff, FourCC("fact")) == 0) {
        std::uint8_t count[4];
        PutLittleEndian32(count, sampleCount);
        done = handle->Seek(fact.dataOffset) && handle->Write(count, sizeof count);
    }
    handle->Close();
    handle.reset();
    return done ? 0 : WaveWriteFailed;
}

int WaveSave(const char* file, unsigned bytes, std::uint32_t sampleCount, const WaveFormat& format,
             const std::uint8_t* data)
{
    std::unique_ptr<RiffFile> handle;
    RiffChunk fmt;
    RiffChunk riff;
    RiffChunk chunk;
    int code = WaveCreate(file, handle, format, fmt, riff);
    if (code != 0)
        return code;
    unsigned written = 0;
    code = WaveStartWrite(*handle, chunk);
    if (code == 0)
        code = WaveWrite(*handle, bytes, data, &written);
    if (code != 0) {
        handle->Close();
        return code;
    }
    return WaveFinishWrite(handle, chunk, riff, sampleCount);
}

// Walks every chunk inside riff, copying the two wanted kinds to wherever the destination stands.
// Running out of chunks ends the loop normally; a failed copy returns at once, without moving the
// source back to the first chunk.
int WaveCopyExtraChunks(RiffFile& source, RiffChunk& chunk, const RiffChunk& riff, RiffFile& destination)
{
    const std::uint64_t pastForm = riff.dataOffset + 4;
    if (!source.Seek(pastForm))
        return WaveFormatUnread;
    while (source.Descend(chunk, &riff) == 0) {
        if ((chunk.id == FourCC("DISP") || chunk.id == FourCC("plst")) && !WaveCopyChunk(source, destination, chunk))
            return WaveWriteFailed;
        if (source.Ascend(chunk) != 0)
            break;
    }
    return source.Seek(pastForm) ? 0 : RiffSeekFailed;
}

bool WaveCopyChunk(RiffFile& source, RiffFile& destination, const RiffChunk& chunk)
{
    RiffChunk copy;
    copy.id = chunk.id;
    if (destination.CreateChunk(copy, false) != 0 || !source.Seek(chunk.dataOffset))
        return false;
    std::vector<std::uint8_t> buffer(4096);
    // Copies in pieces of at most 4096 bytes, so memory use does not grow with the chunk: 10000
    // bytes go as 4096, 4096 and 1808. An empty chunk skips the loop and is still created.
    for (std::uint32_t left = chunk.size; left > 0;) {
        const std::uint32_t piece = std::min<std::uint32_t>(left, static_cast<std::uint32_t>(buffer.size()));
        if (!source.Read(buffer.data(), piece) || !destination.Write(buffer.data(), piece))
            return false;
        left -= piece;
    }
    return destination.Ascend(copy) == 0;
}

// Closes any file already open, so one object can be used for several files in turn. If there is
// no "data" chunk to enter, the file is closed again and Format() gives null.
int XCWaveFile::Open(const char* file)
{
    Close();
    int code = WaveOpen(file, _file, _format, _riff);
    if (code == 0) {
        code = WaveStartRead(*_file, _data, _riff);
        if (code != 0)
            Close();
    }
    return code;
}

// A closed file answers WaveDataEnded. In an open one, reaching the end of the samples shows as
// got smaller than n, not as an error code.
int XCWaveFile::Read(unsigned n, std::uint8_t* buffer, unsigned* got)
{
    if (!_file) {
        *got = 0;
        return WaveDataEnded;
    }
    return WaveRead(*_file, n, buffer, _data, got);
}

void XCWaveFile::Close()
{
    WaveCloseRead(_file, _format);
    // Clearing the chunk makes DataLeft() answer 0 while closed.
    _data = RiffChunk{};
    _riff = RiffChunk{};
}
