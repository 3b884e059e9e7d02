// The Spotted layer of the engine object: the level at which each side sees every hex.
#pragma once

#include "Sight.h"

class Spotted : public Sight {
public:
    Spotted() = default;
    ~Spotted() override = default;
};
