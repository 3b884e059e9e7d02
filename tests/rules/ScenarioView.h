// The tests' view of the top rule layer: the helpers and the state that the layer keeps to
// itself or to the layers above it, published for the tests of an engine of that layer or above.
#pragma once

#include "Scenario.h"

template <typename Engine> class ScenarioView : public Engine {
public:
    using Scenario::_cursor;
    using Scenario::AddArrivalBoxes;
    using Scenario::BatteriesRecrewed;
    using Scenario::BreastworksBuilt;
    using Scenario::BreastworksHeader;
    using Scenario::BridgesHeader;
    using Scenario::BridgesRepaired;
    using Scenario::InitialWeather;
    using Scenario::LatestArrivalDate;
    using Scenario::LatestArrivalHex;
    using Scenario::OrgBoxAnchor;
    using Scenario::RandomBridgeDamage;
    using Scenario::RefreshOrgBoxes;
    using Scenario::ReserveArrivalsAmmo;
    using Scenario::ResetTurnState;
    using Scenario::SplitOversizedCavalry;
    using Scenario::SplitReinforcementCavalry;
    using Scenario::WeatherAdvance;
};
