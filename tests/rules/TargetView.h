// The tests' view of the ranged-fire layer: the helpers and the state that the layer keeps to
// itself or to the layers above it, published for the tests of an engine of that layer or above.
#pragma once

#include "Target.h"

template <typename Engine> class TargetView : public Engine {
public:
    // The fire layer's refusal text; the movement and melee layers keep refusals of their own
    // under the same name.
    XCString& FireRefusal() { return Target::_refusal; }
    const XCString& FireRefusal() const { return Target::_refusal; }
    using Target::_fireSeed;
    using Target::CanFireAt;
    using Target::ExpendAmmunition;
    using Target::FireStrength;
    using Target::FireValue;
    using Target::FlankFireModifier;
    using Target::HeavyLossCheck;
    using Target::IsPassThroughTarget;
    using Target::LeaderCheck;
    using Target::LossRoll;
    using Target::LossText;
    using Target::MinWeaponRange;
    using Target::RandomDivide;
    using Target::ScaleFire;
    using Target::TargetModifier;
    using Target::TerrainFireModifier;
    using Target::TurnTowards;
    using Target::WeaponRangeText;
};
