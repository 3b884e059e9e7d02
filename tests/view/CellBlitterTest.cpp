// Straight copies of key-coloured cells against the painter's own drawing of the same cells:
// every pixel alike, on both picture formats, moved and clipped, with cells that reach out of
// their sheet or out of the clip; and the painters and sheets that only the painter draws.
#include "CellBlitter.h"
#include "OpaqueRuns.h"
#include "RandomSC.h"
#include "ViewTestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A sheet of random colours in which about half the pixels, in runs, are clear.
QImage KeyedSheet(int w, int h, RandomSC& dice)
{
    QImage sheet(w, h, QImage::Format_ARGB32_Premultiplied);
    bool opaque = false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (dice.Next() < 0.1) {
                opaque = !opaque;
            }
            const QRgb colour = qRgb(static_cast<int>(255 * dice.Next()), static_cast<int>(255 * dice.Next()), 7 * x);
            sheet.setPixel(x, y, opaque ? colour : 0);
        }
    }
    return sheet;
}

QImage Noise(int w, int h, QImage::Format format, RandomSC& dice)
{
    QImage picture(w, h, format);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            picture.setPixel(x, y, qRgb(static_cast<int>(255 * dice.Next()), 90, static_cast<int>(255 * dice.Next())));
        }
    }
    return picture;
}

TEST(CellBlitter, CopiesTheSamePixelsAsThePainter)
{
    ViewTestApplication();
    RandomSC dice(11);
    const QImage sheet = KeyedSheet(70, 50, dice);
    const auto runs = OpaqueRuns::Of(sheet);
    ASSERT_NE(runs, nullptr);
    struct Case {
        QPoint translation;
        QRect clip; // empty for none
        QPoint at;
        QRect source;
    };
    const Case cases[] = {
        {{0, 0}, {}, {5, 7}, {3, 4, 36, 30}},
        {{-40, 13}, {}, {60, 2}, {30, 10, 36, 30}},
        {{3, -2}, {10, 12, 50, 33}, {4, 5}, {0, 0, 70, 50}}, // cut by the clip on every side
        {{0, 0}, {}, {-10, -6}, {20, 15, 36, 30}},           // out of the picture up and left
        {{0, 0}, {}, {75, 50}, {0, 0, 36, 30}},              // out of the picture down and right
        {{0, 0}, {}, {20, 20}, {-8, -5, 30, 30}},            // out of the sheet up and left
        {{0, 0}, {}, {20, 20}, {50, 35, 36, 30}},            // out of the sheet down and right
        {{7, 7}, {0, 0, 90, 70}, {1, 1}, {69, 49, 1, 1}},    // one pixel
        {{0, 0}, {30, 30, 5, 5}, {0, 0}, {0, 0, 10, 10}},    // wholly outside the clip
    };
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        const QImage background = Noise(90, 70, format, dice);
        int n = 0;
        for (const Case& c : cases) {
            QImage painted = background.copy(), copied = background.copy();
            for (QImage* picture : {&painted, &copied}) {
                QPainter p(picture);
                p.translate(c.translation);
                if (!c.clip.isEmpty()) {
                    p.setClipRegion(QRegion(c.clip));
                }
                if (picture == &painted) {
                    p.drawImage(c.at, sheet, c.source);
                } else {
                    const CellBlitter blitter(p);
                    ASSERT_TRUE(blitter.Ready());
                    EXPECT_TRUE(blitter.DrawsFor(p));
                    blitter.Draw(c.at, sheet, *runs, c.source);
                }
            }
            EXPECT_TRUE(copied == painted) << "case " << n << " format " << format;
            ++n;
        }
    }
}

TEST(CellBlitter, LeavesToThePainterWhatItCannotCopyAlike)
{
    ViewTestApplication();
    QImage rgb(40, 40, QImage::Format_RGB32), argb(40, 40, QImage::Format_ARGB32);
    struct Case {
        const char* what;
        QImage* picture;
        void (*set)(QPainter&);
        bool ready;
    };
    const Case cases[] = {
        {"plain", &rgb, [](QPainter&) {}, true},
        {"not premultiplied", &argb, [](QPainter&) {}, false},
        {"scaled", &rgb, [](QPainter& p) { p.scale(2, 2); }, false},
        {"half a pixel moved", &rgb, [](QPainter& p) { p.translate(0.5, 0); }, false},
        {"two clip rectangles", &rgb, [](QPainter& p) { p.setClipRegion(QRegion(0, 0, 5, 5) + QRegion(20, 20, 5, 5)); },
         false},
        {"half opaque", &rgb, [](QPainter& p) { p.setOpacity(0.5); }, false},
        {"other mode", &rgb, [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Source); }, false},
    };
    for (const Case& c : cases) {
        QPainter p(c.picture);
        c.set(p);
        EXPECT_EQ(CellBlitter(p).Ready(), c.ready) << c.what;
    }
}

TEST(OpaqueRuns, OnlySheetsOfClearAndOpaquePixelsInLongEnoughRuns)
{
    ViewTestApplication();
    // Row 0: columns 1 to 20 and 30 to 39 opaque; row 1 wholly clear.
    QImage sheet(40, 2, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(0);
    for (int x = 0; x < 40; ++x) {
        if ((x >= 1 && x <= 20) || x >= 30) {
            sheet.setPixel(x, 0, qRgb(1, 2, 3));
        }
    }
    const auto runs = OpaqueRuns::Of(sheet);
    ASSERT_NE(runs, nullptr);
    EXPECT_EQ(OpaqueRuns::Of(sheet), runs);
    struct Case {
        int y;
        int from;
        std::vector<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {0, 0, {{1, 21}, {30, 40}}}, {0, 20, {{1, 21}, {30, 40}}}, {0, 21, {{30, 40}}}, {0, 39, {{30, 40}}}, {1, 5, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> found;
        for (const OpaqueRuns::Run& run : runs->RowFrom(c.y, c.from)) {
            found.emplace_back(run.begin, run.end);
        }
        EXPECT_EQ(found, c.expected) << c.y << " " << c.from;
    }

    QImage halfClear = sheet.copy();
    halfClear.setPixel(4, 1, qPremultiply(qRgba(200, 100, 50, 128)));
    EXPECT_EQ(OpaqueRuns::Of(halfClear), nullptr);
    EXPECT_EQ(OpaqueRuns::Of(sheet.convertToFormat(QImage::Format_ARGB32)), nullptr);
    EXPECT_EQ(OpaqueRuns::Of(QImage()), nullptr);
    QImage speckled = sheet.copy();
    for (int x = 0; x < 40; x += 2) {
        speckled.setPixel(x, 0, 0);
    }
    EXPECT_EQ(OpaqueRuns::Of(speckled), nullptr);
}

} // namespace
