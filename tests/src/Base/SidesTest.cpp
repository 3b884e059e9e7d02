// The side helpers: the other side, the side of a nation slot and the side names.
#include "Sides.h"

#include "Startup.h"

#include <gtest/gtest.h>

TEST(Sides, OtherSideAndSideOfSlot)
{
    struct Case {
        int value, otherSide, sideOfSlot;
    };
    const Case cases[] = {{-1, -1, -1}, {0, 1, 1}, {1, 0, 0}, {2, -1, 1}, {5, -1, 1}, {-2, -1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(OtherSide(c.value), c.otherSide) << c.value;
        EXPECT_EQ(SideOfSlot(c.value), c.sideOfSlot) << c.value;
    }
}

TEST(Sides, SideNamesFollowTheSecondSidesName)
{
    EXPECT_STREQ(SideName(0), "French");
    EXPECT_STREQ(SideName(1), "Allies");
    EXPECT_STREQ(SideName(2), "Unknown");
    EXPECT_STREQ(SideName(-1), "Unknown");
    _secondSideName = "Coalition";
    EXPECT_STREQ(SideName(1), "Coalition");
}
