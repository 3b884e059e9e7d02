// The turn phase: construction, the phase sequence of the three kinds of play, the
// turn texts and the battle-file form.
#include "Phase.h"

#include "Sides.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr std::array<const char*, 4> kPhaseNames = {"Movement Phase", "Defensive Fire Phase", "Offensive Fire Phase",
                                                    "Melee Phase"};

bool IsSide(int side) { return side == 0 || side == 1; }

bool IsPhaseNumber(int phase) { return phase >= MovementPhase && phase <= MeleePhase; }

} // namespace

Phase::Phase() : _localControl(1), _replaying(0), _aiActive(0) { ResetTurn(0, MovementPhase); }

Phase::Phase(int side, int phase, const Date& date) : Date(date), _localControl(1), _replaying(0), _aiActive(0)
{
    ResetTurn(side, phase);
}

Phase::Phase(const Phase& other)
    : Date(other),
      _side(other._side),
      _phase(other._phase),
      _turn(other._turn),
      _lastTurn(other._lastTurn),
      _localControl(1),
      _replaying(0),
      _aiActive(0)
{
}

Phase& Phase::operator=(const Phase& other)
{
    Date::operator=(other);
    _side = other._side;
    _phase = other._phase;
    _turn = other._turn;
    _lastTurn = other._lastTurn;
    return *this;
}

// The control bytes stay: the window layers own them, and a battle opened while they
// are set (a replay, an A/I run) must not lose them.
void Phase::Reset()
{
    Date::Reset();
    ResetTurn(0, MovementPhase);
}

void Phase::ResetTurn(int side, int phase)
{
    _side = side;
    _phase = phase;
    _turn = 1;
    _lastTurn = 1;
}

void Phase::SetTurnPosition(int side, int phase, int turn, int lastTurn)
{
    _side = side;
    _phase = phase;
    _turn = turn;
    _lastTurn = lastTurn;
}

bool Phase::Advance(int firstSide, int minutesPerTurn, bool manualDefensiveFire, bool meleeResolution)
{
    if (manualDefensiveFire)
        return AdvanceByPhases(firstSide, minutesPerTurn);
    if (meleeResolution)
        return AdvanceWithMelee(firstSide, minutesPerTurn);
    // Turn-based play: every step ends the side's part of the turn.
    return EndSideTurn(firstSide, minutesPerTurn);
}

bool Phase::AdvanceByPhases(int firstSide, int minutesPerTurn)
{
    switch (_phase) {
    case MovementPhase:
        _phase = DefensiveFirePhase;
        _side = OtherSide(_side);
        return true;
    case DefensiveFirePhase:
        _phase = OffensiveFirePhase;
        _side = OtherSide(_side);
        return true;
    case OffensiveFirePhase: _phase = MeleePhase; return true;
    default:
        // The melee phase, or a value outside the table, ends the side's part of the turn.
        return EndSideTurn(firstSide, minutesPerTurn);
    }
}

bool Phase::AdvanceWithMelee(int firstSide, int minutesPerTurn)
{
    if (_phase == MovementPhase) {
        _phase = MeleePhase;
        return true;
    }
    // A fire phase left over from phase-based play ends the side's turn like the melee
    // phase, and the last turn ends the battle there as well.
    return EndSideTurn(firstSide, minutesPerTurn);
}

// A turn beyond the last one (from a file, or after the rules changed) ends the battle
// too, instead of letting it run on for ever.
bool Phase::IsLastPlayerTurn(int firstSide) const { return _side != firstSide && _turn >= _lastTurn; }

bool Phase::EndSideTurn(int firstSide, int minutesPerTurn)
{
    if (IsLastPlayerTurn(firstSide))
        return false;
    if (_side != firstSide) {
        EndTurn(firstSide, minutesPerTurn);
        return true;
    }
    _phase = MovementPhase;
    _side = OtherSide(firstSide);
    return true;
}

void Phase::EndTurn(int firstSide, int minutesPerTurn)
{
    _phase = MovementPhase;
    _side = firstSide;
    ++_turn;
    AddMinutes(minutesPerTurn);
}

const char* Phase::PhaseName(int phase) { return IsPhaseNumber(phase) ? kPhaseNames[phase] : "Unknown"; }

const char* Phase::TurnWord(int phase, bool meleeResolution)
{
    return meleeResolution && phase == MeleePhase ? "Turn (Melee)" : "Turn";
}

XCString Phase::TurnText(bool manualDefensiveFire, bool meleeResolution) const
{
    XCString text = manualDefensiveFire ? PhaseName(_phase) : TurnWord(_phase, meleeResolution);
    text += ", Turn ";
    text += std::to_string(_turn).c_str();
    text += " of ";
    text += std::to_string(_lastTurn).c_str();
    return text;
}

std::ostream& Phase::Write(std::ostream& out) const
{
    Date::Write(out);
    for (const int value : {_side, _phase, _turn, _lastTurn}) {
        out.put(' ');
        WriteNumber(out, value);
    }
    return out;
}

std::istream& Phase::Read(std::istream& in)
{
    Date::Read(in);
    int side = 0;
    int phase = 0;
    int turn = 0;
    int lastTurn = 0;
    if (!(in >> side >> phase >> turn))
        return in;
    _turn = std::max(turn, 0);
    if (!(in >> lastTurn))
        return in;
    _lastTurn = lastTurn;
    if (!IsSide(side) || !IsPhaseNumber(phase)) {
        in.setstate(std::ios_base::failbit);
        return in;
    }
    _side = side;
    _phase = phase;
    return in;
}
