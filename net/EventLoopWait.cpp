// Waiting on the event loop with a bound.
#include "EventLoopWait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

bool RunEventsUntil(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake; // wakes the loop, so that the time-out is seen even when nothing happens
    wake.start(5);
    QEventLoop loop;
    while (clock.elapsed() < milliseconds) {
        if (done())
            return true;
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}
