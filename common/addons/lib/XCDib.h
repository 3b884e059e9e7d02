// An in-memory device-independent bitmap: one block holding the 40-byte info header, the
// colour table and the bottom-up pixel rows, read from and written to BMP files.
#pragma once

#include "XCPalette.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>

// Bit count of a picture with that many colours: 0 → 24, up to 2 → 1, up to 16 → 4,
// up to 256 → 8, more → 24.
int BitsForColours(int colours);
// Colour-table size of a bit count: 1 → 2, 4 → 16, 8 → 256, 24 → 0, any other → -1.
int ColoursForBits(int bits);

class XCDib {
public:
    static constexpr int InfoHeaderSize = 40;
    static constexpr int FileHeaderSize = 14;
    // The largest width and height the reader accepts.
    static constexpr int MaxSide = 16384;
    // The largest file a BMP's 32-bit size fields can describe; bounds the images made here.
    static constexpr std::int64_t MaxFileSize = 0xFFFFFFFF;

    // An empty object: no image.
    XCDib();
    // Reads the BMP file; a file that cannot be opened or read shows a box with the file
    // name (caption "Error reading file!" or "Error reading file header!") and leaves
    // no image.
    explicit XCDib(const char* bmpFile);
    // Reads a BMP from the stream, reporting nothing.
    explicit XCDib(std::istream& in);
    // A blank image of that size whose colour table holds that many black entries; its
    // pixels are all 0. A side below 1, or a file larger than MaxFileSize, gives no image;
    // sides beyond MaxSide are made and written, though the reader refuses them.
    XCDib(int width, int height, int colours);
    ~XCDib();

    XCDib(XCDib&& other) noexcept;
    XCDib& operator=(XCDib&& other) noexcept;
    XCDib(const XCDib&) = delete;
    XCDib& operator=(const XCDib&) = delete;

    // Reads a BMP. On any failure the answer is false, the object holds no image and
    // the stream's state shows which read failed; nothing is allocated for a file too
    // short for the pixels it declares.
    bool Read(std::istream& in);
    // Writes the image as a BMP; true when the stream is good afterwards. An object
    // without an image writes nothing and answers false.
    bool Write(std::ostream& out) const;
    // Write to a file opened for binary writing; false when it cannot be opened.
    bool WriteFile(const char* path) const;

    // Replaces each colour-table entry by the number of the first palette entry of the
    // same red, green and blue (its own number when none matches); false when the table
    // already holds palette numbers.
    bool MapToPalette(const XCPalette& palette);
    // Replaces each palette number by that palette entry's colour (entry 0 for a number
    // outside the palette); false unless the table holds palette numbers.
    bool MapToRGB(const XCPalette& palette);

    // Colour-table entry i as 0x00RRGGBB (the stored blue, green, red, reserved bytes read
    // as one little-endian value); 0 outside the table.
    std::uint32_t GetColour(int i) const;
    // Replaces entry i; does nothing outside the table.
    void SetColour(int i, std::uint32_t colour);

    bool HasImage() const { return _info != nullptr; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    int BitCount() const;
    int ColourCount() const { return _colours; }
    // True while the colour table holds 16-bit palette numbers instead of colours.
    bool IsPaletteIndexed() const { return _paletteIndexed; }
    // Bytes of one pixel row, padded to a multiple of 4.
    int RowSize() const;
    std::int64_t ImageSize() const;

    // The block: info header, colour table, pixel rows (null without an image).
    const std::uint8_t* Info() const { return _info.get(); }
    std::uint8_t* ColourTable() { return _info ? _info.get() + InfoHeaderSize : nullptr; }
    const std::uint8_t* ColourTable() const { return _info ? _info.get() + InfoHeaderSize : nullptr; }
    // The bottom row first.
    std::uint8_t* Bits() { return _bits; }
    const std::uint8_t* Bits() const { return _bits; }
    // Row y counted from the top of the picture.
    std::uint8_t* Row(int y) { return _bits + static_cast<std::int64_t>(_height - 1 - y) * RowSize(); }
    const std::uint8_t* Row(int y) const { return _bits + static_cast<std::int64_t>(_height - 1 - y) * RowSize(); }

    // Bytes of a row of that width and bit count, padded to a multiple of 4.
    static std::int64_t RowSizeFor(std::int64_t width, int bits);

private:
    // Drops the image.
    void Clear();
    // Takes a block holding a header, colours table entries and the pixel rows.
    void Adopt(std::unique_ptr<std::uint8_t[]> block, int colours);

    std::unique_ptr<std::uint8_t[]> _info;
    std::uint8_t* _bits = nullptr;
    int _colours = 0;
    int _width = 0;
    int _height = 0;
    bool _paletteIndexed = false;
};
