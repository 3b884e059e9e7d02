// The tests' view of the opportunity-fire layer: the helpers and the state that the layer keeps
// to itself or to the layers above it, published for the tests of an engine of that layer or above.
#pragma once

#include "TripFire.h"

template <typename Engine> class TripFireView : public Engine {
public:
    using TripFire::_orderCandidates;
    using TripFire::_targetUnit;
    using TripFire::_tripCount;
    using TripFire::CandidateHexes;
    using TripFire::ClearTripFireMarks;
    using TripFire::TripChance;
    using TripFire::TripFireAllowed;
    using TripFire::TripFireChain;
    using TripFire::TripFireRange;
};
