// The computer opponent's actions of single units.
#include "AIMove.h"

bool AIMove::ActWithUnit(UnitState&, AIOrder&, XCList<HexPos>&) { return false; }
bool AIMove::WithdrawRouted(UnitState&, XCList<HexPos>&) { return false; }
