// The sound player's failure handler of the game: each failure is logged and shown in
// a message box captioned with the application's name, on the user-interface thread,
// whichever thread reported it.
#pragma once

#include "XCSoundDS.h"

SoundFailureHandler SoundFailureBoxes();
