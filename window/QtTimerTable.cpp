// Numbered timers over QTimer.
#include "QtTimerTable.h"

// Keeps one repeating QTimer per id, created on the first Set and reused by later ones.
void QtTimerTable::Set(int id, int milliseconds)
{
    std::unique_ptr<QTimer>& timer = _timers[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, [this, id] { Elapsed(id); });
    }
    timer->start(milliseconds);
}

void QtTimerTable::Kill(int id)
{
    const auto found = _timers.find(id);
    // Stopping without erasing keeps the QTimer alive when a handler kills its own timer during
    // the timeout signal.
    if (found != _timers.end())
        found->second->stop();
}

bool QtTimerTable::IsRunning(int id) const
{
    const auto found = _timers.find(id);
    return found != _timers.end() && found->second->isActive();
}
