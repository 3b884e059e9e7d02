// Saved backgrounds.
#include "XCBackingDC.h"

#include "Blits.h"

namespace {

// Gives a memory DC a black bitmap of its own in the target's pixel format, or RGB32 when the
// target has no usable image. Save then copies a source rectangle to the bitmap's corner and
// remembers where it came from.
QImage::Format FormatFor(const XCDC& target)
{
    const QImage* image = target.Bitmap();
    return image != nullptr && !image->isNull() ? image->format() : QImage::Format_RGB32;
}

} // namespace

XCBackingDC::XCBackingDC(const XCDC& target, int width, int height)
    : _bitmap(std::make_unique<QImage>(std::max(0, width), std::max(0, height), FormatFor(target)))
{
    _bitmap->fill(Qt::black);
    SelectBitmap(_bitmap.get());
}

// Runs while _bitmap still exists; members are destroyed before the base class that has it
// selected.
XCBackingDC::~XCBackingDC() { RestoreBitmap(); }

void XCBackingDC::Save(const XCDC& source, const QRect& rect)
{
    _saved = rect;
    BitBltRect(*this, QRect(QPoint(0, 0), rect.size()), &source, rect.topLeft(), SrcCopy);
    _hasContent = true;
}
