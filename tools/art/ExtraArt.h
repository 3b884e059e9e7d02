// The pictures beside the terrain: the unit-symbol sheet's compass rose and the cover.
#pragma once

#include "ArtCanvas.h"

namespace art {

// "2DSymbols50a.bmp": 12 cells of 32 x 32 a row, 24 rows; cell 9 holds the compass rose.
QImage DrawSymbolSheet(const ArtOptions& options);
// "Screens/cover.bmp": a stretch of drawn country under the game's name.
QImage DrawCover();

} // namespace art
