// The tests' view of the supply layer: the helpers that the layer keeps to itself or to the
// layers above it, published for the tests of an engine of that layer or above.
#pragma once

#include "Supply.h"

template <typename Engine> class SupplyView : public Engine {
public:
    using Supply::Resupply;
    using Supply::ResupplyAmount;
};
