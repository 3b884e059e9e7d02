// Registers the battle model's globals with the guard around every test: the map
// scrambler and the nation variant are put back, and the weapon names read from
// "weapon.dat" are forgotten, after each test.
#pragma once

#include "OrderOfBattle.h"
#include "ProcessGlobals.h"
#include "RotorScrambler.h"
#include "WeaponNames.h"

inline const bool baseGlobalsRestored = ProcessGlobals::AddSaver([] {
    return [scrambler = _mapScrambler, nationVariant = _nationVariant] {
        _mapScrambler = scrambler;
        _nationVariant = nationVariant;
        ForgetWeaponNames();
    };
});
