// The tests' view of the engine object: the views of its rule and computer-opponent layers
// stacked on Control, so that a test reaches each layer's helpers and state through one engine type.
#pragma once

#include "AIMoveView.h"
#include "AIView.h"
#include "Control.h"
#include "MeleeView.h"
#include "RulesView.h"
#include "TargetView.h"
#include "TripFireView.h"

using ControlView = AIMoveView<AIView<TripFireView<MeleeView<TargetView<RulesView<Control>>>>>>;
