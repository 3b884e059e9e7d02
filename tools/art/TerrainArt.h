// The terrain pictures of the map: every cell of the 2D and 3D sheets, and the shore and
// stream pieces cut from rendered reference hexes.
#pragma once

#include "ArtCanvas.h"

namespace art {

// The finished sheet of the kind at the scale and season.
QImage DrawTerrainSheet(AtlasKind kind, AtlasScale scale, int season, const ArtOptions& options);

// One 2D feature cell (row and column of the features sheet) drawn around the painter's origin;
// the cover picture reuses it.
void PaintFeature2D(QPainter& p, const HexShape& hex, const Palette& pal, int column, int row, int level);
void PaintGround2D(QPainter& p, const HexShape& hex, const Palette& pal, int variant, double level);

} // namespace art
