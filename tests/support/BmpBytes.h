// BMP files built byte by byte for tests: any header field can be set to a value a
// damaged or unusual file would hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BmpPicture {
    int width = 1;
    int height = 1;
    int bits = 24;
    // Colour-table entries as 0x00RRGGBB, written as blue, green, red, 0.
    std::vector<std::uint32_t> colours;
    // The colours-used field; the number of entries written when negative.
    std::int64_t coloursUsed = -1;
    // Pixels, top row first: colour-table numbers, or 0x00RRGGBB at 24 bits.
    std::vector<std::vector<std::uint32_t>> pixels;
    // Bytes left between the colour table and the pixel rows (the pixel offset says so).
    int gap = 0;
    std::string type = "BM";
    std::uint32_t headerSize = 40;
    std::uint16_t planes = 1;
    std::uint32_t compression = 0;
};

// The whole file.
std::string BmpBytes(const BmpPicture& picture);
// Rows of width × height pixels where pixel (x, y) is colour(x, y).
template <typename Colour> std::vector<std::vector<std::uint32_t>> PixelRows(int width, int height, Colour colour)
{
    std::vector<std::vector<std::uint32_t>> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rows[static_cast<std::size_t>(y)].push_back(colour(x, y));
    return rows;
}
