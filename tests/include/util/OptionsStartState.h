// Registers the settings with the guard around every test: after each test every
// option is back as the program starts with it (default value and previous value,
// unfired, no change callback, no guard), without running any callback.
#pragma once

#include "GameOptions.h"
#include "ProcessGlobals.h"

inline const bool optionsRestored = ProcessGlobals::AddSaver([] {
    return [] {
        for (GameOptions::SerializedOptionBase* option : GameOptions::RegistrationOrder()) {
            option->RestoreStartState();
        }
    };
});
