// Reading and writing BMP files into one device-independent bitmap block, and switching
// its colour table between colours and palette numbers.
#include "XCDib.h"

#include "Auxiliary.h"
#include "MessageBox.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Loads, builds and saves BMP pictures as one heap block: info header, colour table, pixel rows.
// Read and the sized constructor each fill a local block and pass it to Adopt, which derives the
// pointers and sizes from it, so an object holds either a whole picture or none. Write puts a
// fresh file header in front of that same block. MapToPalette and MapToRGB rewrite the colour
// table in place, and _paletteIndexed makes them take turns.
constexpr std::uint16_t BmpType = 0x4D42; // "BM"
// A non-seekable stream is staged in pieces of this size, so that what is held never
// runs far ahead of what the stream really delivered.
constexpr std::int64_t StagingPiece = std::int64_t{1} << 20;

// Built from single bytes, so the result does not depend on the host's byte order and p may be
// unaligned. The bytes 42 4D give 0x4D42.
std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t Get32(const std::uint8_t* p)
{
    // Each byte is widened to unsigned before the shift; as an int, a top byte of 0x80 or more
    // would be shifted into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Keeps the low 16 bits of value and drops the rest, which lets Put32 pass its whole value for the
// lower half.
void Put16(std::uint8_t* p, std::uint32_t value)
{
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* p, std::uint32_t value)
{
    Put16(p, value);
    Put16(p + 2, value >> 16);
}

// The fields of the info header the reader and writer look at, by their byte offsets.
namespace Header {
constexpr int Size = 0;
constexpr int Width = 4;
constexpr int Height = 8;
constexpr int Planes = 12;
constexpr int BitCount = 14;
constexpr int Compression = 16;
constexpr int ImageSize = 20;
constexpr int ColoursUsed = 32;
} // namespace Header

bool ReadBytes(std::istream& in, void* target, std::int64_t count)
{
    // A short read sets failbit as well as eofbit, so a true answer means that all count bytes
    // arrived.
    in.read(static_cast<char*>(target), static_cast<std::streamsize>(count));
    return static_cast<bool>(in);
}

// Bytes left in a seekable stream; nothing for a stream that cannot tell.
std::optional<std::int64_t> BytesLeft(std::istream& in)
{
    const std::istream::pos_type here = in.tellg();
    if (here == std::istream::pos_type(-1))
        return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::istream::pos_type end = in.tellg();
    in.seekg(here);
    if (!in || end == std::istream::pos_type(-1)) {
        // A failed seek leaves failbit set, and every later read would then fail too. Clearing it
        // and going back lets Read fall through to StageBytes.
        in.clear();
        in.seekg(here);
        return std::nullopt;
    }
    return static_cast<std::int64_t>(end - here);
}

// Reads count bytes of a stream that cannot tell its length, in pieces.
std::optional<std::vector<std::uint8_t>> StageBytes(std::istream& in, std::int64_t count)
{
    std::vector<std::uint8_t> staged;
    while (static_cast<std::int64_t>(staged.size()) < count) {
        // A count of 2.5 MiB is read as 1 MiB, 1 MiB and 0.5 MiB, and a stream that ends early
        // stops the loop at that piece.
        const std::int64_t piece = std::min(StagingPiece, count - static_cast<std::int64_t>(staged.size()));
        const std::size_t at = staged.size();
        staged.resize(at + static_cast<std::size_t>(piece));
        if (!ReadBytes(in, staged.data() + at, piece))
            return std::nullopt;
    }
    return staged;
}

// The lower bound also refuses a negative height, the BMP form for rows stored top-down; Row
// relies on the bottom row coming first.
bool IsSupportedSide(std::int64_t side) { return side >= 1 && side <= XCDib::MaxSide; }

std::string WithSlashes(const char* path)
{
    std::string text = path;
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// The path of a picture to open: the name as given, else the file whose name differs
// only in case.
std::string PicturePath(const char* bmpFile)
{
    const std::string path = WithSlashes(bmpFile);
    std::error_code error;
    // The error_code overload reports trouble without throwing; a path that cannot be checked goes
    // on to the search.
    if (path.empty() || std::filesystem::exists(path, error))
        return path;
    // The search takes a folder and a path relative to it, so "/Art/a.bmp" is split into "/" and
    // "Art/a.bmp".
    if (path.front() == '/')
        return FindGameFile("/", path.substr(1));
    return FindGameFile(".", path);
}

void ShowReadError(const char* bmpFile, const char* caption)
{
    CurrentMessageSink().Show(bmpFile, caption, BoxOk, BoxOwner::None);
}

} // namespace

int BitsForColours(int colours)
{
    // Tested first, because 0 would otherwise pass the next test and come out as 1 bit.
    if (colours == 0)
        return 24;
    if (colours <= 2)
        return 1;
    if (colours <= 16)
        return 4;
    if (colours <= 256)
        return 8;
    return 24;
}

int ColoursForBits(int bits)
{
    switch (bits) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    case 24: return 0;
    // Refusal needs a negative value, as 0 is the valid answer for 24 bits, which have no table.
    default: return -1;
    }
}

XCDib::XCDib() = default;

XCDib::XCDib(const char* bmpFile)
{
    const std::string path = PicturePath(bmpFile != nullptr ? bmpFile : "");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ShowReadError(bmpFile != nullptr ? bmpFile : "", "Error reading file!");
        return;
    }
    if (!Read(in))
        ShowReadError(bmpFile, "Error reading file header!");
}

// The result is dropped here; HasImage tells the caller whether it worked.
XCDib::XCDib(std::istream& in) { Read(in); }

XCDib::XCDib(int width, int height, int colours)
{
    if (width < 1 || height < 1 || colours < 0)
        return;
    const int bits = BitsForColours(colours);
    // The table may be shorter than the bit count allows: 5 colours give 4 bits and 5 entries. 300
    // colours give 24 bits and no entries at all.
    const int entries = std::min(colours, ColoursForBits(bits));
    const std::int64_t image = RowSizeFor(width, bits) * height;
    // The reader's limit on the sides guards against hostile files; what this program makes
    // is bound only by the 32-bit sizes in the file's headers.
    if (FileHeaderSize + InfoHeaderSize + std::int64_t{entries} * 4 + image > MaxFileSize)
        return;
    // The trailing () zeroes the block. That makes the entries black and the pixels 0, and it also
    // sets the header fields not written below, such as the compression, which Read requires to be
    // 0.
    std::unique_ptr<std::uint8_t[]> block(
        new std::uint8_t[static_cast<std::size_t>(InfoHeaderSize + entries * 4 + image)]());
    std::uint8_t* header = block.get();
    Put32(header + Header::Size, InfoHeaderSize);
    Put32(header + Header::Width, static_cast<std::uint32_t>(width));
    Put32(header + Header::Height, static_cast<std::uint32_t>(height));
    Put16(header + Header::Planes, 1);
    Put16(header + Header::BitCount, static_cast<std::uint32_t>(bits));
    Put32(header + Header::ImageSize, static_cast<std::uint32_t>(image));
    Put32(header + Header::ColoursUsed, static_cast<std::uint32_t>(entries));
    Adopt(std::move(block), entries);
}

XCDib::~XCDib() = default;

// The members' default initialisers have already made this object empty, so the assignment has
// nothing old to free.
XCDib::XCDib(XCDib&& other) noexcept { *this = std::move(other); }

XCDib& XCDib::operator=(XCDib&& other) noexcept
{
    // Without this test a self-move would reach Clear and lose the picture.
    if (this != &other) {
        _info = std::move(other._info);
        _bits = other._bits;
        _colours = other._colours;
        _width = other._width;
        _height = other._height;
        _paletteIndexed = other._paletteIndexed;
        // Moving _info empties only that pointer. Clear resets the rest, so that other keeps no
        // _bits into a block it no longer owns.
        other.Clear();
    }
    return *this;
}

void XCDib::Clear()
{
    _info.reset();
    _bits = nullptr;
    _colours = 0;
    _width = 0;
    _height = 0;
    _paletteIndexed = false;
}

// The block's header must already hold width and height, and colours must be the count the block
// was laid out with, since it decides where the rows start: 256 entries put them at byte 40 + 1024
// = 1064.
void XCDib::Adopt(std::unique_ptr<std::uint8_t[]> block, int colours)
{
    _info = std::move(block);
    _colours = colours;
    _bits = _info.get() + InfoHeaderSize + colours * 4;
    _width = static_cast<std::int32_t>(Get32(_info.get() + Header::Width));
    _height = static_cast<std::int32_t>(Get32(_info.get() + Header::Height));
    _paletteIndexed = false;
}

// Rounds the bits up to whole 32-bit words. A width of 5 at 24 bits is 120 bits; (120 + 31) / 32 =
// 4 words, so 16 bytes for 15 bytes of pixels.
std::int64_t XCDib::RowSizeFor(std::int64_t width, int bits) { return (width * bits + 31) / 32 * 4; }

// The 0 without an image makes RowSize and ImageSize come out as 0 as well.
int XCDib::BitCount() const { return _info ? Get16(_info.get() + Header::BitCount) : 0; }

int XCDib::RowSize() const { return static_cast<int>(RowSizeFor(_width, BitCount())); }

// Widened before multiplying, since a picture made by the sized constructor may pass the range of
// int.
std::int64_t XCDib::ImageSize() const { return static_cast<std::int64_t>(RowSize()) * _height; }

bool XCDib::Read(std::istream& in)
{
    // Dropped before the first read, so each early return below leaves an empty object and not the
    // former picture.
    Clear();
    std::uint8_t fileHeader[FileHeaderSize];
    if (!ReadBytes(in, fileHeader, FileHeaderSize) || Get16(fileHeader) != BmpType)
        return false;
    const std::uint32_t storedOffset = Get32(fileHeader + 10);
    // The stored offset counts from the start of the file, rowsStart from the info header: 1078
    // becomes 1064. An offset of 0 means the rows follow the table directly.
    const std::int64_t rowsStart = storedOffset == 0 ? 0 : std::int64_t{storedOffset} - FileHeaderSize;

    std::uint8_t header[InfoHeaderSize];
    if (!ReadBytes(in, header, InfoHeaderSize))
        return false;
    const std::int64_t width = static_cast<std::int32_t>(Get32(header + Header::Width));
    const std::int64_t height = static_cast<std::int32_t>(Get32(header + Header::Height));
    const int bits = Get16(header + Header::BitCount);
    const int maxColours = ColoursForBits(bits);
    // These tests come before any size is computed, which keeps the sizes small: the largest
    // picture, 16384 by 16384 at 24 bits, has rows of 49152 bytes and 805306368 bytes in all.
    if (Get32(header + Header::Size) != InfoHeaderSize || Get16(header + Header::Planes) != 1 ||
        Get32(header + Header::Compression) != 0 || !IsSupportedSide(width) || !IsSupportedSide(height) ||
        maxColours < 0)
        return false;

    const std::uint32_t used = Get32(header + Header::ColoursUsed);
    // A stored 0 means the full table, and a larger count is cut to what the bit count allows.
    const int colours = used == 0 ? maxColours : static_cast<int>(std::min<std::uint32_t>(used, maxColours));
    const std::int64_t table = std::int64_t{colours} * 4;
    // Bytes between the table and the rows are skipped, including entries cut off above. An 8-bit
    // file with 300 entries and rows at 1254 has rowsStart 1240, so the gap is 1240 - 40 - 1024 =
    // 176 bytes, the 44 surplus entries. An offset that points into the header or table counts as
    // no gap.
    const std::int64_t gap = std::max<std::int64_t>(0, rowsStart - InfoHeaderSize - table);
    const std::int64_t image = RowSizeFor(width, bits) * height;

    std::optional<std::vector<std::uint8_t>> staged;
    if (const std::optional<std::int64_t> left = BytesLeft(in)) {
        if (*left < table + gap + image) {
            // No read was tried, so the state is set by hand to what a short read would have left.
            in.setstate(std::ios::failbit | std::ios::eofbit);
            return false;
        }
    } else {
        // Without a known length the bytes, gap included, are fetched first; the block is
        // allocated only once they have all arrived.
        staged = StageBytes(in, table + gap + image);
        if (!staged)
            return false;
    }

    // Left uninitialised, as header, table and rows together fill every byte before Adopt takes
    // it; on failure the block is simply freed.
    std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[static_cast<std::size_t>(InfoHeaderSize + table + image)]);
    std::memcpy(block.get(), header, InfoHeaderSize);
    std::uint8_t* const colourTable = block.get() + InfoHeaderSize;
    if (staged) {
        std::memcpy(colourTable, staged->data(), static_cast<std::size_t>(table));
        std::memcpy(colourTable + table, staged->data() + table + gap, static_cast<std::size_t>(image));
    } else {
        if (!ReadBytes(in, colourTable, table))
            return false;
        if (gap > 0)
            in.ignore(static_cast<std::streamsize>(gap));
        if (!in || !ReadBytes(in, colourTable + table, image))
            return false;
    }
    // Reading exactly up to the last byte does not set eofbit, so a file that ends with its last
    // row passes.
    if (!in.good())
        return false;
    Adopt(std::move(block), colours);
    return true;
}

bool XCDib::Write(std::ostream& out) const
{
    if (!_info)
        return false;
    // For 256 entries this is 14 + 1064 = 1078. A gap skipped by Read is not written again.
    const std::int64_t rowsOffset = FileHeaderSize + (_bits - _info.get());
    std::uint8_t fileHeader[FileHeaderSize] = {};
    Put16(fileHeader, BmpType);
    Put32(fileHeader + 2, static_cast<std::uint32_t>(rowsOffset + ImageSize()));
    Put32(fileHeader + 10, static_cast<std::uint32_t>(rowsOffset));
    out.write(reinterpret_cast<const char*>(fileHeader), FileHeaderSize);
    // Header, table and rows lie side by side in the block, so one write covers them.
    out.write(reinterpret_cast<const char*>(_info.get()),
              static_cast<std::streamsize>(rowsOffset - FileHeaderSize + ImageSize()));
    return out.good();
}

bool XCDib::WriteFile(const char* path) const
{
    std::ofstream out(WithSlashes(path != nullptr ? path : ""), std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    // The flush pushes out buffered bytes while the result can still be reported; a failure when
    // the stream is destroyed would go unnoticed.
    return Write(out) && static_cast<bool>(out.flush());
}

bool XCDib::MapToPalette(const XCPalette& palette)
{
    if (!_info || _paletteIndexed)
        return false;
    std::uint8_t* const table = ColourTable();
    for (int i = 0; i < _colours; ++i) {
        // Entry i is read before index i is stored; the index of entry i only ever
        // overwrites entries already read.
        const std::uint8_t* entry = table + i * 4;
        const auto same = std::find_if(palette.begin(), palette.end(), [entry](const PaletteEntry& colour) {
            return colour.blue == entry[0] && colour.green == entry[1] && colour.red == entry[2];
        });
        const auto index = same == palette.end() ? i : static_cast<int>(same - palette.begin());
        // Numbers are packed two bytes apart. Number 3 goes to bytes 6 and 7, inside entry 1,
        // which has been read by then.
        Put16(table + i * 2, static_cast<std::uint32_t>(index));
    }
    _paletteIndexed = true;
    return true;
}

bool XCDib::MapToRGB(const XCPalette& palette)
{
    // An empty palette has no entry 0 to fall back on.
    if (!_info || !_paletteIndexed || palette.empty())
        return false;
    std::uint8_t* const table = ColourTable();
    // Runs downwards because entries are wider than numbers. Writing entry 0 first would overwrite
    // bytes 2 and 3, where number 1 still waits to be read.
    for (int i = _colours - 1; i >= 0; --i) {
        const std::size_t index = Get16(table + i * 2);
        const PaletteEntry& colour = palette[index < palette.size() ? index : 0];
        std::uint8_t* entry = table + i * 4;
        entry[0] = colour.blue;
        entry[1] = colour.green;
        entry[2] = colour.red;
    }
    _paletteIndexed = false;
    return true;
}

std::uint32_t XCDib::GetColour(int i) const
{
    if (!_info || i < 0 || i >= _colours)
        return 0;
    // While the table holds palette numbers, these four bytes are two packed numbers and not a
    // colour.
    return Get32(ColourTable() + i * 4);
}

void XCDib::SetColour(int i, std::uint32_t colour)
{
    if (!_info || i < 0 || i >= _colours)
        return;
    Put32(ColourTable() + i * 4, colour);
}
