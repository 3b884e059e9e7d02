// The unit-layer and panel pictures the generator makes beside the terrain sheets: each file's
// name, cell size and grid, the colours they share, and the diagnostic colour code that lets a
// test read from one probed pixel which file and which cell was drawn.
//
// Diagnostic pictures fill every cell of these files with one colour (the top-left pixel of the
// file stays the key). The 2D symbol sheets carry the terrain code of AtlasLayout.h:
// DiagnosticCode{SymbolSheetCode, style 0..2, size 0 ("25") 1 ("50") 2 ("100"), cell}. Every
// other file here carries 0xRRGGBB with R = 1 + file number (ArtFile), G = cell mod 256,
// B = 200 + cell div 256; the terrain decoder refuses these colours and this one the terrain's.
#pragma once

#include "AtlasLayout.h"

#include <array>
#include <string_view>

// Every picture of this family, in one numbering.
enum class ArtFile : int {
    Symbols25a,
    Symbols25b,
    Symbols25c,
    Symbols50a,
    Symbols50b,
    Symbols50c,
    Symbols100a,
    Symbols100b,
    Symbols100c,
    Symbols3D50,
    Symbols3D100,
    Bridge2D50,
    Bridge2D100,
    Bridge2D200,
    Bridge3D50,
    Bridge3D100,
    Units50a,
    Units50b,
    Units50c,
    Units50d,
    Units50e,
    Units50f,
    Units50g,
    Units100a,
    Units100b,
    Units100c,
    Units100d,
    Units100e,
    Units100f,
    Units100g,
    Bases50a,
    Bases50b,
    Bases50c,
    Bases50d,
    Bases50e,
    Bases50f,
    Bases100a,
    Bases100b,
    Bases100c,
    Bases100d,
    Bases100e,
    Bases100f,
    Explosion50,
    Explosion100,
    Firing50,
    Firing100,
    BlankboxV,
    BlankboxH,
    TerrainV,
    TerrainH,
    Unitbox,
    Leaderbox,
    Unitname,
    ShiftUpU,
    ShiftUpD,
    ShiftUpX,
    ShiftDownU,
    ShiftDownD,
    ShiftDownX,
    ShiftLeftU,
    ShiftLeftD,
    ShiftLeftX,
    ShiftRightU,
    ShiftRightD,
    ShiftRightX,
    InfoUnits,
    InfoLeaders,
    InfoAnon,
    InfoUnknown,
};
inline constexpr int ArtFileCount = 69;

// One file: its path below the home folder, its cells (all of one size) and whether it is drawn
// with the top-left pixel as transparent key (else it is copied opaque).
struct ArtFileLayout {
    const char* path;
    int cellWidth;
    int cellHeight;
    int columns;
    int rows;
    bool keyed;
    constexpr int Width() const { return cellWidth * columns; }
    constexpr int Height() const { return cellHeight * rows; }
    constexpr int Cells() const { return columns * rows; }
    constexpr CellRect Cell(int cell) const
    {
        return {cellWidth * (cell % columns), cellHeight * (cell / columns), cellWidth, cellHeight};
    }
};

namespace artsheets {
inline constexpr std::array<ArtFileLayout, ArtFileCount> Layouts{{
    {"Map/2DSymbols25a.bmp", 32, 32, 12, 24, true},  {"Map/2DSymbols25b.bmp", 32, 32, 12, 24, true},
    {"Map/2DSymbols25c.bmp", 32, 32, 12, 24, true},  {"Map/2DSymbols50a.bmp", 32, 32, 12, 24, true},
    {"Map/2DSymbols50b.bmp", 32, 32, 12, 24, true},  {"Map/2DSymbols50c.bmp", 32, 32, 12, 24, true},
    {"Map/2DSymbols100a.bmp", 64, 64, 12, 24, true}, {"Map/2DSymbols100b.bmp", 64, 64, 12, 24, true},
    {"Map/2DSymbols100c.bmp", 64, 64, 12, 24, true}, {"Map/3DSymbols50.bmp", 32, 32, 12, 18, true},
    {"Map/3DSymbols100.bmp", 64, 64, 12, 18, true},  {"Map/2DBridge50.bmp", 16, 16, 3, 2, true},
    {"Map/2DBridge100.bmp", 32, 32, 3, 2, true},     {"Map/2DBridge200.bmp", 64, 64, 3, 2, true},
    {"Map/3DBridge50.bmp", 68, 39, 3, 2, true},      {"Map/3DBridge100.bmp", 136, 78, 3, 2, true},
    {"Map/3DUnits50a.bmp", 38, 33, 6, 14, true},     {"Map/3DUnits50b.bmp", 50, 51, 12, 10, true},
    {"Map/3DUnits50c.bmp", 45, 40, 13, 16, true},    {"Map/3DUnits50d.bmp", 80, 57, 6, 7, true},
    {"Map/3DUnits50e.bmp", 17, 25, 6, 19, true},     {"Map/3DUnits50f.bmp", 50, 49, 6, 6, true},
    {"Map/3DUnits50g.bmp", 83, 85, 6, 1, true},      {"Map/3DUnits100a.bmp", 76, 66, 6, 14, true},
    {"Map/3DUnits100b.bmp", 100, 102, 12, 10, true}, {"Map/3DUnits100c.bmp", 90, 80, 13, 16, true},
    {"Map/3DUnits100d.bmp", 160, 114, 6, 7, true},   {"Map/3DUnits100e.bmp", 34, 50, 6, 19, true},
    {"Map/3DUnits100f.bmp", 100, 98, 6, 6, true},    {"Map/3DUnits100g.bmp", 166, 170, 6, 1, true},
    {"Map/3DBases50a.bmp", 38, 20, 6, 28, true},     {"Map/3DBases50b.bmp", 85, 45, 6, 28, true},
    {"Map/3DBases50c.bmp", 48, 24, 6, 28, true},     {"Map/3DBases50d.bmp", 49, 24, 2, 28, true},
    {"Map/3DBases50e.bmp", 48, 24, 6, 28, true},     {"Map/3DBases50f.bmp", 13, 7, 6, 28, true},
    {"Map/3DBases100a.bmp", 76, 40, 6, 28, true},    {"Map/3DBases100b.bmp", 170, 90, 6, 28, true},
    {"Map/3DBases100c.bmp", 96, 48, 6, 28, true},    {"Map/3DBases100d.bmp", 98, 48, 2, 28, true},
    {"Map/3DBases100e.bmp", 96, 48, 6, 28, true},    {"Map/3DBases100f.bmp", 26, 14, 6, 28, true},
    {"Map/3DExplosion50.bmp", 32, 32, 12, 7, true},  {"Map/3DExplosion100.bmp", 64, 64, 12, 7, true},
    {"Map/3DFiring50.bmp", 32, 32, 12, 18, true},    {"Map/3DFiring100.bmp", 64, 64, 12, 18, true},
    {"Info/BlankboxV.bmp", 192, 32, 1, 1, false},    {"Info/BlankboxH.bmp", 32, 129, 1, 1, false},
    {"Info/TerrainV.bmp", 192, 128, 1, 1, false},    {"Info/TerrainH.bmp", 160, 128, 1, 1, false},
    {"Info/Unitbox.bmp", 190, 128, 2, 6, false},     {"Info/Leaderbox.bmp", 128, 128, 2, 6, false},
    {"Info/Unitname.bmp", 98, 20, 1, 1, false},      {"Info/ShiftUpU.bmp", 96, 16, 1, 1, false},
    {"Info/ShiftUpD.bmp", 96, 16, 1, 1, false},      {"Info/ShiftUpX.bmp", 96, 16, 1, 1, false},
    {"Info/ShiftDownU.bmp", 96, 16, 1, 1, false},    {"Info/ShiftDownD.bmp", 96, 16, 1, 1, false},
    {"Info/ShiftDownX.bmp", 96, 16, 1, 1, false},    {"Info/ShiftLeftU.bmp", 20, 64, 1, 1, false},
    {"Info/ShiftLeftD.bmp", 20, 64, 1, 1, false},    {"Info/ShiftLeftX.bmp", 20, 64, 1, 1, false},
    {"Info/ShiftRightU.bmp", 20, 64, 1, 1, false},   {"Info/ShiftRightD.bmp", 20, 64, 1, 1, false},
    {"Info/ShiftRightX.bmp", 20, 64, 1, 1, false},   {"Info/Units.bmp", 60, 85, 10, 6, true},
    {"Info/Leaders.bmp", 47, 59, 12, 4, true},       {"Info/Anon.bmp", 47, 59, 12, 2, true},
    {"Info/Unknown.bmp", 60, 85, 2, 1, true},
}};
} // namespace artsheets

constexpr const ArtFileLayout& LayoutOf(ArtFile file) { return artsheets::Layouts[static_cast<std::size_t>(file)]; }
constexpr ArtFile ArtFileOf(int index) { return static_cast<ArtFile>(index); }
// The 2D symbol sheet of the style (0 "Nato", 1 "Alt.", 2 "Block") and size (0 level 0, 1 level 1, 2 level 2).
constexpr ArtFile SymbolFile2D(int size, int style) { return ArtFileOf(3 * size + style); }
constexpr bool IsSymbolFile2D(ArtFile file) { return static_cast<int>(file) < 9; }
// Figure sheet 0..6 ("a".."g") and base type 0..5 ("a".."f") of the 3D levels (false level 3, true level 4).
constexpr ArtFile FigureFile(int sheet, bool large)
{
    return ArtFileOf(static_cast<int>(ArtFile::Units50a) + 7 * large + sheet);
}
constexpr ArtFile BaseFile(int type, bool large)
{
    return ArtFileOf(static_cast<int>(ArtFile::Bases50a) + 6 * large + type);
}

// The figure sheets hold one row (or group) per order-of-battle icon 0..FigureIconCount-1 for
// every arm, and six nation slots of routed figures: guns 14 rows (uncrewed row 13), cavalry
// groups 0..5 routed by slot and 6 + k mounted, infantry 16 rows (routed from row 13, hidden
// units cell 13 x 13 + 12), skirmishers 19 rows (routed from row 13). The icon is the troop
// type, as the bundled order of battle uses it: 1 line infantry, 2 light infantry, 3
// grenadiers, 4 hussars, 5 lancers, 6 dragoons, 7 guard infantry, 8 pioneers, 9 militia, 10
// foot artillery, 11 cuirassiers, 12 horse artillery, 0 any other; bases and flags carry the
// nation's colour.
inline constexpr int FigureIconCount = 13;
inline constexpr int FigureSlotCount = 6;

// What the pictures put into cells the view indexes beyond its own tables.
inline constexpr int NeutralObjectiveCell2D = 90; // an objective held by no nation
inline constexpr int NeutralObjectiveCell3D = 20;
// The base picture index of "no bases, second highlight colour" (index 0 is the first colour).
inline constexpr int NoBasesSecondHighlight = 1;
// The panel's pictures: unit picture n shows nation code (n div 10) in a uniform of kind
// (n mod 10): 0..3 infantry, 4..6 cavalry, 7..9 artillery; leader portrait n shows nation (n mod 6).
inline constexpr int UnitPicturesPerNation = 10;

// The nation colours (codes 0..5) of counters, bases, flags and panel boxes, and the two
// highlight colours, all 0xRRGGBB.
inline constexpr std::array<unsigned, 6> NationColours{0x0000FF, 0xFF0000, 0x202020, 0x00FF00, 0x804000, 0xEFAE22};
inline constexpr unsigned FirstHighlightColour = 0xFFF060;
inline constexpr unsigned SecondHighlightColour = 0x30E0F0;

// The diagnostic colour of a cell of a file other than the 2D symbol sheets.
constexpr unsigned ArtDiagnosticColour(ArtFile file, int cell)
{
    return (static_cast<unsigned>(1 + static_cast<int>(file)) << 16) | (static_cast<unsigned>(cell % 256) << 8) |
           static_cast<unsigned>(200 + cell / 256);
}

// False for a colour no cell of these files carries (key, black, terrain codes, drawn lines).
constexpr bool DecodeArtDiagnostic(unsigned rgb, ArtFile& file, int& cell)
{
    const int r = static_cast<int>((rgb >> 16) & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF),
              b = static_cast<int>(rgb & 0xFF);
    if (r < 1 + static_cast<int>(ArtFile::Symbols3D50) || r > ArtFileCount || b < 200 || b > 201) {
        return false;
    }
    const int index = g + 256 * (b - 200);
    if (index >= LayoutOf(ArtFileOf(r - 1)).Cells()) {
        return false;
    }
    file = ArtFileOf(r - 1);
    cell = index;
    return true;
}
