// The cache of solved paths: its size, its hash, whole-path additions under the 3/4 limit,
// chains followed to the end, and chains that break off or run in a circle.
#include "astar/RouteCache.h"

#include <gtest/gtest.h>

#include <vector>

using astar::RouteCache;
using astar::State;
using Lookup = RouteCache::Lookup;

namespace {

struct Found {
    Lookup lookup;
    std::vector<State> path;
    float cost;
};

// The path and cost start out as junk (state 99, cost -1), so a lookup that leaves either one
// untouched shows up in the checks on the result.
Found FindIn(RouteCache& cache, State start, State end)
{
    Found found{Lookup::Miss, {99}, -1.0f};
    found.lookup = cache.Find(start, end, found.path, found.cost);
    return found;
}

// Each call also raises the cache's miss counter by one, so tests that compare Misses() must count
// these calls.
void ExpectMiss(RouteCache& cache, State start, State end)
{
    const Found found = FindIn(cache, start, end);
    EXPECT_EQ(found.lookup, Lookup::Miss) << start << " -> " << end;
    EXPECT_TRUE(found.path.empty());
    EXPECT_EQ(found.cost, 0.0f);
}

} // namespace

TEST(RouteCache, HoldsFourEntriesPerNodeAndFillsToThreeQuarters)
{
    struct Case {
        std::size_t blockSize, capacity, maxCount;
    };
    // A block size of 0 gives the same table as 1: 4 entries, 3 usable. For 10 it is 10 * 4 = 40
    // entries, of which 30 may be filled.
    for (const Case& c : {Case{0, 4, 3}, Case{1, 4, 3}, Case{10, 40, 30}, Case{10000, 40000, 30000}}) {
        const RouteCache cache(c.blockSize);
        EXPECT_EQ(cache.Capacity(), c.capacity) << c.blockSize;
        EXPECT_EQ(cache.MaxCount(), c.maxCount) << c.blockSize;
        EXPECT_EQ(cache.Count(), 0u);
    }
}

TEST(RouteCache, HashIsFnv1aOverStartThenEndLowestByteFirst)
{
    // Swapping start and end changes the hash. The first three values are multiples of 4, and the
    // full-table test below relies on those pairs sharing slot 0 of a four-entry table.
    EXPECT_EQ(RouteCache::Hash(0, 1), 1270166100u);
    EXPECT_EQ(RouteCache::Hash(1, 0), 1048580676u);
    EXPECT_EQ(RouteCache::Hash(23, 42), 894754392u);
    EXPECT_EQ(RouteCache::Hash(0xdeadbeefu, 7), 811913356u);
}

TEST(RouteCache, FollowsAPathFromAnyOfItsStatesAndSumsTheSteps)
{
    RouteCache cache(10);
    // Three steps make three entries, one for each state before the end: 4, 0 and 7, all leading
    // to 9. The costs are exact in binary, so the sums can be compared with ==.
    cache.AddPath(std::vector<State>{4, 0, 7, 9}, std::vector<float>{1.5f, 2.0f, 0.25f});
    EXPECT_EQ(cache.Count(), 3u);

    const Found whole = FindIn(cache, 4, 9);
    EXPECT_EQ(whole.lookup, Lookup::Path);
    EXPECT_EQ(whole.path, (std::vector<State>{4, 0, 7, 9}));
    EXPECT_EQ(whole.cost, 3.75f);

    const Found rest = FindIn(cache, 0, 9);
    EXPECT_EQ(rest.path, (std::vector<State>{0, 7, 9}));
    EXPECT_EQ(rest.cost, 2.25f);

    ExpectMiss(cache, 4, 7); // the entries lead to 9 only
    ExpectMiss(cache, 9, 4);
    // A lookup counts once, however many entries its chain runs through.
    EXPECT_EQ(cache.Hits(), 2u);
    EXPECT_EQ(cache.Misses(), 2u);
}

TEST(RouteCache, AddsAWholePathOrNothingWithinThreeQuartersOfTheTable)
{
    RouteCache cache(1); // 4 entries, 3 of them usable
    // Four steps would need four entries. Both ends of the path are looked up afterwards, so a
    // partial addition from either side would be noticed.
    cache.AddPath(std::vector<State>{1, 2, 3, 4, 5}, std::vector<float>{1, 1, 1, 1});
    EXPECT_EQ(cache.Count(), 0u);
    ExpectMiss(cache, 1, 5);
    ExpectMiss(cache, 4, 5);

    cache.AddPath(std::vector<State>{1, 2, 3, 4}, std::vector<float>{1, 1, 1});
    EXPECT_EQ(cache.Count(), 3u);
    EXPECT_EQ(FindIn(cache, 1, 4).path, (std::vector<State>{1, 2, 3, 4}));

    // An unreachable mark takes up an entry just as a step does, so a full table drops it too.
    cache.AddNoSolution(6, 7);
    cache.AddPath(std::vector<State>{8, 9}, std::vector<float>{1});
    EXPECT_EQ(cache.Count(), 3u);
    ExpectMiss(cache, 6, 7);
    ExpectMiss(cache, 8, 9);
}

TEST(RouteCache, ReplacesTheEntryOfAPairAlreadyEntered)
{
    RouteCache cache(1);
    cache.AddPath(std::vector<State>{1, 2, 3}, std::vector<float>{1, 1});
    // This replaces both earlier entries: 2 now leads to 1 at cost 5, and 1 leads straight to 3 at
    // cost 7, giving 12. Had 1 -> 2 stayed, the two would form a circle.
    cache.AddPath(std::vector<State>{2, 1, 3}, std::vector<float>{5, 7});
    EXPECT_EQ(cache.Count(), 2u);
    const Found found = FindIn(cache, 2, 3);
    EXPECT_EQ(found.path, (std::vector<State>{2, 1, 3}));
    EXPECT_EQ(found.cost, 12.0f);
    EXPECT_EQ(FindIn(cache, 1, 3).path, (std::vector<State>{1, 3}));
}

TEST(RouteCache, AnswersNoSolutionForAnUnreachableEnd)
{
    RouteCache cache(4);
    cache.AddNoSolution(3, 8);
    const Found found = FindIn(cache, 3, 8);
    EXPECT_EQ(found.lookup, Lookup::NoSolution);
    EXPECT_TRUE(found.path.empty());
    EXPECT_EQ(found.cost, 0.0f);
    // A remembered failure counts as a hit, since it answers the query.
    EXPECT_EQ(cache.Hits(), 1u);
}

TEST(RouteCache, AChainThatBreaksOffOrCirclesIsAMiss)
{
    RouteCache cache(8);
    // A circle 1 -> 2 -> 1, a chain 3 -> 4 that runs into an unreachable mark, and one
    // 5 -> 6 whose next entry is missing.
    ASSERT_TRUE(cache.Add(1, 9, 2, 1.0f));
    ASSERT_TRUE(cache.Add(2, 9, 1, 1.0f));
    ASSERT_TRUE(cache.Add(3, 9, 4, 1.0f));
    cache.AddNoSolution(4, 9);
    ASSERT_TRUE(cache.Add(5, 9, 6, 1.0f));
    // The mark at 4 does not turn the query from 3 into NoSolution, and no part of a chain already
    // followed may remain in the path.
    for (State start : {1u, 2u, 3u, 5u})
        ExpectMiss(cache, start, 9);
    EXPECT_EQ(cache.Hits(), 0u);
    EXPECT_EQ(cache.Misses(), 4u);
}

TEST(RouteCache, NeverEntersAStepFromAStateToItself)
{
    RouteCache cache(4);
    EXPECT_FALSE(cache.Add(0, 0, 1, 1.0f));
    EXPECT_FALSE(cache.Add(5, 5, 1, 1.0f));
    EXPECT_EQ(cache.Count(), 0u);
    ExpectMiss(cache, 0, 0);
}

TEST(RouteCache, FindsEveryEntryOfAFullSmallTableAndClearEmptiesIt)
{
    RouteCache cache(1);
    ASSERT_TRUE(cache.Add(0, 1, 1, 1.0f));
    ASSERT_TRUE(cache.Add(23, 42, 42, 2.0f));
    ASSERT_TRUE(cache.Add(1, 0, 0, 3.0f)); // every one of these hashes to slot 0
    // Refused at the limit of three, although the table has four slots.
    EXPECT_FALSE(cache.Add(7, 8, 8, 1.0f));
    EXPECT_EQ(FindIn(cache, 0, 1).cost, 1.0f);
    EXPECT_EQ(FindIn(cache, 23, 42).cost, 2.0f);
    EXPECT_EQ(FindIn(cache, 1, 0).cost, 3.0f);

    cache.Clear();
    EXPECT_EQ(cache.Count(), 0u);
    // A count of zero alone would not show that old entries can no longer be found.
    ExpectMiss(cache, 23, 42);
    EXPECT_TRUE(cache.Add(7, 8, 8, 1.0f));
}
