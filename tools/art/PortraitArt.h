// The panel's pictures of people: unit pictures, leader portraits, anonymous faces and the
// unidentified stack, painted as small miniatures in the nation's uniform.
#pragma once

#include "UnitArt.h"

namespace art {

// Paints cell of one of the four portrait files from the cell's top-left.
void PaintPortrait(QPainter& p, ArtFile file, int cell, double w, double h);

} // namespace art
