// The computer opponent's map-wide pass: what no order covers.
#include "AIMove.h"

bool AIMove::MapPass(XCList<HexPos>&) { return false; }
