// The replay's pacing rules and speeds.
#include "ReplayPacer.h"

// Works out how long a replay waits after each message. A fire or melee letter only stores its
// pause in _pending, and the next 'B' shown on the map hands it out and clears it. The caller
// passes the delay it arms to Armed, because resuming answers that value.
ReplayPacer::Delays ReplayPacer::DelaysOf(Speed speed)
{
    switch (speed) {
    case Speed::Top: return {25, 200, 500};
    case Speed::Fast: return {150, 400, 1000};
    case Speed::Medium: return {300, 600, 1500};
    case Speed::Slow: return {600, 800, 2000};
    }
    return {300, 600, 1500};
}

void ReplayPacer::Start() { *this = ReplayPacer(); }

int ReplayPacer::SetSpeed(Speed speed)
{
    _delays = DelaysOf(speed);
    if (!_paused)
        return -1;
    _paused = false;
    return _current;
}

int ReplayPacer::TogglePause()
{
    _paused = !_paused;
    return _paused ? -1 : _current;
}

int ReplayPacer::DelayAfter(char letter, bool reportOnMap)
{
    switch (letter) {
    case 'o':
    case 'x': return _delays[0];
    case 'f':
    case 'a':
        // The flag comes from the previous 'B'; at medium speed 'f' then stores 600.
        if (_lastReportOnMap)
            _pending = _delays[letter == 'f' ? 1 : 2];
        return 0;
    case 'B': {
        _lastReportOnMap = reportOnMap;
        if (!reportOnMap)
            return 0;
        const int delay = _pending;
        _pending = 0;
        return delay;
    }
    default: return 0;
    }
}

std::string ReplayPacer::StatusSuffix() const
{
    if (_paused)
        return " (Replay: Paused)";
    // The first delay identifies the speed, so these cases must match DelaysOf.
    switch (_delays[0]) {
    case 25: return " (Replay: Top Speed)";
    case 150: return " (Replay: Fast Speed)";
    case 600: return " (Replay: Slow Speed)";
    default: return " (Replay: Medium Speed)";
    }
}
