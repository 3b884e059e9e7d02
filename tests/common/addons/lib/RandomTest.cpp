// Tests of the clock seed shared by the generators and of the two global generators.
#include "GameClock.h"
#include "RandomGlobals.h"
#include "RandomHolder.h"
#include "RandomMTW.h"
#include "RandomSC.h"

#include <gtest/gtest.h>

#include <chrono>
#include <type_traits>

static_assert(std::has_virtual_destructor_v<Random>, "holders delete generators through Random");

namespace {

class RandomClockSeed : public testing::Test {
protected:
    void TearDown() override { GameClock::SetSource({}); }

    static void PinMilliseconds(int millis)
    {
        const auto instant = GameClock::TimePoint(std::chrono::seconds(1700000000) + std::chrono::milliseconds(millis));
        GameClock::SetSource([instant] { return instant; });
    }
};

TEST_F(RandomClockSeed, IsTheMillisecondsShiftedBy16Bits)
{
    for (const int millis : {0, 1, 123, 999}) {
        PinMilliseconds(millis);
        EXPECT_EQ(RandomSC().Seed(), millis << 16) << millis;
        EXPECT_EQ(RandomMTW().Seed(), millis << 16) << millis;
    }
}

TEST_F(RandomClockSeed, SeedsTheGeneratorsThatHoldersMake)
{
    PinMilliseconds(7);
    RandomHolder made;
    RandomHolder fromNull(static_cast<Random*>(nullptr));
    for (const RandomHolder* holder : {&made, &fromNull}) {
        const auto* generator = dynamic_cast<const RandomMTW*>(&holder->Generator());
        ASSERT_NE(generator, nullptr);
        EXPECT_EQ(generator->Seed(), 7 << 16);
    }
}

// The globals are made from the clock as the program starts, and the guard around every
// test puts their seeds back, so they hold their start seeds whatever ran before; with
// the clock pinned, making them again the same way gives the seed start-up would give.
using RandomGlobals = RandomClockSeed;

TEST_F(RandomGlobals, StartWithClockSeedsAndTakeNewSeeds)
{
    EXPECT_EQ(_randomMTW.Seed() % 65536, 0);
    EXPECT_LT(_randomMTW.Seed(), 1000 << 16);
    EXPECT_EQ(_randomSC.Seed() % 65536, 0);
    EXPECT_LT(_randomSC.Seed(), 1000 << 16);

    PinMilliseconds(321);
    _randomMTW = RandomMTW();
    _randomSC = RandomSC();
    EXPECT_EQ(_randomMTW.Seed(), 321 << 16);
    EXPECT_EQ(_randomSC.Seed(), 321 << 16);

    _randomMTW.SetSeed(5489);
    EXPECT_DOUBLE_EQ(_randomMTW.Next(), 0.2409267116968391);
    _randomSC.SetSeed(0);
    EXPECT_EQ(_randomSC.Next(), 12345 * 0x1p-31);
}

} // namespace
