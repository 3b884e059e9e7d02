// The tests' view of the fatigue layer: the fatigue steps, their constants and the parameter
// file's error, published for the tests of an engine of that layer or above.
#pragma once

#include "Fatigue.h"

template <typename Engine> class FatigueView : public Engine {
public:
    using Engine::Engine;
    using Fatigue::AddFatigue;
    using Fatigue::ChargeMoveFatigue;
    using Fatigue::CombatFatigue;
    using Fatigue::ExhaustedFatigue;
    using Fatigue::LossFatigue;
    using Fatigue::MoveFatigue;
    using Fatigue::NightActivityFatigue;
    using Fatigue::ParameterLoadError;
    using Fatigue::RandomFatigue;
    using Fatigue::TiredFatigue;
    using Fatigue::WorkFatigue;
};
