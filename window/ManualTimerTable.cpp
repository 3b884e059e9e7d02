// Timers of a manual clock.
#include "ManualTimerTable.h"

#include <algorithm>

void ManualTimerTable::Set(int id, int milliseconds)
{
    // A period below 1 ms elapses at every millisecond, as a system timer would.
    const int period = std::max(1, milliseconds);
    _running[id] = Running{period, _now + period};
}

void ManualTimerTable::Kill(int id) { _running.erase(id); }

bool ManualTimerTable::IsRunning(int id) const { return _running.count(id) != 0; }

int ManualTimerTable::Period(int id) const
{
    const auto found = _running.find(id);
    return found == _running.end() ? 0 : found->second.period;
}

void ManualTimerTable::Advance(int milliseconds)
{
    const std::int64_t end = _now + milliseconds;
    for (;;) {
        // The next timer to elapse; the handler may set or kill timers, so look again each time.
        auto next = std::min_element(_running.begin(), _running.end(),
                                     [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
        if (next == _running.end() || next->second.due > end)
            break;
        const int id = next->first;
        _now = next->second.due;
        next->second.due += next->second.period;
        Elapsed(id);
    }
    _now = end;
}
