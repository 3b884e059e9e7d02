// The bridge between device-independent bitmaps and Qt images: a DIB shown as a true-colour
// image, and an image turned into a DIB (the pixels of a device bitmap copied out).
#pragma once

#include "XCDib.h"
#include "XCPalette.h"

#include <QImage>

// The DIB as an opaque Format_RGB32 image; a null image when the DIB holds none. A DIB
// whose table holds palette numbers takes its colours from the palette (black without one).
QImage DibToImage(const XCDib& dib, const XCPalette* palette = nullptr);

// A DIB of the image's pixels in RGB mode. With a palette: the bit count for the palette's
// size, the palette as colour table and each pixel the nearest palette colour. Without
// one, an indexed or monochrome image keeps its table in the same way; any other is 24 bits.
XCDib DibFromImage(const QImage& image, const XCPalette* palette = nullptr);

// Copies the image's pixels into the DIB's rows, as far as both reach, keeping the DIB's
// size and bit count; an indexed DIB takes the nearest colour of its table. False when
// either holds no picture.
bool CopyImageIntoDib(const QImage& image, XCDib& dib);

// The colours of a DIB's table (its palette's colours while the table holds numbers).
QList<QRgb> DibColourTable(const XCDib& dib, const XCPalette* palette = nullptr);
