// The tests' view of the contact layer: the fog-of-war question, the contact spotting and its
// range, published for the tests of an engine of that layer or above.
#pragma once

#include "Unknown.h"

template <typename Engine> class UnknownView : public Engine {
public:
    using Engine::Engine;
    using Unknown::ContactSpotRange;
    using Unknown::MarkSpotted;
    using Unknown::OpponentUsesFogOfWar;
    using Unknown::RevealAdjacent;
};
