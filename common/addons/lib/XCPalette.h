// A logical palette: the colours a palette-index picture refers to by number, each with
// the flags byte it was made with.
#pragma once

#include <cstdint>
#include <vector>

struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};

using XCPalette = std::vector<PaletteEntry>;
