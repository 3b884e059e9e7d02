// The manual clock's timers: periods, restarts, kills from inside a handler and the order
// of timers due together.
#include "ManualTimerTable.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Fired = std::vector<std::pair<int, std::int64_t>>;

TEST(ManualTimerTable, TimersElapseInTimeOrderUntilKilled)
{
    ManualTimerTable timers;
    Fired fired;
    timers.SetHandler([&](int id) { fired.emplace_back(id, timers.Now()); });
    timers.Set(2, 30);
    timers.Set(1, 20);
    timers.Advance(65);
    EXPECT_EQ(fired, (Fired{{1, 20}, {2, 30}, {1, 40}, {1, 60}, {2, 60}}));
    EXPECT_EQ(timers.Now(), 65);
    timers.Kill(1);
    timers.Kill(7);
    fired.clear();
    timers.Advance(30);
    EXPECT_EQ(fired, (Fired{{2, 90}}));
    EXPECT_FALSE(timers.IsRunning(1));
    EXPECT_EQ(timers.Period(2), 30);
    EXPECT_EQ(timers.Period(1), 0);
}

TEST(ManualTimerTable, SettingAgainRestartsAndAHandlerMayKillItsTimer)
{
    ManualTimerTable timers;
    Fired fired;
    timers.SetHandler([&](int id) {
        fired.emplace_back(id, timers.Now());
        timers.Kill(id); // a one-shot timer, as the windows use them
    });
    timers.Set(5, 100);
    timers.Advance(60);
    timers.Set(5, 100);
    timers.Advance(99);
    EXPECT_TRUE(fired.empty());
    timers.Advance(500);
    EXPECT_EQ(fired, (Fired{{5, 160}}));
    EXPECT_FALSE(timers.IsRunning(5));
}

} // namespace
