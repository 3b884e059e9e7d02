// The tests' view of the engine object: the views of its rule and computer-opponent layers
// stacked on Control, so that a test reaches each layer's helpers and state through one engine type.
#pragma once

#include "AIFireView.h"
#include "AIMeleeView.h"
#include "AIMoveView.h"
#include "AIView.h"
#include "Control.h"
#include "ControlLayerView.h"
#include "MeleeView.h"
#include "RulesView.h"
#include "ScenarioView.h"
#include "TargetView.h"
#include "TripFireView.h"
#include "TurnRulesView.h"

// The rule layers' views from the fire layer up, stacked on an engine of the top rule layer or above.
template <typename Engine> using UpperRulesView = ScenarioView<TripFireView<MeleeView<TargetView<RulesView<Engine>>>>>;

using ControlView =
    TurnRulesView<ControlLayerView<AIMoveView<AIFireView<AIMeleeView<AIView<UpperRulesView<Control>>>>>>>;
