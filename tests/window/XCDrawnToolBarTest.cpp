// The drawn toolbar: sizes that follow from the strip, the cell each button shows in its
// states, separators, the colour map and clicks.
#include "XCDrawnToolBar.h"

#include "DrawingTestSupport.h"
#include "TempHome.h"
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The test strip is five cells wide and two high, 160 × 48 pixels, so with five buttons each cell
// comes out at 32 × 24.
constexpr int CellWidth = 32;
constexpr int CellHeight = 24;
// A 0 stands for a separator and uses no cell of the strip. The five other ids match its five
// columns, so 103 is fourth in the list but shows cell 2.
const unsigned Ids[] = {101, 102, 0, 103, 104, 0, 105};

// Cell i of the top row has red 40 × i + 20, of the bottom row blue 40 × i + 20; within a
// cell green counts pixels across.
QRgb StripPixel(int x, int y)
{
    const int cell = x / CellWidth;
    const int shade = 40 * cell + 20;
    const int across = x % CellWidth;
    // The mask drops the alpha that qRgb sets, leaving a plain 24-bit colour. For x = 70, y = 30
    // the cell is 2, the shade 100 and the offset 6, which gives qRgb(0, 6, 100).
    return y < CellHeight ? qRgb(shade, across, 0) & 0xFFFFFF : qRgb(0, across, shade) & 0xFFFFFF;
}

QImage Strip()
{
    QImage strip(5 * CellWidth, 2 * CellHeight, QImage::Format_RGB32);
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            strip.setPixel(x, y, StripPixel(x, y));
    return strip;
}

class ToolBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The count takes in the two separators. If this fails, the fatal failure in SetUp keeps
        // the test body from running, so no test works with missing buttons.
        ASSERT_TRUE(bar.SetButtons(Ids, 7));
        bar.adjustSize();
        bar.show();
        ProcessPendingEvents();
    }

    // The button as the toolbar paints it.
    QImage Shown(unsigned id)
    {
        ProcessPendingEvents();
        QToolButton* button = bar.Button(id);
        return bar.grab(button->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Declared before the toolbar because members are made in order, and a widget needs the
    // application object to exist first.
    QApplication& application = TestApplication();
    XCDrawnToolBar bar{Strip(), nullptr};
};

TEST_F(ToolBarTest, SizesFollowFromTheStrip)
{
    EXPECT_EQ(bar.ButtonSize(), QSize(32, 24));
    // The image is 7 pixels narrower and 6 lower than the button: 32 - 7 = 25 and 24 - 6 = 18. The
    // 80 × 24 buttons further down follow the same sum with 73 × 18.
    EXPECT_EQ(bar.ImageSize(), QSize(25, 18));
    for (unsigned id : {101u, 102u, 103u, 104u, 105u})
        EXPECT_EQ(bar.Button(id)->size(), QSize(32, 24)) << id;
    EXPECT_EQ(bar.Button(0), nullptr);
    // The index counts buttons and skips separators; an id that is not on the bar gives -1.
    EXPECT_EQ(bar.ImageIndex(101), 0);
    EXPECT_EQ(bar.ImageIndex(103), 2);
    EXPECT_EQ(bar.ImageIndex(105), 4);
    EXPECT_EQ(bar.ImageIndex(999), -1);
}

TEST_F(ToolBarTest, NormalCheckedAndPressedButtonsShowTheirRow)
{
    // Qt ignores setChecked on a button that is not checkable, so this has to come first.
    bar.Button(103)->setCheckable(true);
    bar.Button(103)->setChecked(true);
    bar.Button(104)->setDown(true);
    struct Case {
        unsigned id;
        int cell;
        // Row 0 is the normal look, row 1 serves both checked and pressed.
        int row;
    } const cases[] = {{101, 0, 0}, {102, 1, 0}, {103, 2, 1}, {104, 3, 1}, {105, 4, 0}};
    for (const Case& c : cases) {
        const QImage shown = Shown(c.id);
        ASSERT_EQ(shown.size(), QSize(32, 24)) << c.id;
        // The grab must match the cell pixel for pixel from its top-left corner, so a frame or a
        // shifted image would fail here.
        EXPECT_TRUE(PixelsAre(shown, [&](int x, int y) {
            return StripPixel(c.cell * CellWidth + x, c.row * CellHeight + y);
        })) << c.id;
    }
    // Releasing the button must bring back the top-row cell, which shows that the pressed look is
    // not kept.
    bar.Button(104)->setDown(false);
    EXPECT_TRUE(PixelsAre(Shown(104), [](int x, int y) { return StripPixel(3 * CellWidth + x, y); }));
}

TEST_F(ToolBarTest, SeparatorsTakeSpaceButAreNotPainted)
{
    const QRect second = bar.Button(102)->geometry();
    const QRect third = bar.Button(103)->geometry();
    const bool horizontal = bar.orientation() == Qt::Horizontal;
    // QRect's right() and bottom() are the last pixel inside, hence the extra 1. A button ending
    // at pixel 63 followed by one starting at 72 leaves 72 - 63 - 1 = 8 pixels.
    const int gap = horizontal ? third.left() - second.right() - 1 : third.top() - second.bottom() - 1;
    EXPECT_GE(gap, XCDrawnToolBar::SeparatorWidth);
    const QImage whole = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect between = horizontal ? QRect(second.right() + 1, second.top(), gap, second.height())
                                     : QRect(second.left(), second.bottom() + 1, second.width(), gap);
    // The first pixel of the gap sets the reference colour. A line drawn anywhere else in the gap
    // would differ from it.
    const QRgb background = whole.pixel(between.topLeft());
    for (int y = between.top(); y <= between.bottom(); ++y)
        for (int x = between.left(); x <= between.right(); ++x)
            ASSERT_EQ(whole.pixel(x, y), background) << x << "," << y;
}

TEST_F(ToolBarTest, ClicksNameTheButton)
{
    std::vector<unsigned> clicked;
    QObject::connect(&bar, &XCDrawnToolBar::ButtonClicked, [&](unsigned id) { clicked.push_back(id); });
    bar.Button(104)->click();
    bar.Button(101)->click();
    EXPECT_EQ(clicked, (std::vector<unsigned>{104, 101}));
}

TEST_F(ToolBarTest, ListWithoutButtonsKeepsTheSizes)
{
    const unsigned separators[] = {0, 0};
    // The list is accepted, but with no button to divide the strip among, the sizes from the
    // earlier list stay while its buttons go.
    EXPECT_TRUE(bar.SetButtons(separators, 2));
    EXPECT_EQ(bar.ButtonSize(), QSize(32, 24));
    EXPECT_EQ(bar.ImageSize(), QSize(25, 18));
    EXPECT_EQ(bar.Button(101), nullptr);
    EXPECT_FALSE(bar.SetButtons(nullptr, 3));
    EXPECT_FALSE(bar.SetButtons(Ids, -1));
    const unsigned two[] = {7, 8};
    ASSERT_TRUE(bar.SetButtons(two, 2));
    // Two buttons share the same strip of 160 pixels, so each cell is now 80 wide; the height is
    // still half of 48.
    EXPECT_EQ(bar.ButtonSize(), QSize(80, 24));
    EXPECT_EQ(bar.ImageSize(), QSize(73, 18));
}

TEST(XCDrawnToolBar, ColourMapTurnsThreeColoursIntoTheButtonColours)
{
    TestApplication();
    QImage strip = Ground(4, 2, 0x123456);
    strip.setPixel(0, 0, qRgb(192, 192, 192));
    strip.setPixel(1, 0, qRgb(255, 255, 255));
    strip.setPixel(2, 0, qRgb(128, 128, 128));
    // The three entries stand for the palette's Button, Light and Dark colours, in that order.
    // They are greys, so the order of the colour bytes makes no difference here.
    const XCDrawnToolBar::ColourMap map = {0xC0C0C0, 0xFFFFFF, 0x808080};
    const XCDrawnToolBar mapped(strip, &map);
    const QPalette& colours = mapped.palette();
    EXPECT_EQ(mapped.Strip().pixel(0, 0), colours.color(QPalette::Button).rgb());
    EXPECT_EQ(mapped.Strip().pixel(1, 0), colours.color(QPalette::Light).rgb());
    EXPECT_EQ(mapped.Strip().pixel(2, 0), colours.color(QPalette::Dark).rgb());
    // A colour that is not in the map must pass through untouched.
    EXPECT_EQ(mapped.Strip().pixel(3, 0), qRgb(0x12, 0x34, 0x56));

    const XCDrawnToolBar unchanged(strip, nullptr);
    EXPECT_EQ(unchanged.Strip(), strip);
}

TEST(XCDrawnToolBar, StripFromABmpFile)
{
    TestApplication();
    const TempHome home;
    const std::string path = home / "strip.bmp";
    // The factors keep each channel within a byte: at most 63 × 3 = 189 and 19 × 10 = 190. Two
    // buttons on 64 × 20 pixels then give cells of 32 × 10.
    ASSERT_TRUE(
        TrueColourDib(64, 20, [](int x, int y) { return qRgb(x * 3, y * 10, 7) & 0xFFFFFF; }).WriteFile(path.c_str()));
    XCDrawnToolBar bar(path.c_str(), nullptr);
    const unsigned ids[] = {1, 2};
    ASSERT_TRUE(bar.SetButtons(ids, 2));
    EXPECT_EQ(bar.ButtonSize(), QSize(32, 10));
    EXPECT_EQ(bar.Strip().pixel(5, 1), qRgb(15, 10, 7));
}

} // namespace
