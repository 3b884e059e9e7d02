// The flank buttons of an extended line: a unit's front covers the hexsides of its facing
// and the next one clockwise, so the hexes beside its front lie one step counter-clockwise
// (left) and two steps clockwise (right) of its facing.
#pragma once

#include "Direction.h"

// The direction of the hex beside the front of a unit facing `facing`; None stays None.
Direction FlankDirection(Direction facing, bool left);
