// The tests that keep the computer opponent's units in place.
#include "AIMove.h"

bool AIMove::IsFreeUnit(const Item*, const UnitState&, bool) const { return false; }
bool AIMove::HoldsObjective(const AIOrder&, int) const { return false; }
bool AIMove::HoldsPosition(const UnitState&, int, int) const { return true; }
int AIMove::FireReach(const UnitState&) const { return 0; }
int AIMove::LeaderRadius(const UnitState&) const { return 0; }
