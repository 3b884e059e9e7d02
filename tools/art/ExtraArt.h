// The picture beside the map's: the cover.
#pragma once

#include "ArtCanvas.h"

namespace art {

// "Screens/cover.bmp": a stretch of drawn country under the game's name.
QImage DrawCover();

} // namespace art
