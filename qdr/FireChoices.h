// The choices of a fire that the window makes itself, as plain functions of the facts it
// gathers: which selected unit stands for the whole fire in its effects and messages, and
// which unit of the target hex a target number names.
#pragma once

#include "XCList.h"

#include <vector>

struct UnitState;

// The index into the selection of the unit whose fire effects stand for the fire: the
// last gun; without guns the first unit that is neither a leader, a supply wagon nor a
// skirmisher detachment; without such the last skirmisher detachment; 0 when only leaders
// and wagons fire. A null entry (a position outside the stack) is never chosen.
int RepresentativeFirer(const std::vector<const UnitState*>& selection);

// The 1-based number, counted among the hex's units that are no leaders, of the unit;
// 1 when it is none of them (or null).
int TargetNumberOf(const XCList<UnitState>& units, const UnitState* unit);
