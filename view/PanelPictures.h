// The 23 pictures of the hex information panel under "Info/": backgrounds, terrain boxes,
// the keyed picture sheets, the box frames, the name strip and the scroll arrows. A picture
// whose file is missing or unreadable is left null and keeps its usual size, so that the
// panel lays out as always and shows its background where the picture would be.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <string>

// In the order the panel loads them.
enum InfoPicture : int {
    BlankboxH,    // background tile of a horizontal panel
    BlankboxV,    // background tile of a vertical panel
    TerrainH,     // terrain box of a horizontal panel
    TerrainV,     // terrain box of a vertical panel
    UnitsSheet,   // unit pictures (keyed), 60 x 85 cells, 10 a row
    LeadersSheet, // leader portraits (keyed), 47 x 59 cells, 12 a row
    AnonSheet,    // hidden and anonymous faces (keyed), one row of 12 per side
    UnknownSheet, // unidentified stacks (keyed), two 60 x 85 cells
    Unitbox,      // unit box frames: 2 columns (normal, selected) by 6 rows (nation code)
    Leaderbox,    // leader box frames, the same grid
    Unitname,     // the name strip
    ShiftUpU,     // vertical panel, back arrow: normal, pressed, disabled
    ShiftUpD,
    ShiftUpX,
    ShiftDownU, // vertical panel, forward arrow
    ShiftDownD,
    ShiftDownX,
    ShiftLeftU, // horizontal panel, back arrow
    ShiftLeftD,
    ShiftLeftX,
    ShiftRightU, // horizontal panel, forward arrow
    ShiftRightD,
    ShiftRightX,
};
inline constexpr int InfoPictureCount = 23;

// A cell grid of a picture sheet.
struct CellGrid {
    int width;
    int height;
    int perRow;
    // The source rectangle of cell n; cells count row by row.
    QRect Cell(int n) const { return {n % perRow * width, n / perRow * height, width, height}; }
};
inline constexpr CellGrid UnitPictureCells{60, 85, 10};
inline constexpr CellGrid PortraitCells{47, 59, 12};
inline constexpr CellGrid UnknownCells{60, 85, 2};
inline constexpr CellGrid SymbolCells{32, 32, 12};

class PanelPictures {
public:
    // The file name under the game's home folder ("Info/BlankboxH.bmp" ...).
    static std::string FileName(InfoPicture picture);
    // The size the game's own picture has; used for a picture that could not be read.
    static QSize UsualSize(InfoPicture picture);
    static bool IsKeyed(InfoPicture picture);

    // Reads every picture below the game's home folder; a keyed picture becomes transparent
    // where it has the colour of its pixel (0, 0).
    void Load();
    // Null when the file was missing or unreadable.
    const QImage& Image(InfoPicture picture) const { return _images[static_cast<std::size_t>(picture)]; }
    QSize Size(InfoPicture picture) const;
    int Width(InfoPicture picture) const { return Size(picture).width(); }
    int Height(InfoPicture picture) const { return Size(picture).height(); }

private:
    std::array<QImage, InfoPictureCount> _images;
};
