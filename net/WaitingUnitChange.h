// What the rules can do to one unit of the side that is not moving while the other side plays:
// the unit as it stood and as a message of the moving player has it, judged by what a fire, a
// melee, an overrun or the start of a turn can leave of it. Such a unit may grow weaker, more
// tired, disordered, routed, marked or abandoned; it is never strengthened.
#pragma once

#include "UnitState.h"

class WaitingUnitChange {
public:
    // What has just happened to the waiting side's unit.
    enum class Cause {
        Combat,   // a fire, a melee, an overrun or a placed arrival of the moving side
        TurnStart // the rules run when the moving side's turn begins
    };

    // The same record: only its place inside the hex may differ.
    static bool Unchanged(const UnitState& before, const UnitState& after);
    // The same unit as the cause can leave it.
    static bool Harmed(const UnitState& before, const UnitState& after, Cause cause);
    // A record a move may overrun or a push-back drive out: a leader, a supply wagon, an
    // uncrewed unit, a gun or a skirmisher.
    static bool Overrunnable(const UnitState& record);

private:
    // The flag words of after keep every mark of before that the cause cannot take away and
    // gain none it cannot give.
    static bool FlagsHarmed(const UnitState& before, const UnitState& after, Cause cause);
    static bool SecondFlagsHarmed(const UnitState& before, const UnitState& after);
    // Facing may turn where a unit routs (it faces about), retreats or, as a skirmisher,
    // turns to fire.
    static bool FacingHarmed(const UnitState& before, const UnitState& after, Cause cause);
};
