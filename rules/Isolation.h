// The Isolation layer of the engine object: units cut off from their supply sources.
#pragma once

#include "Command.h"

class Isolation : public Command {
public:
    Isolation() = default;
    ~Isolation() override = default;
};
