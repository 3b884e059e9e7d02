// The tests' view of the isolation layer: the report and the state that the layer keeps to
// itself or to the layers above it, published for the tests of an engine of that layer or above.
#pragma once

#include "Isolation.h"

template <typename Engine> class IsolationView : public Engine {
public:
    using Isolation::_isolatedCount;
    using Isolation::IsolatedHeader;
    using Isolation::IsolationReport;
};
