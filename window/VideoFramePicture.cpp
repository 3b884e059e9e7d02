// Converting a mapped video frame to RGB, row by row.
#include "VideoFramePicture.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <algorithm>

namespace {

// Maps a copy of the frame for reading, turns its pixels into a QImage and unmaps it again. The
// 4:2:0 formats differ only in where their chroma samples lie, so a Chroma description of
// pointers, strides and step lets one loop read them all. Other formats are copied directly when
// Qt has a matching image format. If neither way gives a picture, VideoFramePicture falls back to
// the frame's own conversion.
QRgb FromYuv(int y, int u, int v, bool fullRange)
{
    // Limited range runs from 16 to 235: y = 16 gives 0 and y = 235 gives 219 * 255 / 219 = 255.
    const double luma = fullRange ? y : (y - 16) * 255.0 / 219.0;
    const double cb = (u - 128) * (fullRange ? 1.0 : 255.0 / 224.0);
    const double cr = (v - 128) * (fullRange ? 1.0 : 255.0 / 224.0);
    // Strong chroma can push a channel below 0 or above 255, so it is clamped after rounding.
    const auto channel = [](double value) { return std::clamp(static_cast<int>(value + 0.5), 0, 255); };
    return qRgb(channel(luma + 1.402 * cr), channel(luma - 0.344136 * cb - 0.714136 * cr), channel(luma + 1.772 * cb));
}

// The chroma samples of a 4:2:0 frame: separate planes, or one plane of pairs.
struct Chroma {
    const uchar* u;
    const uchar* v;
    int uStride, vStride, step;
};

QImage From420(const QVideoFrame& frame, const Chroma& chroma, bool fullRange)
{
    QImage picture(frame.width(), frame.height(), QImage::Format_RGB32);
    const uchar* luma = frame.bits(0);
    for (int y = 0; y < frame.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const uchar* lumaRow = luma + y * frame.bytesPerLine(0);
        // One chroma sample serves a block of 2 by 2 pixels: rows 4 and 5 both read chroma row 2.
        const uchar* uRow = chroma.u + (y / 2) * chroma.uStride;
        const uchar* vRow = chroma.v + (y / 2) * chroma.vStride;
        for (int x = 0; x < frame.width(); ++x) {
            out[x] = FromYuv(lumaRow[x], uRow[(x / 2) * chroma.step], vRow[(x / 2) * chroma.step], fullRange);
        }
    }
    return picture;
}

QImage Converted(const QVideoFrame& frame)
{
    const QVideoFrameFormat::PixelFormat format = frame.pixelFormat();
    const bool fullRange = frame.surfaceFormat().colorRange() == QVideoFrameFormat::ColorRange_Full ||
                           frame.surfaceFormat().colorSpace() == QVideoFrameFormat::ColorSpace_AdobeRgb;
    switch (format) {
    case QVideoFrameFormat::Format_YUV420P:
        return From420(frame, {frame.bits(1), frame.bits(2), frame.bytesPerLine(1), frame.bytesPerLine(2), 1},
                       fullRange);
    case QVideoFrameFormat::Format_YV12:
        // YV12 stores V before U, so planes 1 and 2 change places.
        return From420(frame, {frame.bits(2), frame.bits(1), frame.bytesPerLine(2), frame.bytesPerLine(1), 1},
                       fullRange);
    case QVideoFrameFormat::Format_NV12:
        // Both samples share plane 1 as U, V pairs: V starts one byte later, and a step of 2 leads
        // to the next pair.
        return From420(frame, {frame.bits(1), frame.bits(1) + 1, frame.bytesPerLine(1), frame.bytesPerLine(1), 2},
                       fullRange);
    case QVideoFrameFormat::Format_NV21:
        return From420(frame, {frame.bits(1) + 1, frame.bits(1), frame.bytesPerLine(1), frame.bytesPerLine(1), 2},
                       fullRange);
    default: break;
    }
    const QImage::Format packed = QVideoFrameFormat::imageFormatFromPixelFormat(format);
    if (packed == QImage::Format_Invalid) {
        return QImage();
    }
    // This QImage only wraps the mapped memory, so the deep copy has to be made before the caller
    // unmaps the frame.
    return QImage(frame.bits(0), frame.width(), frame.height(), frame.bytesPerLine(0), packed).copy();
}

} // namespace

QImage VideoFramePicture(const QVideoFrame& frame)
{
    QVideoFrame mapped = frame;
    if (!mapped.isValid() || !mapped.map(QVideoFrame::ReadOnly)) {
        return QImage();
    }
    QImage picture = Converted(mapped);
    mapped.unmap();
    return picture.isNull() ? frame.toImage() : picture;
}
