// The state of one hex saved before the player changed it: its units and its objective
// holder, put back when the player undoes the last movement.
#pragma once

#include "UnitState.h"
#include "XCList.h"

struct HexSnapshot {
    int x = -1;
    int y = -1;
    // An owned copy of the hex's unit list when the snapshot was made.
    XCList<UnitState> units;
    // The hex's objective holder (nation slot, -1 none) at that time.
    int holder = -1;
};
