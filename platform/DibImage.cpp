// Converting between the DIB block (bottom-up rows, packed pixels, a colour table) and
// Qt's images, row by row.
#include "DibImage.h"

#include <algorithm>
#include <cstring>

namespace {

// An index past the end falls back to entry 0, so with 16 entries index 20 gives the first colour.
// The emptiness test comes first because that fallback needs an entry 0.
QRgb PaletteColour(const XCPalette* palette, std::size_t index)
{
    if (palette == nullptr || palette->empty())
        return qRgb(0, 0, 0);
    const PaletteEntry& entry = (*palette)[index < palette->size() ? index : 0];
    return qRgb(entry.red, entry.green, entry.blue);
}

// Pixels are packed from the high bits down. With 4 bits, pixel 3 starts at bit 12, which is byte
// 1 with a shift of 8 - 4 - 4 = 0, the low half. This works only for bit counts that divide 8, so
// that no number straddles two bytes.
std::uint32_t PixelNumber(const std::uint8_t* row, int x, int bits)
{
    const int bit = x * bits;
    return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

// The inverse of PixelNumber, leaving the other pixels in the byte alone. With 4 bits, writing 5
// as pixel 2 into a byte 0xAB gives shift 4, mask 0xF0 and the result 0x5B. Bits of number beyond
// the mask are dropped.
void SetPixelNumber(std::uint8_t* row, int x, int bits, std::uint32_t number)
{
    const int bit = x * bits;
    const int shift = 8 - bits - bit % 8;
    const auto mask = static_cast<std::uint8_t>(((1u << bits) - 1) << shift);
    row[bit / 8] = static_cast<std::uint8_t>((row[bit / 8] & ~mask) | ((number << shift) & mask));
}

} // namespace

QList<QRgb> DibColourTable(const XCDib& dib, const XCPalette* palette)
{
    QList<QRgb> table;
    table.reserve(dib.ColourCount());
    const std::uint8_t* entries = dib.ColourTable();
    for (int i = 0; i < dib.ColourCount(); ++i) {
        // The entry size depends on the table's kind. Palette numbers take two bytes, low byte
        // first, so 0x34 0x12 is 0x1234. Colours take four bytes in the order blue, green, red and
        // one that is not read.
        if (dib.IsPaletteIndexed())
            table.push_back(PaletteColour(palette, entries[i * 2] | (entries[i * 2 + 1] << 8)));
        else
            table.push_back(qRgb(entries[i * 4 + 2], entries[i * 4 + 1], entries[i * 4]));
    }
    return table;
}

QImage DibToImage(const XCDib& dib, const XCPalette* palette)
{
    if (!dib.HasImage())
        return {};
    QImage image(dib.Width(), dib.Height(), QImage::Format_RGB32);
    const int bits = dib.BitCount();
    const QList<QRgb> table = DibColourTable(dib, palette);
    for (int y = 0; y < dib.Height(); ++y) {
        const std::uint8_t* source = dib.Row(y);
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
        // 24-bit pixels hold their colour themselves, blue first, and need no table. The top byte
        // is set to 0xFF as in the values qRgb makes.
        if (bits == 24) {
            for (int x = 0; x < dib.Width(); ++x, source += 3)
                target[x] = 0xFF000000u | (source[2] << 16) | (source[1] << 8) | source[0];
            continue;
        }
        for (int x = 0; x < dib.Width(); ++x) {
            const std::uint32_t number = PixelNumber(source, x, bits);
            // A pixel may name an entry the table does not have.
            target[x] = number < static_cast<std::uint32_t>(table.size()) ? table[number] : qRgb(0, 0, 0);
        }
    }
    return image;
}

bool CopyImageIntoDib(const QImage& image, XCDib& dib)
{
    if (image.isNull() || !dib.HasImage())
        return false;
    // Only the area common to both is written; DIB pixels outside it keep their values.
    const int width = std::min(image.width(), dib.Width());
    const int height = std::min(image.height(), dib.Height());
    const int bits = dib.BitCount();
    if (bits == 24) {
        // After this conversion the rows can be read as QRgb whatever format the image came in.
        const QImage colours = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            const auto* source = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
            std::uint8_t* target = dib.Row(y);
            for (int x = 0; x < width; ++x, target += 3) {
                target[0] = static_cast<std::uint8_t>(qBlue(source[x]));
                target[1] = static_cast<std::uint8_t>(qGreen(source[x]));
                target[2] = static_cast<std::uint8_t>(qRed(source[x]));
            }
        }
        return true;
    }
    const QList<QRgb> table = DibColourTable(dib);
    if (table.isEmpty())
        return false;
    // ThresholdDither means no dithering: each pixel gets the closest table colour instead of a
    // pattern of several.
    const QImage numbers = image.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
    // Qt may drop table entries that repeat; map its numbers back to the DIB's.
    QList<int> toDib;
    // indexOf finds the first match, so repeated colours share the lowest number. If the DIB has
    // black, red, black, white and Qt keeps black, red, white, the map is 0, 1, 3. A colour not
    // found gives -1, which the loop below turns into 0.
    for (QRgb colour : numbers.colorTable())
        toDib.push_back(static_cast<int>(table.indexOf(colour)));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* source = numbers.constScanLine(y);
        std::uint8_t* target = dib.Row(y);
        for (int x = 0; x < width; ++x)
            SetPixelNumber(target, x, bits, static_cast<std::uint32_t>(std::max(0, toDib.value(source[x], 0))));
    }
    return true;
}

XCDib DibFromImage(const QImage& image, const XCPalette* palette)
{
    if (image.isNull())
        return XCDib();
    int colours = 0;
    QList<QRgb> table;
    if (palette != nullptr) {
        colours = static_cast<int>(palette->size());
        for (const PaletteEntry& entry : *palette)
            table.push_back(qRgb(entry.red, entry.green, entry.blue));
    } else if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB ||
               image.format() == QImage::Format_Indexed8) {
        table = image.colorTable();
        colours = static_cast<int>(table.size());
    }
    // The count stays 0 when there is neither a palette nor an image table to carry over.
    XCDib dib(image.width(), image.height(), colours);
    for (int i = 0; i < dib.ColourCount(); ++i) {
        // The DIB may have more entries than the table has colours; the rest become black.
        const QRgb colour = table.value(i, qRgb(0, 0, 0));
        // Removes the alpha byte a QRgb carries: 0xFF102030 is stored as 0x102030.
        dib.SetColour(i, colour & 0x00FFFFFFu);
    }
    // This must follow the loop above, because the copy reads the DIB's own table to choose each
    // pixel's number.
    CopyImageIntoDib(image, dib);
    return dib;
}
