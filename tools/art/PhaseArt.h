// The pictures of the turn's course: the phase banner's sheet and the splashes of a
// battle's end.
#pragma once

#include <QImage>

namespace art {

// "Screens/phasebox.bmp": five columns (turn, movement, defensive fire, offensive fire,
// melee) by two rows (the French side moving, the allies moving) of 266 x 137 cells
// starting at (1 + 266 c, 1 + 137 r), each with "Turn" and "of" beside the places where
// the window writes the turn and the last turn.
QImage DrawPhaseBox();
// "Screens/fvictory.bmp" (0), "avictory.bmp" (1) and "draw.bmp" (2).
QImage DrawEndSplash(int kind);

} // namespace art
