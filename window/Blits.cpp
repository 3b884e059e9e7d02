// The copies on Qt's raster painter, whose composition modes include the bitwise raster
// operations when the target is an image.
#include "Blits.h"

#include "DibImage.h"
#include "XCMemoryDC.h"

#include <QPainter>

#include <optional>

namespace {

// Copies, stretches and fills pixels by painting on the destination image with QPainter. Each
// raster operation becomes a composition mode; the two copies between device contexts first ask
// whether the operation reads a source and hand the others to the pattern fill, which also turns
// down unknown ones. The two DIB draws convert the DIB to a temporary QImage and then take the
// same drawing path. Separate steps paste a DIB at a bitmap's corner or read a bitmap back into a
// DIB. A missing or null image makes a call return false with nothing drawn.
std::optional<QPainter::CompositionMode> SourceMode(std::uint32_t op)
{
    switch (op) {
    case SrcCopy: return QPainter::CompositionMode_Source;
    case SrcPaint: return QPainter::RasterOp_SourceOrDestination;
    case SrcAnd: return QPainter::RasterOp_SourceAndDestination;
    case SrcInvert: return QPainter::RasterOp_SourceXorDestination;
    case NotSrcCopy: return QPainter::RasterOp_NotSource;
    default: return std::nullopt;
    }
}

// Draws source (or a rectangle of it) onto the destination image with the operation.
bool DrawImage(QImage* target, const QRect& destRect, const QImage& source, const QRect& sourceRect, std::uint32_t op,
               bool smooth)
{
    const std::optional<QPainter::CompositionMode> mode = SourceMode(op);
    if (target == nullptr || target->isNull() || source.isNull() || !mode)
        return false;
    // A copy within one image reads the source pixels before any is overwritten.
    const bool sameImage = source.constBits() == static_cast<const QImage*>(target)->constBits();
    const QImage from = sameImage ? source.copy(sourceRect) : source;
    // The copy holds just the source rectangle, so it is read from its own corner: a source at
    // 40,30 sized 16x16 becomes 0,0 sized 16x16.
    const QRect fromRect = sameImage ? QRect(QPoint(0, 0), sourceRect.size()) : sourceRect;
    QPainter painter(target);
    painter.setCompositionMode(*mode);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.drawImage(destRect, from, fromRect);
    return true;
}

const QImage* SourceImage(const XCDC* source) { return source != nullptr ? source->Bitmap() : nullptr; }

// Pastes the DIB's pixels at the bitmap's top-left corner.
bool PasteDib(QImage* bitmap, const XCDib& dib, const XCPalette* palette)
{
    if (bitmap == nullptr || bitmap->isNull() || !dib.HasImage())
        return false;
    QPainter painter(bitmap);
    // Replaces the bitmap's pixels instead of blending over them. The painter clips at the
    // bitmap's edges: a 100x50 DIB in an 80x80 bitmap changes the top-left 80x50 pixels and leaves
    // the rest.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, DibToImage(dib, palette));
    return true;
}

} // namespace

bool BitBltRect(XCDC& dest, const QRect& destRect, const XCDC* source, const QPoint& sourcePoint, std::uint32_t op)
{
    if (!SourceMode(op))
        return PatBltRect(dest, destRect, op);
    const QImage* image = SourceImage(source);
    if (image == nullptr)
        return false;
    // Both rectangles have the same size, so nothing is scaled and smoothing stays off.
    return DrawImage(dest.Bitmap(), destRect, *image, QRect(sourcePoint, destRect.size()), op, false);
}

bool StretchBltRect(XCDC& dest, const QRect& destRect, const XCDC* source, const QRect& sourceRect, std::uint32_t op)
{
    if (!SourceMode(op))
        return PatBltRect(dest, destRect, op);
    const QImage* image = SourceImage(source);
    if (image == nullptr)
        return false;
    return DrawImage(dest.Bitmap(), destRect, *image, sourceRect, op, dest.GetStretchMode() == StretchHalftone);
}

bool PatBltRect(XCDC& dest, const QRect& rect, std::uint32_t op)
{
    QImage* target = dest.Bitmap();
    if (target == nullptr || target->isNull())
        return false;
    QColor colour;
    QPainter::CompositionMode mode = QPainter::CompositionMode_Source;
    switch (op) {
    case PatCopy: colour = dest.BrushColour(); break;
    case PatInvert:
        colour = dest.BrushColour();
        mode = QPainter::RasterOp_SourceXorDestination;
        break;
    case DstInvert:
        // The mode below flips the destination's own bits and ignores the painted colour, so white
        // has no effect on the result.
        colour = Qt::white;
        mode = QPainter::RasterOp_NotDestination;
        break;
    case Blackness: colour = Qt::black; break;
    case Whiteness: colour = Qt::white; break;
    // Leaves before a painter exists, so an unknown operation changes no pixel.
    default: return false;
    }
    QPainter painter(target);
    painter.setCompositionMode(mode);
    painter.fillRect(rect, colour);
    return true;
}

bool SetDibToDevice(XCDC* dest, const QRect& destRect, const QPoint& sourcePoint, const XCDib& dib)
{
    if (dest == nullptr || !dib.HasImage())
        return false;
    return DrawImage(dest->Bitmap(), destRect, DibToImage(dib), QRect(sourcePoint, destRect.size()), SrcCopy, false);
}

bool StretchDibRect(XCDC* dest, const QRect& destRect, const QRect& sourceRect, const XCDib& dib, std::uint32_t op)
{
    if (dest == nullptr || !dib.HasImage())
        return false;
    // Unlike StretchBltRect, this passes no pattern operation on: PatCopy, for one, has no source
    // mode and makes DrawImage return false.
    return DrawImage(dest->Bitmap(), destRect, DibToImage(dib), sourceRect, op,
                     dest->GetStretchMode() == StretchHalftone);
}

bool CreateDibBitmap(QImage& bitmap, const XCDib& dib, const XCPalette* palette)
{
    bitmap = DibToImage(dib, palette);
    return !bitmap.isNull();
}

bool SetBitmapFromDib(QImage* bitmap, const XCDib& dib, const XCPalette* palette)
{
    return PasteDib(bitmap, dib, palette);
}

bool SetMemBitmapFromDib(XCMemoryDC* dc, QImage* bitmap, const XCDib& dib)
{
    // A given bitmap wins over the one selected in dc; with neither, PasteDib gets null and
    // returns false.
    if (bitmap == nullptr && dc != nullptr)
        bitmap = dc->Bitmap();
    return PasteDib(bitmap, dib, nullptr);
}

bool GetDibBits(XCDC* dc, QImage* bitmap, XCDib& dib)
{
    if (bitmap == nullptr && dc != nullptr)
        bitmap = dc->Bitmap();
    return bitmap != nullptr && CopyImageIntoDib(*bitmap, dib);
}

int BitmapWidth(const QImage& bitmap) { return bitmap.isNull() ? 0 : bitmap.width(); }

int BitmapHeight(const QImage& bitmap) { return bitmap.isNull() ? 0 : bitmap.height(); }
