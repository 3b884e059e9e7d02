// Video frames converted on the processor: each 4:2:0 layout and both ranges give the colours
// of their samples, and a packed RGB frame keeps its pixels.
#include "VideoFramePicture.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fills video frames with known samples and checks the image that VideoFramePicture makes of them.
// OneColourFrame writes the planes of a 4:2:0 layout and the case table pairs its samples with RGB
// values; a packed frame and an empty one have a test of their own. A frame has to be mapped
// before its bytes are written and unmapped before it is converted.
struct Sample {
    int y, u, v;
};

// A 4 x 2 frame of one colour in the given layout and range.
QVideoFrame OneColourFrame(QVideoFrameFormat::PixelFormat layout, Sample colour, QVideoFrameFormat::ColorRange range)
{
    QVideoFrameFormat format(QSize(4, 2), layout);
    format.setColorRange(range);
    QVideoFrame frame(format);
    EXPECT_TRUE(frame.map(QVideoFrame::WriteOnly));
    // Filling all mapped bytes covers any padding at the line ends, so the stride does not matter.
    std::memset(frame.bits(0), colour.y, frame.mappedBytes(0));
    const bool semiPlanar = layout == QVideoFrameFormat::Format_NV12 || layout == QVideoFrameFormat::Format_NV21;
    if (semiPlanar) {
        const bool vFirst = layout == QVideoFrameFormat::Format_NV21;
        // Chroma bytes come in pairs here, and the i + 1 bound keeps the second write inside the
        // plane if its length is odd.
        for (int i = 0; i + 1 < frame.mappedBytes(1); i += 2) {
            frame.bits(1)[i] = static_cast<uchar>(vFirst ? colour.v : colour.u);
            frame.bits(1)[i + 1] = static_cast<uchar>(vFirst ? colour.u : colour.v);
        }
    } else {
        // YV12 stores the V plane before the U plane, so planes 1 and 2 change places.
        const bool vFirst = layout == QVideoFrameFormat::Format_YV12;
        std::memset(frame.bits(1), vFirst ? colour.v : colour.u, frame.mappedBytes(1));
        std::memset(frame.bits(2), vFirst ? colour.u : colour.v, frame.mappedBytes(2));
    }
    frame.unmap();
    return frame;
}

TEST(VideoFramePicture, FourTwoZeroFramesGiveTheirColours)
{
    using F = QVideoFrameFormat;
    // Chroma 128 is neutral, which leaves grey. Full-range red is 76 + 1.402 × (255 − 128), about
    // 254, and blue is 29 + 1.772 × 127, also about 254. In video range, luma 16 is black and 235
    // is white.
    const struct {
        F::PixelFormat layout;
        Sample sample;
        F::ColorRange range;
        QRgb expected;
    } cases[] = {
        {F::Format_YUV420P, {255, 128, 128}, F::ColorRange_Full, qRgb(255, 255, 255)},
        {F::Format_YUV420P, {76, 85, 255}, F::ColorRange_Full, qRgb(254, 0, 0)},
        {F::Format_YV12, {76, 85, 255}, F::ColorRange_Full, qRgb(254, 0, 0)},
        {F::Format_NV12, {29, 255, 107}, F::ColorRange_Full, qRgb(0, 0, 254)},
        {F::Format_NV21, {29, 255, 107}, F::ColorRange_Full, qRgb(0, 0, 254)},
        {F::Format_YUV420P, {16, 128, 128}, F::ColorRange_Video, qRgb(0, 0, 0)},
        {F::Format_NV12, {235, 128, 128}, F::ColorRange_Video, qRgb(255, 255, 255)},
    };
    for (const auto& c : cases) {
        const QImage picture = VideoFramePicture(OneColourFrame(c.layout, c.sample, c.range));
        ASSERT_EQ(picture.size(), QSize(4, 2)) << c.layout;
        // The last pixel belongs to the second chroma sample of the row.
        const QRgb got = picture.pixel(3, 1);
        EXPECT_NEAR(qRed(got), qRed(c.expected), 2) << c.layout;
        EXPECT_NEAR(qGreen(got), qGreen(c.expected), 2) << c.layout;
        EXPECT_NEAR(qBlue(got), qBlue(c.expected), 2) << c.layout;
    }
}

TEST(VideoFramePicture, PackedFramesKeepTheirPixelsAndAnEmptyFrameIsNoPicture)
{
    QVideoFrame frame(QVideoFrameFormat(QSize(2, 2), QVideoFrameFormat::Format_RGBX8888));
    ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
    for (int i = 0; i < frame.mappedBytes(0); i += 4) {
        const uchar pixel[4] = {0x10, 0x20, 0x30, 0xff};
        std::memcpy(frame.bits(0) + i, pixel, 4);
    }
    frame.unmap();
    // The fourth byte is only filler in this layout, so the alpha is masked off.
    EXPECT_EQ(VideoFramePicture(frame).pixel(1, 1) & 0xffffff, 0x102030u);
    EXPECT_TRUE(VideoFramePicture(QVideoFrame()).isNull());
}

} // namespace
