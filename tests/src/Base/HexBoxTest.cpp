// Tests of hex boxes: growing, the centre, the text and the check against a map.
#include "HexBox.h"

#include "Map.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Checks HexBox, a rectangle of hexes written as minimum x, maximum x, minimum y, maximum y, with
// four times -1 standing for empty. The tests grow a box, send it through text and back, and
// compare it with the size of a map; this helper supplies the text for comparisons and failure
// messages.
std::string Written(const HexBox& box)
{
    std::ostringstream out;
    box.Write(out);
    return out.str();
}

TEST(HexBox, GrowsFromEmptyToHoldEveryHexAdded)
{
    HexBox box;
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_EQ(Written(box), "-1 -1 -1 -1");
    EXPECT_EQ(box.Centre(), HexPos(-1, -1));
    // The first hex must replace the -1 values; taking minimums with them would leave the box at
    // -1.
    box.Extend(3, 4);
    EXPECT_EQ(box, (HexBox{3, 3, 4, 4}));
    box.Extend(1, 9);
    EXPECT_EQ(box, (HexBox{1, 3, 4, 9}));
    EXPECT_EQ(Written(box), "1 3 4 9");
    // Halves are cut: (4 + 9) / 2 gives 6.
    EXPECT_EQ(box.Centre(), HexPos(2, 6));
    box.Extend(2, 5); // inside: nothing changes
    EXPECT_EQ(box, (HexBox{1, 3, 4, 9}));
    // A box that holds (0, 0) is not empty: only all four at -1 is.
    box.SetHex(0, 0);
    EXPECT_FALSE(box.IsEmpty());
    EXPECT_EQ(box.Centre(), HexPos(0, 0));
    box.Clear();
    EXPECT_TRUE(box.IsEmpty());
}

TEST(HexBox, ReadsWhatItWritesAndKeepsItselfOnADamagedText)
{
    const HexBox written{0, 19, 2, 11};
    std::istringstream in(Written(written) + " 7");
    HexBox read;
    ASSERT_TRUE(read.Read(in));
    EXPECT_EQ(read, written);

    // Two good numbers come before the bad one, so Read may store nothing until all four are read.
    std::istringstream damaged("4 5 x 6");
    HexBox kept{1, 2, 3, 4};
    EXPECT_FALSE(kept.Read(damaged));
    EXPECT_EQ(kept, (HexBox{1, 2, 3, 4}));
}

TEST(HexBox, FitsAMapOnlyWhenEmptyOrOrderedInsideIt)
{
    Map map;
    ASSERT_TRUE(map.Resize(10, 6));
    // Limits are inclusive, so 10 x 6 allows x up to 9 and y up to 5.
    const struct {
        HexBox box;
        bool fits;
        const char* problem;
    } cases[] = {
        {HexBox{}, true, ""},
        {HexBox{0, 9, 0, 5}, true, ""},
        {HexBox{4, 4, 2, 2}, true, ""},
        {HexBox{5, 4, 2, 2}, false, "the box 5 4 2 2 has a minimum above its maximum"},
        {HexBox{1, 2, 3, 1}, false, "the box 1 2 3 1 has a minimum above its maximum"},
        {HexBox{0, 10, 0, 5}, false, "the box 0 10 0 5 is not inside the 10 x 6 map"},
        {HexBox{-1, 3, 0, 5}, false, "the box -1 3 0 5 is not inside the 10 x 6 map"},
        {HexBox{-1, -1, -1, 2}, false, "the box -1 -1 -1 2 is not inside the 10 x 6 map"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(c.box.FitsMap(map, why), c.fits) << Written(c.box);
        EXPECT_EQ(why, c.problem) << Written(c.box);
    }
}

} // namespace
