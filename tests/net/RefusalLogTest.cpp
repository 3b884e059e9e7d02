// The log of refusals: an address's first refusal in full, the rest counted by reason into one
// summary a minute, and a shared summary for addresses beyond the limit.
#include "RefusalLog.h"

#include <gtest/gtest.h>

namespace {

TEST(RefusalLog, TheFirstRefusalIsWrittenAndTheRestAreSummedUpOnceAMinute)
{
    RefusalLog log(60000, 2);
    EXPECT_EQ(log.Note("10.0.0.2", "wrong session password", 0), "refused 10.0.0.2: wrong session password");
    for (int i = 1; i <= 300; ++i)
        EXPECT_FALSE(log.Note("10.0.0.2", i % 3 == 0 ? "wrong session password" : "waiting after wrong passwords", i));
    EXPECT_TRUE(log.Due(59999).empty());
    EXPECT_EQ(log.Due(60000), (std::vector<std::string>{"refused 10.0.0.2 300 more times in 60 s: waiting after wrong "
                                                        "passwords 200, wrong session password 100"}));
    // The next refusal opens a new minute with a line of its own.
    EXPECT_EQ(log.Note("10.0.0.2", "busy", 61000), "refused 10.0.0.2: busy");
    EXPECT_TRUE(log.Due(200000).empty()); // nothing more to sum up
}

TEST(RefusalLog, AddressesBeyondTheLimitShareASummaryAndCloseFlushesAll)
{
    RefusalLog log(60000, 2);
    EXPECT_TRUE(log.Note("a", "x", 0));
    EXPECT_TRUE(log.Note("b", "x", 0));
    EXPECT_EQ(log.Note("c", "x", 0), "refused c: x");
    EXPECT_FALSE(log.Note("d", "x", 0));
    EXPECT_FALSE(log.Note("a", "y", 0));
    EXPECT_EQ(log.Flush(1500), (std::vector<std::string>{"refused a 1 more times in 2 s: y 1",
                                                         "refused other addresses 1 more times in 2 s: x 1"}));
    EXPECT_TRUE(log.Note("a", "x", 2000)); // flushed: afresh
}

} // namespace
