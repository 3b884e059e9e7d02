// Bitmaps made from DIBs and kept selected for copying.
#include "XCMemBitmap.h"

#include "Blits.h"

// Converts a DIB to an image and keeps it selected in a memory DC, which both copy methods then
// read from; the file form just loads a DIB and delegates.
XCMemBitmap::XCMemBitmap(const char* bmpFile, const XCPalette* palette) : XCMemBitmap(XCDib(bmpFile), palette) {}

XCMemBitmap::XCMemBitmap(const XCDib& dib, const XCPalette* palette) : _bitmap(std::make_unique<QImage>())
{
    CreateDibBitmap(*_bitmap, dib, palette);
    _dc = std::make_unique<XCMemoryDC>();
    _dc->SelectBitmap(_bitmap.get());
}

XCMemBitmap::~XCMemBitmap()
{
    // The handle returns to the pool with its selection, so the image must be deselected before it
    // is freed.
    _dc->RestoreBitmap();
    _dc.reset();
    _bitmap.reset();
}

bool XCMemBitmap::Blt(XCDC& dest, const QRect& destRect, const QPoint& sourcePoint) const
{
    return BitBltRect(dest, destRect, _dc.get(), sourcePoint, SrcCopy);
}

bool XCMemBitmap::Stretch(XCDC& dest, const QRect& destRect, const QRect& sourceRect) const
{
    return StretchBltRect(dest, destRect, _dc.get(), sourceRect, SrcCopy);
}

int XCMemBitmap::Width() const { return BitmapWidth(*_bitmap); }

int XCMemBitmap::Height() const { return BitmapHeight(*_bitmap); }
