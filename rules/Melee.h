// The Melee layer of the engine object: melees begun, joined and resolved.
#pragma once

#include "Rout.h"

class Melee : public Rout {
public:
    Melee() = default;
    ~Melee() override = default;
};
