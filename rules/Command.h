// The Command layer of the engine object: leaders, command radius, the chain of command and undisorder rolls.
#pragma once

#include "Supply.h"

class Command : public Supply {
public:
    Command() = default;
    ~Command() override = default;
};
