// The tests' view of the rule layers: the views of the battle-state, the counting and the
// movement layers stacked on an engine of the movement layer or above.
#pragma once

#include "CountView.h"
#include "ForcesView.h"
#include "LowerRulesView.h"
#include "MoveView.h"

template <typename Engine> using RulesView = MoveView<CountView<LowerRulesView<Engine>>>;
