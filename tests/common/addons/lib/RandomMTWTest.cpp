// Tests of the seed-keyed generator: the golden values pin the seed sequence, the
// engine and the exact combination of its first two outputs.
#include "RandomMTW.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct Golden {
    int seed;
    double value;
};

const Golden kGolden[] = {
    {5489, 0.2409267116968391}, {0, 0.32079700086174123},     {1, 0.55794434812820504},
    {-1, 0.038013099818386964}, {65536, 0.90725787251846957}, {999 << 16, 0.43147425604946421},
};

TEST(RandomMTW, GivesTheGoldenValueOfEachSeed)
{
    for (const Golden& golden : kGolden) {
        EXPECT_EQ(RandomMTW(golden.seed).Next(), golden.value) << golden.seed;
    }
}

TEST(RandomMTW, CombinesTheFirstTwoOutputsOfTheSeedSequenceEngine)
{
    std::seed_seq sequence{5489u};
    std::mt19937 engine(sequence);
    const unsigned x1 = engine();
    const unsigned x2 = engine();
    EXPECT_EQ(x1, 2021833007u);
    EXPECT_EQ(x2, 1034772347u);
    EXPECT_EQ(RandomMTW(5489).Next(), (static_cast<double>(x2) * 0x1p21 + (x1 >> 11)) * 0x1p-53);
    // The plain integer seed 5489 is another engine state and must not be what is used.
    std::mt19937 plain(5489u);
    EXPECT_NE(plain(), x1);
}

TEST(RandomMTW, DiffersFromTheCanonicalDoubleOfTheLibrary)
{
    std::seed_seq sequence{0u};
    std::mt19937 engine(sequence);
    const double canonical = std::generate_canonical<double, 53>(engine);
    EXPECT_NE(RandomMTW(0).Next(), canonical);
}

TEST(RandomMTW, RepeatsItsValueUntilTheSeedChanges)
{
    RandomMTW generator(1);
    RandomMTW twin(1);
    const double first = generator.Next();
    EXPECT_EQ(generator.Next(), first);
    EXPECT_EQ(twin.Next(), first);
    EXPECT_EQ(generator.Seed(), 1);

    generator.SetSeed(-1);
    EXPECT_EQ(generator.Next(), 0.038013099818386964);
}

} // namespace
