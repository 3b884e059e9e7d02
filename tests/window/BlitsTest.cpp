// Copies between device contexts and from DIBs: each raster operation's pixels, pattern
// fills, stretches, copies within one image and the DIB transfers.
#include "Blits.h"

#include "DrawingTestSupport.h"
#include "XCMemoryDC.h"

#include <gtest/gtest.h>

namespace {

// The colour differs for each x up to 12 and each y up to 8, where both products still fit a byte,
// so a pixel copied from the wrong place cannot match by chance. Pixel (4, 2) gives (80, 60, 100).
QRgb Gradient(int x, int y) { return qRgb(x * 20, y * 30, 100); }

TEST(Blits, SourceOperationsCombineSourceAndDestination)
{
    // The expected colours follow channel by channel from source 0F0F0F and ground 3F3030. SrcAnd
    // gives 0F & 3F = 0F in red and 0F & 30 = 00 in green and blue; SrcInvert gives 0F ^ 3F = 30
    // and 0F ^ 30 = 3F.
    struct Case {
        std::uint32_t op;
        QRgb expected;
    } const cases[] = {
        {SrcCopy, 0x0F0F0F}, {SrcPaint, 0x3F3F3F}, {SrcAnd, 0x0F0000}, {SrcInvert, 0x303F3F}, {NotSrcCopy, 0xF0F0F0},
    };
    // Both images are made anew for each operation, because several results depend on what the
    // target held before.
    for (const Case& c : cases) {
        QImage source = Ground(4, 4, 0x0F0F0F);
        QImage target = Ground(6, 6, 0x3F3030);
        XCDC from(&source);
        XCDC to(&target);
        ASSERT_TRUE(BitBltRect(to, QRect(1, 2, 3, 2), &from, QPoint(0, 0), c.op)) << std::hex << c.op;
        EXPECT_TRUE(PixelsAre(
            target, [&](int x, int y) { return x >= 1 && x < 4 && y >= 2 && y < 4 ? c.expected : 0x3F3030u; }))
            << std::hex << c.op;
    }
}

TEST(Blits, CopyTakesTheRectangleFromTheSourcePoint)
{
    QImage source(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            source.setPixel(x, y, Gradient(x, y));
    QImage target = Ground(5, 5, 0x000000);
    XCDC from(&source);
    XCDC to(&target);
    // Target (0, 1) takes source (4, 2), so the offset is 4 across and 1 down: target (2, 4) must
    // hold Gradient(6, 5). Columns 3 and 4 and row 0 lie outside the rectangle and stay black.
    ASSERT_TRUE(BitBltRect(to, QRect(0, 1, 3, 4), &from, QPoint(4, 2), SrcCopy));
    EXPECT_TRUE(PixelsAre(target, [](int x, int y) { return x < 3 && y >= 1 ? Gradient(x + 4, y + 1) : 0u; }));
}

TEST(Blits, CopyWithinOneImageReadsBeforeItWrites)
{
    QImage image(8, 1, QImage::Format_RGB32);
    for (int x = 0; x < 8; ++x)
        image.setPixel(x, 0, Gradient(x, 0));
    XCDC dc(&image);
    // Source and target overlap by four pixels. A plain left-to-right copy would read pixel 2
    // after overwriting it and put Gradient(0, 0) into pixel 4, where Gradient(2, 0) belongs.
    ASSERT_TRUE(BitBltRect(dc, QRect(2, 0, 6, 1), &dc, QPoint(0, 0), SrcCopy));
    EXPECT_TRUE(PixelsAre(image, [](int x, int) { return x < 2 ? Gradient(x, 0) : Gradient(x - 2, 0); }));
}

TEST(Blits, PatternOperationsFillTheRectangle)
{
    // The brush is 00FF00 and the ground 101010, so PatInvert gives 10 ^ FF = EF in green and
    // leaves 10 in the other channels. DstInvert, Blackness and Whiteness do not depend on the
    // brush.
    struct Case {
        std::uint32_t op;
        QRgb expected;
    } const cases[] = {
        {PatCopy, 0x00FF00}, {PatInvert, 0x10EF10}, {DstInvert, 0xEFEFEF}, {Blackness, 0x000000}, {Whiteness, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        QImage target = Ground(4, 4, 0x101010);
        XCDC to(&target);
        to.SetBrushColour(QColor(0, 255, 0));
        ASSERT_TRUE(PatBltRect(to, QRect(0, 0, 2, 4), c.op)) << std::hex << c.op;
        EXPECT_TRUE(PixelsAre(target, [&](int x, int) { return x < 2 ? c.expected : 0x101010u; })) << std::hex << c.op;
        // A pattern operation needs no source.
        QImage again = Ground(4, 4, 0x101010);
        // The same fill through BitBltRect with a null source must succeed and give an identical
        // picture, although SrcCopy with a null source is refused.
        XCDC other(&again);
        other.SetBrushColour(QColor(0, 255, 0));
        EXPECT_TRUE(BitBltRect(other, QRect(0, 0, 2, 4), nullptr, QPoint(), c.op));
        EXPECT_EQ(again, target);
    }
}

TEST(Blits, MissingImagesAndUnknownOperationsAreRefused)
{
    QImage target = Ground(2, 2, 0x123456);
    XCDC to(&target);
    // A context without an image must be refused both as source and as target.
    XCDC empty;
    EXPECT_FALSE(BitBltRect(to, QRect(0, 0, 2, 2), nullptr, QPoint(), SrcCopy));
    EXPECT_FALSE(BitBltRect(to, QRect(0, 0, 2, 2), &empty, QPoint(), SrcCopy));
    EXPECT_FALSE(BitBltRect(empty, QRect(0, 0, 2, 2), &to, QPoint(), SrcCopy));
    EXPECT_FALSE(StretchBltRect(to, QRect(0, 0, 2, 2), nullptr, QRect(0, 0, 1, 1), SrcAnd));
    EXPECT_FALSE(PatBltRect(to, QRect(0, 0, 2, 2), 0x00123456));
    EXPECT_FALSE(PatBltRect(empty, QRect(0, 0, 2, 2), Blackness));
    EXPECT_FALSE(SetDibToDevice(nullptr, QRect(0, 0, 1, 1), QPoint(), XCDib(1, 1, 0)));
    EXPECT_FALSE(SetDibToDevice(&to, QRect(0, 0, 1, 1), QPoint(), XCDib()));
    // Checked after all the refused calls: a refusal must leave the target's pixels as they were.
    EXPECT_TRUE(PixelsAre(target, [](int, int) { return 0x123456u; }));
}

TEST(Blits, StretchRepeatsPixelsUnlessHalftone)
{
    QImage source(2, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(0, 0, 0));
    source.setPixel(1, 0, qRgb(200, 200, 200));
    XCDC from(&source);
    // Both modes must repeat pixels: each of the two source pixels covers 8 / 2 = 4 columns, with
    // a sharp step from 0 to C8 (200) at column 4.
    for (int mode : {StretchBlackOnWhite, StretchColourOnColour}) {
        QImage target = Ground(8, 2, 0x000000);
        XCDC to(&target);
        to.SetStretchMode(mode);
        ASSERT_TRUE(StretchBltRect(to, QRect(0, 0, 8, 2), &from, QRect(0, 0, 2, 1), SrcCopy));
        EXPECT_TRUE(PixelsAre(target, [](int x, int) { return x < 4 ? 0x000000u : 0xC8C8C8u; })) << mode;
    }
    QImage smoothed = Ground(8, 2, 0x000000);
    XCDC to(&smoothed);
    to.SetStretchMode(StretchHalftone);
    ASSERT_TRUE(StretchBltRect(to, QRect(0, 0, 8, 2), &from, QRect(0, 0, 2, 1), SrcCopy));
    // Column 4 would be exactly 200 if pixels were repeated, so a value strictly between 0 and 200
    // shows blending. The exact shade is left open.
    const int middle = qRed(smoothed.pixel(4, 0));
    EXPECT_GT(middle, 0);
    EXPECT_LT(middle, 200);
}

TEST(Blits, DibTransfersUseTheDibsTopLeftOrigin)
{
    const XCDib dib = TrueColourDib(6, 4, Gradient);
    QImage target = Ground(4, 4, 0x000000);
    XCDC to(&target);
    // Target (1, 1) takes DIB point (3, 1), hence x + 2 and an unchanged y. The three rows are 1
    // to 3 of four; with the origin at the bottom they would be rows 0 to 2 and the check would
    // fail.
    ASSERT_TRUE(SetDibToDevice(&to, QRect(1, 1, 2, 3), QPoint(3, 1), dib));
    EXPECT_TRUE(PixelsAre(target, [](int x, int y) { return x >= 1 && x < 3 && y >= 1 ? Gradient(x + 2, y) : 0u; }));

    QImage stretched = Ground(4, 4, 0x000000);
    XCDC big(&stretched);
    // Each pixel of the 2 x 2 source square covers a 2 x 2 block, which the integer division
    // expresses: target (3, 1) holds Gradient(3, 2).
    ASSERT_TRUE(StretchDibRect(&big, QRect(0, 0, 4, 4), QRect(2, 2, 2, 2), dib, SrcCopy));
    EXPECT_TRUE(PixelsAre(stretched, [](int x, int y) { return Gradient(2 + x / 2, 2 + y / 2); }));
}

TEST(Blits, BitmapsFromAndIntoDibs)
{
    const XCDib dib = TrueColourDib(3, 2, Gradient);
    QImage bitmap;
    ASSERT_TRUE(CreateDibBitmap(bitmap, dib, nullptr));
    EXPECT_EQ(BitmapWidth(bitmap), 3);
    EXPECT_EQ(BitmapHeight(bitmap), 2);
    EXPECT_TRUE(PixelsAre(bitmap, Gradient));
    // A failed creation must also drop the picture the image held from the call before, so its
    // width becomes 0.
    EXPECT_FALSE(CreateDibBitmap(bitmap, XCDib(), nullptr));
    EXPECT_EQ(BitmapWidth(bitmap), 0);

    QImage larger = Ground(4, 4, 0x0000FF);
    // The target keeps its own 4 x 4 size; pixels beyond the 3 x 2 DIB stay blue.
    ASSERT_TRUE(SetBitmapFromDib(&larger, dib, nullptr));
    EXPECT_TRUE(PixelsAre(larger, [](int x, int y) { return x < 3 && y < 2 ? Gradient(x, y) : 0x0000FFu; }));

    QImage selected = Ground(3, 2, 0);
    XCMemoryDC dc;
    dc.SelectBitmap(&selected);
    // With a null bitmap the pixels go into the one selected in the context.
    ASSERT_TRUE(SetMemBitmapFromDib(&dc, nullptr, dib));
    EXPECT_TRUE(PixelsAre(selected, Gradient));

    // The receiving DIB has the size of the original, so that the byte comparison below covers the
    // same amount in both. The bits are read while the bitmap is still selected.
    XCDib copy(3, 2, 0);
    ASSERT_TRUE(GetDibBits(&dc, nullptr, copy));
    dc.RestoreBitmap();
    EXPECT_EQ(std::memcmp(copy.Bits(), dib.Bits(), static_cast<std::size_t>(dib.ImageSize())), 0);
    EXPECT_FALSE(GetDibBits(nullptr, nullptr, copy));
}

} // namespace
