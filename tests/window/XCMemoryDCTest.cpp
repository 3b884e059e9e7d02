// The pool of device-context handles: reuse in first-in, first-out order, the initial
// bitmap, and handles handed on with what is selected in them.
#include "XCMemoryDC.h"

#include <gtest/gtest.h>

namespace {

class MemoryDCTest : public testing::Test {
protected:
    // The pool is shared by the whole process. Emptying it on both sides keeps handles of other
    // tests out of the counts and the order.
    void SetUp() override { XCMemoryDC::EmptyPool(); }
    void TearDown() override { XCMemoryDC::EmptyPool(); }
};

TEST_F(MemoryDCTest, MadeTwiceInTurnCreatesOneHandle)
{
    // Other tests may already have made handles, so the difference is checked and not the count
    // itself.
    const int before = XCMemoryDC::HandlesMade();
    const DcHandle* first = nullptr;
    {
        XCMemoryDC dc;
        // The address is kept for comparing and is not followed after the object is gone.
        first = dc.Handle();
    }
    XCMemoryDC again;
    EXPECT_EQ(again.Handle(), first);
    EXPECT_EQ(XCMemoryDC::HandlesMade() - before, 1);
}

TEST_F(MemoryDCTest, HandlesMadeIsTheLargestNumberAliveAtOnce)
{
    const int before = XCMemoryDC::HandlesMade();
    const DcHandle* oldest = nullptr;
    {
        XCMemoryDC a;
        XCMemoryDC b;
        XCMemoryDC c;
        oldest = a.Handle();
    } // returned in the order c, b, a
    EXPECT_EQ(XCMemoryDC::PooledHandles(), 3);
    {
        XCMemoryDC d;
        XCMemoryDC e;
        // The queue holds c, b, a from the front, so d gets the handle of c, e that of b, and f at
        // last that of a. A last-in, first-out pool would hand the oldest to d.
        EXPECT_NE(d.Handle(), oldest);
        EXPECT_NE(e.Handle(), oldest);
        XCMemoryDC f;
        EXPECT_EQ(f.Handle(), oldest);
    }
    // Six objects were made, but at most three lived at once, so three handles are enough.
    EXPECT_EQ(XCMemoryDC::HandlesMade() - before, 3);
    XCMemoryDC::EmptyPool();
    EXPECT_EQ(XCMemoryDC::PooledHandles(), 0);
}

TEST_F(MemoryDCTest, PooledHandleKeepsItsSelectionAndRestoreSelectsTheInitialBitmap)
{
    QImage first(4, 4, QImage::Format_RGB32);
    QImage second(2, 2, QImage::Format_RGB32);
    {
        XCMemoryDC dc;
        EXPECT_EQ(dc.Bitmap(), nullptr);
        // SelectBitmap returns what was selected before, here nothing, as the handle is new.
        EXPECT_EQ(dc.SelectBitmap(&first), nullptr);
        dc.SetTextColour(Qt::red);
    }
    XCMemoryDC again;
    EXPECT_EQ(again.Bitmap(), &first);
    EXPECT_EQ(again.TextColour(), QColor(Qt::red));
    EXPECT_EQ(again.SelectBitmap(&second), &first);
    // The initial bitmap is the one found when the handle was taken from the pool. That is the
    // first image, left by the previous user, and not null.
    again.RestoreBitmap();
    EXPECT_EQ(again.Bitmap(), &first);
}

TEST(XCDC, DefaultColoursAndSelection)
{
    QImage image(3, 3, QImage::Format_RGB32);
    XCDC dc(&image);
    EXPECT_EQ(dc.Bitmap(), &image);
    EXPECT_EQ(dc.TextColour(), QColor(Qt::black));
    EXPECT_EQ(dc.BackgroundColour(), QColor(Qt::white));
    EXPECT_EQ(dc.GetStretchMode(), StretchBlackOnWhite);
    EXPECT_EQ(dc.SelectBitmap(nullptr), &image);
    EXPECT_EQ(dc.Bitmap(), nullptr);
}

} // namespace
