// The test BMP writer: little-endian fields, bottom-up rows padded to 4 bytes, pixels
// packed most significant bits first.
#include "BmpBytes.h"

namespace {

// Builds the picture in memory: the pixel rows are packed first, because the header needs their
// total size, and the fields, colour table and gap are then written in front of them. Put emits
// the low bytes of a value, lowest first, so 62 in 4 bytes becomes 3E 00 00 00. Header fields are
// written as given, without being checked against the pixels.
void Put(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string PackedRow(const BmpPicture& picture, const std::vector<std::uint32_t>& pixels)
{
    // Rounds the row's bits up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) /
    // 32 = 3 units, 12 bytes.
    const std::size_t rowSize = (static_cast<std::size_t>(picture.width) * picture.bits + 31) / 32 * 4;
    std::string row(rowSize, '\0');
    for (std::size_t x = 0; x < pixels.size(); ++x) {
        const std::uint32_t value = pixels[x];
        if (picture.bits >= 8) {
            const std::size_t bytes = static_cast<std::size_t>(picture.bits) / 8;
            for (std::size_t i = 0; i < bytes; ++i)
                row[x * bytes + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
            continue;
        }
        const std::size_t bit = x * picture.bits;
        // At 4 bits, pixel 0 is shifted by 4 into the high half of the byte and pixel 1 by 0 into
        // the low half.
        const int shift = 8 - picture.bits - static_cast<int>(bit % 8);
        row[bit / 8] = static_cast<char>(static_cast<unsigned char>(row[bit / 8]) | (value << shift));
    }
    return row;
}

} // namespace

std::string BmpBytes(const BmpPicture& picture)
{
    const std::size_t tableSize = picture.colours.size() * 4;
    // Always counts 40 bytes of info header, whatever headerSize claims; two colours and no gap
    // give 14 + 40 + 8 = 62.
    const std::size_t rowsOffset = 14 + 40 + tableSize + static_cast<std::size_t>(picture.gap);
    std::string rows;
    for (auto row = picture.pixels.rbegin(); row != picture.pixels.rend(); ++row)
        rows += PackedRow(picture, *row);

    std::string out = picture.type.substr(0, 2);
    Put(out, rowsOffset + rows.size(), 4);
    Put(out, 0, 4);
    Put(out, rowsOffset, 4);
    Put(out, picture.headerSize, 4);
    Put(out, static_cast<std::uint32_t>(picture.width), 4);
    Put(out, static_cast<std::uint32_t>(picture.height), 4);
    Put(out, picture.planes, 2);
    Put(out, static_cast<std::uint32_t>(picture.bits), 2);
    Put(out, picture.compression, 4);
    Put(out, rows.size(), 4);
    Put(out, 2835, 4);
    Put(out, 2835, 4);
    Put(out, picture.coloursUsed < 0 ? picture.colours.size() : static_cast<std::uint64_t>(picture.coloursUsed), 4);
    Put(out, 0, 4);
    for (std::uint32_t colour : picture.colours)
        Put(out, colour & 0xFFFFFF, 4);
    out.append(static_cast<std::size_t>(picture.gap), '\x5A');
    return out + rows;
}
