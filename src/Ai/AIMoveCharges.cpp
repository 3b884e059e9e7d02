// The computer opponent's cavalry charges.
#include "AIMove.h"

bool AIMove::ChargeScan(AIOrder&, XCList<HexPos>&) { return false; }
