// The chunk steps of RiffFile over a binary file stream.
#include "RiffFile.h"

namespace {

// Walks and builds nested chunks over one stream. A reader calls Descend, reads the data, then
// calls Ascend to reach the next sibling. A writer calls CreateChunk, writes the data, then calls
// Ascend, which fills in the size that was left as 0. Inner created chunks must be ascended before
// their parent, because Ascend takes the current position as the end of the data. The mode and
// length set on opening decide which bounds the steps apply.
constexpr std::uint64_t HeaderSize = 8;

bool HasForm(std::uint32_t id) { return id == FourCC("RIFF") || id == FourCC("LIST"); }

// Widened to 64 bits before the pad is added, so an odd size of 0xFFFFFFFF gives 0x100000000
// instead of wrapping to 0.
std::uint64_t PaddedSize(std::uint32_t size) { return static_cast<std::uint64_t>(size) + (size & 1U); }

} // namespace

std::uint16_t LittleEndian16(const std::uint8_t* bytes) { return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8); }

std::uint32_t LittleEndian32(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void PutLittleEndian16(std::uint8_t* bytes, std::uint16_t value)
{
    bytes[0] = static_cast<std::uint8_t>(value);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutLittleEndian32(std::uint8_t* bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool RiffFile::OpenForReading(const std::string& path)
{
    Close();
    _stream.open(path, std::ios::in | std::ios::binary);
    if (!_stream.is_open())
        return false;
    _stream.seekg(0, std::ios::end);
    const std::streamoff end = _stream.tellg();
    _stream.seekg(0);
    _length = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    _writing = false;
    return static_cast<bool>(_stream);
}

bool RiffFile::Create(const std::string& path)
{
    Close();
    _stream.open(path, std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary);
    _length = 0;
    _writing = true;
    return _stream.is_open();
}

void RiffFile::Close()
{
    if (_stream.is_open())
        _stream.close();
    _stream.clear();
    _length = 0;
}

bool RiffFile::Read(void* buffer, std::size_t n)
{
    if (n == 0)
        return static_cast<bool>(_stream);
    _stream.read(static_cast<char*>(buffer), static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(_stream.gcount()) == n && _stream;
}

bool RiffFile::Write(const void* bytes, std::size_t n)
{
    _stream.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(n));
    return static_cast<bool>(_stream);
}

bool RiffFile::Seek(std::uint64_t offset)
{
    // A read that hit the file's end leaves the stream failed, and seekg would then fail too;
    // clearing first makes it usable again.
    _stream.clear();
    if (!_writing && offset > _length)
        return false;
    _stream.seekg(static_cast<std::streamoff>(offset));
    if (_writing)
        _stream.seekp(static_cast<std::streamoff>(offset));
    return static_cast<bool>(_stream);
}

std::uint64_t RiffFile::Position()
{
    const std::streamoff position = _writing ? _stream.tellp() : _stream.tellg();
    return position > 0 ? static_cast<std::uint64_t>(position) : 0;
}

std::uint64_t RiffFile::Length()
{
    if (!_writing)
        return _length;
    const std::uint64_t here = Position();
    _stream.seekp(0, std::ios::end);
    const std::uint64_t end = Position();
    // Puts the position back, since Descend asks for the length before it reads where to start.
    Seek(here);
    return end;
}

int RiffFile::Descend(RiffChunk& chunk, const RiffChunk* parent, std::uint32_t wanted, std::uint32_t wantedForm)
{
    std::uint64_t end = Length();
    if (parent && parent->dataOffset + parent->size < end)
        end = parent->dataOffset + parent->size;
    // A remainder too short for a header ends the search: with end at 100, a start at 93 would
    // need 101.
    for (std::uint64_t at = Position(); at + HeaderSize <= end;) {
        std::uint8_t header[HeaderSize];
        if (!Seek(at) || !Read(header, sizeof header))
            return RiffChunkNotFound;
        RiffChunk found;
        found.id = LittleEndian32(header);
        found.size = LittleEndian32(header + 4);
        found.dataOffset = at + HeaderSize;
        if (HasForm(found.id)) {
            std::uint8_t form[4];
            if (!Read(form, sizeof form))
                return RiffChunkNotFound;
            found.formType = LittleEndian32(form);
        }
        const bool idMatches = wanted == 0 || found.id == wanted;
        const bool formMatches = wantedForm == 0 || found.formType == wantedForm;
        if (idMatches && formMatches) {
            // Filled only on a match, so a failed search leaves the caller's chunk as it was,
            // though the stream may have moved.
            chunk = found;
            return 0;
        }
        // A chunk at 12 with size 5 has its data at 20, and the next header is read at 26.
        at = found.dataOffset + PaddedSize(found.size);
    }
    return RiffChunkNotFound;
}

int RiffFile::Ascend(RiffChunk& chunk)
{
    if (chunk.created) {
        // The caller must stand at the end of the data here; a position further back would shorten
        // the chunk.
        const std::uint64_t end = Position();
        const std::uint64_t size = end - chunk.dataOffset;
        if (size > UINT32_MAX)
            return RiffCannotWrite;
        chunk.size = static_cast<std::uint32_t>(size);
        // The pad byte follows the size calculation and is not counted: 5 data bytes give size 5
        // but occupy 6.
        if ((chunk.size & 1U) && !Write("", 1))
            return RiffCannotWrite;
        std::uint8_t bytes[4];
        PutLittleEndian32(bytes, chunk.size);
        // The size field is the four bytes just before the data, with or without a form type.
        if (!Seek(chunk.dataOffset - 4) || !Write(bytes, sizeof bytes))
            return RiffCannotWrite;
        // Cleared so that a second Ascend keeps this size instead of measuring again from a later
        // position.
        chunk.created = false;
    }
    const std::uint64_t next = chunk.dataOffset + PaddedSize(chunk.size);
    if (_writing)
        return Seek(next) ? 0 : RiffSeekFailed;
    // A reader may ascend out of a chunk that runs past the file's end: it is then at
    // the end, where every further step finds nothing.
    return Seek(next < _length ? next : _length) ? 0 : RiffSeekFailed;
}

int RiffFile::CreateChunk(RiffChunk& chunk, bool withForm)
{
    std::uint8_t header[12];
    PutLittleEndian32(header, chunk.id);
    PutLittleEndian32(header + 4, 0);
    PutLittleEndian32(header + 8, chunk.formType);
    const std::uint64_t at = Position();
    if (!Write(header, withForm ? 12 : 8))
        return RiffCannotWrite;
    // The data starts at the form type when there is one, so the final size includes its four
    // bytes.
    chunk.dataOffset = at + HeaderSize;
    chunk.size = 0;
    chunk.created = true;
    return 0;
}
