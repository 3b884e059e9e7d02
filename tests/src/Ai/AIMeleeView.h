// The tests' view of the computer opponent's melee step: the helpers and the state that the
// layer keeps to itself or to the layers above it, published for the tests of an engine of
// that layer or above.
#pragma once

#include "AIMelee.h"

template <typename Engine> class AIMeleeView : public Engine {
public:
    using AIMelee::_meleeTarget;
    using AIMelee::ChargeRisk;
    using AIMelee::DefenderStrength;
};
