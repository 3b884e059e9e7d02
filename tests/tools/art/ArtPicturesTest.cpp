// The forces' and the panel's pictures as the build made them: every file at
// its size and cell grid, keyed where the game draws it transparently,
// something drawn in every cell the view indexes, drawn again to the same
// pixels, and in the diagnostic set every cell naming itself; the toolbar's
// pictures with a cell for each button of their tables, each a picture of its
// own command.
#include "ArtSheets.h"
#include "DibImage.h"
#include "ExtraArt.h"
#include "ToolBarLayout.h"
#include "ToolBarPictures.h"
#include "UnitArt.h"
#include "XCDib.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The font library keeps its configuration until the process ends; that is no
// leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// Function-local statics are initialised on the first call only, so a test may call this in any
// order or after another one has; later calls do nothing. The tests that paint call it first,
// because Qt needs a QGuiApplication in place before text is drawn into an image.
void StartGui()
{
    // QGuiApplication keeps a reference to argc and the argv pointers for as long as it lives, so
    // all three are static and not locals that would vanish on return.
    static int argc = 1;
    static char name[] = "vellmoor_art_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own objects outlive the test program's statics.
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
}

// A file without an image comes back as a null QImage, which callers must test before reading
// pixels. The conversion to RGB32 gives every picture 32-bit pixels, which Drawn relies on when it
// reads rows as QRgb.
QImage Load(const std::string& home, ArtFile file)
{
    const XCDib dib((std::filesystem::path(home) / LayoutOf(file).path).c_str());
    return dib.HasImage() ? DibToImage(dib).convertToFormat(QImage::Format_RGB32) : QImage();
}

// RGB32 pixels read back with 0xFF in the top byte, so it is masked off before comparing with
// colours such as KeyColour.
unsigned Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

// Stops at the first pixel that is not KeyColour. The image must be 32 bits deep and hold the
// whole rectangle, since rows are read straight from memory with no bounds check; the right and
// bottom edges are exclusive.
bool Drawn(const QImage& image, const CellRect& r)
{
    for (int y = r.y; y < r.y + r.h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = r.x; x < r.x + r.w; ++x) {
            if ((line[x] & 0xFFFFFFu) != KeyColour) {
                return true;
            }
        }
    }
    return false;
}

TEST(ArtPictures, EveryFileAtItsGridInBothSets)
{
    EXPECT_EQ(LayoutOf(ArtFile::InfoUnknown).path, std::string("Info/Unknown.bmp"));
    for (const std::string& home : {std::string(VELLMOOR_PICTURE_HOME), std::string(VELLMOOR_DIAGNOSTIC_HOME)}) {
        for (int f = 0; f < ArtFileCount; ++f) {
            const ArtFileLayout& layout = LayoutOf(ArtFileOf(f));
            const XCDib dib((std::filesystem::path(home) / layout.path).c_str());
            // Fatal, because the checks below read the bitmap.
            ASSERT_TRUE(dib.HasImage()) << home << "/" << layout.path;
            EXPECT_EQ(dib.BitCount(), 24) << layout.path;
            EXPECT_EQ(dib.Width(), layout.Width()) << layout.path;
            EXPECT_EQ(dib.Height(), layout.Height()) << layout.path;
            // The top left pixel stands for the whole background. The comparison works both ways:
            // a keyed sheet must leave that pixel in the key colour, and a sheet that is not keyed
            // must not have it there.
            const unsigned corner = DibToImage(dib).pixel(0, 0) & 0xFFFFFFu;
            EXPECT_EQ(corner == KeyColour, layout.keyed) << layout.path;
        }
    }
}

// Sizes the view's tables fix, spelled out.
TEST(ArtPictures, SizesOfTheSheets)
{
    struct Case {
        ArtFile file;
        int w, h;
    };
    // The test above measures the files against the layout, so both could change together
    // unnoticed; these literals hold the layout itself still.
    for (const Case& c : std::vector<Case>{{ArtFile::Symbols25a, 384, 768},
                                           {ArtFile::Symbols100c, 768, 1536},
                                           {ArtFile::Symbols3D50, 384, 576},
                                           {ArtFile::Symbols3D100, 768, 1152},
                                           {ArtFile::Bridge2D50, 48, 32},
                                           {ArtFile::Bridge3D100, 408, 156},
                                           {ArtFile::Bases50b, 510, 1260},
                                           {ArtFile::Bases50d, 98, 672},
                                           {ArtFile::Bases100f, 156, 392},
                                           {ArtFile::Units50d, 480, 399},
                                           {ArtFile::Units50f, 300, 294},
                                           {ArtFile::Units100g, 996, 170},
                                           {ArtFile::Explosion50, 384, 224},
                                           {ArtFile::Firing100, 768, 1152},
                                           {ArtFile::Unitbox, 380, 768},
                                           {ArtFile::Leaderbox, 256, 768},
                                           {ArtFile::InfoAnon, 564, 118},
                                           {ArtFile::InfoUnknown, 120, 85}}) {
        EXPECT_EQ(LayoutOf(c.file).Width(), c.w) << LayoutOf(c.file).path;
        EXPECT_EQ(LayoutOf(c.file).Height(), c.h) << LayoutOf(c.file).path;
    }
}

// Works as a round trip: the colour read from a cell is decoded and must give back the file and
// cell it was read from.
TEST(ArtPictures, DiagnosticCellsNameTheirFileAndCell)
{
    for (int f = 0; f < ArtFileCount; ++f) {
        const ArtFile file = ArtFileOf(f);
        const ArtFileLayout& layout = LayoutOf(file);
        const QImage image = Load(VELLMOOR_DIAGNOSTIC_HOME, file);
        ASSERT_FALSE(image.isNull()) << layout.path;
        for (int cell = 0; cell < layout.Cells(); ++cell) {
            const CellRect r = layout.Cell(cell);
            // Two samples for each cell, the centre and the last pixel inside it. For a cell at x
            // 0 with width 48 these are columns 24 and 47, so a fill that stops short of the right
            // or bottom edge is noticed.
            for (const auto& [x, y] :
                 {std::pair{r.x + r.w / 2, r.y + r.h / 2}, std::pair{r.x + r.w - 1, r.y + r.h - 1}}) {
                const unsigned rgb = Rgb(image, x, y);
                // The 2D symbol sheets use the DiagnosticCode scheme, the other files the art
                // scheme, so each needs its own decoder.
                if (IsSymbolFile2D(file)) {
                    DiagnosticCode code;
                    ASSERT_TRUE(DecodeDiagnostic(rgb, code)) << layout.path << " cell " << cell;
                    // The file's index is split by three: index 5 must carry 2 and 1. Reordering
                    // these files in the enumeration therefore changes the code expected here.
                    ASSERT_EQ(code, (DiagnosticCode{SymbolSheetCode, f % 3, f / 3, cell})) << layout.path;
                } else {
                    ArtFile back = ArtFile::Symbols25a;
                    // No cell has the number -1, so a decoder that reports success without filling
                    // in its results fails the comparison below.
                    int backCell = -1;
                    ASSERT_TRUE(DecodeArtDiagnostic(rgb, back, backCell)) << layout.path << " cell " << cell;
                    // The two schemes must not overlap: a colour of an art cell may not also read
                    // as a symbol code, or a sampled pixel could have two meanings.
                    DiagnosticCode terrain;
                    ASSERT_FALSE(DecodeDiagnostic(rgb, terrain)) << layout.path;
                    ASSERT_EQ(back, file);
                    ASSERT_EQ(backCell, cell);
                }
            }
        }
    }
    ArtFile file;
    int cell = 0;
    // Colours the art decoder must refuse: the transparent background, a code of the other scheme,
    // and a cell number outside its file.
    EXPECT_FALSE(DecodeArtDiagnostic(KeyColour, file, cell));
    EXPECT_FALSE(DecodeArtDiagnostic(DiagnosticColour({0, 3, 2, 300}), file, cell));
    EXPECT_FALSE(DecodeArtDiagnostic(ArtDiagnosticColour(ArtFile::InfoUnknown, 2), file, cell)); // past the last cell
}

// The cells the view draws from hold a picture: a cell left empty by a slip in
// the numbering would make units vanish.
TEST(ArtPictures, EveryCellTheViewIndexesHoldsAPicture)
{
    struct Range {
        ArtFile file;
        int first, last; // cells first..last, every one drawn
    };
    std::vector<Range> ranges;
    // The first nine files share one list. Cells 2, 9, 84, 86 and 90 to 95 fall in its gaps and
    // are not required here; cell 9 is then asked of Symbols50a alone.
    for (int f = 0; f < 9; ++f) {
        for (const auto& [a, b] : {std::pair{0, 1}, std::pair{3, 8}, std::pair{10, 83}, std::pair{85, 85},
                                   std::pair{87, 89}, std::pair{96, 143}, std::pair{144, 281}}) {
            ranges.push_back({ArtFileOf(f), a, b});
        }
    }
    ranges.push_back({ArtFile::Symbols50a, 9, 9});
    for (const ArtFile s : {ArtFile::Symbols3D50, ArtFile::Symbols3D100}) {
        for (const auto& [a, b] :
             {std::pair{1, 8}, std::pair{12, 20}, std::pair{24, 28}, std::pair{36, 44}, std::pair{144, 148},
              std::pair{156, 164}, std::pair{168, 196}, std::pair{204, 208}}) {
            ranges.push_back({s, a, b});
        }
    }
    for (int large = 0; large < 2; ++large) {
        for (int sheet = 0; sheet < 7; ++sheet) {
            // The opening cells of each figure sheet: twelve on sheet 2, six on the others. Some
            // ranges below cover them again, which only means those cells are checked twice.
            ranges.push_back({FigureFile(sheet, large), 0, sheet == 2 ? 11 : 5});
        }
        ranges.push_back({FigureFile(0, large), 78, 83});   // uncrewed guns
        ranges.push_back({FigureFile(1, large), 0, 113});   // routed and mounted groups
        ranges.push_back({FigureFile(2, large), 169, 181}); // routed slots 0 and 1, hidden units
        ranges.push_back({FigureFile(2, large), 195, 206}); // routed slots 4 and 5
        ranges.push_back({FigureFile(3, large), 0, 41});
        ranges.push_back({FigureFile(4, large), 0, 113});
        ranges.push_back({FigureFile(5, large), 0, 35});
        for (int type = 0; type < 6; ++type) {
            // Type 3 has one cell for each index, the other types three in a row. Index 4 is thus
            // cell 4 for type 3, and cells 12 to 14 otherwise.
            const int per = type == 3 ? 1 : 3;
            for (const int index : {0, 1, 2, 4, 6, 8, 32, 34, 13, 26, 45, 55}) {
                ranges.push_back({BaseFile(type, large), index * per, index * per + per - 1});
            }
        }
    }
    for (const ArtFile f :
         {ArtFile::Explosion50, ArtFile::Explosion100, ArtFile::Firing50, ArtFile::Firing100, ArtFile::Bridge2D50,
          ArtFile::Bridge3D100, ArtFile::InfoUnits, ArtFile::InfoLeaders, ArtFile::InfoAnon, ArtFile::InfoUnknown}) {
        ranges.push_back({f, 0, LayoutOf(f).Cells() - 1});
    }
    // Many ranges name the same file, so each picture is loaded once. A lookup of a new key
    // creates a null image, which marks it as not loaded yet.
    std::map<ArtFile, QImage> images;
    for (const Range& range : ranges) {
        QImage& image = images[range.file];
        if (image.isNull()) {
            image = Load(VELLMOOR_PICTURE_HOME, range.file);
        }
        ASSERT_FALSE(image.isNull()) << LayoutOf(range.file).path;
        for (int cell = range.first; cell <= range.last; ++cell) {
            // Not fatal, so one run lists all the empty cells.
            EXPECT_TRUE(Drawn(image, LayoutOf(range.file).Cell(cell))) << LayoutOf(range.file).path << " cell " << cell;
        }
    }
}

TEST(ArtPictures, DrawnAgainGiveTheSamePixels)
{
    StartGui();
    for (const bool diagnostic : {false, true}) {
        for (int f = 0; f < ArtFileCount; ++f) {
            const ArtFile file = ArtFileOf(f);
            // The large sheets are drawn by the same painters as their smaller twins.
            if (!diagnostic && LayoutOf(file).Width() * LayoutOf(file).Height() > 400000) {
                // From the sizes above, Symbols25a has 384 * 768 = 294912 pixels and is redrawn,
                // while Symbols100c with 768 * 1536 = 1179648 is skipped. The diagnostic set has
                // no such limit.
                continue;
            }
            // Both sides are brought to the same format, so the comparison is about pixels. A
            // painter changed without building the files again fails here.
            const QImage again = art::MakeArtFile(file, {diagnostic}).convertToFormat(QImage::Format_RGB32);
            const QImage built = Load(diagnostic ? VELLMOOR_DIAGNOSTIC_HOME : VELLMOOR_PICTURE_HOME, file);
            EXPECT_TRUE(again == built) << LayoutOf(file).path << (diagnostic ? " (diagnostic)" : "");
        }
    }
}

TEST(ArtPictures, ToolBarPicturesHoldACellForEachButton)
{
    StartGui();
    for (const int type : {ToolBarNone, ToolBarSmall, ToolBarMedium, ToolBarLarge}) {
        for (const int category : {-1, 0, 1, 2, 4, 5, 6}) {
            const std::string name = ToolBarStripFile(ToolBarBitmapId(type, category));
            const XCDib dib((std::filesystem::path(VELLMOOR_PICTURE_HOME) / name).c_str());
            ASSERT_TRUE(dib.HasImage()) << name;
            const QImage built = DibToImage(dib).convertToFormat(QImage::Format_RGB32);
            const int cell = ToolBarCellSize(type);
            // Only these strips have a second row, which holds the pressed look under the raised
            // one.
            const bool drawn = type != ToolBarNone && category != ToolBarStaticAll;
            // The type is tested first, so ToolBarNone expects a single cell whatever the
            // category; ToolBarStaticAll has a fixed 83, and the rest follow the length of their
            // button table.
            const int cells = type == ToolBarNone ? 1
                              : category == ToolBarStaticAll
                                  ? 83
                                  : static_cast<int>(ToolBarButtonIds(type, category).size());
            EXPECT_EQ(built.size(), QSize(cells * cell, (drawn ? 2 : 1) * cell)) << name;
            EXPECT_TRUE(art::DrawToolBarStrip(type, category).convertToFormat(QImage::Format_RGB32) == built) << name;
            if (drawn) {
                // The pressed look differs from the raised one in every cell.
                for (int c = 0; c < cells; ++c) {
                    EXPECT_NE(built.copy(c * cell, 0, cell, cell), built.copy(c * cell, cell, cell, cell))
                        << name << " cell " << c;
                }
            }
        }
    }
    // The small bitmaps of the category tables are told apart, 17 and 30 are unused.
    EXPECT_EQ(ToolBarBitmapId(ToolBarSmall, ToolBarReport), 18);
    EXPECT_EQ(ToolBarBitmapId(ToolBarLarge, ToolBarReport), 31);
    EXPECT_EQ(ToolBarBitmapId(ToolBarLarge, ToolBarStaticAll), 13);
    EXPECT_EQ(ToolBarBitmapId(ToolBarNone, ToolBarMap), 10);
}

// Each button shows a picture of its own command: every command of every table has one,
// no two commands of a strip look alike (the turn's two Next commands are one picture, the
// tabs carry their names), and each picture covers a good part of its face.
TEST(ArtPictures, ToolBarButtonsShowEachCommandsOwnPicture)
{
    StartGui();
    for (const int type : {ToolBarSmall, ToolBarMedium, ToolBarLarge}) {
        for (const int category : {-1, 0, 1, 2, 4, 5, 6}) {
            const std::vector<unsigned> ids = ToolBarButtonIds(type, category);
            // Drawn in memory and not loaded; the test above ties the same strips to the files on
            // disk.
            const QImage strip = art::DrawToolBarStrip(type, category).convertToFormat(QImage::Format_RGB32);
            const int cell = ToolBarCellSize(type);
            std::map<unsigned, QImage> pictures;
            // The position in the table is also the cell in the strip, so an id that is skipped
            // still takes up its cell.
            for (std::size_t i = 0; i < ids.size(); ++i) {
                if (ids[i] >= 1151 && ids[i] <= 1156) {
                    continue;
                }
                ASSERT_TRUE(art::HasToolBarPicture(ids[i])) << ids[i];
                const QImage picture = strip.copy(static_cast<int>(i) * cell, 0, cell, cell);
                // The pixel in the middle of the third row is taken as the plain face colour, so a
                // picture has to leave that spot free for the count below to mean anything.
                const QRgb face = picture.pixel(cell / 2, 2);
                int drawn = 0;
                // Two pixels on every side are left out, so the button's edge does not count as
                // picture.
                for (int y = 2; y < cell - 2; ++y) {
                    for (int x = 2; x < cell - 2; ++x) {
                        drawn += picture.pixel(x, y) != face ? 1 : 0;
                    }
                }
                // More than an eighth of the inner square must differ from the face: a cell of 24
                // would give 20 * 20 / 8 = 50, so at least 51 pixels.
                EXPECT_GT(drawn, (cell - 4) * (cell - 4) / 8) << ids[i] << " at " << cell;
                // Id 202 is filed under 201, and emplace keeps the first entry for a key, so those
                // two are never compared with each other.
                pictures.emplace(ids[i] == 202 ? 201 : ids[i], picture);
            }
            // Starting b after a compares each pair once and never a picture with itself. The map
            // is new for each strip, so the same command may look alike in different strips.
            for (auto a = pictures.begin(); a != pictures.end(); ++a) {
                for (auto b = std::next(a); b != pictures.end(); ++b) {
                    EXPECT_NE(a->second, b->second) << a->first << " and " << b->first << " at " << cell;
                }
            }
        }
    }
    // Shows that the lookup can say no, without which the check on every button would prove
    // nothing.
    EXPECT_FALSE(art::HasToolBarPicture(0));
}

} // namespace
