// A window's numbered timers: each runs until it is killed and calls the owner's handler
// with its number every time it elapses. Setting a running timer again restarts it.
#pragma once

#include <functional>

class TimerTable {
public:
    using Handler = std::function<void(int id)>;

    virtual ~TimerTable() = default;

    // Starts (or restarts) timer id with the given period.
    virtual void Set(int id, int milliseconds) = 0;
    // Stops timer id; a timer that is not running is left alone.
    virtual void Kill(int id) = 0;
    virtual bool IsRunning(int id) const = 0;

    // The function called with the number of each timer that elapses.
    void SetHandler(Handler handler) { _handler = std::move(handler); }

protected:
    void Elapsed(int id)
    {
        if (_handler)
            _handler(id);
    }

private:
    Handler _handler;
};
