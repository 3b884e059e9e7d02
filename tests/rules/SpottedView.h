// The tests' view of the spotting layer: the helpers and the state that the layer keeps to
// itself or to the layers above it, published for the tests of an engine of that layer or above.
#pragma once

#include "Spotted.h"

template <typename Engine> class SpottedView : public Engine {
public:
    using Spotted::_changed;
    using Spotted::_previous;
    using Spotted::IsHexSpotted;
    using Spotted::NearestVisibleDistance;
    using Spotted::NeighbourOfSide;
    using Spotted::RecomputeAll;
    using Spotted::RecomputeAndListChanges;
    using Spotted::SpotFrom;
};
