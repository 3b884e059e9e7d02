// The two process-wide generators.
#include "RandomGlobals.h"

RandomMTW _randomMTW;
RandomSC _randomSC;
