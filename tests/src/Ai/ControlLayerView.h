// The tests' view of the engine object's top layer: its planning steps and the planning queue
// and objective list, published for the tests of the engine object.
#pragma once

#include "Control.h"

template <typename Engine> class ControlLayerView : public Engine {
public:
    using Control::_need;
    using Control::_objectives;
    using Control::ApplyScript;
    using Control::ChooseAttackObjective;
    using Control::ChooseDefendObjective;
    using Control::Counterattack;
    using Control::DeriveSubOrders;
    using Control::DistributeArmy;
    using Control::DistributeFormation;
    using Control::FlankHexes;
    using Control::IsEligibleReserve;
    using Control::IsWeakened;
    using Control::NormaliseObjectives;
    using Control::OrderFor;
    using Control::PlanArrivals;
    using Control::RateObjectives;
    using Control::ReserveStep;
    using Control::StoreOrder;
    using Control::UnitValue;
    using Control::WithdrawWeakGroups;
};
