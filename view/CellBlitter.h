// Straight copies of key-coloured picture cells into the picture a painter draws on, for the
// many small cells of the terrain: the same pixels as the painter's own drawing, without its
// work per call, whenever the painter only moves its drawing and clips it by one rectangle.
#pragma once

#include "OpaqueRuns.h"

#include <QImage>
#include <QPainter>
#include <QRect>

class CellBlitter {
public:
    // Ready when the painter draws onto a 32-bit picture with a whole-pixel translation only,
    // clipped by at most one rectangle, in source-over mode and fully opaque.
    explicit CellBlitter(QPainter& p);

    bool Ready() const { return _bits != nullptr; }
    bool DrawsFor(const QPainter& p) const { return Ready() && &p == _painter; }
    // The source rectangle of the sheet with its top-left corner at a point of the painter's
    // coordinates; runs are the sheet's own.
    void Draw(const QPoint& at, const QImage& sheet, const OpaqueRuns& runs, const QRect& source) const;

private:
    const QPainter* _painter = nullptr;
    uchar* _bits = nullptr;
    qsizetype _bytesPerLine = 0;
    QPoint _offset;
    QRect _clip;
};
