// The computer opponent's skirmishers: screens deployed, moved and recalled.
#include "AIMove.h"

bool AIMove::ScreenScan(AIOrder&, XCList<HexPos>&) { return false; }
bool AIMove::SkirmisherAction(UnitState&, XCList<HexPos>&) { return false; }
bool AIMove::RecallSkirmishers(int, int, XCList<HexPos>&, bool) { return false; }
