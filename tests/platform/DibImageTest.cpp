// DIBs shown as Qt images and Qt images turned into DIBs, including BMP files written by
// Qt's own image writer.
#include "DibImage.h"

#include "BmpBytes.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Parses the bytes of a BMP file. The check is an EXPECT because an ASSERT returns without a value
// and does not compile in a function that answers one; after a failed read the tests go on with
// whatever dib holds.
XCDib ReadDib(const std::string& bytes)
{
    std::istringstream in(bytes);
    XCDib dib;
    EXPECT_TRUE(dib.Read(in));
    return dib;
}

// Lets Qt write the file, so that the reader is tested against a writer other than the project's
// own. The buffer writes straight into bytes and has to be open before save.
std::string QtBmp(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "BMP"));
    return bytes.toStdString();
}

// Compares colours, not storage: pixel() looks up the table of an indexed image. Sizes come first
// so that no pixel outside is asked for. The first difference ends this helper, but not the test
// that called it.
void ExpectSamePixels(const QImage& actual, const QImage& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ(actual.pixel(x, y), expected.pixel(x, y)) << "pixel " << x << "," << y;
}

// Red changes with the column and green with the row, so a mirrored, flipped or shifted picture
// cannot match. Pixel (2, 1) has red 74, green 53 and blue 13.
QImage Pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 37 % 256, y * 53 % 256, (x * y + 11) % 256));
    return image;
}

TEST(DibImage, EveryBitCountShowsItsColours)
{
    const std::vector<std::uint32_t> table16 = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF,
                                                0xFF00FF, 0xFFFFFF, 0x800000, 0x008000, 0x000080, 0x808000,
                                                0x008080, 0x800080, 0x808080, 0xC0C0C0};
    // At a width of 11 the rows take 2, 6, 11 and 33 bytes. None is a multiple of four, so at each
    // bit count the reader has to skip the padding at the end of a row.
    for (int bits : {1, 4, 8, 24}) {
        BmpPicture picture;
        picture.bits = bits;
        picture.width = 11;
        picture.height = 3;
        // 24 bits have no table but draw from the same 16 colours, which lets one formula below
        // check all four cases.
        const int colours = bits == 1 ? 2 : 16;
        if (bits != 24)
            picture.colours.assign(table16.begin(), table16.begin() + colours);
        // A pixel is a colour at 24 bits and a table index otherwise. Pixel (5, 2) is entry 7 % 2
        // = 1, red, at 1 bit and entry 7, white, at the others.
        picture.pixels = PixelRows(11, 3, [&](int x, int y) {
            return bits == 24 ? table16[(x + y) % 16] : static_cast<std::uint32_t>((x + y) % colours);
        });
        const QImage image = DibToImage(ReadDib(BmpBytes(picture)));
        ASSERT_EQ(image.size(), QSize(11, 3)) << bits;
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        // RGB32 images report their pixels as opaque, hence the FF on top of the table colour.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 11; ++x)
                EXPECT_EQ(image.pixel(x, y), 0xFF000000u | table16[(x + y) % colours]) << bits << ": " << x << "," << y;
    }
    // A DIB without a picture gives a null image.
    EXPECT_TRUE(DibToImage(XCDib()).isNull());
}

TEST(DibImage, PixelNamingAMissingTableEntryShowsBlack)
{
    BmpPicture picture;
    picture.bits = 8;
    picture.width = 2;
    picture.colours = {0xFF0000, 0x00FF00};
    // Eight bits can name 256 entries but the table has two: index 1 is green, and index 200 must
    // neither read past the table nor fail the whole picture.
    picture.pixels = {{1, 200}};
    const QImage image = DibToImage(ReadDib(BmpBytes(picture)));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));
}

TEST(DibImage, BmpFilesWrittenByQtReadCorrectly)
{
    const QImage colour = Pattern(13, 7);
    ExpectSamePixels(DibToImage(ReadDib(QtBmp(colour))), colour);

    // Qt writes a table of up to 16 colours with 4 bits, a larger one with 8.
    for (const auto& [colours, bits] : {std::pair{3, 4}, std::pair{20, 8}}) {
        QImage indexed(9, 5, QImage::Format_Indexed8);
        QList<QRgb> table;
        // qRgb keeps the low eight bits of each part, so the blue of entry 19 is 361 - 256 = 105.
        // Red grows by 12 per entry up to 228, which keeps all the colours apart.
        for (int i = 0; i < colours; ++i)
            table.push_back(qRgb(i * 12, 255 - i * 10, i * i));
        indexed.setColorTable(table);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 9; ++x)
                indexed.setPixel(x, y, static_cast<uint>((x + 2 * y) % colours));
        const XCDib fromIndexed = ReadDib(QtBmp(indexed));
        EXPECT_EQ(fromIndexed.BitCount(), bits);
        ExpectSamePixels(DibToImage(fromIndexed), indexed.convertToFormat(QImage::Format_RGB32));
    }

    // 17 pixels fill two bytes and one bit of a third, so the reader has to cope with a partly
    // used byte as well as with padding.
    QImage mono(17, 3, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 17; ++x)
            mono.setPixel(x, y, static_cast<uint>((x + y) % 3 == 0));
    const XCDib fromMono = ReadDib(QtBmp(mono));
    EXPECT_EQ(fromMono.BitCount(), 1);
    ExpectSamePixels(DibToImage(fromMono), mono.convertToFormat(QImage::Format_RGB32));
}

TEST(DibImage, ImageTurnedIntoADibWritesAFileQtReadsBack)
{
    // The opposite direction: here the project writes and Qt reads, so a mistake made alike in the
    // project's own reader and writer cannot hide. A row takes 18 bytes and is padded to 20.
    const QImage colour = Pattern(6, 4);
    const XCDib dib = DibFromImage(colour);
    EXPECT_EQ(dib.BitCount(), 24);
    std::ostringstream out;
    ASSERT_TRUE(dib.Write(out));
    QImage readByQt;
    const std::string bytes = out.str();
    ASSERT_TRUE(
        readByQt.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "BMP"));
    ExpectSamePixels(readByQt.convertToFormat(QImage::Format_RGB32), colour);
}

TEST(DibImage, IndexedAndMonochromeImagesKeepTheirTables)
{
    QImage indexed(5, 2, QImage::Format_Indexed8);
    // Five colours are too many for 1 bit, so 4 bits are expected. The table must still count five
    // entries and not be filled up to 16.
    indexed.setColorTable({qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9), qRgb(250, 0, 0), qRgb(0, 0, 250)});
    for (int x = 0; x < 5; ++x) {
        indexed.setPixel(x, 0, static_cast<uint>(x));
        indexed.setPixel(x, 1, static_cast<uint>(4 - x));
    }
    const XCDib dib = DibFromImage(indexed);
    EXPECT_EQ(dib.BitCount(), 4);
    EXPECT_EQ(dib.ColourCount(), 5);
    // The table entry is the bare colour 0x00RRGGBB, without the FF that qRgb puts on top.
    EXPECT_EQ(dib.GetColour(3), 0x00FA0000u);
    ExpectSamePixels(DibToImage(dib), indexed.convertToFormat(QImage::Format_RGB32));

    QImage mono(3, 1, QImage::Format_Mono);
    // White comes first here. Code that took bit 0 for black without asking the table would show
    // the picture inverted.
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mono.setPixel(0, 0, 1);
    mono.setPixel(1, 0, 0);
    mono.setPixel(2, 0, 1);
    const XCDib monoDib = DibFromImage(mono);
    EXPECT_EQ(monoDib.BitCount(), 1);
    ExpectSamePixels(DibToImage(monoDib), mono.convertToFormat(QImage::Format_RGB32));
}

TEST(DibImage, PaletteGivesTheBitCountAndTheNearestColour)
{
    // Three entries need more than 1 bit, hence 4 below. No pixel of the image matches an entry
    // exactly, so each has to go to its nearest: (250, 10, 5) to red, (3, 2, 1) to black and (0,
    // 20, 240) to blue.
    const XCPalette palette = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}};
    QImage image(3, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(250, 10, 5));
    image.setPixel(1, 0, qRgb(3, 2, 1));
    image.setPixel(2, 0, qRgb(0, 20, 240));
    const XCDib dib = DibFromImage(image, &palette);
    EXPECT_EQ(dib.BitCount(), 4);
    EXPECT_EQ(dib.ColourCount(), 3);
    // The table holds colours and not palette numbers, which is why DibToImage needs no palette on
    // the next line.
    EXPECT_FALSE(dib.IsPaletteIndexed());
    const QImage shown = DibToImage(dib);
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(2, 0), qRgb(0, 0, 255));
}

TEST(DibImage, TableOfPaletteNumbersShowsThePaletteColours)
{
    XCDib dib(2, 1, 2);
    dib.SetColour(0, 0x00112233);
    dib.SetColour(1, 0x00445566);
    dib.Row(0)[0] = 0x40; // pixel 0 is entry 0, pixel 1 entry 1
    // The same two colours in the opposite order: after MapToPalette entry 0 stands for palette
    // number 1 and entry 1 for number 0. Using the pixel value directly as a palette number would
    // swap the two pixels.
    const XCPalette palette = {{0x44, 0x55, 0x66, 0}, {0x11, 0x22, 0x33, 0}};
    ASSERT_TRUE(dib.MapToPalette(palette));
    // The table now holds numbers, so the palette has to be passed along to get colours back.
    const QImage shown = DibToImage(dib, &palette);
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0x11, 0x22, 0x33));
    EXPECT_EQ(shown.pixel(1, 0), qRgb(0x44, 0x55, 0x66));
}

TEST(DibImage, CopyIntoADibKeepsItsShapeAndTable)
{
    // Four wide and two high against an image of three by five: only the three by two pixels they
    // share can be copied.
    XCDib dib(4, 2, 2);
    dib.SetColour(0, 0x00000000);
    dib.SetColour(1, 0x00FFFFFF);
    QImage image(3, 5, QImage::Format_RGB32);
    // Neither grey is in the table: 240 has to go to white and 20 to black.
    image.fill(qRgb(240, 240, 240));
    image.setPixel(1, 0, qRgb(20, 20, 20));
    ASSERT_TRUE(CopyImageIntoDib(image, dib));
    EXPECT_EQ(dib.Width(), 4);
    EXPECT_EQ(dib.BitCount(), 1);
    const QImage shown = DibToImage(dib);
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(2, 1), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(3, 1), qRgb(0, 0, 0)); // beyond the image: untouched
    // With no image to copy from, or below no DIB to copy into, the answer is false.
    EXPECT_FALSE(CopyImageIntoDib(QImage(), dib));
    XCDib none;
    EXPECT_FALSE(CopyImageIntoDib(image, none));
}

} // namespace
