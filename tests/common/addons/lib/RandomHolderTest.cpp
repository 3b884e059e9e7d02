// Tests of the tie-break chooser: which of N equal candidates is taken over a fixed
// value, over a seeded RandomMTW and over a RandomSC, and who owns the generator.
#include "RandomHolder.h"
#include "RandomSC.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// A generator that always answers the same value and counts its draws and deletions.
class FixedRandom : public Random {
public:
    FixedRandom(double value, int* deletions = nullptr) : _value(value), _deletions(deletions) {}
    ~FixedRandom() override
    {
        if (_deletions != nullptr) {
            ++*_deletions;
        }
    }
    double Next() override
    {
        ++draws;
        return _value;
    }
    int draws = 0;

private:
    double _value;
    int* _deletions;
};

// Offers a first candidate and then count - 1 equal ones; answers the number (1-based) taken last.
int ChooseAmongEqual(RandomHolder& holder, int count)
{
    int chosen = 0;
    for (int number = 1; number <= count; ++number) {
        const auto rank = number == 1 ? RandomHolder::Rank::Better : RandomHolder::Rank::Equal;
        if (holder.Offer(rank)) {
            chosen = number;
        }
    }
    return chosen;
}

struct ChoiceCase {
    int candidates;
    int chosen;
};

// With every draw equal to x (0.25 < x < 1/3): the highest k <= N with 1/k > x, so 3 from N >= 3.
const ChoiceCase kChoicesNearAThird[] = {{1, 1}, {2, 2}, {3, 3}, {4, 3}, {7, 3}};

TEST(RandomHolder, TakesTheHighestNumberWhoseChanceIsAboveAFixedDraw)
{
    for (const ChoiceCase& c : kChoicesNearAThird) {
        FixedRandom fixed(0.3);
        RandomHolder holder(&fixed);
        EXPECT_EQ(ChooseAmongEqual(holder, c.candidates), c.chosen) << c.candidates;
        EXPECT_EQ(fixed.draws, c.candidates - 1);
        EXPECT_EQ(holder.Count(), c.candidates + 1);
    }
}

TEST(RandomHolder, ChoiceIsFixedByTheSeedOfItsOwnGenerator)
{
    // Seed 0 gives 0.32079700086174123.
    for (const ChoiceCase& c : kChoicesNearAThird) {
        RandomHolder holder(0);
        EXPECT_EQ(ChooseAmongEqual(holder, c.candidates), c.chosen) << c.candidates;
    }
    // Seed -1 gives 0.038013099818386964: 1/26 > x > 1/27.
    RandomHolder low(-1);
    EXPECT_EQ(ChooseAmongEqual(low, 40), 26);
}

TEST(RandomHolder, StartsCountingAgainAtABetterCandidateAndIgnoresWorseOnes)
{
    FixedRandom fixed(0.3);
    RandomHolder holder(&fixed);
    EXPECT_EQ(holder.Count(), 1);
    EXPECT_TRUE(holder.Offer(RandomHolder::Rank::Better));
    EXPECT_TRUE(holder.Offer(RandomHolder::Rank::Equal)); // 1/2 > 0.3
    EXPECT_TRUE(holder.Offer(RandomHolder::Rank::Equal)); // 1/3 > 0.3
    EXPECT_FALSE(holder.Offer(RandomHolder::Rank::Worse));
    EXPECT_EQ(fixed.draws, 2);
    EXPECT_EQ(holder.Count(), 4);

    EXPECT_TRUE(holder.Offer(RandomHolder::Rank::Better));
    EXPECT_EQ(holder.Count(), 2);
    EXPECT_TRUE(holder.Offer(RandomHolder::Rank::Equal));
}

TEST(RandomHolder, FirstEqualOfferIsAlwaysTaken)
{
    FixedRandom almostOne(0.999999);
    RandomHolder holder(&almostOne);
    EXPECT_TRUE(holder.Offer(RandomHolder::Rank::Equal)); // count 1: chance 1 beats any draw
    EXPECT_FALSE(holder.Offer(RandomHolder::Rank::Equal));
}

TEST(RandomHolder, ChoosesUniformlyOverARandomSC)
{
    RandomSC generator(12345);
    RandomHolder holder(&generator);
    std::array<int, 3> taken{};
    const int trials = 30000;
    for (int i = 0; i < trials; ++i) {
        ++taken.at(ChooseAmongEqual(holder, 3) - 1);
    }
    for (const int count : taken) {
        EXPECT_NEAR(count, trials / 3, 600);
    }
}

TEST(RandomHolder, DeletesOnlyAGeneratorItOwns)
{
    int deletions = 0;
    {
        FixedRandom borrowed(0.5, &deletions);
        {
            RandomHolder holder(&borrowed);
            holder.Offer(RandomHolder::Rank::Equal);
        }
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 1);
}

} // namespace
