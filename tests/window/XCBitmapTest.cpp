// Transparent bitmaps: the key colour's pixels let the ground show through, when drawn,
// stretched and scaled, and the mask gives the classic two-blit drawing the same pixels.
#include "XCBitmap.h"

#include "Blits.h"
#include "DrawingTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Draws small computed pictures through XCBitmap and compares the result with what the same colour
// functions predict. A bitmap is built from a DIB, an image, another bitmap or a bare size, and
// its key colour or a separate mask decides which pixels IsOpaqueAt reports and drawing leaves
// out. Each ground has a colour that the picture's opaque pixels lack, so a pixel wrongly drawn or
// skipped shows up. Colours are plain 0xRRGGBB, as KeyColour gives them; PixelsAre adds the alpha.
constexpr QRgb Magenta = 0xFF00FF;
constexpr QRgb Blue = 0x0000FF;
constexpr QRgb Green = 0x00FF00;

// A 4 × 3 picture with magenta at (0, 0), along the diagonal and in the last column.
QRgb Sprite(int x, int y)
{
    // The diagonal includes (0, 0), the pixel that supplies the key colour when none is given.
    if (x == y || x == 3)
        return Magenta;
    // qRgb sets the alpha to 255; the mask removes it so that values compare with KeyColour.
    // Sprite(2, 1) is (90, 70, 0).
    return qRgb(40 * x + 10, 50 * y + 20, 0) & 0xFFFFFF;
}

bool IsKeyPixel(int x, int y) { return Sprite(x, y) == Magenta; }

TEST(XCBitmap, KeyColourPixelsShowTheGround)
{
    const XCBitmap bitmap(TrueColourDib(4, 3, Sprite), nullptr);
    EXPECT_EQ(bitmap.KeyColour(), Magenta);
    EXPECT_EQ(bitmap.Width(), 4);
    EXPECT_EQ(bitmap.Height(), 3);
    QImage ground = Ground(8, 6, Blue);
    XCDC dc(&ground);
    ASSERT_TRUE(bitmap.DrawTransparent(dc, QRect(2, 1, 4, 3), QPoint(0, 0)));
    EXPECT_TRUE(PixelsAre(ground, [](int x, int y) {
        // The target corner is (2, 1), so ground pixel (4, 2) shows Sprite(2, 1). Outside the
        // target rectangle the blue must be untouched.
        const int sx = x - 2, sy = y - 1;
        if (sx < 0 || sx >= 4 || sy < 0 || sy >= 3 || IsKeyPixel(sx, sy))
            return Blue;
        return Sprite(sx, sy);
    }));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(bitmap.IsOpaqueAt(x, y), !IsKeyPixel(x, y)) << x << "," << y;
    // Column 4 lies just past the right edge, and points outside count as not opaque.
    EXPECT_FALSE(bitmap.IsOpaqueAt(4, 0));
}

TEST(XCBitmap, PartOfTheBitmapFromASourcePoint)
{
    const XCBitmap bitmap(TrueColourDib(4, 3, Sprite), nullptr);
    QImage ground = Ground(2, 2, Green);
    XCDC dc(&ground);
    // Ground (0, 0) takes Sprite(1, 1), a key pixel, and stays green, while (1, 0) takes Sprite(2,
    // 1).
    ASSERT_TRUE(bitmap.DrawTransparent(dc, QRect(0, 0, 2, 2), QPoint(1, 1)));
    EXPECT_TRUE(
        PixelsAre(ground, [](int x, int y) { return IsKeyPixel(x + 1, y + 1) ? Green : Sprite(x + 1, y + 1); }));
}

TEST(XCBitmap, BlackKeyKeepsTheImageAndIsTransparentWhereBlack)
{
    const auto picture = [](int x, int y) {
        return (x + y) % 2 == 0 ? 0x000000u : qRgb(x * 60, 90, y * 70) & 0xFFFFFF;
    };
    const XCBitmap bitmap(TrueColourDib(3, 3, picture), nullptr);
    EXPECT_EQ(bitmap.KeyColour(), 0x000000u);
    // Transparent pixels have to be black for the or-blit, and with a black key they already are,
    // so the image keeps all its colours.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(bitmap.Image().pixel(x, y) & 0xFFFFFF, picture(x, y)) << x << "," << y;
    QImage ground = Ground(3, 3, Green);
    XCDC dc(&ground);
    ASSERT_TRUE(bitmap.DrawTransparent(dc, QRect(0, 0, 3, 3), QPoint(0, 0)));
    EXPECT_TRUE(PixelsAre(ground, [&](int x, int y) { return picture(x, y) == 0 ? Green : picture(x, y); }));
}

TEST(XCBitmap, GivenKeyColourOverridesTheCornerPixel)
{
    const XCBitmap bitmap(TrueColourDib(4, 3, Sprite), qRgb(50, 20, 0), nullptr);
    EXPECT_EQ(bitmap.KeyColour(), 0x321400u);
    // With a key given, the magenta corner is an ordinary picture pixel.
    EXPECT_TRUE(bitmap.IsOpaqueAt(0, 0));
    EXPECT_FALSE(bitmap.IsOpaqueAt(1, 0)); // Sprite(1, 0) is (50, 20, 0)
    EXPECT_TRUE(bitmap.IsOpaqueAt(2, 0));
}

TEST(XCBitmap, MaskAndImageBlitsGiveTheSamePixelsAsTransparentDrawing)
{
    const XCBitmap bitmap(TrueColourDib(4, 3, Sprite), nullptr);
    QImage drawn = Ground(6, 5, 0x336699);
    // QImage copies share their pixels until one is written, so both grounds start equal and then
    // part.
    QImage blitted = drawn;
    XCDC drawnDC(&drawn);
    XCDC blittedDC(&blitted);
    ASSERT_TRUE(bitmap.DrawTransparent(drawnDC, QRect(1, 1, 4, 3), QPoint(0, 0)));
    // The order matters. And-ing with the mask keeps the ground under white and blackens it under
    // black; or-ing the image then fills the black holes and adds nothing where the image is
    // black. The other way round, the mask would wipe out the sprite.
    ASSERT_TRUE(BitBltRect(blittedDC, QRect(1, 1, 4, 3), &bitmap.MaskDC(), QPoint(0, 0), SrcAnd));
    ASSERT_TRUE(BitBltRect(blittedDC, QRect(1, 1, 4, 3), &bitmap.ImageDC(), QPoint(0, 0), SrcPaint));
    EXPECT_TRUE(PixelsAre(blitted, [&](int x, int y) { return drawn.pixel(x, y) & 0xFFFFFF; }));
    EXPECT_TRUE(PixelsAre(bitmap.Mask(), [](int x, int y) { return IsKeyPixel(x, y) ? 0xFFFFFFu : 0u; }));
}

TEST(XCBitmap, StretchedToTwiceTheSizeDrawsTwoByTwoBlocks)
{
    const XCBitmap bitmap(TrueColourDib(4, 3, Sprite), nullptr);
    QImage ground = Ground(8, 6, Blue);
    XCDC dc(&ground);
    ASSERT_TRUE(bitmap.DrawTransparentStretched(dc, QRect(0, 0, 8, 6), QRect(0, 0, 4, 3)));
    // Each source pixel covers a 2 × 2 block, so ground (5, 2) shows Sprite(2, 1).
    EXPECT_TRUE(PixelsAre(ground, [](int x, int y) { return IsKeyPixel(x / 2, y / 2) ? Blue : Sprite(x / 2, y / 2); }));
}

QRgb Checks(int x, int y)
{
    if (x == 0 && y == 0)
        return Magenta;
    // The checks are two pixels wide: (2, 0) gives 1 + 0, which is odd, hence blue.
    return (x / 2 + y / 2) % 2 == 0 ? 0xC00000u : 0x0000C0u;
}

TEST(XCBitmap, HalfSizeCopyIsHalfAsLargeAndKeepsTheKey)
{
    const XCBitmap source(TrueColourDib(64, 32, Checks), nullptr);
    // The scale is a fraction, numerator first: 64 × 1 / 2 is 32.
    const XCBitmap half(source, nullptr, 1, 2, StretchColourOnColour);
    EXPECT_EQ(half.Width(), 32);
    EXPECT_EQ(half.Height(), 16);
    EXPECT_EQ(half.KeyColour(), Magenta);
    QImage ground = Ground(32, 16, Green);
    XCDC dc(&ground);
    ASSERT_TRUE(half.DrawTransparent(dc, QRect(0, 0, 32, 16), QPoint(0, 0)));
    // The nearest source pixel of (x, y) is (2x + 1, 2y + 1): the magenta corner is dropped.
    EXPECT_TRUE(PixelsAre(ground, [](int x, int y) { return Checks(2 * x + 1, 2 * y + 1); }));

    // The sizes are cut, not rounded: 64 × 2 / 3 is 42.67 and becomes 42.
    const XCBitmap third(source, nullptr, 2, 3, StretchHalftone);
    EXPECT_EQ(third.Width(), 42);
    EXPECT_EQ(third.Height(), 21);
}

TEST(XCBitmap, ShrinkingKeepsOpaqueOrTransparentPixelsByStretchMode)
{
    // Each 2 × 2 block holds one transparent pixel.
    const auto sparse = [](int x, int y) { return x % 2 == 0 && y % 2 == 0 ? Magenta : 0x808080u; };
    const XCBitmap source(TrueColourDib(4, 4, sparse), nullptr);
    // Transparent is white in the mask. Black-on-white stretching combines a block with AND, so
    // its three black pixels win; white-on-black uses OR, so the single white one wins.
    const XCBitmap keepsOpaque(source, nullptr, 1, 2, StretchBlackOnWhite);
    const XCBitmap keepsTransparent(source, nullptr, 1, 2, StretchWhiteOnBlack);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            EXPECT_TRUE(keepsOpaque.IsOpaqueAt(x, y));
            EXPECT_FALSE(keepsTransparent.IsOpaqueAt(x, y));
        }
    // The transparent pixel of the block must not tint the grey that is kept.
    EXPECT_EQ(keepsOpaque.Image().pixel(1, 1), qRgb(128, 128, 128));
}

TEST(XCBitmap, SmoothedCopyLetsNoKeyColourIntoTheEdges)
{
    // The left half is red except for the corner, which supplies the key.
    const auto half = [](int x, int y) { return x < 4 && (x + y) > 0 ? 0xFF0000u : Magenta; };
    const XCBitmap source(TrueColourDib(8, 8, half), nullptr);
    const XCBitmap smaller(source, nullptr, 1, 2, StretchHalftone);
    ASSERT_EQ(smaller.Width(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(smaller.IsOpaqueAt(x, y), x < 2) << x << "," << y;
            if (x < 2) {
                const QRgb pixel = smaller.Image().pixel(x, y);
                EXPECT_EQ(qAlpha(pixel), 255);
                // The block at (0, 0) holds one key pixel and three red ones. Averaged in as
                // magenta, that pixel would lift blue to about 64; averaged in as black, it would
                // pull red down to about 191.
                EXPECT_GE(qRed(pixel), 250) << x << "," << y;
                EXPECT_LE(qBlue(pixel), 5) << x << "," << y;
            }
        }
}

TEST(XCBitmap, ScaleWithoutADenominatorIsRefused)
{
    const XCBitmap source(TrueColourDib(4, 3, Sprite), nullptr);
    // A zero or negative denominator and a negative numerator each give an empty bitmap that keeps
    // the source's key but refuses to draw.
    for (const auto& [numerator, denominator] : {std::pair{1, 0}, std::pair{3, -2}, std::pair{-1, 2}}) {
        const XCBitmap refused(source, nullptr, numerator, denominator, StretchHalftone);
        EXPECT_EQ(refused.Width(), 0);
        EXPECT_EQ(refused.Height(), 0);
        EXPECT_EQ(refused.KeyColour(), Magenta);
        QImage ground = Ground(2, 2, Green);
        XCDC dc(&ground);
        EXPECT_FALSE(refused.DrawTransparent(dc, QRect(0, 0, 2, 2), QPoint()));
    }
}

TEST(XCBitmap, SeparateMaskDibDecidesTransparency)
{
    const auto picture = [](int x, int y) { return qRgb(x * 30 + 5, y * 30 + 5, 77) & 0xFFFFFF; };
    // White in the mask means transparent, here column 1 and row 2.
    const auto mask = [](int x, int y) { return x == 1 || y == 2 ? 0xFFFFFFu : 0x000000u; };
    const XCBitmap bitmap(TrueColourDib(3, 3, picture), TrueColourDib(3, 3, mask), nullptr);
    // The key is still read from the corner, although the mask makes that pixel opaque.
    EXPECT_EQ(bitmap.KeyColour(), picture(0, 0));
    QImage ground = Ground(3, 3, Blue);
    XCDC dc(&ground);
    ASSERT_TRUE(bitmap.DrawTransparent(dc, QRect(0, 0, 3, 3), QPoint()));
    EXPECT_TRUE(PixelsAre(ground, [&](int x, int y) { return mask(x, y) ? Blue : picture(x, y); }));
}

TEST(XCBitmap, BlankBitmapIsOpaqueBlackWithAWhiteKey)
{
    XCDC dc;
    XCBitmap blank(dc, 3, 2);
    // No black pixel matches a white key, so the whole blank bitmap is opaque.
    EXPECT_EQ(blank.KeyColour(), 0xFFFFFFu);
    EXPECT_TRUE(PixelsAre(blank.Image(), [](int, int) { return 0u; }));
    EXPECT_TRUE(blank.IsOpaqueAt(2, 1));
}

TEST(XCBitmap, NewPixelsCopiesAndStretchesRebuildTheTransparency)
{
    XCDC dc;
    XCBitmap target(dc, 4, 3);
    target.SetFromDib(TrueColourDib(4, 3, Sprite), nullptr);
    EXPECT_EQ(target.KeyColour(), Magenta);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target.IsOpaqueAt(x, y), !IsKeyPixel(x, y));

    XCBitmap canvas(dc, 6, 6);
    const XCBitmap small(TrueColourDib(2, 2, [](int x, int) { return x == 0 ? Magenta : 0x00AA00u; }), nullptr);
    // The copy lands at (3, 2): its magenta column falls on x = 3 and its green one on x = 4,
    // while (2, 2) lies outside and stays opaque.
    canvas.CopyFrom(small, nullptr, 3, 2);
    EXPECT_FALSE(canvas.IsOpaqueAt(3, 2));
    EXPECT_TRUE(canvas.IsOpaqueAt(4, 3));
    EXPECT_EQ(canvas.Image().pixel(4, 3), qRgb(0, 0xAA, 0));
    EXPECT_TRUE(canvas.IsOpaqueAt(2, 2));

    XCBitmap doubled(dc, 4, 4);
    // Source column 0 widens to columns 0 and 1, and the key comes along from the source.
    doubled.StretchFrom(small, nullptr, StretchColourOnColour);
    EXPECT_EQ(doubled.KeyColour(), Magenta);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(doubled.IsOpaqueAt(x, y), x >= 2) << x << "," << y;
}

TEST(XCBitmap, ImageTakenOverUsesItsCornerAsKey)
{
    QImage image = Ground(3, 1, 0x123456);
    // Only the middle pixel differs from the corner, so it alone is opaque.
    image.setPixel(1, 0, qRgb(1, 2, 3));
    const XCBitmap bitmap(image, nullptr);
    EXPECT_EQ(bitmap.KeyColour(), 0x123456u);
    EXPECT_FALSE(bitmap.IsOpaqueAt(0, 0));
    EXPECT_TRUE(bitmap.IsOpaqueAt(1, 0));
    EXPECT_FALSE(bitmap.IsOpaqueAt(2, 0));
}

} // namespace
