// The wall clock behind log time stamps, clock seeds and the week of the year.
// Tests replace its source so that nothing they check depends on today's date.
#pragma once

#include <chrono>
#include <ctime>
#include <functional>

class GameClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Source = std::function<TimePoint()>;

    static TimePoint Now();
    // Local broken-down time of Now().
    static std::tm LocalNow();
    // Milliseconds part (0 to 999) of Now().
    static int Milliseconds();
    // An empty source restores the system clock.
    static void SetSource(Source source);

private:
    static Source& CurrentSource();
};
