// The Sight layer of the engine object: whether one hex can be seen from another.
#pragma once

#include "Retreat.h"

class Sight : public Retreat {
public:
    Sight() = default;
    ~Sight() override = default;
};
