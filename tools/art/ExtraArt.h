// The picture beside the map's: the cover.
#pragma once

#include "ArtCanvas.h"

namespace art {

// "Screens/cover.bmp": a stretch of drawn country under the game's name.
QImage DrawCover();

} // namespace art

namespace art {

// The button pictures of a toolbar of type (3 small, 4 medium, 5 large; 0 none, one
// pixel) and category (-1 the static toolbar: one row; else two rows, the lower one
// pressed), one cell per button in the order of its table.
QImage DrawToolBarStrip(int type, int category);

} // namespace art
