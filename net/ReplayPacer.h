// The pace of a replay: the three pauses of the chosen speed, the pause pending after a fire
// or melee report, the delay of the step that waits, and the text the status bar shows.
#pragma once

#include <array>
#include <string>

class ReplayPacer {
public:
    enum class Speed { Top, Fast, Medium, Slow };
    // After a unit change or move, after a fire report, after a melee report.
    using Delays = std::array<int, 3>;

    static Delays DelaysOf(Speed speed);

    // A new replay: medium speed, nothing pending, running.
    void Start();
    // The delays of the speed; a paused replay resumes with the delay of its waiting step,
    // which the answer gives (nothing to arm: -1).
    int SetSpeed(Speed speed);
    // Pauses or resumes; on resuming answers the delay to arm, else -1.
    int TogglePause();
    // The delay to arm after the dispatcher applied a message with this letter; reportOnMap
    // tells, for 'B', whether the report was shown as text on the map.
    int DelayAfter(char letter, bool reportOnMap = false);
    // The delay the armed step waits for.
    void Armed(int milliseconds) { _current = milliseconds; }

    const Delays& CurrentDelays() const { return _delays; }
    int PendingDelay() const { return _pending; }
    int CurrentDelay() const { return _current; }
    bool Paused() const { return _paused; }
    // " (Replay: Medium Speed)", " (Replay: Paused)", ...
    std::string StatusSuffix() const;

private:
    Delays _delays = DelaysOf(Speed::Medium);
    int _pending = 0;
    int _current = 0;
    bool _paused = false;
    bool _lastReportOnMap = false;
};
