// Straight copies of key-coloured cells: the painter's state is read once, and each cell is
// then copied row by row, its clear pixels leaving the picture as it was.
#include "CellBlitter.h"

#include <QPaintDevice>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The runs of a cell are a few pixels long: copies of a fixed size, which the compiler makes
// single moves, beat a call to copy each.
void CopyPixels(QRgb* out, const QRgb* in, int n)
{
    constexpr int chunk = 4;
    if (n >= chunk) {
        for (int i = 0; i + chunk <= n; i += chunk) {
            std::memcpy(out + i, in + i, chunk * sizeof(QRgb));
        }
        // The last chunk ends with the run, over pixels already copied.
        std::memcpy(out + n - chunk, in + n - chunk, chunk * sizeof(QRgb));
        return;
    }
    if (n & 2) {
        std::memcpy(out, in, 2 * sizeof(QRgb));
        out += 2;
        in += 2;
    }
    if (n & 1) {
        *out = *in;
    }
}

} // namespace

CellBlitter::CellBlitter(QPainter& p)
{
    QPaintDevice* device = p.device();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return;
    }
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) {
        return;
    }
    const QTransform transform = p.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::round(transform.dx()) ||
        transform.dy() != std::round(transform.dy())) {
        return;
    }
    if (p.compositionMode() != QPainter::CompositionMode_SourceOver || p.opacity() != 1.0) {
        return;
    }
    _offset = QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    _clip = image->rect();
    if (p.hasClipping()) {
        const QRegion clip = p.clipRegion();
        if (clip.rectCount() > 1) {
            return;
        }
        _clip &= clip.boundingRect().translated(_offset);
    }
    _painter = &p;
    _bits = image->bits();
    _bytesPerLine = image->bytesPerLine();
}

void CellBlitter::Draw(const QPoint& at, const QImage& sheet, const OpaqueRuns& runs, const QRect& source) const
{
    // The part of the source inside the sheet, in sheet columns and rows, cut by the clip
    // where it lands.
    const int dx = at.x() + _offset.x() - source.x(), dy = at.y() + _offset.y() - source.y();
    const int left = std::max({source.x(), 0, _clip.left() - dx});
    const int right = std::min({source.x() + source.width(), sheet.width(), _clip.right() + 1 - dx});
    const int top = std::max({source.y(), 0, _clip.top() - dy});
    const int bottom = std::min({source.y() + source.height(), sheet.height(), _clip.bottom() + 1 - dy});
    if (left >= right) {
        return;
    }
    const uchar* sheetBits = sheet.constBits();
    const qsizetype sheetLine = sheet.bytesPerLine();
    for (int row = top; row < bottom; ++row) {
        const auto* in = reinterpret_cast<const QRgb*>(sheetBits + row * sheetLine);
        auto* out = reinterpret_cast<QRgb*>(_bits + (row + dy) * _bytesPerLine) + dx;
        for (const OpaqueRuns::Run& run : runs.RowFrom(row, left)) {
            if (run.begin >= right) {
                break;
            }
            const int begin = std::max(run.begin, left), end = std::min(run.end, right);
            CopyPixels(out + begin, in + begin, end - begin);
        }
    }
}
