// The Target layer of the engine object: fire checks, fire values and the resolution of fire.
#pragma once

#include "Spotted.h"

class Target : public Spotted {
public:
    Target() = default;
    ~Target() override = default;
};
