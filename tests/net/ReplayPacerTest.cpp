// The replay's pace: the speed table, pausing, the pending report pause and the status text.
#include "ReplayPacer.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplayPacer, EachSpeedSetsItsThreeDelaysAndStatusText)
{
    struct Row {
        ReplayPacer::Speed speed;
        ReplayPacer::Delays delays;
        const char* suffix;
    };
    const Row rows[] = {{ReplayPacer::Speed::Top, {25, 200, 500}, " (Replay: Top Speed)"},
                        {ReplayPacer::Speed::Fast, {150, 400, 1000}, " (Replay: Fast Speed)"},
                        {ReplayPacer::Speed::Medium, {300, 600, 1500}, " (Replay: Medium Speed)"},
                        {ReplayPacer::Speed::Slow, {600, 800, 2000}, " (Replay: Slow Speed)"}};
    ReplayPacer pacer;
    pacer.Start();
    EXPECT_EQ(pacer.StatusSuffix(), " (Replay: Medium Speed)");
    for (const Row& row : rows) {
        EXPECT_EQ(pacer.SetSpeed(row.speed), -1);
        EXPECT_EQ(pacer.CurrentDelays(), row.delays);
        EXPECT_EQ(pacer.StatusSuffix(), row.suffix);
    }
}

TEST(ReplayPacer, MovesWaitTheFirstDelayAndReportsOnTheMapTheirPendingPause)
{
    ReplayPacer pacer;
    pacer.Start();
    EXPECT_EQ(pacer.DelayAfter('x'), 300);
    EXPECT_EQ(pacer.DelayAfter('o'), 300);
    EXPECT_EQ(pacer.DelayAfter('f'), 0); // no report on the map before it
    EXPECT_EQ(pacer.PendingDelay(), 0);
    EXPECT_EQ(pacer.DelayAfter('B', true), 0);
    EXPECT_EQ(pacer.DelayAfter('f'), 0);
    EXPECT_EQ(pacer.PendingDelay(), 600);
    EXPECT_EQ(pacer.DelayAfter('B', true), 600);
    EXPECT_EQ(pacer.PendingDelay(), 0);
    EXPECT_EQ(pacer.DelayAfter('a'), 0);
    EXPECT_EQ(pacer.PendingDelay(), 1500);
    EXPECT_EQ(pacer.DelayAfter('B', false), 0); // a report of several lines never pauses
    EXPECT_EQ(pacer.DelayAfter('g'), 0);
}

TEST(ReplayPacer, ASpeedCommandWhilePausedResumesWithTheWaitingStep)
{
    ReplayPacer pacer;
    pacer.Start();
    pacer.Armed(300);
    EXPECT_EQ(pacer.TogglePause(), -1);
    EXPECT_EQ(pacer.StatusSuffix(), " (Replay: Paused)");
    EXPECT_EQ(pacer.SetSpeed(ReplayPacer::Speed::Top), 300);
    EXPECT_FALSE(pacer.Paused());
    EXPECT_EQ(pacer.StatusSuffix(), " (Replay: Top Speed)");
    pacer.TogglePause();
    EXPECT_EQ(pacer.TogglePause(), 300);
}

} // namespace
