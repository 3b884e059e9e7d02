// A copy of a rectangle of a drawing, kept so that an animation can restore the background
// it drew over.
#pragma once

#include "XCMemoryDC.h"

#include <QImage>
#include <QRect>

#include <memory>

class XCBackingDC : public XCMemoryDC {
public:
    // A pooled memory DC with a new bitmap of that size, in the target's pixel format.
    XCBackingDC(const XCDC& target, int width, int height);
    ~XCBackingDC() override;

    // Keeps the rectangle and copies it from the source to this bitmap's top-left corner.
    void Save(const XCDC& source, const QRect& rect);

    const QRect& SavedRect() const { return _saved; }
    bool HasContent() const { return _hasContent; }
    int Width() const { return _bitmap->width(); }
    int Height() const { return _bitmap->height(); }

private:
    std::unique_ptr<QImage> _bitmap;
    QRect _saved{0, 0, 0, 0};
    bool _hasContent = false;
};
