// The TripFire layer of the engine object: opportunity fire at enemies that enter a unit's reach.
#pragma once

#include "Melee.h"

class TripFire : public Melee {
public:
    TripFire() = default;
    ~TripFire() override = default;
};
