// The tests' view of the melee layer: the helpers and the state that the layer keeps to itself
// or to the layers above it, published for the tests of an engine of that layer or above.
#pragma once

#include "Melee.h"

template <typename Engine> class MeleeView : public Engine {
public:
    // The melee layer's refusal text; the movement and fire layers keep refusals of their own
    // under the same name.
    const char* MeleeRefusal() const { return Melee::_refusal; }
    using Melee::AddAttackers;
    using Melee::CanBeginMelee;
    using Melee::OddsOutcomeKnown;
    using Melee::OddsRefused;
    using Melee::OddsShift;
};
