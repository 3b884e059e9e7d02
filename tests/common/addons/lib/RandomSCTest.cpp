// Tests of the linear congruential generator: exact seeds and values, wrap-around
// and the text seed.
#include "RandomSC.h"

#include <gtest/gtest.h>

namespace {

// Pins the generator to exact seeds and doubles, so that a change in its arithmetic shows up at
// once. Next first moves the seed on and then makes its value from the new seed, which is the
// generator's whole state. The later tests set that seed by number, by text and by SetSeed.
TEST(RandomSC, DrawsTheExactSequenceFromSeedZero)
{
    struct Step {
        int seed;
        double value;
    };
    // Each seed is the one after the draw. From 0 it becomes 0 * 1103515245 + 12345 = 12345, and
    // 12345 / 2^31 is the first value. For -740551042 the sign bit is masked off, leaving
    // 1406932606, which over 2^31 is 0.655.
    const Step steps[] = {
        {12345, 5.7485885918140411e-06},
        {-740551042, 0.65515404846519232},
        {-1492899873, 0.30481432331725955},
    };
    RandomSC generator(0);
    for (const Step& step : steps) {
        EXPECT_EQ(generator.Next(), step.value);
        EXPECT_EQ(generator.Seed(), step.seed);
    }
}

TEST(RandomSC, WrapsTheSeedAndMasksTheSignBit)
{
    RandomSC generator(0x7FFFFFFF);
    const double value = generator.Next();
    EXPECT_EQ(generator.Seed(), 1043980748); // 0x7FFFFFFF * 1103515245 + 12345 wraps
    EXPECT_EQ(value, 0.48614141903817654);

    // Starting from the second seed of the sequence above gives its third step.
    RandomSC negative(-740551042);
    EXPECT_EQ(negative.Next(), 0.30481432331725955);
    EXPECT_EQ(negative.Seed(), -1492899873);
    for (int i = 0; i < 1000; ++i) {
        const double next = negative.Next();
        ASSERT_GE(next, 0.0);
        ASSERT_LT(next, 1.0);
    }
}

TEST(RandomSC, SeedsFromTextAsSignedBytesTimesFactor)
{
    struct Case {
        const char* text;
        int factor;
        int seed;
    };
    // The bytes of "abc" add up to 97 + 98 + 99 = 294, times 3 is 882. The bytes 0xFF and 0xFE
    // count as -1 and -2, so -3 * 7 = -21. A null text gives 0, as an empty one does.
    const Case cases[] = {
        {"", 5, 0},
        {"abc", 3, 882},
        {"\xff\xfe", 7, -21},      // bytes above 0x7F count as negative
        {"abc", 0x7FFFFFFF, -294}, // the product wraps at 32 bits
        {nullptr, 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RandomSC(c.text, c.factor).Seed(), c.seed) << (c.text ? c.text : "(null)");
    }
}

TEST(RandomSC, SetSeedRestartsTheSequence)
{
    RandomSC generator(99);
    generator.Next();
    generator.SetSeed(0);
    EXPECT_EQ(generator.Next(), 5.7485885918140411e-06);
}

} // namespace
