// The week of the year that enters every reproducible seed, fixed for tests whose dice
// must not depend on today's date.
#pragma once

#include "GameClock.h"

#include <chrono>
#include <ctime>

// Noon of 14 June 2026, a day in the middle of the year's 24th week in every time zone.
inline void FixWeekOfYear()
{
    std::tm day{};
    day.tm_year = 2026 - 1900;
    day.tm_mon = 5;
    day.tm_mday = 14;
    day.tm_hour = 12;
    const auto noon = std::chrono::system_clock::from_time_t(std::mktime(&day));
    GameClock::SetSource([noon] { return noon; });
}
