// Tests of hex directions: turns, index, names and adjacency.
#include "Direction.h"
#include "HexGeometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Checks a hex direction held as an int: the six sides are the single bits 1 to 32, clockwise from
// Up, and None is 64. A table covers turns, names and index for these seven values, and further
// tests feed in other ints, large step counts and out-of-range indexes. The last two tests check
// FromAdjacent, first against listed pairs and then against Neighbour, so a change to the column
// parity rule must be made in both functions.
struct DirectionRow {
    int value;
    const char* name;
    const char* altName;
    int opposite;
    int clockwise;
    int counterClockwise;
    int index;
};

// Rows stand in index order. A clockwise turn doubles the value, with 32 wrapping to 1, and the
// opposite lies three places on: 1 gives 8, 16 wraps to 2. None turns into itself.
const DirectionRow kDirections[] = {
    {1, "Up", "Up-Right", 8, 2, 32, 0},           {2, "Up-Right", "Right", 16, 4, 1, 1},
    {4, "Down-Right", "Down-Right", 32, 8, 2, 2}, {8, "Down", "Down-Left", 1, 16, 4, 3},
    {16, "Down-Left", "Left", 2, 32, 8, 4},       {32, "Up-Left", "Up-Left", 4, 1, 16, 5},
    {64, "None", "None", 64, 64, 64, 6},
};

TEST(Direction, TableOfEveryDirection)
{
    for (const DirectionRow& row : kDirections) {
        const Direction d(row.value);
        EXPECT_STREQ(d.Name().Text(), row.name);
        EXPECT_STREQ(d.AltName().Text(), row.altName);
        EXPECT_EQ(d.Opposite().Value(), row.opposite) << row.name;
        EXPECT_EQ(d.Clockwise().Value(), row.clockwise) << row.name;
        EXPECT_EQ(d.CounterClockwise().Value(), row.counterClockwise) << row.name;
        EXPECT_EQ(d.Index(), row.index) << row.name;
        // With the line before, this shows that Index and FromIndex undo each other for 0 to 6.
        EXPECT_EQ(Direction::FromIndex(row.index).Value(), row.value) << row.name;
        EXPECT_EQ(d.IsValid(), row.value != 64) << row.name;
    }
}

TEST(Direction, ValuesOutsideTheSixBitsActAsNone)
{
    // 3 and 48 each join two side bits (1 + 2, 16 + 32), so a test for "some low bit is set" would
    // wrongly accept them.
    for (int value : {0, 3, 48, 128, 1 << 30, -1, INT_MIN}) {
        const Direction d(value);
        EXPECT_EQ(d.Value(), value);
        EXPECT_TRUE(d.IsValid()) << value; // only 64 itself counts as None there
        EXPECT_STREQ(d.Name().Text(), "None");
        EXPECT_STREQ(d.AltName().Text(), "None");
        EXPECT_EQ(d.Index(), 6) << value;
        EXPECT_EQ(d.Opposite(), Direction(Direction::None)) << value;
        EXPECT_EQ(d.Clockwise(), Direction(Direction::None)) << value;
        EXPECT_EQ(d.CounterClockwise(), Direction(Direction::None)) << value;
        EXPECT_EQ(d.Rotate(2), Direction(Direction::None)) << value;
    }
}

TEST(Direction, NextVisitsTheSixClockwiseThenNone)
{
    int visited[7] = {};
    int count = 0;
    for (Direction d = Direction::Up; d.IsValid(); d = d.Next()) {
        // Stops the test before visited overflows, should Next ever wrap from Up-Left to Up and
        // keep the loop going.
        ASSERT_LT(count, 6);
        visited[count++] = d.Value();
    }
    const int expected[] = {1, 2, 4, 8, 16, 32};
    ASSERT_EQ(count, 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(visited[i], expected[i]);
    }
    // Here Next differs from Clockwise, which turns Up-Left into Up. Loops over the sides rely on
    // this to end.
    EXPECT_EQ(Direction(Direction::UpLeft).Next(), Direction(Direction::None));
}

TEST(Direction, RotateTurnsAnyNumberOfSteps)
{
    // Only the step count modulo 6 matters, and a negative remainder has to be brought back into 0
    // to 5: -7 leaves -1, which from Up (index 0) is index 5, Up-Left.
    const struct {
        int from;
        int steps;
        int to;
    } cases[] = {
        {Direction::Up, 0, Direction::Up},
        {Direction::Up, 1, Direction::UpRight},
        {Direction::Up, -1, Direction::UpLeft},
        {Direction::Up, -7, Direction::UpLeft},
        {Direction::Up, 6, Direction::Up},
        {Direction::Up, 13, Direction::UpRight},
        {Direction::Down, 3, Direction::Up},
        {Direction::UpLeft, 2, Direction::UpRight},
        {Direction::UpRight, -3, Direction::DownLeft},
        {Direction::Up, INT_MAX, Direction::UpRight},  // 2147483647 = 6k + 1
        {Direction::Up, INT_MIN, Direction::DownLeft}, // -2147483648 = -(6k + 2)
        {Direction::None, 1, Direction::None},
        {Direction::None, -5, Direction::None},
        {Direction::None, 0, Direction::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Direction(c.from).Rotate(c.steps).Value(), c.to) << c.from << " by " << c.steps;
    }
}

TEST(Direction, FromIndexClampsBelowAndStopsAtNone)
{
    // The two ends differ: an index below 0 gives Up, not None or a wrap to Up-Left, while one
    // above 5 gives None.
    const struct {
        int index;
        int value;
    } cases[] = {{INT_MIN, 1}, {-1, 1}, {0, 1}, {3, 8}, {5, 32}, {6, 64}, {7, 64}, {INT_MAX, 64}};
    for (const auto& c : cases) {
        EXPECT_EQ(Direction::FromIndex(c.index).Value(), c.value) << c.index;
    }
}

TEST(Direction, IsSelfOrClockwiseCoversTheTwoSidesOfAFront)
{
    const struct {
        int facing;
        int other;
        bool expected;
    } cases[] = {
        {Direction::Up, Direction::Up, true},
        {Direction::Up, Direction::UpRight, true},
        {Direction::Up, Direction::UpLeft, false},
        {Direction::Up, Direction::Down, false},
        {Direction::UpLeft, Direction::Up, true}, // wraps round
        {Direction::UpLeft, Direction::DownLeft, false},
        {Direction::None, Direction::None, false},
        {Direction::Up, Direction::None, false},
        {Direction::None, Direction::Up, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Direction(c.facing).IsSelfOrClockwise(c.other), c.expected) << c.facing << " " << c.other;
    }
}

TEST(Direction, FromAdjacentNamesTheSideOfANeighbourOnly)
{
    // The same row step means different sides by column parity: (0, 0) to (1, 0) is Up-Right, but
    // (1, 1) to (2, 1) is Down-Right. In the last two rows a 32-bit difference would wrap to 1 or
    // -1 and make the far ends of the range look adjacent.
    const struct {
        int x1, y1, x2, y2;
        int expected;
    } cases[] = {
        {0, 0, 1, 0, Direction::UpRight},
        {0, 0, 1, 1, Direction::DownRight},
        {1, 1, 2, 0, Direction::UpRight},
        {1, 1, 2, 1, Direction::DownRight},
        {0, 0, 2, 0, Direction::None},
        {0, 0, 0, 0, Direction::None},
        {0, 0, 1, -1, Direction::None},
        {1, 1, 2, 2, Direction::None},
        {1, 1, 0, 2, Direction::None},
        {INT_MAX, 0, INT_MIN, 0, Direction::None},
        {0, INT_MIN, 0, INT_MAX, Direction::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Direction::FromAdjacent(c.x1, c.y1, c.x2, c.y2).Value(), c.expected)
            << "(" << c.x1 << "," << c.y1 << ") to (" << c.x2 << "," << c.y2 << ")";
    }
}

// Every pair of hexes near each other, about the origin and at the ends of the int range:
// the direction is the one whose neighbour is the other hex, as Neighbour steps.
TEST(Direction, FromAdjacentAgreesWithEveryNeighbourStep)
{
    // The centres near the limits leave just enough room for ox and oy: INT_MAX - 1 + 1 and
    // INT_MIN + 2 - 2 reach the limits without overflowing.
    for (const HexPos centre :
         {HexPos(0, 0), HexPos(7, 4), HexPos(INT_MAX - 1, INT_MIN + 1), HexPos(INT_MIN + 2, INT_MAX - 1)}) {
        // Even and odd columns on either side of the centre.
        for (int ox = -2; ox <= 1; ++ox) {
            for (int oy = -1; oy <= 1; ++oy) {
                const int x1 = centre.x + ox;
                const int y1 = centre.y + oy;
                for (int dx = -3; dx <= 3; ++dx) {
                    for (int dy = -3; dy <= 3; ++dy) {
                        // Widened because x1 + dx can pass the int range here; such targets are
                        // not hexes and are skipped.
                        const long long x2 = static_cast<long long>(x1) + dx;
                        const long long y2 = static_cast<long long>(y1) + dy;
                        if (x2 < INT_MIN || x2 > INT_MAX || y2 < INT_MIN || y2 > INT_MAX) {
                            continue;
                        }
                        const HexPos to(static_cast<int>(x2), static_cast<int>(y2));
                        // Stays None unless one of the six steps lands on the target, which covers
                        // the same hex and those two or three away.
                        Direction expected = Direction::None;
                        for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
                            HexPos n;
                            // Neighbour returns false when the step would leave the int range, so
                            // n is compared only after a successful step.
                            if (Neighbour(d, x1, y1, n) && n == to) {
                                expected = d;
                            }
                        }
                        EXPECT_EQ(Direction::FromAdjacent(x1, y1, to.x, to.y), expected)
                            << "(" << x1 << "," << y1 << ") to (" << to.x << "," << to.y << ")";
                    }
                }
            }
        }
    }
}

} // namespace
