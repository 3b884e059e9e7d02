// A bitmap with transparency from a key colour: an ARGB image whose key-coloured pixels have
// alpha 0 (and black colour), with a monochrome mask beside it (white where transparent,
// black where opaque). Drawn without smoothing, the image gives the same pixels as the
// classic mask-and-image blits; the mask is there for callers that blit it themselves.
#pragma once

#include "XCDib.h"
#include "XCMemoryDC.h"
#include "XCPalette.h"

#include <QImage>
#include <QPoint>
#include <QRect>

class XCBitmap {
public:
    // Blank: an opaque black image of that size; key colour white.
    XCBitmap(const XCDC& compatible, int width, int height);
    // The DIB's image; the key colour is its pixel (0, 0).
    XCBitmap(const XCDib& dib, const XCPalette* palette);
    XCBitmap(const XCDib& dib, QRgb keyColour, const XCPalette* palette);
    // The image from the first DIB, transparent where the mask DIB is white; the key
    // colour is the image's pixel (0, 0).
    XCBitmap(const XCDib& image, const XCDib& mask, const XCPalette* palette);
    // Takes the image; the key colour is its pixel (0, 0).
    XCBitmap(QImage image, const XCPalette* palette);
    // A copy scaled by numerator / denominator (integer arithmetic) with the source's key
    // colour. A denominator below 1 or a negative numerator is refused: the copy is empty.
    XCBitmap(const XCBitmap& source, const XCPalette* palette, int numerator, int denominator, int stretchMode);
    ~XCBitmap();
    XCBitmap(const XCBitmap&) = delete;
    XCBitmap& operator=(const XCBitmap&) = delete;

    // Makes the key-coloured pixels transparent and all others opaque.
    void BuildMask();
    // New pixels from the DIB at the top-left corner, the key colour from pixel (0, 0) and
    // a new mask.
    void SetFromDib(const XCDib& dib, const XCPalette* palette);
    // Stretches the source's image and mask over this bitmap's size; takes its key colour.
    void StretchFrom(const XCBitmap& source, const XCPalette* palette, int stretchMode);
    // Copies the source's image and mask, at the source's size, to (x, y).
    void CopyFrom(const XCBitmap& source, const XCPalette* palette, int x, int y);

    bool IsOpaqueAt(int x, int y) const;
    // Draws the opaque pixels of the rectangle's size from the source point; the
    // destination shows through the transparent ones.
    bool DrawTransparent(XCDC& dest, const QRect& destRect, const QPoint& sourcePoint) const;
    // The same, stretched from the source rectangle (nearest pixel, no smoothing).
    bool DrawTransparentStretched(XCDC& dest, const QRect& destRect, const QRect& sourceRect) const;

    int Width() const { return _image.width(); }
    int Height() const { return _image.height(); }
    QRgb KeyColour() const { return _keyColour; }
    const QImage& Image() const { return _image; }
    const QImage& Mask() const { return _mask; }
    const XCMemoryDC& ImageDC() const { return _imageDC; }
    const XCMemoryDC& MaskDC() const { return _maskDC; }
    XCMemoryDC& ImageDC() { return _imageDC; }

private:
    XCBitmap();
    // Takes image as the picture (converted to premultiplied ARGB) and selects both.
    void Adopt(QImage image);
    // Sets the alpha of every pixel from the mask.
    void ApplyMask();
    // Scales source's image and mask over this bitmap's current size.
    void ScaleFrom(const XCBitmap& source, int stretchMode);

    XCMemoryDC _imageDC;
    XCMemoryDC _maskDC;
    QImage _image;
    QImage _mask;
    QRgb _keyColour = 0xFFFFFF;
};
