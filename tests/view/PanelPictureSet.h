// Diagnostic pictures of the hex information panel for its tests and benchmark: every "Info/"
// file at its usual size, each cell filled with a colour that tells the picture and the cell,
// and a unit-symbol sheet whose cells tell their number.
#pragma once

#include "PanelPictures.h"

#include <QColor>
#include <QImage>

#include <string>

namespace panelpictures {

// The colour of a cell of a picture (cells counted row by row; pictures used whole: cell 0).
QRgb CellColour(InfoPicture picture, int cell);
// The colour of a symbol-sheet cell.
QRgb SymbolColour(int cell);
// The colour of the key pixel of every keyed sheet.
inline constexpr QRgb Key = 0xFFFF00FF;

// Writes the 23 pictures under the folder's "Info/", each leaving out when named by skip.
void Write(const std::string& homeFolder, int skip = -1);
// A symbol sheet of 12 x 11 cells of 32 x 32.
QImage SymbolSheet();

} // namespace panelpictures
