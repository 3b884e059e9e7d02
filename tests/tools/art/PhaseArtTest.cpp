// The phase banner's sheet and the end-of-battle splashes as the build made them: the
// sheet holds the five by two cells the banner cuts at (1 + 266 c, 1 + 137 r), every cell
// drawn and no two alike, and each splash is a picture of its own.
#include "DibImage.h"
#include "XCDib.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

QImage Built(const char* name)
{
    static int argc = 1;
    static char program[] = "vellmoor_art_tests";
    static char* argv[] = {program, nullptr};
    static QGuiApplication* application = QGuiApplication::instance()
                                              ? static_cast<QGuiApplication*>(QGuiApplication::instance())
                                              : new QGuiApplication(argc, argv);
    (void)application;
    const XCDib dib((std::filesystem::path(VELLMOOR_PICTURE_HOME) / "Screens" / name).c_str());
    return dib.HasImage() ? DibToImage(dib).convertToFormat(QImage::Format_RGB32) : QImage();
}

TEST(PhaseArt, TheBannerSheetHoldsTenDistinctCells)
{
    const QImage sheet = Built("phasebox.bmp");
    ASSERT_FALSE(sheet.isNull());
    EXPECT_GE(sheet.width(), 1 + 5 * 266);
    EXPECT_GE(sheet.height(), 1 + 2 * 137);
    std::set<QByteArray> cells;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 5; ++column) {
            const QImage cell = sheet.copy(1 + 266 * column, 1 + 137 * row, 266, 137);
            cells.insert(QByteArray(reinterpret_cast<const char*>(cell.constBits()), cell.sizeInBytes()));
        }
    }
    EXPECT_EQ(cells.size(), 10u);
}

TEST(PhaseArt, EachEndOfBattleHasItsSplash)
{
    std::set<QByteArray> splashes;
    for (const char* name : {"fvictory.bmp", "avictory.bmp", "draw.bmp"}) {
        const QImage splash = Built(name);
        ASSERT_FALSE(splash.isNull()) << name;
        splashes.insert(QByteArray(reinterpret_cast<const char*>(splash.constBits()), splash.sizeInBytes()));
    }
    EXPECT_EQ(splashes.size(), 3u);
}

} // namespace
