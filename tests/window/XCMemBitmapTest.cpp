// Plain bitmaps from BMP files and DIBs, and saved backgrounds.
#include "XCBackingDC.h"
#include "XCMemBitmap.h"

#include "Blits.h"

#include "DrawingTestSupport.h"
#include "MessageBox.h"
#include "TempHome.h"
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each pixel of an 8 × 8 image its own colour. At 7 the product 280 wraps to 24 in its byte,
// which no smaller coordinate produces.
QRgb Tile(int x, int y) { return qRgb(x * 40, y * 40, 200) & 0xFFFFFF; }

class MemBitmapTest : public testing::Test {
protected:
    // The sink collects message boxes so that a test can count them. It is taken out again
    // afterwards, so that later tests do not report into this one.
    void SetUp() override { InstallMessageSink(sink); }
    void TearDown() override { InstallMessageSink(nullptr); }

    TempHome home;
    std::shared_ptr<ScriptedMessageSink> sink = std::make_shared<ScriptedMessageSink>();
};

TEST_F(MemBitmapTest, FromAFileCopiesAndStretches)
{
    const std::string path = home / "tile.bmp";
    ASSERT_TRUE(TrueColourDib(4, 3, Tile).WriteFile(path.c_str()));
    const XCMemBitmap bitmap(path.c_str(), nullptr);
    EXPECT_EQ(bitmap.Width(), 4);
    EXPECT_EQ(bitmap.Height(), 3);
    EXPECT_EQ(bitmap.DC().Bitmap(), &bitmap.Bitmap());

    QImage target = Ground(4, 4, 0);
    XCDC dc(&target);
    ASSERT_TRUE(bitmap.Blt(dc, QRect(0, 0, 2, 2), QPoint(2, 1)));
    // The source starts at (2, 1), so target pixel (0, 0) shows Tile(2, 1); outside the 2 × 2
    // rectangle the ground must stay 0.
    EXPECT_TRUE(PixelsAre(target, [](int x, int y) { return x < 2 && y < 2 ? Tile(x + 2, y + 1) : 0u; }));
    ASSERT_TRUE(bitmap.Stretch(dc, QRect(0, 0, 4, 4), QRect(0, 0, 2, 2)));
    // Each source pixel covers a 2 × 2 block: target (3, 1) shows Tile(1, 0).
    EXPECT_TRUE(PixelsAre(target, [](int x, int y) { return Tile(x / 2, y / 2); }));
    EXPECT_TRUE(sink->Shown().empty());
}

TEST_F(MemBitmapTest, MissingFileGivesAnEmptyBitmapAndTheBox)
{
    const std::string path = home / "none.bmp";
    const XCMemBitmap bitmap(path.c_str(), nullptr);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    ASSERT_EQ(sink->Shown().size(), 1u);
    EXPECT_EQ(sink->Shown()[0].caption, "Error reading file!");
    QImage target = Ground(2, 2, 0x445566);
    XCDC dc(&target);
    // Copying from an empty bitmap reports failure and must leave the target as it was.
    EXPECT_FALSE(bitmap.Blt(dc, QRect(0, 0, 2, 2), QPoint()));
    EXPECT_TRUE(PixelsAre(target, [](int, int) { return 0x445566u; }));
}

TEST_F(MemBitmapTest, DrawingReleasesItsSelectionWhenGone)
{
    // Starts with an empty pool, so the handle taken below cannot be an older one with something
    // still selected. Pooled handles keep their selection, so the bitmap has to deselect its image
    // before giving its handle back.
    XCMemoryDC::EmptyPool();
    {
        const XCMemBitmap bitmap(TrueColourDib(2, 2, Tile), nullptr);
    }
    XCMemoryDC reused;
    EXPECT_EQ(reused.Bitmap(), nullptr);
}

TEST(XCBackingDC, SavesARectangleOfTheSource)
{
    QImage screen(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            screen.setPixel(x, y, Tile(x, y));
    XCDC source(&screen);
    XCBackingDC backing(source, 4, 4);
    EXPECT_EQ(backing.Width(), 4);
    EXPECT_EQ(backing.Height(), 4);
    EXPECT_FALSE(backing.HasContent());
    EXPECT_EQ(backing.SavedRect(), QRect(0, 0, 0, 0));
    EXPECT_EQ(backing.Bitmap()->format(), QImage::Format_RGB32);

    backing.Save(source, QRect(3, 2, 3, 4));
    EXPECT_TRUE(backing.HasContent());
    EXPECT_EQ(backing.SavedRect(), QRect(3, 2, 3, 4));
    // The saved rectangle lands at the top-left corner of the buffer: buffer pixel (0, 0) holds
    // screen pixel (3, 2).
    EXPECT_TRUE(PixelsAre(backing.Bitmap()->copy(0, 0, 3, 4), [](int x, int y) { return Tile(x + 3, y + 2); }));

    // Drawn back over a changed screen it restores what was there.
    QImage changed = Ground(8, 8, 0);
    XCDC target(&changed);
    ASSERT_TRUE(BitBltRect(target, backing.SavedRect(), &backing, QPoint(0, 0), SrcCopy));
    // An RGB32 image reads back with full alpha, which Tile leaves out. Pixel (4, 3) comes from
    // (1, 1) in the buffer.
    EXPECT_EQ(changed.pixel(4, 3), 0xFF000000u | Tile(4, 3));
}

} // namespace
