// The tests' view of the path-finder layer: the queries, the switches and the state that the
// layer keeps to itself or to the layers above it, published for the tests of an engine of that
// layer or above.
#pragma once

#include "MinPath.h"

template <typename Engine> class MinPathView : public Engine {
public:
    using MinPath::SetResetSolver;
    using MinPath::SetShareNodes;
    using MinPath::SlowPath;
    using MinPath::Solver;
    void ForgetKeptAnswers() { this->_keptAnswers.Forget(); }
};
