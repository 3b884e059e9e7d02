// The MinPath layer of the engine object: fast, cautious and short paths, charge routes and reachable hexes.
#pragma once

#include "Scenario.h"

class MinPath : public Scenario {
public:
    MinPath() = default;
    ~MinPath() override = default;
};
