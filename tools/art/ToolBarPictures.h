// The pictures of the toolbar's commands, one painter per command id: those that give
// orders (the common row, the unit and combat commands) and those that show things (the
// reports, the map's displays and the highlights).
#pragma once

#include "ToolBarGlyph.h"

#include <map>

namespace art {

using ToolBarPainter = void (*)(ToolBarGlyph& g);
using ToolBarPictureTable = std::map<unsigned, ToolBarPainter>;

const ToolBarPictureTable& OrderPictures();
const ToolBarPictureTable& DisplayPictures();

// Paints the picture of the command into the cell; false when the command has none.
bool PaintToolBarPicture(QPainter& p, unsigned id, const QRect& cell, bool pressed);
bool HasToolBarPicture(unsigned id);

} // namespace art
