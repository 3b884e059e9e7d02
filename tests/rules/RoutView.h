// The tests' view of the morale layer: the phase rules and the checks that the layer keeps to
// itself or to the layers above it, published for the tests of an engine of that layer or above.
#pragma once

#include "Rout.h"

template <typename Engine> class RoutView : public Engine {
public:
    using Rout::CountLine;
    using Rout::DisorderChecks;
    using Rout::DisorderMarkedUnits;
    using Rout::EndOfTurn;
    using Rout::Rally;
    using Rout::RecoverFatigue;
    using Rout::RoutCheck;
    using Rout::RoutPhase;
};
