// The two process-wide generators that the dice draw from, both seeded from the
// clock during static initialisation. Used from the user-interface thread only.
#pragma once

#include "RandomMTW.h"
#include "RandomSC.h"

// Seeded again before every reproducible roll.
extern RandomMTW _randomMTW;
// Advances with every draw; for the rolls that need not be reproducible.
extern RandomSC _randomSC;
