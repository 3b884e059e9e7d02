// Numbered timers driven by a clock that only moves when told to, so that what a window
// does on its timers can be followed step by step without waiting.
#pragma once

#include "TimerTable.h"

#include <cstdint>
#include <map>

class ManualTimerTable : public TimerTable {
public:
    void Set(int id, int milliseconds) override;
    void Kill(int id) override;
    bool IsRunning(int id) const override;

    // Moves the clock on; every timer that elapses on the way is handled in time order
    // (timers due at the same moment by number), each as often as it elapses.
    void Advance(int milliseconds);
    std::int64_t Now() const { return _now; }
    // The period of a running timer, 0 for one that is not running.
    int Period(int id) const;

private:
    struct Running {
        int period;
        std::int64_t due;
    };

    std::map<int, Running> _running;
    std::int64_t _now = 0;
};
