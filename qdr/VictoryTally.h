// The victory count of a battle as it stands: the first side's objective points, each
// side's loss points, the total against the battle's four levels and its outcome, with
// the result code and the splash of the end of a scenario.
#pragma once

#include "Forces.h"

#include <string>

class Control;

struct VictoryTally {
    int firstSide = 0;
    int objectivePoints = 0;
    Casualties casualties;
    // The sum of the five point values of each side's losses.
    long lossPoints[2] = {0, 0};
    long total = 0;
    int levels[4] = {0, 0, 0, 0};
    // 0 major defeat to 4 major victory of the first side.
    int outcome = 2;

    static VictoryTally Of(const Control& engine);
    // The outcome from side 0's point of view (the launcher's battle result).
    int ResultCode() const { return firstSide == 1 ? 4 - outcome : outcome; }
    // "fvictory", "avictory" or "draw".
    const char* SplashName() const;
};
