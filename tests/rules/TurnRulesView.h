// The tests' view of the rule layers from the retreat to the isolation layer: their views
// stacked on an engine of the isolation layer or above.
#pragma once

#include "CommandView.h"
#include "IsolationView.h"
#include "RetreatView.h"
#include "RoutView.h"
#include "SightView.h"
#include "SpottedView.h"
#include "SupplyView.h"

template <typename Engine>
using TurnRulesView = RetreatView<SightView<SpottedView<RoutView<SupplyView<CommandView<IsolationView<Engine>>>>>>>;
