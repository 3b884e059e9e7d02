// The timers of a window in the running program: one QTimer for each timer number.
#pragma once

#include "TimerTable.h"

#include <QTimer>

#include <map>
#include <memory>

class QtTimerTable : public TimerTable {
public:
    void Set(int id, int milliseconds) override;
    void Kill(int id) override;
    bool IsRunning(int id) const override;

private:
    std::map<int, std::unique_ptr<QTimer>> _timers;
};
