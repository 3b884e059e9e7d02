// A plain bitmap from a BMP file or a DIB, already selected into its own memory DC.
#pragma once

#include "XCDib.h"
#include "XCMemoryDC.h"
#include "XCPalette.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <memory>

class XCMemBitmap {
public:
    // Reads the file (with the DIB's boxes when it cannot be read; the bitmap is then empty).
    XCMemBitmap(const char* bmpFile, const XCPalette* palette);
    XCMemBitmap(const XCDib& dib, const XCPalette* palette);
    ~XCMemBitmap();
    XCMemBitmap(const XCMemBitmap&) = delete;
    XCMemBitmap& operator=(const XCMemBitmap&) = delete;

    // Copies (SrcCopy) the rectangle's size from the source point.
    bool Blt(XCDC& dest, const QRect& destRect, const QPoint& sourcePoint) const;
    // Stretches (SrcCopy) the source rectangle over the destination rectangle.
    bool Stretch(XCDC& dest, const QRect& destRect, const QRect& sourceRect) const;

    int Width() const;
    int Height() const;
    const XCMemoryDC& DC() const { return *_dc; }
    const QImage& Bitmap() const { return *_bitmap; }

private:
    std::unique_ptr<QImage> _bitmap;
    std::unique_ptr<XCMemoryDC> _dc;
};
