// The Supply layer of the engine object: resupply of ammunition from wagons.
#pragma once

#include "TripFire.h"

class Supply : public TripFire {
public:
    Supply() = default;
    ~Supply() override = default;
};
