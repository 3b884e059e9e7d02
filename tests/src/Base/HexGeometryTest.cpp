// Tests of the hex grid's geometry: the neighbour rule, distances, sectors, arcs, hex centres
// and sight-line crossings, each against a table of cases and, where the grid defines the
// answer, against an independent reference (a breadth-first search, or the angle between centres).
#include "HexGeometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <queue>
#include <utility>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kHalfRootThree = 0.8660254037844386;

const int kSix[] = {Direction::Up,   Direction::UpRight,  Direction::DownRight,
                    Direction::Down, Direction::DownLeft, Direction::UpLeft};

// The hexes across each side, in direction order, from an even and from an odd column.
const struct {
    HexPos from;
    HexPos neighbours[6];
} kNeighbourRule[] = {
    {{2, 2}, {{2, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}}},
    {{3, 2}, {{3, 1}, {4, 1}, {4, 2}, {3, 3}, {2, 2}, {2, 1}}},
    {{0, 0}, {{0, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}},
    {{-1, 0}, {{-1, -1}, {0, -1}, {0, 0}, {-1, 1}, {-2, 0}, {-2, -1}}},
};

TEST(HexGeometryNeighbours, NeighbourRuleForBothColumnParities)
{
    for (const auto& row : kNeighbourRule) {
        for (int i = 0; i < 6; ++i) {
            const Direction d(kSix[i]);
            HexPos hex;
            ASSERT_TRUE(Neighbour(d, row.from.x, row.from.y, hex));
            EXPECT_EQ(hex, row.neighbours[i]) << row.from.x << "," << row.from.y << " " << d.Name().Text();
            EXPECT_EQ(Direction::FromAdjacent(row.from.x, row.from.y, hex.x, hex.y), d);
            HexPos back;
            ASSERT_TRUE(Neighbour(d.Opposite(), hex.x, hex.y, back));
            EXPECT_EQ(back, row.from);
        }
    }
}

TEST(HexGeometryNeighbours, NoNeighbourForOtherValuesOrBeyondTheIntRange)
{
    HexPos hex(7, 7);
    for (int d : {0, 3, 64, 128, -1}) {
        EXPECT_FALSE(Neighbour(d, 2, 2, hex)) << d;
        EXPECT_FALSE(NeighbourInGrid(d, 2, 2, hex, 10, 10)) << d;
    }
    EXPECT_FALSE(Neighbour(Direction::UpRight, INT_MAX, 5, hex));
    EXPECT_FALSE(Neighbour(Direction::Up, 4, INT_MIN, hex));
    EXPECT_FALSE(Neighbour(Direction::DownLeft, INT_MIN, 5, hex));
    EXPECT_EQ(hex, HexPos(7, 7));
}

TEST(HexGeometryNeighbours, NeighbourInGridStopsAtEveryEdge)
{
    const struct {
        int d;
        int x, y;
        bool found;
        HexPos neighbour;
    } cases[] = {
        {Direction::Up, 0, 0, false, {}},           {Direction::UpLeft, 0, 0, false, {}},
        {Direction::DownLeft, 0, 0, false, {}},     {Direction::UpRight, 0, 0, true, {1, 0}},
        {Direction::DownRight, 0, 0, true, {1, 1}}, {Direction::Down, 0, 0, true, {0, 1}},
        {Direction::UpRight, 1, 0, false, {}}, // row 0 of an odd column
        {Direction::UpLeft, 1, 0, false, {}},       {Direction::DownRight, 1, 0, true, {2, 0}},
        {Direction::DownRight, 0, 4, false, {}}, // last row of an even column
        {Direction::DownLeft, 2, 4, false, {}},     {Direction::Down, 1, 4, false, {}},
        {Direction::DownRight, 1, 4, true, {2, 4}}, // odd columns reach the last row sideways
        {Direction::UpRight, 5, 2, false, {}},      // last column
        {Direction::DownRight, 5, 2, false, {}},    {Direction::UpLeft, 5, 2, true, {4, 1}},
    };
    for (const auto& c : cases) {
        HexPos hex(9, 9);
        EXPECT_EQ(NeighbourInGrid(c.d, c.x, c.y, hex, 6, 5), c.found) << c.d << " from " << c.x << "," << c.y;
        EXPECT_EQ(hex, c.found ? c.neighbour : HexPos(9, 9));
    }
}

TEST(HexGeometryNeighbours, NeighbourInGridNeverLeavesTheGrid)
{
    // Every hex of a small grid and a ring of hexes around it, in every direction.
    const int width = 5;
    const int height = 4;
    for (int x = -2; x < width + 2; ++x) {
        for (int y = -2; y < height + 2; ++y) {
            for (int d : kSix) {
                HexPos unbounded;
                ASSERT_TRUE(Neighbour(d, x, y, unbounded));
                const bool inside = unbounded.x >= 0 && unbounded.x < width && unbounded.y >= 0 && unbounded.y < height;
                HexPos hex;
                EXPECT_EQ(NeighbourInGrid(d, x, y, hex, width, height), inside);
                if (inside) {
                    EXPECT_EQ(hex, unbounded);
                }
            }
        }
    }
    HexPos hex;
    EXPECT_FALSE(NeighbourInGrid(Direction::Down, 0, 0, hex, 0, 0));
    EXPECT_FALSE(NeighbourInGrid(Direction::Down, 0, -1, hex, -3, -3));
}

TEST(HexGeometryDistance, CasesOfTheGrid)
{
    const struct {
        int x1, y1, x2, y2;
        int distance;
    } cases[] = {
        {0, 0, 0, 0, 0}, {0, 0, 2, 0, 2}, {0, 0, 1, 1, 1}, {0, 0, 2, 1, 2},  {0, 0, 0, 3, 3},
        {1, 1, 3, 3, 3}, {1, 1, 4, 0, 3}, {0, 5, 6, 0, 8}, {7, 2, 0, 9, 11}, {-3, -2, 2, 1, 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexDistance(c.x1, c.y1, c.x2, c.y2), c.distance)
            << "(" << c.x1 << "," << c.y1 << ") to (" << c.x2 << "," << c.y2 << ")";
        EXPECT_EQ(HexDistance(c.x2, c.y2, c.x1, c.y1), c.distance);
    }
    for (const auto& row : kNeighbourRule) {
        for (const HexPos& n : row.neighbours) {
            EXPECT_EQ(HexDistance(row.from.x, row.from.y, n.x, n.y), 1);
        }
    }
}

TEST(HexGeometryDistance, EqualsTheShortestChainOfNeighbours)
{
    // Breadth-first search from hexes of both column parities over a field large enough that
    // no shortest chain needs to leave it.
    const int low = -12;
    const int high = 20;
    for (const HexPos start : {HexPos(4, 4), HexPos(5, 4), HexPos(-1, 3), HexPos(0, 0)}) {
        std::map<std::pair<int, int>, int> steps{{{start.x, start.y}, 0}};
        std::queue<HexPos> open;
        open.push(start);
        while (!open.empty()) {
            const HexPos hex = open.front();
            open.pop();
            for (int d : kSix) {
                HexPos next;
                Neighbour(d, hex.x, hex.y, next);
                if (next.x < low || next.x > high || next.y < low || next.y > high ||
                    steps.count({next.x, next.y}) != 0) {
                    continue;
                }
                steps[{next.x, next.y}] = steps[{hex.x, hex.y}] + 1;
                open.push(next);
            }
        }
        for (int x = start.x - 7; x <= start.x + 7; ++x) {
            for (int y = start.y - 7; y <= start.y + 7; ++y) {
                EXPECT_EQ(HexDistance(start.x, start.y, x, y), (steps[{x, y}]))
                    << "(" << start.x << "," << start.y << ") to (" << x << "," << y << ")";
            }
        }
    }
}

TEST(HexGeometryDistance, FarApartHexesDoNotOverflow)
{
    EXPECT_EQ(HexDistance(INT_MAX - 1, 5, INT_MAX, 5), 1);
    EXPECT_EQ(HexDistance(INT_MIN, 0, INT_MAX, 0), INT_MAX);
    EXPECT_EQ(HexDistance(0, INT_MIN, 0, INT_MAX), INT_MAX);
    EXPECT_EQ(HexDistance(0, INT_MAX, 0, 0), INT_MAX);
    EXPECT_EQ(ArcSpanUp(INT_MIN, INT_MAX), INT_MAX);
    EXPECT_EQ(ArcSpanDown(INT_MAX, INT_MIN), INT_MAX);
}

TEST(HexGeometryArcs, ArcSpansByColumnParity)
{
    const struct {
        int x1, x2;
        int up, down;
    } cases[] = {
        {0, 0, 0, 0}, {0, 1, 1, 2}, {1, 2, 2, 1}, {1, 0, 2, 1}, {0, 2, 3, 3},
        {1, 3, 3, 3}, {2, 5, 4, 5}, {3, 0, 5, 4}, {4, 8, 6, 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArcSpanUp(c.x1, c.x2), c.up) << c.x1 << " " << c.x2;
        EXPECT_EQ(ArcSpanDown(c.x1, c.x2), c.down) << c.x1 << " " << c.x2;
    }
}

// The angle, in degrees clockwise from straight up, at which the centre of (x2, y2) lies from
// the centre of (x1, y1).
double AngleBetweenCentres(int x1, int y1, int x2, int y2)
{
    const double dx = HexCentreX(x2, y2) - HexCentreX(x1, y1);
    const double dy = HexCentreY(x2, y2) - HexCentreY(x1, y1);
    const double angle = std::atan2(dx, -dy) * 180.0 / M_PI;
    return angle < 0 ? angle + 360.0 : angle;
}

bool Near(double a, double b) { return std::fabs(a - b) < 1e-9; }

// Calls check(from, x, y, angle) for every other hex of a field around a hex of each column
// parity, with the angle at which it lies from that hex.
template <typename Check> void ForEachHexAround(Check check)
{
    for (const HexPos from : {HexPos(6, 6), HexPos(7, 6)}) {
        for (int x = from.x - 8; x <= from.x + 8; ++x) {
            for (int y = from.y - 12; y <= from.y + 12; ++y) {
                if (HexPos(x, y) != from) {
                    check(from, x, y, AngleBetweenCentres(from.x, from.y, x, y));
                }
            }
        }
    }
}

TEST(HexGeometrySectors, CasesOfTheGrid)
{
    const struct {
        int x1, y1, x2, y2;
        int first, second;
    } cases[] = {
        {0, 0, 2, 0, Direction::UpRight, Direction::DownRight},
        {0, 0, 1, 0, Direction::UpRight, Direction::UpRight},
        {0, 2, 1, 0, Direction::Up, Direction::Up},
        {0, 2, 1, 1, Direction::Up, Direction::UpRight},
        {0, 0, 0, 0, Direction::None, Direction::None},
        {3, 3, 3, 0, Direction::Up, Direction::Up},
        {3, 3, 3, 9, Direction::Down, Direction::Down},
        {4, 3, 2, 3, Direction::DownLeft, Direction::UpLeft},
        {4, 3, 3, 3, Direction::UpLeft, Direction::UpLeft},     // even column: the odd one sits higher
        {5, 3, 4, 3, Direction::DownLeft, Direction::DownLeft}, // odd column: the even one sits lower
        {5, 3, 6, 3, Direction::DownRight, Direction::DownRight},
        {4, 3, 5, 5, Direction::DownRight, Direction::Down}, // w = 2
        {4, 3, 3, 5, Direction::Down, Direction::DownLeft},
        {4, 3, 3, 2, Direction::UpLeft, Direction::Up},     // u = 1
        {5, 3, 3, 6, Direction::Down, Direction::DownLeft}, // w = 3
    };
    for (const auto& c : cases) {
        Direction first(0);
        Direction second(0);
        DirectionsTowards(c.x1, c.y1, c.x2, c.y2, first, second);
        EXPECT_EQ(first.Value(), c.first) << "(" << c.x1 << "," << c.y1 << ") to (" << c.x2 << "," << c.y2 << ")";
        EXPECT_EQ(second.Value(), c.second) << "(" << c.x1 << "," << c.y1 << ") to (" << c.x2 << "," << c.y2 << ")";
    }
}

TEST(HexGeometrySectors, MatchTheAngleBetweenCentres)
{
    ForEachHexAround([](HexPos from, int x, int y, double angle) {
        // Sector i spans 60i - 30 to 60i + 30 degrees; shifted by 30, its boundaries fall on
        // multiples of 60.
        const double shifted = std::fmod(angle + 30.0, 360.0);
        const int sector = static_cast<int>(std::floor(shifted / 60.0 + 1e-12)) % 6;
        const bool onBoundary = Near(std::fmod(shifted, 60.0), 0.0) || Near(std::fmod(shifted, 60.0), 60.0);
        Direction first;
        Direction second;
        DirectionsTowards(from.x, from.y, x, y, first, second);
        if (onBoundary) {
            // The boundary at 60i - 30 lies between sector i - 1 and sector i.
            const int clockwise = static_cast<int>(std::lround(shifted / 60.0)) % 6;
            EXPECT_EQ(first, Direction::FromIndex((clockwise + 5) % 6))
                << from.x << "," << from.y << " to " << x << "," << y;
            EXPECT_EQ(second, Direction::FromIndex(clockwise)) << from.x << "," << from.y << " to " << x << "," << y;
        } else {
            EXPECT_EQ(first, Direction::FromIndex(sector)) << from.x << "," << from.y << " to " << x << "," << y;
            EXPECT_EQ(second, first);
        }
    });
}

TEST(HexGeometryArcs, CasesOfTheGrid)
{
    for (int d : kSix) {
        EXPECT_TRUE(IsInArc(3, 3, d, 3, 3)) << d;
        EXPECT_TRUE(IsInArc(4, 3, d, 4, 3)) << d;
    }
    for (int d : {int{Direction::None}, 0, 3, 63, -1}) {
        EXPECT_FALSE(IsInArc(3, 3, d, 3, 3)) << d;
        EXPECT_FALSE(IsInArc(3, 3, d, 3, 0)) << d;
    }
    // (1, 2) lies on the Up-Right ray of (0, 2): in both wedges that the ray bounds.
    EXPECT_TRUE(IsInArc(0, 2, Direction::Up, 1, 2));
    EXPECT_TRUE(IsInArc(0, 2, Direction::UpRight, 1, 2));
    EXPECT_FALSE(IsInArc(0, 2, Direction::DownRight, 1, 2));
    // Straight up is the ray between the Up-Left and the Up wedges.
    EXPECT_TRUE(IsInArc(0, 2, Direction::Up, 0, 0));
    EXPECT_TRUE(IsInArc(0, 2, Direction::UpLeft, 0, 0));
    EXPECT_FALSE(IsInArc(0, 2, Direction::UpRight, 0, 0));
}

TEST(HexGeometryArcs, MatchTheAngleBetweenCentres)
{
    ForEachHexAround([](HexPos from, int x, int y, double angle) {
        for (int i = 0; i < 6; ++i) {
            // Wedge i runs from 60i to 60i + 60 degrees, both rays included.
            const double start = 60.0 * i;
            const double end = start + 60.0;
            const bool inside = (angle > start - 1e-9 && angle < end + 1e-9) || (i == 5 && Near(angle, 0.0));
            EXPECT_EQ(IsInArc(from.x, from.y, kSix[i], x, y), inside)
                << from.x << "," << from.y << " to " << x << "," << y << " wedge " << i;
        }
    });
}

TEST(HexGeometryCentres, EvenColumnsSitHalfAHexLower)
{
    const struct {
        int x, y;
        double cx, cy;
    } cases[] = {
        {0, 0, 0.0, 0.5},
        {1, 0, kHalfRootThree, 0.0},
        {2, 3, 2 * kHalfRootThree, 3.5},
        {3, 3, 3 * kHalfRootThree, 3.0},
        {-1, 2, -kHalfRootThree, 2.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(HexCentreX(c.x, c.y), c.cx) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(HexCentreY(c.x, c.y), c.cy) << c.x << "," << c.y;
    }
}

TEST(HexGeometrySightLines, LineThroughBothCentres)
{
    const struct {
        int x1, y1, x2, y2;
        double slope, intercept;
    } cases[] = {
        {0, 0, 2, 0, 0.0, 0.5},
        {0, 0, 2, 1, 1.0 / (2 * kHalfRootThree), 0.5},
        {1, 0, 0, 0, -0.5 / kHalfRootThree, 0.5},
        {0, 0, 1, 3, 2.5 / kHalfRootThree, 0.5},
    };
    for (const auto& c : cases) {
        double slope = 0;
        double intercept = 0;
        SightLine(c.x1, c.y1, c.x2, c.y2, slope, intercept);
        EXPECT_NEAR(slope, c.slope, 1e-12);
        EXPECT_NEAR(intercept, c.intercept, 1e-12);
    }
}

TEST(HexGeometrySightLines, OneColumnHasNoLineAndCrossesNothing)
{
    double slope = 0;
    double intercept = 0;
    SightLine(3, 1, 3, 6, slope, intercept);
    EXPECT_TRUE(std::isnan(slope));
    EXPECT_TRUE(std::isnan(intercept));
    for (int d : kSix) {
        EXPECT_FALSE(CrossesHexside(d, 3, 3, slope, intercept)) << d;
    }
}

TEST(HexGeometrySightLines, HexsidesCrossedByLines)
{
    // Sides in direction order Up, Up-Right, Down-Right, Down, Down-Left, Up-Left.
    const struct {
        int x1, y1, x2, y2; // the line through these two centres
        int x, y;           // the hex whose sides are tested
        bool crossed[6];
    } cases[] = {
        // At 30 degrees below the horizontal, through the middles of the Up-Left and Down-Right sides.
        {0, 0, 2, 1, 0, 0, {false, false, true, false, false, true}},
        {0, 0, 2, 1, 1, 1, {false, false, true, false, false, true}},
        {0, 0, 2, 1, 1, 0, {false, false, false, false, false, false}},
        // Steep, leaving (0, 0) through its bottom and (0, 1) through its Down-Right side.
        {0, 0, 1, 3, 0, 0, {true, false, false, true, false, false}},
        {0, 0, 1, 3, 0, 1, {true, false, true, false, false, false}},
        {0, 0, 1, 3, 1, 2, {false, false, false, true, false, true}},
        // Gently rising to the left from an odd column: below the centre of (2, 3), then
        // above the centre of (1, 4).
        {3, 4, 0, 3, 2, 3, {false, false, true, false, true, false}},
        {3, 4, 0, 3, 1, 4, {false, true, false, false, false, true}},
        {3, 4, 0, 3, 1, 3, {false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        double slope = 0;
        double intercept = 0;
        SightLine(c.x1, c.y1, c.x2, c.y2, slope, intercept);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(CrossesHexside(kSix[i], c.x, c.y, slope, intercept), c.crossed[i])
                << "line (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ") hex " << c.x << "," << c.y
                << " side " << Direction(kSix[i]).Name().Text();
        }
    }
}

TEST(HexGeometrySightLines, CrossingMatchesTheSidesOfTheLine)
{
    // A side is crossed when its two ends lie on opposite sides of the line; lines that pass
    // near a corner are left out, where only the rounding decides.
    const double s = 0.5773502691896257;
    const double h = 0.28867513459481287;
    const double ends[6][4] = {{-h, -0.5, h, -0.5}, {h, -0.5, s, 0},  {s, 0, h, 0.5},
                               {h, 0.5, -h, 0.5},   {-h, 0.5, -s, 0}, {-s, 0, -h, -0.5}};
    int tested = 0;
    for (int x1 = 0; x1 <= 1; ++x1) {
        for (int x2 = 3; x2 <= 6; ++x2) {
            for (int y2 = -4; y2 <= 7; ++y2) {
                double slope = 0;
                double intercept = 0;
                SightLine(x1, 1, x2, y2, slope, intercept);
                for (int x = 0; x <= 6; ++x) {
                    for (int y = -3; y <= 6; ++y) {
                        for (int i = 0; i < 6; ++i) {
                            const double cx = HexCentreX(x, y);
                            const double cy = HexCentreY(x, y);
                            const double a = cy + ends[i][1] - (slope * (cx + ends[i][0]) + intercept);
                            const double b = cy + ends[i][3] - (slope * (cx + ends[i][2]) + intercept);
                            if (std::fabs(a) < 1e-6 || std::fabs(b) < 1e-6) {
                                continue;
                            }
                            ++tested;
                            EXPECT_EQ(CrossesHexside(kSix[i], x, y, slope, intercept), (a < 0) != (b < 0));
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(tested, 10000);
}

TEST(HexGeometrySightLines, OnlyTheSixDirectionsHaveSides)
{
    for (int d : {3, 0, 64, 63, -1}) {
        EXPECT_FALSE(CrossesHexside(d, 1, 1, 0.1, 0.5)) << d;
    }
}

TEST(HexGeometrySightLines, ParallelLineNeverCrossesTheUpSide)
{
    // The Up side of (1, 1) lies at y = 0.5, the Down side at y = 1.5; both are horizontal.
    for (double intercept : {-2.0, 0.0, 0.5, 1.0, 1.5, 3.0}) {
        EXPECT_FALSE(CrossesHexside(Direction::Up, 1, 1, 0.0, intercept)) << intercept;
        EXPECT_FALSE(CrossesHexside(Direction::Down, 1, 1, 0.0, intercept)) << intercept;
    }
}

TEST(HexGeometrySightLines, SegmentAgainstLine)
{
    const struct {
        double x1, y1, x2, y2, slope, intercept;
        bool crossed;
    } cases[] = {
        {0, 0, 2, 2, -1, 2, true},       // meets at (1, 1)
        {2, 2, 0, 0, -1, 2, true},       // either order
        {0, 0, 2, 2, -1, 4, true},       // meets at the end (2, 2)
        {0, 0, 2, 2, -1, 5, false},      // meets beyond the end
        {0, 0, 2, 2, 1, 0, false},       // the same line: parallel
        {0, 0, 2, 2, 1, 1, false},       // parallel
        {1, -1, 1, 1, 0.5, -0.25, true}, // an upright segment, met at (1, 0.25)
        {1, -1, 1, 1, 0.5, 1.0, false},  {0, 0, 2, 2, kNaN, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SegmentCrossesLine(c.x1, c.y1, c.x2, c.y2, c.slope, c.intercept), c.crossed)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " y = " << c.slope << "x + " << c.intercept;
    }
}

TEST(HexGeometrySightLines, LevelSegmentsCrossAsByTheGeneralFormula)
{
    // A level segment is met without working out its slope; the answer is the one of the
    // general formula with t = 0, at the ends, at zero and for lines of every slope.
    const auto general = [](double x1, double y1, double x2, double y2, double slope, double intercept) {
        const double t = (y2 - y1) / (x2 - x1);
        return t != slope && IsBetween(x1, (intercept - (y1 - t * x1)) / (t - slope), x2);
    };
    const double xs[] = {-0.2886751345948129, 0.0, 0.28867513459481287, 1.4433756729740645, 3.0, -2.5};
    const double ys[] = {0.0, 0.5, -0.5, 3.0, 216.5};
    const double slopes[] = {0.0, -0.0, 1e-9, -0.25, 0.5773502691896257, -3.0, 1e6, kNaN};
    const double intercepts[] = {0.0, -0.0, 0.5, -1.0, 2.25, 216.5};
    int crossed = 0;
    for (double x1 : xs)
        for (double x2 : xs)
            for (double y : ys)
                for (double slope : slopes)
                    for (double intercept : intercepts) {
                        if (x1 == x2)
                            continue;
                        const bool expected = general(x1, y, x2, y, slope, intercept);
                        crossed += expected;
                        ASSERT_EQ(SegmentCrossesLine(x1, y, x2, y, slope, intercept), expected)
                            << x1 << " to " << x2 << " at " << y << ", y = " << slope << "x + " << intercept;
                    }
    EXPECT_GT(crossed, 100);
}

TEST(HexGeometrySightLines, IsBetweenInSinglePrecision)
{
    const struct {
        double a, b, c;
        bool between;
    } cases[] = {
        {1, 2, 3, true},
        {3, 2, 1, true},
        {1, 1, 3, true},
        {1, 3, 3, true},
        {1, 4, 3, false},
        {3, 0, 1, false},
        {1.0, 1.0 + 1e-12, 1.0, true}, // equal once rounded to single precision
        {1.0, 1.0 + 1e-6, 1.0, false},
        {kNaN, 1, 2, false},
        {0, kNaN, 2, false},
        {0, 1, kNaN, false},
        {-1e300, 0, 1e300, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsBetween(c.a, c.b, c.c), c.between) << c.a << " " << c.b << " " << c.c;
    }
}

} // namespace
