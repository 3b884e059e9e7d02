// The turn phase of a battle: who is to move, in which phase, in which turn of how
// many, on top of the battle's current date; the sequence of phases by the rules.
#pragma once

#include "Date.h"
#include "XCString.h"

#include <cstdint>
#include <istream>
#include <ostream>

// The phases of a turn, as held in Phase::_phase.
enum PhaseNumber : int {
    // The side to move moves its units.
    MovementPhase = 0,
    // The defender fires at the moving side (phase-based play only).
    DefensiveFirePhase = 1,
    // The side whose turn it is fires.
    OffensiveFirePhase = 2,
    // The side whose turn it is resolves its melees.
    MeleePhase = 3,
};

class Phase : public Date {
public:
    Phase();
    Phase(int side, int phase, const Date& date);
    // Copies take the date, side, phase and turns, never the control bytes: a new copy
    // starts with 1, 0, 0 and an assigned phase keeps its own.
    Phase(const Phase& other);
    Phase& operator=(const Phase& other);
    ~Phase() override = default;

    // "Movement Phase" ... "Melee Phase" for 0 to 3, else "Unknown".
    static const char* PhaseName(int phase);

    int Side() const { return _side; }
    int CurrentPhase() const { return _phase; }
    int Turn() const { return _turn; }
    int LastTurn() const { return _lastTurn; }
    // Sets the side to move, the phase and the turns as they are given.
    void SetTurnPosition(int side, int phase, int turn, int lastTurn);

    // The side to move, 0 or 1; in the Defensive Fire phase the defender, who fires.
    int _side;
    // A PhaseNumber.
    int _phase;

protected:
    // The current turn, counted from 1.
    int _turn;
    // The turn after whose end the battle is over.
    int _lastTurn;

public:
    // Set by the window layers only; 1 when the local player may act for the side to move.
    std::uint8_t _localControl;
    // Set by the window layers only; 1 while a recorded battle is being replayed.
    std::uint8_t _replaying;
    // Set by the window layers only; 1 while the computer opponent's run is active.
    std::uint8_t _aiActive;

protected:
    // The default date, side 0, the movement phase, turn 1 of 1; the control bytes stay.
    void Reset();

    // Steps to the next phase under the battle's rules; false, with nothing changed,
    // when the battle's last turn is over.
    bool Advance(int firstSide, int minutesPerTurn, bool manualDefensiveFire, bool meleeResolution);

    // "Offensive Fire Phase, Turn 3 of 12", "Turn (Melee), Turn 3 of 12", "Turn, Turn 3 of 12".
    XCString TurnText(bool manualDefensiveFire, bool meleeResolution) const;

    // Writes the date, side, phase, turn and last turn, separated by blanks.
    std::ostream& Write(std::ostream& out) const;
    // Reads the form of Write. The turn and last turn are kept as each is read (a
    // negative turn as 0); the side and phase only when the whole line was good and
    // they are a side and a phase; otherwise the stream is marked failed.
    std::istream& Read(std::istream& in);

private:
    template <typename Engine> friend class PhaseView;

    // "Turn (Melee)" for the melee phase under melee resolution, else "Turn".
    static const char* TurnWord(int phase, bool meleeResolution);
    void ResetTurn(int side, int phase);
    // The side's part of the turn is over: the second side moves, or the turn ends;
    // false, with nothing changed, after the second side's part of the last turn.
    bool EndSideTurn(int firstSide, int minutesPerTurn);
    void EndTurn(int firstSide, int minutesPerTurn);
    bool IsLastPlayerTurn(int firstSide) const;
    bool AdvanceByPhases(int firstSide, int minutesPerTurn);
    bool AdvanceWithMelee(int firstSide, int minutesPerTurn);
};
