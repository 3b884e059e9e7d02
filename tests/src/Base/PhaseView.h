// The tests' view of the turn phase: the phase step, the turn texts, the battle-file form and
// the turn counters that the phase keeps to itself or to the engine layers built on it,
// published for the tests of the phase and of the engine layers built on it.
#pragma once

#include "Phase.h"

template <typename Engine> class PhaseView : public Engine {
public:
    using Engine::Engine;
    // The phase's own reset; the layers above answer Reset with their own.
    void ResetPhase() { Phase::Reset(); }
    // The phase's own line of a battle file, under names of their own beside the layers' writers.
    std::ostream& WritePhase(std::ostream& out) const { return Phase::Write(out); }
    std::istream& ReadPhase(std::istream& in) { return Phase::Read(in); }
    using Phase::_lastTurn;
    using Phase::_turn;
    using Phase::Advance;
    using Phase::TurnText;
    using Phase::TurnWord;
};

// A turn phase with its hidden members published, for the tests of the phase itself.
using TestPhase = PhaseView<Phase>;
