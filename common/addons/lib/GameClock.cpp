// The wall clock: the system clock, or the source a test put in its place.
#include "GameClock.h"

// Now asks the one stored source or, when that is empty, the system clock. LocalNow and
// Milliseconds each take a reading of their own, so two calls may fall in different seconds.
GameClock::Source& GameClock::CurrentSource()
{
    static Source source;
    return source;
}

GameClock::TimePoint GameClock::Now()
{
    const Source& source = CurrentSource();
    return source ? source() : std::chrono::system_clock::now();
}

std::tm GameClock::LocalNow()
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(Now());
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

int GameClock::Milliseconds()
{
    const auto sinceEpoch = Now().time_since_epoch();
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    // The second modulo keeps times before the epoch in range: -1 gives -1 + 1000, then 999.
    return static_cast<int>(((millis % 1000) + 1000) % 1000);
}

void GameClock::SetSource(Source source) { CurrentSource() = std::move(source); }
