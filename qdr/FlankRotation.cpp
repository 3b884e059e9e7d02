// The flank buttons of an extended line.
#include "FlankRotation.h"

Direction FlankDirection(Direction facing, bool left) { return facing.Rotate(left ? -1 : 2); }
