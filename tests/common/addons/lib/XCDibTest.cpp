// Reading, writing and converting device-independent bitmaps, on BMP files built byte by
// byte: every bit count, the colour-count rules, gaps, damaged files and round trips.
#include "XCDib.h"

#include "BmpBytes.h"
#include "LoggedHome.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>

namespace {

// The colour number (or 0x00RRGGBB at 24 bits) of pixel (x, y), y from the top.
std::uint32_t PixelValue(const XCDib& dib, int x, int y)
{
    // Row() counts from the top of the picture, although a BMP file stores its bottom row first.
    const std::uint8_t* row = dib.Row(y);
    const int bits = dib.BitCount();
    // The three bytes of a pixel lie in the order blue, green, red, so the third one is shifted
    // highest to give 0x00RRGGBB.
    if (bits == 24)
        return row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16);
    // Pixels are packed from the high bits of each byte downwards. At 4 bits, x = 1 starts at bit
    // 4: byte 0, shift 8 - 4 - 4 = 0, the low half. At 1 bit, x = 10 is in byte 1 with shift 8 - 1
    // - 2 = 5.
    const int bit = x * bits;
    return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

// The loops run over the picture's sides, not the bitmap's, so a bitmap with wrong sides must be
// caught by checks of its own.
void ExpectPixels(const XCDib& dib, const BmpPicture& picture)
{
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            EXPECT_EQ(PixelValue(dib, x, y), picture.pixels[y][x]) << "pixel " << x << "," << y;
}

// Builds a picture with a full colour table for its bit count: 2, 16 or 256 entries. Tests that
// need a shorter table cut it afterwards.
BmpPicture Indexed(int bits, int width, int height)
{
    BmpPicture picture;
    picture.bits = bits;
    picture.width = width;
    picture.height = height;
    const int colours = ColoursForBits(bits);
    // The low byte, 3 * i modulo 256, differs for each i below 256, so no two entries share a
    // colour. The mask matters at entry 255, where the product 0x010100FD becomes 0x0100FD.
    for (int i = 0; i < colours; ++i)
        picture.colours.push_back(static_cast<std::uint32_t>(0x010203 * i) & 0xFFFFFF);
    // The remainder keeps each pixel inside the table. With 16 colours, pixel (1, 0) is 7 and
    // pixel (3, 0) is 21 % 16 = 5.
    picture.pixels = PixelRows(width, height, [colours](int x, int y) { return (x * 7 + y * 3) % colours; });
    return picture;
}

// The bit count and the colour table stay at the defaults of BmpPicture.
BmpPicture TrueColour(int width, int height)
{
    BmpPicture picture;
    picture.width = width;
    picture.height = height;
    // Red, green and blue get different steps, so swapped bytes show up: pixel (1, 1) is 0x204060
    // + 0x0A0B0C = 0x2A4B6C.
    picture.pixels = PixelRows(width, height, [](int x, int y) { return 0x102030u * (x + 1) + 0x0A0B0Cu * y; });
    return picture;
}

// Each call reads from a new stream at position 0. The same XCDib may be passed again, which is
// how tests check what a later read does to an image already held.
bool ReadBytes(XCDib& dib, const std::string& bytes)
{
    std::istringstream in(bytes);
    return dib.Read(in);
}

// A stream that can only be read forwards, as a pipe is.
class ForwardOnlyBuffer : public std::streambuf {
public:
    // Seeking is not overridden, and the std::streambuf defaults answer every seek with failure. A
    // reader therefore cannot ask this stream for its size or jump ahead.
    explicit ForwardOnlyBuffer(std::string bytes) : _bytes(std::move(bytes))
    {
        // The read area points into the member, not the parameter, which has been moved from by
        // now. Once it is used up, the default underflow() reports the end of the data.
        setg(_bytes.data(), _bytes.data(), _bytes.data() + _bytes.size());
    }

private:
    std::string _bytes;
};

TEST(XCDibRead, EveryBitCountGivesItsPixelsAndTable)
{
    // Odd widths such as 13 pixels at 1 bit and 5 at 4 bits end in the middle of a byte, which
    // tests the unpacking of the last pixels in a row.
    const BmpPicture pictures[] = {Indexed(1, 13, 3), Indexed(4, 5, 4), Indexed(8, 6, 2), TrueColour(3, 5)};
    for (const BmpPicture& picture : pictures) {
        SCOPED_TRACE(picture.bits);
        XCDib dib;
        ASSERT_TRUE(ReadBytes(dib, BmpBytes(picture)));
        EXPECT_TRUE(dib.HasImage());
        EXPECT_EQ(dib.Width(), picture.width);
        EXPECT_EQ(dib.Height(), picture.height);
        EXPECT_EQ(dib.BitCount(), picture.bits);
        EXPECT_FALSE(dib.IsPaletteIndexed());
        // This one is an ASSERT because the loop below indexes picture.colours with the bitmap's
        // count.
        ASSERT_EQ(dib.ColourCount(), static_cast<int>(picture.colours.size()));
        for (int i = 0; i < dib.ColourCount(); ++i)
            EXPECT_EQ(dib.GetColour(i), picture.colours[i]) << "entry " << i;
        ExpectPixels(dib, picture);
    }
}

// A count of 0 means the full table for the bit count, and a count above that is cut down to it:
// 300 at 4 bits gives 16. A smaller one is taken as it is.
TEST(XCDibRead, ColourCountFollowsColoursUsedAndTheBitCount)
{
    struct Case {
        int bits;
        std::int64_t coloursUsed;
        int tableEntries;
        int expected;
    } const cases[] = {
        {24, 0, 0, 0}, {8, 0, 256, 256}, {8, 16, 16, 16}, {4, 300, 16, 16}, {1, 0, 2, 2}, {8, 2, 2, 2},
    };
    for (const Case& c : cases) {
        BmpPicture picture = c.bits == 24 ? TrueColour(2, 2) : Indexed(c.bits, 2, 2);
        // The table really stored may differ from the count in the header. In the case of 300 only
        // 16 entries are there, so a reader that believed the header would take pixel rows for
        // colours.
        picture.colours.resize(static_cast<std::size_t>(c.tableEntries));
        picture.coloursUsed = c.coloursUsed;
        // Indexed pixels use only the numbers 0 and 1, which exist even in the two-entry table.
        picture.pixels = PixelRows(2, 2, [&](int x, int y) { return c.bits == 24 ? 0x445566u : (x + y) % 2u; });
        XCDib dib;
        ASSERT_TRUE(ReadBytes(dib, BmpBytes(picture))) << c.bits << " " << c.coloursUsed;
        EXPECT_EQ(dib.ColourCount(), c.expected) << c.bits << " " << c.coloursUsed;
        ExpectPixels(dib, picture);
    }
}

// A row takes its bits rounded up to a multiple of 32. 33 pixels at 1 bit need 33 bits, so 64 bits
// or 8 bytes; 3 pixels at 24 bits need 9 bytes, so 12.
TEST(XCDibRead, RowsArePaddedToFourBytes)
{
    struct Case {
        int width;
        int bits;
        int rowSize;
    } const cases[] = {{3, 24, 12}, {1, 1, 4}, {33, 1, 8}, {5, 4, 4}, {9, 4, 8}, {4, 8, 4}, {5, 8, 8}};
    for (const Case& c : cases) {
        BmpPicture picture = c.bits == 24 ? TrueColour(c.width, 2) : Indexed(c.bits, c.width, 2);
        XCDib dib;
        ASSERT_TRUE(ReadBytes(dib, BmpBytes(picture)));
        EXPECT_EQ(dib.RowSize(), c.rowSize) << c.width << " at " << c.bits;
        EXPECT_EQ(dib.ImageSize(), c.rowSize * 2);
        ExpectPixels(dib, picture);
    }
}

TEST(XCDibRead, GapBeforeThePixelRowsIsSkipped)
{
    BmpPicture picture = Indexed(8, 5, 3);
    // Six extra bytes come before the pixel rows, so rows read straight after the colour table
    // would be shifted by six bytes.
    picture.gap = 6;
    XCDib dib;
    ASSERT_TRUE(ReadBytes(dib, BmpBytes(picture)));
    ExpectPixels(dib, picture);
}

TEST(XCDibRead, ForwardOnlyStreamReadsAndRefusesAsAFileDoes)
{
    const BmpPicture picture = Indexed(4, 7, 3);
    const std::string bytes = BmpBytes(picture);
    ForwardOnlyBuffer whole(bytes);
    std::istream in(&whole);
    XCDib dib;
    ASSERT_TRUE(dib.Read(in));
    ExpectPixels(dib, picture);

    // One byte short, so only the last row is incomplete. As the stream cannot tell its size
    // beforehand, this shows only when the data runs out.
    ForwardOnlyBuffer cut(bytes.substr(0, bytes.size() - 1));
    std::istream shortIn(&cut);
    // The object still holds the image from the read above, and the failed read must drop it.
    EXPECT_FALSE(dib.Read(shortIn));
    EXPECT_FALSE(dib.HasImage());
}

TEST(XCDibRead, DamagedOrUnsupportedFilesAreRefusedAndLeaveNoImage)
{
    // The sound file has 54 bytes of headers, 256 * 4 = 1024 bytes of table and 4 * 4 bytes of
    // pixels, 1094 in all. The cut cases end inside these parts: 54 + 100 bytes, for instance,
    // stop after 25 of the 256 entries.
    const std::string good = BmpBytes(Indexed(8, 4, 4));
    // Starts anew from the sound picture on each call, so a case differs from it only by what its
    // change does.
    auto with = [](auto change) {
        BmpPicture picture = Indexed(8, 4, 4);
        change(picture);
        return BmpBytes(picture);
    };
    // Both sides are 16384, not above the limit, so the size alone is no ground for refusal. The
    // header promises 49152 * 16384 bytes, about 805 million, and the file has 200.
    std::string huge = with([](BmpPicture& s) {
        s.width = 16384;
        s.height = 16384;
        s.bits = 24;
        s.colours.clear();
    });
    huge.resize(200);
    struct Case {
        const char* what;
        std::string bytes;
    } const cases[] = {
        {"other letters than BM", with([](BmpPicture& s) { s.type = "BA"; })},
        {"run-length compression", with([](BmpPicture& s) { s.compression = 1; })},
        {"two planes", with([](BmpPicture& s) { s.planes = 2; })},
        {"a longer info header", with([](BmpPicture& s) { s.headerSize = 108; })},
        {"width 0", with([](BmpPicture& s) {
             // The rows are emptied along with the width, so that the pixel data agrees with the
             // header and the width is the only fault.
             s.width = 0;
             s.pixels = {{}, {}, {}, {}};
         })},
        {"a top-down picture", with([](BmpPicture& s) { s.height = -4; })},
        {"width above 16384", with([](BmpPicture& s) { s.width = 16385; })},
        {"16 bits", with([](BmpPicture& s) {
             s.bits = 16;
             s.colours.clear();
         })},
        {"32 bits", with([](BmpPicture& s) {
             s.bits = 32;
             s.colours.clear();
         })},
        {"a cut file header", good.substr(0, 10)},
        {"a cut info header", good.substr(0, 30)},
        {"a cut colour table", good.substr(0, 54 + 100)},
        {"cut pixel rows", good.substr(0, good.size() - 1)},
        {"rows far larger than the file", huge},
        {"nothing", ""},
    };
    for (const Case& c : cases) {
        XCDib dib;
        // A good image is loaded first, so the checks below show that a refused file clears the
        // old image and does not merely leave an empty object empty.
        ASSERT_TRUE(ReadBytes(dib, good));
        EXPECT_FALSE(ReadBytes(dib, c.bytes)) << c.what;
        EXPECT_FALSE(dib.HasImage()) << c.what;
        EXPECT_EQ(dib.Bits(), nullptr) << c.what;
        EXPECT_EQ(dib.Width(), 0) << c.what;
        EXPECT_EQ(dib.ColourCount(), 0) << c.what;
    }
}

// The accepted end of the limit, against 16385 refused above. At 1 bit the row is 16384 / 8 = 2048
// bytes, already a multiple of four.
TEST(XCDibRead, LargestSideIsAccepted)
{
    BmpPicture picture = Indexed(1, 16384, 1);
    XCDib dib;
    ASSERT_TRUE(ReadBytes(dib, BmpBytes(picture)));
    EXPECT_EQ(dib.Width(), 16384);
    EXPECT_EQ(dib.RowSize(), 2048);
}

// The comparison is byte for byte, so header fields, table and row padding must all come out as
// they were read.
TEST(XCDibWrite, WritesBackTheSameFile)
{
    const BmpPicture pictures[] = {Indexed(1, 9, 2), Indexed(4, 3, 3), Indexed(8, 5, 1), TrueColour(3, 2)};
    for (const BmpPicture& picture : pictures) {
        const std::string bytes = BmpBytes(picture);
        XCDib dib;
        ASSERT_TRUE(ReadBytes(dib, bytes));
        std::ostringstream out;
        ASSERT_TRUE(dib.Write(out));
        EXPECT_EQ(out.str(), bytes) << picture.bits;
    }
}

TEST(XCDibWrite, FileSizeAndOffsetLeaveOutAnyGap)
{
    BmpPicture picture = Indexed(4, 3, 2);
    picture.gap = 10;
    XCDib dib;
    ASSERT_TRUE(ReadBytes(dib, BmpBytes(picture)));
    std::ostringstream out;
    ASSERT_TRUE(dib.Write(out));
    const std::string written = out.str();
    // File header, info header, 16 table entries of four bytes, and two rows of 3 * 4 = 12 bits
    // padded to four bytes: 126 bytes, without the ten of the gap.
    ASSERT_EQ(written.size(), 14u + 40 + 16 * 4 + 2 * 4);
    // Puts together the low three bytes of a little-endian number, enough for values below 16 MiB.
    // The bytes are made unsigned first, since a negative char would spread its sign over the
    // higher bits.
    auto field = [&](int at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(written[at])) |
               static_cast<unsigned char>(written[at + 1]) << 8 | static_cast<unsigned char>(written[at + 2]) << 16;
    };
    // Offset 2 of a BMP holds the file size and offset 10 the start of the pixel rows, here 118.
    EXPECT_EQ(field(2), written.size());
    EXPECT_EQ(field(10), 14u + 40 + 64);
    XCDib again;
    ASSERT_TRUE(ReadBytes(again, written));
    ExpectPixels(again, picture);
}

TEST(XCDibWrite, EmptyObjectWritesNothing)
{
    XCDib dib;
    std::ostringstream out;
    EXPECT_FALSE(dib.Write(out));
    EXPECT_EQ(out.str(), "");
}

using XCDibFile = LoggedHome;

TEST_F(XCDibFile, WrittenFileReadsBackThroughTheFileConstructor)
{
    const BmpPicture picture = Indexed(8, 4, 3);
    XCDib dib;
    ASSERT_TRUE(ReadBytes(dib, BmpBytes(picture)));
    const std::string path = home / "Picture.bmp";
    ASSERT_TRUE(dib.WriteFile(path.c_str()));
    XCDib fromFile(path.c_str());
    ASSERT_TRUE(fromFile.HasImage());
    ExpectPixels(fromFile, picture);
    // The sink collects the messages shown to the user; a good write and read must add none.
    EXPECT_TRUE(sink->Shown().empty());
}

TEST_F(XCDibFile, NameDifferingOnlyInCaseFindsTheFile)
{
    const BmpPicture picture = TrueColour(2, 2);
    home.WriteFile("Screens/Cover.BMP", BmpBytes(picture));
    // The name differs from the file in the case of both folder and file name, and has a backslash
    // as separator, so the constructor must settle all three to find it.
    const std::string asNamed = (home.Path() / "screens\\cover.bmp").string();
    XCDib dib(asNamed.c_str());
    ASSERT_TRUE(dib.HasImage());
    ExpectPixels(dib, picture);
}

TEST_F(XCDibFile, UnreadableFilesShowTheirNameAndLeaveNoImage)
{
    home.WriteFile("bad.bmp", "BA this is no picture");
    const std::string missing = home / "missing.bmp";
    const std::string bad = home / "bad.bmp";
    // The order of these two objects fixes the order of the messages below: the missing file
    // first, then the bad one, each with its own caption.
    XCDib noFile(missing.c_str());
    XCDib badFile(bad.c_str());
    EXPECT_FALSE(noFile.HasImage());
    EXPECT_FALSE(badFile.HasImage());
    ASSERT_EQ(sink->Shown().size(), 2u);
    EXPECT_EQ(sink->Shown()[0].text, missing);
    EXPECT_EQ(sink->Shown()[0].caption, "Error reading file!");
    EXPECT_EQ(sink->Shown()[0].owner, BoxOwner::None);
    EXPECT_EQ(sink->Shown()[1].text, bad);
    EXPECT_EQ(sink->Shown()[1].caption, "Error reading file header!");
    EXPECT_EQ(sink->Shown()[1].owner, BoxOwner::None);
}

TEST_F(XCDibFile, WriteToAFolderThatIsMissingFails)
{
    // The object holds a valid image, so the failure comes from the path and not from having
    // nothing to write.
    XCDib dib(2, 2, 0);
    const std::string path = home / "no/such/folder/out.bmp";
    EXPECT_FALSE(dib.WriteFile(path.c_str()));
}

TEST(XCDibTables, BitsForColoursAndColoursForBits)
{
    // Each pair sits at an edge: 2 colours still fit in 1 bit, 3 need 4 bits, 17 need 8, and 257
    // are too many for a table. 0 asks for 24 bits outright.
    const std::pair<int, int> bitsFor[] = {{0, 24}, {1, 1}, {2, 1}, {3, 4}, {16, 4}, {17, 8}, {256, 8}, {257, 24}};
    for (const auto& [colours, bits] : bitsFor)
        EXPECT_EQ(BitsForColours(colours), bits) << colours;
    // 0 and -1 are different answers: 24 bits is supported but has no table, while -1 marks a bit
    // count that is not supported.
    const std::pair<int, int> coloursFor[] = {{1, 2}, {4, 16}, {8, 256}, {24, 0}, {16, -1}, {32, -1}, {0, -1}};
    for (const auto& [bits, colours] : coloursFor)
        EXPECT_EQ(ColoursForBits(bits), colours) << bits;
}

// The table has as many entries as were asked for, not as many as the bit count allows: 3 colours
// give 4 bits but 3 entries. Above 256 colours the picture turns to 24 bits without a table.
TEST(XCDibBlank, SizeBitCountAndBlackTable)
{
    struct Case {
        int colours;
        int bits;
        int entries;
    } const cases[] = {{0, 24, 0}, {2, 1, 2}, {3, 4, 3}, {16, 4, 16}, {200, 8, 200}, {300, 24, 0}};
    for (const Case& c : cases) {
        XCDib dib(5, 3, c.colours);
        ASSERT_TRUE(dib.HasImage());
        EXPECT_EQ(dib.BitCount(), c.bits) << c.colours;
        EXPECT_EQ(dib.ColourCount(), c.entries) << c.colours;
        EXPECT_EQ(dib.Width(), 5);
        EXPECT_EQ(dib.Height(), 3);
        for (int i = 0; i < dib.ColourCount(); ++i)
            EXPECT_EQ(dib.GetColour(i), 0u);
        // What it writes reads back with the same shape.
        std::stringstream file;
        // The stream is written and then read by the constructor below, so a short table of 3 or
        // 200 entries must keep its length through the file.
        ASSERT_TRUE(dib.Write(file));
        XCDib again(file);
        EXPECT_EQ(again.BitCount(), c.bits);
        EXPECT_EQ(again.ColourCount(), c.entries == 0 ? ColoursForBits(c.bits) : c.entries) << c.colours;
    }
    EXPECT_FALSE(XCDib(0, 3, 2).HasImage());
    // 65536 * 32768 pixels at three bytes each are 6,442,450,944 bytes, beyond the 4 GiB that a
    // 32-bit size field can hold.
    EXPECT_FALSE(XCDib(65536, 32768, 0).HasImage()); // 6 GiB: more than a BMP's sizes can say
    EXPECT_FALSE(XCDib(3, 3, -1).HasImage());
}

// A picture made here (a map snapshot) may be wider or taller than the reader accepts: it is
// written whole, with its true sides in the header.
TEST(XCDibBlank, SidesBeyondTheReadersLimitAreMadeAndWritten)
{
    // One picture is too wide for the reader and the other too tall by a single row, so each side
    // is tested alone.
    for (const auto& [width, height] : {std::pair{20000, 2}, std::pair{3, 16385}}) {
        const XCDib dib(width, height, 0);
        ASSERT_TRUE(dib.HasImage()) << width << "x" << height;
        std::stringstream file;
        ASSERT_TRUE(dib.Write(file));
        const std::string bytes = file.str();
        // Builds a 32-bit little-endian number from its highest byte down: 20 4E 00 00 gives
        // 0x4E20, which is 20000.
        const auto at = [&](std::size_t offset) {
            std::uint32_t value = 0;
            for (int i = 3; i >= 0; --i)
                value = value << 8 | static_cast<std::uint8_t>(bytes[offset + static_cast<std::size_t>(i)]);
            return value;
        };
        // 20000 pixels make rows of 60000 bytes, so the first file has 54 + 120000 bytes. Three
        // pixels make rows of 12, so the second has 54 + 12 * 16385 = 196674.
        EXPECT_EQ(bytes.size(), 54u + static_cast<std::size_t>(dib.RowSize()) * static_cast<std::size_t>(height));
        EXPECT_EQ(at(2), bytes.size());
        // Offsets 18 and 22 hold the width and the height in the info header.
        EXPECT_EQ(at(18), static_cast<std::uint32_t>(width));
        EXPECT_EQ(at(22), static_cast<std::uint32_t>(height));
        EXPECT_FALSE(XCDib(file).HasImage()); // the reader keeps its limit
    }
}

TEST(XCDibColours, GetAndSetStayInsideTheTable)
{
    XCDib dib(2, 2, 4);
    dib.SetColour(3, 0x00FF8040);
    // The table has entries 0 to 3. Setting number 4 or -1 changes nothing, and reading one
    // answers 0.
    dib.SetColour(4, 0x00123456);
    dib.SetColour(-1, 0x00123456);
    EXPECT_EQ(dib.GetColour(3), 0x00FF8040u);
    // Entry 3 starts at byte 3 * 4 = 12 with blue, then green, with red at byte 14.
    EXPECT_EQ(dib.ColourTable()[12], 0x40);
    EXPECT_EQ(dib.ColourTable()[14], 0xFF);
    EXPECT_EQ(dib.GetColour(4), 0u);
    EXPECT_EQ(dib.GetColour(-1), 0u);
    EXPECT_EQ(XCDib().GetColour(0), 0u);
}

TEST(XCDibPalette, MapToPaletteAndBackRestoresTheColours)
{
    XCDib dib(2, 2, 4);
    const std::uint32_t colours[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00808080};
    for (int i = 0; i < 4; ++i)
        dib.SetColour(i, colours[i]);
    // Palette entries list red, green, blue and flags. The bitmap's first colour, red, stands at
    // number 2 here, which gives the expected order 2, 3, 0, 1.
    const XCPalette palette = {{0, 0, 255, 0}, {128, 128, 128, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}};

    ASSERT_TRUE(dib.MapToPalette(palette));
    EXPECT_TRUE(dib.IsPaletteIndexed());
    const std::uint8_t* table = dib.ColourTable();
    const int expected[] = {2, 3, 0, 1};
    // After the mapping the table no longer holds colours but 16-bit palette numbers, low byte
    // first, two bytes per entry instead of four.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(table[i * 2] | (table[i * 2 + 1] << 8), expected[i]) << i;
    // The table already holds palette numbers, so a second mapping is refused; MapToRGB() below
    // likewise refuses a table that holds colours again.
    EXPECT_FALSE(dib.MapToPalette(palette));

    ASSERT_TRUE(dib.MapToRGB(palette));
    EXPECT_FALSE(dib.IsPaletteIndexed());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dib.GetColour(i) & 0xFFFFFF, colours[i]) << i;
    EXPECT_FALSE(dib.MapToRGB(palette));
}

TEST(XCDibPalette, UnmatchedColourKeepsItsOwnNumberAndUnknownNumberTakesEntryZero)
{
    XCDib dib(2, 2, 3);
    dib.SetColour(0, 0x00010101);
    dib.SetColour(1, 0x00020202);
    dib.SetColour(2, 0x00030303);
    // None of the three colours is in this palette, so entry i gets the number i. The low bytes of
    // entries 1 and 2 lie at offsets 2 and 4.
    const XCPalette matchesNone = {{9, 9, 9, 0}, {8, 8, 8, 0}, {7, 7, 7, 0}};
    ASSERT_TRUE(dib.MapToPalette(matchesNone));
    const std::uint8_t* table = dib.ColourTable();
    EXPECT_EQ(table[2], 1);
    EXPECT_EQ(table[4], 2);

    const XCPalette shorter = {{10, 20, 30, 0}, {40, 50, 60, 0}};
    // An empty palette has not even an entry 0 to fall back on. The call is refused and the table
    // left as it was, so the next call can still convert it.
    EXPECT_FALSE(dib.MapToRGB(XCPalette{}));
    EXPECT_TRUE(dib.IsPaletteIndexed());
    ASSERT_TRUE(dib.MapToRGB(shorter));
    EXPECT_EQ(dib.GetColour(0) & 0xFFFFFF, 0x000A141Eu);
    EXPECT_EQ(dib.GetColour(1) & 0xFFFFFF, 0x0028323Cu);
    // Number 2 is past the end of the two-entry palette and takes entry 0, 10, 20, 30, which is
    // 0x0A141E.
    EXPECT_EQ(dib.GetColour(2) & 0xFFFFFF, 0x000A141Eu);
}

TEST(XCDibMove, MovedFromObjectHoldsNoImage)
{
    XCDib dib(3, 2, 2);
    // The address is kept from before the move: finding it again in the new object shows that the
    // pixels were handed over and not copied.
    const std::uint8_t* bits = dib.Bits();
    XCDib moved(std::move(dib));
    EXPECT_EQ(moved.Bits(), bits);
    EXPECT_EQ(moved.Width(), 3);
    EXPECT_FALSE(dib.HasImage()); // NOLINT(bugprone-use-after-move): the moved-from state is what is tested
    EXPECT_EQ(dib.Width(), 0);
}

} // namespace
