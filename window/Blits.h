// Rectangle-based copies between device contexts and from DIBs. Rectangles are QRects:
// a copy covers the rectangle's width and height. Points and rectangles in a DIB count
// from its top-left pixel.
#pragma once

#include "XCDC.h"
#include "XCDib.h"
#include "XCPalette.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>

class XCMemoryDC;

// The raster operations the drawing calls know: how source, pattern (the brush colour)
// and destination pixels combine.
enum RasterOp : std::uint32_t {
    SrcCopy = 0x00CC0020,    // source
    SrcPaint = 0x00EE0086,   // source OR destination
    SrcAnd = 0x008800C6,     // source AND destination
    SrcInvert = 0x00660046,  // source XOR destination
    NotSrcCopy = 0x00330008, // NOT source
    PatCopy = 0x00F00021,    // the brush colour
    PatInvert = 0x005A0049,  // brush XOR destination
    DstInvert = 0x00550009,  // NOT destination
    Blackness = 0x00000042,  // black
    Whiteness = 0x00FF0062,  // white
};

// Copies the rectangle's size from the source point; false without a destination image,
// without a source image for an operation that reads one, or for an unknown operation.
bool BitBltRect(XCDC& dest, const QRect& destRect, const XCDC* source, const QPoint& sourcePoint, std::uint32_t op);
// Stretches the source rectangle onto the destination rectangle, smoothed only in the
// destination's halftone stretch mode.
bool StretchBltRect(XCDC& dest, const QRect& destRect, const XCDC* source, const QRect& sourceRect, std::uint32_t op);
// Fills the rectangle by a pattern operation (PatCopy, PatInvert, DstInvert, Blackness,
// Whiteness).
bool PatBltRect(XCDC& dest, const QRect& rect, std::uint32_t op);

// Copies the rectangle's size of the DIB from the source point.
bool SetDibToDevice(XCDC* dest, const QRect& destRect, const QPoint& sourcePoint, const XCDib& dib);
// Stretches a rectangle of the DIB onto the destination rectangle.
bool StretchDibRect(XCDC* dest, const QRect& destRect, const QRect& sourceRect, const XCDib& dib, std::uint32_t op);

// Makes the bitmap an image of the DIB's pixels; false (and a null bitmap) for a DIB
// without an image.
bool CreateDibBitmap(QImage& bitmap, const XCDib& dib, const XCPalette* palette);
// Copies the DIB's pixels into the bitmap from its top-left corner, as far as both reach.
bool SetBitmapFromDib(QImage* bitmap, const XCDib& dib, const XCPalette* palette);
// The same into the given bitmap, or the one selected in the memory DC when none is given.
bool SetMemBitmapFromDib(XCMemoryDC* dc, QImage* bitmap, const XCDib& dib);
// Copies the bitmap's pixels (or those of the bitmap selected in dc) into the DIB.
bool GetDibBits(XCDC* dc, QImage* bitmap, XCDib& dib);

// The bitmap's size; 0 for a null bitmap.
int BitmapWidth(const QImage& bitmap);
int BitmapHeight(const QImage& bitmap);
