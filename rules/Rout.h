// The Rout layer of the engine object: disorder and rout checks, rally, fatigue recovery and rout movement.
#pragma once

#include "Target.h"

class Rout : public Target {
public:
    Rout() = default;
    ~Rout() override = default;
};
