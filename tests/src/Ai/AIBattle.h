// The ground the computer opponent's test battles stand on: the rule tests' small battle under
// an engine of the path-finder's layer or above, made to repeat (the path clock stands still,
// opportunity fire offers its candidates in the order found, the tuning is the defaults, the
// engine's generator starts from a seed) and the generators put back after each test.
#pragma once

#include "AITuning.h"
#include "GameMath.h"
#include "HexPos.h"
#include "RandomGlobals.h"
#include "RulesBattle.h"

#include <chrono>
#include <vector>

namespace aibattle {

template <typename Engine> class AIBattle : public rulesbattle::RulesBattle<Engine> {
protected:
    AIBattle() : _savedSC(_randomSC), _savedMTW(_randomMTW) {}
    ~AIBattle() override
    {
        _randomSC = _savedSC;
        _randomMTW = _savedMTW;
    }

    // The engine's settings that make a test repeat; an engine below the computer
    // opponent's layer has no tuning to set.
    void Steady()
    {
        this->engine.SetPathClock([] { return std::chrono::nanoseconds(0); });
        OfferFireInOrderFound();
        if constexpr (requires { this->engine._tuning.fields; })
            this->engine._tuning.fields = AITuning::Defaults;
    }
    // Steady, with the engine's generator started from the seed.
    void Steady(int seed)
    {
        Steady();
        SeedRandom(seed, false);
    }

    // Opportunity fire offers its candidates in the order found.
    void OfferFireInOrderFound()
    {
        this->engine.SetCandidateOrder([](std::vector<HexPos>&) {});
    }
    // No opportunity fire at all: no candidate is offered.
    void OfferNoFire()
    {
        this->engine.SetCandidateOrder([](std::vector<HexPos>& hexes) { hexes.clear(); });
    }

private:
    RandomSC _savedSC;
    RandomMTW _savedMTW;
};

} // namespace aibattle
