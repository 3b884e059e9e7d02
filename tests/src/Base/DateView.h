// The tests' view of the calendar value: the steps, the hour count and the names that the
// value keeps to itself or to the engine layers built on it, published for its tests.
#pragma once

#include "Date.h"

template <typename Engine> class DateView : public Engine {
public:
    using Engine::Engine;
    // The date's own reset; the layers above answer Reset with their own.
    void ResetDate() { Date::Reset(); }
    using Date::AddMinutes;
    using Date::HoursSince;
    using Date::MeridiemSuffix;
    using Date::MonthName;
};

// A calendar value with its hidden members published, for the tests of the value itself.
using TestDate = DateView<Date>;
