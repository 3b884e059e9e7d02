// One objective hex as the computer opponent's planning rates it.
#pragma once

#include "ForcesRecords.h"
#include "HexPos.h"

struct ObjectiveEntry {
    ObjectiveHex objective;
    HexPos hex{-1, -1};
    int rating = 0;
    // The rating scaled into 0..1 over the entries the enemy holds.
    double normalised = 0.0;
    bool contested = false;
};
