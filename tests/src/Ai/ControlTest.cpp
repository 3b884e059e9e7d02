// The Control layer: modes and the computer-side test.
#include "Control.h"

#include <gtest/gtest.h>

TEST(Control, BothSidesBeginManual)
{
    Control engine;
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(engine.AIMode(side), AI::Manual);
        EXPECT_FALSE(engine.HasFogOfWar(side));
        EXPECT_FALSE(engine.IsComputerSide(side));
    }
}
