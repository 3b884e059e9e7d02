// The movement allowances of units by kind, arm and state, from the battle's parameter table.
#pragma once

#include "ParameterData.h"
#include "UnitState.h"

// Mounted cavalry's allowance: light cavalry gets a fifth more than heavy.
int CavalryAllowance(const ParameterData& table, const UnitState& unit);
// The hexes a unit may move in one phase; reduced (or a disordered unit) moves at the
// disorder fraction of it.
int MovementAllowance(const ParameterData& table, const UnitState& unit, bool reduced);
