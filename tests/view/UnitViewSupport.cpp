// The unit layers' test pictures, battle and view.
#include "UnitViewSupport.h"

#include "BmpBytes.h"
#include "SourceTree.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Makes the pictures, battle and view that tests paint with, and turns rendered pixels back into
// picture cells. A table of sheets is written out as bitmaps whose cells are filled with a colour
// made from sheet and cell number, and CellAt reverses that colour. BundledEngine reads a
// scenario, after which its map can be emptied and filled by hand. MakeUnitView then shows that
// engine with the synthetic home in place, and RenderBattle paints the whole map into the image to
// probe.
struct SheetFile {
    int sheet;
    std::string name;
    int columns;
    int rows;
    int cellWidth;
    int cellHeight;
};

std::vector<SheetFile> SheetFiles()
{
    std::vector<SheetFile> files;
    // Letter and sheet number advance together, so the enum values of a lettered family must be
    // consecutive: style 2 gives Symbols50a + 2 = 6 and the name 2DSymbols50c.
    for (int style = 0; style < 3; ++style) {
        const std::string letter(1, static_cast<char>('a' + style));
        files.push_back({Symbols25a + style, "2DSymbols25" + letter, 12, 24, 32, 32});
        files.push_back({Symbols50a + style, "2DSymbols50" + letter, 12, 24, 32, 32});
        files.push_back({Symbols100a + style, "2DSymbols100" + letter, 12, 24, 64, 64});
    }
    files.push_back({Symbols3D50, "3DSymbols50", 12, 18, 32, 32});
    files.push_back({Symbols3D100, "3DSymbols100", 12, 18, 64, 64});
    files.push_back({Bridge2D50, "2DBridge50", 3, 2, 16, 16});
    files.push_back({Bridge2D100, "2DBridge100", 3, 2, 32, 32});
    files.push_back({Bridge2D200, "2DBridge200", 3, 2, 64, 64});
    files.push_back({Bridge3D50, "3DBridge50", 3, 2, 68, 39});
    files.push_back({Bridge3D100, "3DBridge100", 3, 2, 136, 78});
    // Figure sheets: cells a row, rows and cell size of the 3D Zoom-Out view.
    static const int figure[7][4] = {{6, 3, 38, 33},  {12, 5, 50, 51}, {13, 7, 45, 40}, {6, 7, 80, 57},
                                     {6, 10, 17, 25}, {6, 6, 50, 49},  {6, 1, 83, 85}};
    static const int base[6][4] = {{6, 28, 38, 20}, {6, 28, 85, 45}, {6, 28, 48, 24},
                                   {2, 28, 49, 24}, {6, 28, 48, 24}, {6, 28, 13, 7}};
    for (int i = 0; i < 7; ++i) {
        const std::string letter(1, static_cast<char>('a' + i));
        const int* f = figure[i];
        files.push_back({Units50a + i, "3DUnits50" + letter, f[0], f[1], f[2], f[3]});
        // The 100 sheets keep the layout and double the cell size, so a cell number means the same
        // place in both.
        files.push_back({Units100a + i, "3DUnits100" + letter, f[0], f[1], 2 * f[2], 2 * f[3]});
    }
    for (int i = 0; i < 6; ++i) {
        const std::string letter(1, static_cast<char>('a' + i));
        const int* b = base[i];
        files.push_back({Bases50a + i, "3DBases50" + letter, b[0], b[1], b[2], b[3]});
        files.push_back({Bases100a + i, "3DBases100" + letter, b[0], b[1], 2 * b[2], 2 * b[3]});
    }
    files.push_back({Explosion50, "3DExplosion50", 12, 7, 32, 32});
    files.push_back({Explosion100, "3DExplosion100", 12, 7, 64, 64});
    files.push_back({Firing50, "3DFiring50", 12, 18, 32, 32});
    files.push_back({Firing100, "3DFiring100", 12, 18, 64, 64});
    return files;
}

void WriteSheet(const TempHome& home, const SheetFile& file)
{
    BmpPicture picture;
    picture.width = file.columns * file.cellWidth;
    picture.height = file.rows * file.cellHeight;
    picture.pixels = PixelRows(picture.width, picture.height, [&](int x, int y) -> std::uint32_t {
        // CellAt does not take this pixel for a cell, since blue 255 leaves 127 after masking;
        // probes must not rely on the upper left pixel of cell 0.
        if (x == 0 && y == 0) {
            return 0xFF00FF; // the key colour
        }
        // Cells count row by row: with 12 columns of 32 pixels, pixel (40, 70) is in row 2, column
        // 1, so cell 25. The mask drops the alpha byte that qRgb sets.
        return CellColour(file.sheet, (y / file.cellHeight) * file.columns + x / file.cellWidth) & 0xFFFFFF;
    });
    home.WriteFile("Map/" + file.name + ".bmp", BmpBytes(picture));
}

} // namespace

// Red holds the sheet in steps of 5, so numbers up to 51 fit. Green holds the low eight bits of
// the cell, and blue the rest beside the mark 0x80. Sheet 7, cell 279 becomes (35, 23, 129).
QRgb CellColour(int sheet, int cell) { return qRgb(sheet * 5, cell & 0xFF, 0x80 | (cell >> 8)); }

bool PlainInfantry(const Item& i)
{
    return i.Kind() == KindUnit && i.Arm() == ArmInfantry && !i.IsGuard() && !i.IsLight() && !i.IsRestricted() &&
           !i.IsMilitia() && !i.IsPioneer();
}

CellCode CellAt(const QImage& image, int x, int y)
{
    if (!image.rect().contains(x, y)) {
        return {};
    }
    const QRgb pixel = image.pixel(x, y);
    // Red must be a non-zero multiple of 5, and blue must carry the mark with at most 3 beside it,
    // which allows cells up to 1023. The black that RenderBattle fills with fails on red.
    if (qRed(pixel) % 5 != 0 || qRed(pixel) == 0 || !(qBlue(pixel) & 0x80) || (qBlue(pixel) & 0x7F) > 3) {
        return {};
    }
    return {qRed(pixel) / 5, qGreen(pixel) + 256 * (qBlue(pixel) & 0x7F)};
}

std::string SyntheticUnitHome()
{
    // The object is never deleted, so its destructor does not run and the path stays usable for
    // later callers.
    static const TempHome* home = [] {
        auto* made = new TempHome;
        for (const SheetFile& file : SheetFiles()) {
            WriteSheet(*made, file);
        }
        return made;
    }();
    return home->Path().string();
}

std::string SyntheticUnitsOnGameTerrain()
{
    static const TempHome* home = [] {
        auto* made = new TempHome;
        const std::filesystem::path units = std::filesystem::path(SyntheticUnitHome()) / "Map";
        const std::filesystem::path game = std::filesystem::path(PictureHome()) / "Map";
        std::filesystem::create_directories(made->Path() / "Map");
        // The synthetic folder goes first and names already present are skipped, so its picture
        // wins where both folders have the same file name.
        for (const std::filesystem::path& folder : {units, game}) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                const auto link = made->Path() / "Map" / entry.path().filename();
                if (!std::filesystem::exists(link)) {
                    std::filesystem::create_symlink(entry.path(), link);
                }
            }
        }
        return made;
    }();
    return home->Path().string();
}

BundledEngine::BundledEngine()
{
    const HomeFolder home(SourcePath("data"));
    std::ifstream in(SourcePath("data/Scenarios/main.scn"), std::ios::binary);
    // ASSERT macros cannot be used in a constructor, so a failed read is reported here and
    // construction still goes on.
    EXPECT_TRUE(engine.ReadScenario(in, "Scenarios/main.scn")) << engine.ReadError().Text();
}

void BundledEngine::ClearMap()
{
    for (int x = 0; x < engine.Width(); ++x) {
        for (int y = 0; y < engine.Height(); ++y) {
            engine._hexUnits[x][y].Clear();
            engine._objectiveHexes[x][y] = ObjectiveHex();
            // Minus one is the empty value, because 0 already denotes a supply source.
            engine._supplySources[x][y] = -1;
            engine._bridges[x][y] = Bridge();
            engine._fortifications[x][y] = 0;
            engine._hexState[x][y] = 0;
            engine._spotted[0][x][y] = 0;
            engine._spotted[1][x][y] = 0;
            for (auto& grid : engine._lossGrids) {
                // A loss grid may have no size, and then there is no hex in it to reset.
                if (grid.Width() > 0) {
                    grid[x][y] = 0;
                }
            }
        }
    }
}

Item* BundledEngine::FindItem(const std::function<bool(const Item&)>& accept) const
{
    XCList<Item*> leaves;
    engine._oob.CollectLeaves(leaves);
    for (const auto* node = leaves.First(); node; node = node->_next) {
        if (accept(*node->_item)) {
            return node->_item;
        }
    }
    // This records a failure without leaving the test, so the caller receives nullptr.
    ADD_FAILURE() << "the bundled order of battle has no such item";
    return nullptr;
}

UnitState& BundledEngine::Place(Item* item, int x, int y, unsigned flags, Direction facing)
{
    UnitState record(item);
    record.flags = flags;
    record.facing = facing;
    engine.PlaceUnit(record, x, y, true);
    auto* node = engine._hexUnits[x][y].First();
    // The back link of the first node leads to the last one, where the new record lies. The
    // reference is to the stack's record, not the local one, so it holds only while that record
    // stays in the stack.
    return node->_back->_item;
}

std::unique_ptr<Draw> MakeUnitView(Control& engine, int level, int w, int h)
{
    // Qt needs its application object before a widget is constructed. The home folder object below
    // then stays in scope through showing, Reset and the zoom change.
    ViewTestApplication();
    const HomeFolder home(SyntheticUnitHome());
    auto view = std::make_unique<Draw>(engine);
    view->resize(w, h);
    view->show();
    ProcessViewEvents();
    view->Reset();
    view->SetZoomLevel(level, 0, 0);
    return view;
}

QImage RenderBattle(Draw& view)
{
    view.SetCurrentHexQuietly(-1, -1);
    // The image has the size of the whole map, not of the widget, so hex centres in map pixels
    // serve directly as image coordinates.
    QImage image(view.MapPixelWidth(), view.MapPixelHeight(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    view.DrawArea(p, image.rect());
    return image;
}
