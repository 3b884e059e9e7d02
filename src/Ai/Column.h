// The Column layer of the engine object: a whole body of troops moved with one player command.
#pragma once

#include "MinPath.h"

class Column : public MinPath {
public:
    Column() = default;
    ~Column() override = default;
};
