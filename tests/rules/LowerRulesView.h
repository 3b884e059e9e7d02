// The tests' views of the battle-state layers and the lower rule layers, stacked on an engine
// of the layer each alias names or above: up to the undo layer, to the lowest rule layer, to
// the contact layer, to the leader-replacement layer and to the fatigue layer.
#pragma once

#include "ChangesView.h"
#include "FatigueView.h"
#include "ForcesView.h"
#include "ReplaceView.h"
#include "UndoView.h"
#include "UnitsView.h"
#include "UnknownView.h"

template <typename Engine> using UndoLayerView = UndoView<ChangesView<ForcesView<Engine>>>;
template <typename Engine> using UnitsLayerView = UnitsView<UndoLayerView<Engine>>;
template <typename Engine> using UnknownLayerView = UnknownView<UnitsLayerView<Engine>>;
template <typename Engine> using ReplaceLayerView = ReplaceView<UnknownLayerView<Engine>>;
template <typename Engine> using LowerRulesView = FatigueView<ReplaceLayerView<Engine>>;
