// The tests' view of the retreat layer: the helpers that the layer keeps to itself or to the
// layers above it, published for the tests of an engine of that layer or above.
#pragma once

#include "Retreat.h"

template <typename Engine> class RetreatView : public Engine {
public:
    using Retreat::EnemyDistance;
    using Retreat::HexFormation;
    using Retreat::IsRetreatStep;
    using Retreat::OrgCentreNear;
    using Retreat::RetreatFromZoc;
    using Retreat::RetreatOrEliminate;
};
