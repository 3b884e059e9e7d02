// The tests' view of the computer opponent's fire step: the helpers and the state that the
// layer keeps to itself, published for the tests of an engine of that layer or above.
#pragma once

#include "AIFire.h"

template <typename Engine> class AIFireView : public Engine {
public:
    using AIFire::_firer;
    using AIFire::_fireStepReport;
    using AIFire::_fireTarget;
    using AIFire::_refusedFirers;
    using AIFire::_targetIndex;
    using AIFire::_unitNumber;
    using AIFire::CanTargetUnit;
    using AIFire::ChooseTarget;
    using AIFire::ChooseTargetUnit;
    using AIFire::CollectFirers;
    using AIFire::ExpectedFire;
    using AIFire::FireSeed;
    using AIFire::Reach;
    using AIFire::SelectionCanFireAt;
};
