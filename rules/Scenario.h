// The Scenario layer of the engine object: a battle started and each phase processed with its report.
#pragma once

#include "Isolation.h"

class Scenario : public Isolation {
public:
    Scenario() = default;
    ~Scenario() override = default;
};
