// The victory count of a battle as it stands.
#include "VictoryTally.h"

#include "Control.h"
#include "InfoRowTexts.h"
#include "Sides.h"

namespace {

long LossPoints(const Casualties& c, int side)
{
    // Widening the first operand makes the whole sum run in long, since the additions go from left
    // to right.
    return static_cast<long>(c.infantryPoints[side]) + c.cavalryPoints[side] + c.artilleryPoints[side] +
           c.wagonPoints[side] + c.leaderPoints[side];
}

} // namespace

VictoryTally VictoryTally::Of(const Control& engine)
{
    VictoryTally tally;
    // Anything but 1 counts as side 0, which keeps the value a valid index into lossPoints.
    tally.firstSide = engine._parameters._firstSide == 1 ? 1 : 0;
    tally.objectivePoints = engine.VictoryPoints();
    engine.CasualtySummary(tally.casualties);
    for (int side = 0; side < 2; ++side) {
        tally.lossPoints[side] = LossPoints(tally.casualties, side);
    }
    // Losses of the other side add, the first side's own subtract: 30 objective points, 50 enemy
    // and 20 own loss points make 60.
    tally.total =
        tally.objectivePoints + tally.lossPoints[OtherSide(tally.firstSide)] - tally.lossPoints[tally.firstSide];
    for (int i = 0; i < 4; ++i) {
        tally.levels[i] = engine._victoryLevels[static_cast<std::size_t>(i)];
    }
    tally.outcome = VictoryOutcome(tally.total, tally.levels);
    return tally;
}

// Judged from side 0's view: outcome 4 with side 1 first gives code 0, hence "avictory".
const char* VictoryTally::SplashName() const
{
    const int code = ResultCode();
    if (code == 2) {
        return "draw";
    }
    return code > 2 ? "fvictory" : "avictory";
}
