// Tests of line of sight: hand-checked lines on a small map (along a column, along the row line,
// along each of the four 30-degree lines, general lines) over terrain, elevation, units and the
// time of day, and the line-of-sight command.
#include "RulesBattle.h"
#include "RulesView.h"
#include "SightView.h"

#include "Date.h"
#include "Sight.h"
#include "SightBlockers.h"
#include "SightHorizon.h"

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// An engine whose units can be hidden hex by hex, as fog of war hides them.
class SightEngine : public SightView<RulesView<Sight>> {
public:
    // The hidden set can only take away: a hex that the base layer does not show stays unshown,
    // and a hex in the set is unshown whatever the base layer answers.
    bool UnitsShown(int x, int y) const override { return Sight::UnitsShown(x, y) && !hidden.count({x, y}); }

    // Hexes as column and row. While it is empty the engine answers as plain Sight does, so tests
    // that never fill it are not touched by the override.
    std::set<std::pair<int, int>> hidden;
};

// Each test starts from a 9 by 9 map at noon with side 0 to move. Forest height 10 and man height
// 2 become 32.8 and about 6.6 feet when weighed against elevations in feet. The expected results
// below rest on these numbers, so changing one means working out the height cases again.
class SightTest : public rulesbattle::RulesBattle<SightEngine> {
protected:
    void SetUp() override
    {
        Build(9, 9);
        SetTime(12, 0);
        engine._parameters._terrainHeight[static_cast<int>(TerrainType::Forest)] = 10;
        engine._parameters._manHeight = 2;
        engine._parameters._twilightVisibility = 5;
        engine._side = 0;
    }

    // Assigns only the Date base of the engine, so the clock changes while map, units and
    // parameters stay as the test has set them.
    void SetTime(int hour, int minute) { static_cast<Date&>(engine) = Date(1809, 5, 21, hour, minute); }

    // Only adds woods. A test that runs several cases on one map must set the terrain back to
    // clear itself, or the woods of earlier cases go on blocking.
    void Forests(const std::vector<HexPos>& hexes)
    {
        for (const HexPos& hex : hexes)
            engine.SetTerrain(hex.x, hex.y, TerrainType::Forest);
    }

    // The index is set to 1 whatever the list holds, so the new entry is the one in force only if
    // the list was empty before. The visibility test empties it ahead of each call.
    void AddWeather(int visibility)
    {
        ParameterData::WeatherEntry entry;
        entry.visibility = visibility;
        entry.name = "Fog";
        engine._parameters.Weather().Append(entry);
        engine._weather = 1;
    }
};

struct LineCase {
    const char* what;
    HexPos from;
    HexPos to;
    std::vector<HexPos> forests;
    bool seen;
    HexPos blocking; // when not seen
};

// Rows count downward and odd columns sit half a hex higher. A row line from (0, 4) to (4, 4)
// therefore passes through the centre of (2, 4) but runs between (1, 4) and (1, 5), which block
// only together. The 30-degree lines have such pairs too: from (2, 1) to (4, 4) they are (2, 2)
// with (3, 2) and (3, 4) with (4, 3). One hex of a pair is reported: on the 30-degree lines the
// one in the column nearer the target, on row lines the lower one going right and the upper one
// going left. The end hexes do not block.
const LineCase kLines[] = {
    {"column, forest beside it", {4, 1}, {4, 5}, {{3, 3}, {5, 3}}, true, {}},
    {"column, forest on it", {4, 1}, {4, 5}, {{4, 3}}, false, {4, 3}},
    {"column upward, the nearest forest", {4, 7}, {4, 2}, {{4, 3}, {4, 6}}, false, {4, 6}},
    {"column, forest on the target", {4, 1}, {4, 5}, {{4, 5}, {4, 1}}, true, {}},
    {"adjacent through nothing", {4, 4}, {5, 4}, {{4, 4}, {5, 4}}, true, {}},

    {"row right, forest on a centre hex", {0, 4}, {4, 4}, {{2, 4}}, false, {2, 4}},
    {"row right, one hex beside the line", {0, 4}, {4, 4}, {{1, 4}}, true, {}},
    {"row right, the other hex beside it", {0, 4}, {4, 4}, {{3, 5}}, true, {}},
    {"row right, both hexes beside it", {0, 4}, {4, 4}, {{1, 4}, {1, 5}}, false, {1, 5}},
    {"row right, the last pair", {0, 4}, {4, 4}, {{3, 4}, {3, 5}}, false, {3, 5}},
    {"row right, a pair that is not across the line", {0, 4}, {4, 4}, {{1, 3}, {1, 4}, {3, 3}}, true, {}},
    {"row left from an odd column, pair above", {5, 4}, {1, 4}, {{4, 4}, {4, 3}}, false, {4, 3}},
    {"row left from an odd column, not across", {5, 4}, {1, 4}, {{4, 4}, {4, 5}, {2, 5}}, true, {}},
    {"row left, forest on a centre hex", {5, 4}, {1, 4}, {{3, 4}}, false, {3, 4}},
    {"row line along the top edge", {0, 0}, {4, 0}, {{1, 0}, {3, 0}}, true, {}},

    {"down-right, hex on the line", {2, 1}, {4, 4}, {{3, 3}}, false, {3, 3}},
    {"down-right, one hex of the first pair", {2, 1}, {4, 4}, {{2, 2}}, true, {}},
    {"down-right, the first pair", {2, 1}, {4, 4}, {{2, 2}, {3, 2}}, false, {3, 2}},
    {"down-right, the second pair", {2, 1}, {4, 4}, {{3, 4}, {4, 3}}, false, {4, 3}},
    {"down-right, hexes of two pairs", {2, 1}, {4, 4}, {{2, 2}, {4, 3}}, true, {}},
    {"up-left, hex on the line", {4, 6}, {2, 3}, {{3, 5}}, false, {3, 5}},
    {"up-left, the first pair", {4, 6}, {2, 3}, {{4, 5}, {3, 6}}, false, {3, 6}},
    {"up-left, the second pair", {4, 6}, {2, 3}, {{3, 4}, {2, 4}}, false, {2, 4}},
    {"up-left, one hex", {4, 6}, {2, 3}, {{4, 5}}, true, {}},
    {"up-right from an odd column, hex on the line", {1, 6}, {3, 3}, {{2, 4}}, false, {2, 4}},
    {"up-right, the first pair", {1, 6}, {3, 3}, {{1, 5}, {2, 5}}, false, {2, 5}},
    {"up-right, the second pair", {1, 6}, {3, 3}, {{2, 3}, {3, 4}}, false, {3, 4}},
    {"up-right, one hex", {1, 6}, {3, 3}, {{2, 3}}, true, {}},
    {"down-left from an odd column, hex on the line", {5, 0}, {3, 3}, {{4, 1}}, false, {4, 1}},
    {"down-left, the first pair", {5, 0}, {3, 3}, {{5, 1}, {4, 0}}, false, {4, 0}},
    {"down-left, the second pair", {5, 0}, {3, 3}, {{4, 2}, {3, 2}}, false, {3, 2}},
    {"down-left, one hex", {5, 0}, {3, 3}, {{4, 2}}, true, {}},

    {"general, forest crossed", {6, 0}, {2, 2}, {{4, 1}}, false, {4, 1}},
    {"general, forest beside the line", {6, 0}, {2, 2}, {{4, 2}, {5, 0}, {3, 1}}, true, {}},
    {"general, long line, crossed late", {1, 7}, {6, 3}, {{5, 4}}, false, {5, 4}},
    {"general, long line, forests beside it", {1, 7}, {6, 3}, {{3, 4}, {4, 6}, {2, 7}}, true, {}},
    {"general, same row an odd number of columns", {0, 4}, {3, 4}, {{2, 4}}, false, {2, 4}},
    {"general, same row, forest beside", {0, 4}, {3, 4}, {{1, 5}, {2, 3}}, true, {}},
    {"general, nearly vertical, zigzag hex", {0, 0}, {1, 7}, {{1, 3}}, false, {1, 3}},
    {"general, nearly vertical, hex beside", {0, 0}, {1, 7}, {{1, 2}, {0, 6}}, true, {}},
    {"general, toward the left", {8, 5}, {3, 3}, {{6, 4}}, false, {6, 4}},
};

TEST_F(SightTest, HandCheckedLinesOverForest)
{
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.what);
        // Forests never clears, so without this sweep the woods of one case would block the lines
        // of the next.
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y)
                engine.SetTerrain(x, y, TerrainType::Clear);
        Forests(c.forests);

        EXPECT_EQ(engine.LineOfSight(c.from.x, c.from.y, c.to.x, c.to.y, true), c.seen);
        // A clear line must leave (-1, -1), which also shows that the blocking hex of the case
        // before has been dropped.
        EXPECT_EQ(engine._blockingHex, c.seen ? HexPos(-1, -1) : c.blocking);
        if (!c.seen) {
            EXPECT_EQ(std::string(engine._text.Text()), "Line-Of-Sight is blocked by terrain" +
                                                            std::string(AtHexText(c.blocking.x, c.blocking.y).Text()));
        }
        // Line of sight is the same both ways over flat ground.
        EXPECT_EQ(engine.LineOfSight(c.to.x, c.to.y, c.from.x, c.from.y, false), c.seen);
    }
}

// The three numbers are elevation levels, not feet. They go to (4, 1), (4, 2) and (4, 3), so the
// middle hex is weighed against the mean of the two ends.
struct HeightCase {
    const char* what;
    int viewer;
    int middle;
    int target;
    TerrainType terrain;
    bool seen;
};

// The line runs from ground to ground. With the viewer at 60 feet and the target at 0 it passes
// the middle at 30, below the forest's 32.8, and is blocked; from 70 feet it passes at 35 and is
// clear. A bare ridge of 20 feet blocks a line at 15 (target level 3) but not one at exactly 20
// (target level 4), so the comparison has to be strict.
TEST_F(SightTest, ElevationAgainstTheLinesHeight)
{
    // Contour 10 feet; a forest stands 32.8 feet; the middle hex is halfway along the line.
    const HeightCase cases[] = {
        {"forest on flat ground", 0, 0, 0, TerrainType::Forest, false},
        {"a viewer 70 feet up sees over it", 7, 0, 0, TerrainType::Forest, true},
        {"60 feet up is not enough", 6, 0, 0, TerrainType::Forest, false},
        {"a ridge between flat ends", 0, 2, 0, TerrainType::Clear, false},
        {"a target on a higher hill", 0, 2, 5, TerrainType::Clear, true},
        {"the ridge exactly on the line does not block", 0, 2, 4, TerrainType::Clear, true},
        {"the ridge just above the line", 0, 2, 3, TerrainType::Clear, false},
        {"a target in a valley behind a slope", 3, 2, 0, TerrainType::Clear, false},
        {"looking down a steady slope", 4, 2, 0, TerrainType::Clear, true},
    };
    engine.SetContourInterval(10);
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine.SetElevation(4, 1, c.viewer);
        engine.SetElevation(4, 2, c.middle);
        engine.SetElevation(4, 3, c.target);
        // Set for every case, because the first three leave a forest in the middle hex that would
        // decide the bare ridge cases.
        engine.SetTerrain(4, 2, c.terrain);
        EXPECT_EQ(engine.LineOfSight(4, 1, 4, 3, true), c.seen);
        EXPECT_EQ(engine._blockingHex, c.seen ? HexPos(-1, -1) : HexPos(4, 2));
    }
}

// Men stand about 6.6 feet. A viewer 10 feet up looks through the middle hex at 5 feet and is
// stopped, while one 20 feet up looks through it at 10 and passes over. Skirmishers follow the
// same height test, but where the line meets them it is marked instead of blocked, so from 20 feet
// up there is no mark either.
TEST_F(SightTest, UnitsBlockWhenShownAndSkirmishersOnlyMarkTheLine)
{
    struct Case {
        const char* what;
        const char* unit; // in the middle hex (4, 2); null none
        unsigned flags;
        bool hidden;
        bool spotting;
        int viewerLevel;
        bool seen;
        bool throughSkirmishers;
    };
    const Case cases[] = {
        {"no units", nullptr, 0, false, false, 0, true, false},
        {"a shown battalion", "1er Ligne", 0, false, false, 0, false, false},
        {"skirmishers only", "Voltigeurs", UnitFlag::Skirmishers, false, false, 0, true, true},
        {"a leader alone has no counter", "Col. Premier", 0, false, false, 0, true, false},
        {"a hidden battalion", "1er Ligne", 0, true, false, 0, true, false},
        {"a hidden battalion while spotting", "1er Ligne", 0, true, true, 0, false, false},
        {"hidden skirmishers while spotting", "Voltigeurs", UnitFlag::Skirmishers, true, true, 0, true, true},
        {"10 feet up does not see over men", "1er Ligne", 0, false, false, 1, false, false},
        {"20 feet up sees over men", "1er Ligne", 0, false, false, 2, true, false},
        {"20 feet up is not marked by skirmishers", "Voltigeurs", UnitFlag::Skirmishers, false, false, 2, true, false},
    };
    engine.SetContourInterval(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Put adds to the stack, so the unit of the case before has to go first. Otherwise a
        // battalion would still block in the skirmisher cases.
        Stack(4, 2).Clear();
        if (c.unit)
            Put(c.unit, 4, 2, c.flags);
        engine.hidden.clear();
        if (c.hidden)
            engine.hidden.insert({4, 2});
        // During a spotting pass units count whether or not they are shown. The hidden battalion
        // gives a clear line with the flag off and a blocked one with it on.
        engine._spottingPass = c.spotting;
        engine.SetElevation(4, 1, c.viewerLevel);

        EXPECT_EQ(engine.LineOfSight(4, 1, 4, 3, true), c.seen);
        // The leader case comes right after a marked line and expects no mark, so every call has
        // to start with the flag down and not just raise it.
        EXPECT_EQ(engine._throughSkirmishers, c.throughSkirmishers);
        if (!c.seen) {
            EXPECT_STREQ(engine._text.Text(), "Line-Of-Sight is blocked by units at (4, 2)");
        }
    }
    engine._spottingPass = false;
}

// Row 4 from column 0 runs between (1, 4) and (1, 5). One battalion leaves half the way open; the
// second closes it, though the two belong to different sides. The pair rule of the woods thus
// holds for units as well.
TEST_F(SightTest, UnitsBesideTheRowLineBlockOnlyInPairs)
{
    Put("1er Ligne", 1, 4);
    EXPECT_TRUE(engine.LineOfSight(0, 4, 4, 4, true));
    Put("Foot Regiment", 1, 5);
    EXPECT_FALSE(engine.LineOfSight(0, 4, 4, 4, true));
    EXPECT_STREQ(engine._text.Text(), "Line-Of-Sight is blocked by units at (1, 5)");
}

// The hour sets a limit (180 by day, the twilight parameter at dawn and dusk, 1 at night) and the
// weather can only lower it. With twilight at 5, fog of 3 gives 3 and fog of 7 leaves 5. A weather
// value of 0 means no limit, so it must not be taken into the minimum as a number.
TEST_F(SightTest, VisibilityByTimeOfDayAndWeather)
{
    struct Case {
        const char* what;
        int hour;
        int minute;
        int weather; // -1 no weather entry
        int visibility;
    };
    const Case cases[] = {
        {"full day", 12, 0, -1, 180},
        {"dawn", 6, 30, -1, 5},
        {"dusk", 17, 30, -1, 5},
        {"night", 23, 0, -1, 1},
        {"a weather visibility of 0 sets no limit", 12, 0, 0, 180},
        {"fog by day", 12, 0, 4, 4},
        {"fog at dawn lowers twilight", 6, 30, 3, 3},
        {"thin fog at dawn leaves twilight", 6, 30, 7, 5},
        {"fog at night leaves night", 23, 0, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the list and the index go back to none, so a case with -1 runs without weather and
        // AddWeather makes its entry the first.
        engine._parameters.Weather().Clear();
        engine._weather = 0;
        if (c.weather >= 0)
            AddWeather(c.weather);
        SetTime(c.hour, c.minute);
        EXPECT_EQ(engine.CurrentVisibility(), c.visibility);
        // The far line ends at row visibility + 1, and the last row of the map is 8, so only
        // limits up to 7 can be tried. With a limit of 5, row 5 is seen and row 6 is refused.
        if (c.visibility < 8) {
            EXPECT_TRUE(engine.LineOfSight(4, 0, 4, c.visibility, true));
            EXPECT_FALSE(engine.LineOfSight(4, 0, 4, c.visibility + 1, true));
            EXPECT_STREQ(engine._text.Text(), "Range exceeds maximum visibility");
            // A line refused for its range is not walked, so there is no hex to blame. Callers can
            // tell this from a blocked line by the (-1, -1).
            EXPECT_EQ(engine._blockingHex, HexPos(-1, -1));
        }
    }
}

// HasLineOfSight is the question without traces: after a failure the blocking hex is (-1, -1) and
// the text is untouched. LineOfSight with false as its last argument also spares the text, but it
// does leave the blocking hex for the caller.
TEST_F(SightTest, AFailedSlotTestLeavesNoBlockingHexAndNoText)
{
    Forests({{4, 3}});
    engine._text = "earlier";
    EXPECT_FALSE(engine.HasLineOfSight(4, 1, 4, 5));
    EXPECT_EQ(engine._blockingHex, HexPos(-1, -1));
    EXPECT_STREQ(engine._text.Text(), "earlier");
    EXPECT_FALSE(engine.LineOfSight(4, 1, 4, 5, false));
    EXPECT_EQ(engine._blockingHex, HexPos(4, 3));
    EXPECT_STREQ(engine._text.Text(), "earlier");
    // The blocking hex still holds (4, 3) from the call before, so this also shows that a
    // successful question clears what an earlier one left.
    EXPECT_TRUE(engine.HasLineOfSight(4, 1, 2, 2));
    EXPECT_EQ(engine._blockingHex, HexPos(-1, -1));
}

// Going down 37 rows the line moves over by just one column, so it keeps crossing between columns
// 0 and 1. A walk that stopped after as many steps as the distance would end short of the target,
// and the wood at (1, 20), about halfway, checks that hexes deep in the zigzag are still weighed.
TEST_F(SightTest, ANearlyVerticalLongLineIsWalkedToItsEnd)
{
    // Between two columns the line zigzags across their boundary: far more hexes than its
    // distance, and still a clear line.
    Build(3, 40);
    EXPECT_TRUE(engine.LineOfSight(0, 0, 1, 37, true));
    EXPECT_TRUE(engine.LineOfSight(1, 37, 0, 0, true));
    engine.SetTerrain(1, 20, TerrainType::Forest);
    EXPECT_FALSE(engine.LineOfSight(0, 0, 1, 37, true));
    EXPECT_EQ(engine._blockingHex, HexPos(1, 20));
}

TEST_F(SightTest, EveryLineOverOpenGroundIsClear)
{
    // Lines through hex corners test the crossing arithmetic at its edge; none may lose its way.
    Build(12, 12);
    // All 20736 ordered pairs are tried, so every line is walked both ways, and the line from a
    // hex to itself has to be clear as well.
    for (int x1 = 0; x1 < 12; ++x1)
        for (int y1 = 0; y1 < 12; ++y1)
            for (int x2 = 0; x2 < 12; ++x2)
                for (int y2 = 0; y2 < 12; ++y2)
                    ASSERT_TRUE(engine.LineOfSight(x1, y1, x2, y2, true))
                        << x1 << "," << y1 << " to " << x2 << "," << y2 << ": " << engine._text.Text();
}

// The claim runs one way. A blocking hex well inside the line proves the line blocked, but a line
// can also be blocked by pairs or by hexes near its edge that this test passes over. Spotting may
// therefore use a yes from the kept hexes and still has to walk the line after a no.
TEST_F(SightTest, AHexWellInsideALineThatBlocksItMeansTheLineIsBlocked)
{
    // Woods, hills and units at random, as spotting finds them: whenever one hex well inside
    // a line blocks it, the walk of that line answers false too; the test of the hex from
    // what it holds answers as the walkers' test of it and marks skirmishers as that does.
    Build(12, 12);
    engine.SetContourInterval(10);
    // Turned on before ObstacleAt is read below, so that the kept obstacles and the later walks
    // follow the same rule about which units count.
    engine._spottingPass = true;
    std::mt19937 draw(7);
    const char* const units[] = {"1er Ligne", "Voltigeurs", "Col. Premier"};
    const unsigned flags[] = {0, UnitFlag::Skirmishers, 0};
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y) {
            engine.SetTerrain(x, y, draw() % 6 == 0 ? TerrainType::Forest : TerrainType::Clear);
            engine.SetElevation(x, y, static_cast<int>(draw() % 3));
            if (draw() % 6 == 0) {
                // One index serves both arrays, so only the Voltigeurs carry the skirmisher flag.
                // The leader is there because a leader alone must be no obstacle.
                const std::size_t kind = draw() % std::size(units);
                Put(units[kind], x, y, flags[kind]);
            }
        }
    // One kept blocker per hex of the map.
    std::vector<SightBlockers> single(12 * 12);
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y)
            single[static_cast<std::size_t>(x * 12 + y)].Add(SightBlockers::At(HexPos(x, y), engine.ObstacleAt(x, y)));
    int blockedWithin = 0;
    int throughSkirmishers = 0;
    for (int x1 = 0; x1 < 12; ++x1)
        for (int y1 = 0; y1 < 12; ++y1)
            for (int x2 = 0; x2 < 12; ++x2)
                for (int y2 = 0; y2 < 12; ++y2) {
                    const Sight::Segment line = engine.SegmentBetween(x1, y1, x2, y2);
                    // AnyBlocks calls this for the hexes it finds well inside the line. Both tests
                    // of the hex run here, with the skirmisher flag lowered before each, so that
                    // the mark each one leaves can be read separately.
                    const auto blocks = [&](const SightBlockers::Kept& z) {
                        engine._throughSkirmishers = false;
                        const bool blocked = engine.ObstacleBlocksPassingLine(line, z.hex, z.obstacle);
                        const bool marked = engine._throughSkirmishers;
                        engine._throughSkirmishers = false;
                        // HexBlocksSight answers true when the line may pass, contrary to its
                        // name, which is why its result is negated for the comparison.
                        EXPECT_EQ(blocked,
                                  !engine.HexBlocksSight(x1, y1, z.hex.x, z.hex.y, line.distance, line.heightDelta));
                        EXPECT_EQ(marked, engine._throughSkirmishers);
                        throughSkirmishers += marked;
                        return blocked;
                    };
                    const bool within = std::any_of(single.begin(), single.end(),
                                                    [&](SightBlockers& kept) { return kept.AnyBlocks(line, blocks); });
                    blockedWithin += within;
                    if (within) {
                        ASSERT_FALSE(engine.LineOfSight(x1, y1, x2, y2, false))
                            << x1 << "," << y1 << " to " << x2 << "," << y2;
                    }
                }
    engine._spottingPass = false;
    // Guards against an empty success: if the stores offered no hex, the implication would hold
    // for every line without testing anything.
    EXPECT_GT(blockedWithin, 1000);
    EXPECT_GT(throughSkirmishers, 0);
}

TEST_F(SightTest, ALineThatAHorizonBlocksIsBlocked)
{
    // Hills, woods and units at random, as spotting finds them: whenever the horizon of an
    // end answers that a line is blocked near it, the walk of that line, from that end or to
    // it, answers false.
    constexpr int Side = 44;
    // The greatest distance on this map, about 65 hexes, lies well under the 180 of noon. A false
    // answer below therefore comes from an obstacle and not from the range.
    Build(Side, Side);
    engine.SetContourInterval(10);
    engine._spottingPass = true;
    std::mt19937 draw(20261218);
    for (int x = 0; x < Side; ++x)
        for (int y = 0; y < Side; ++y) {
            engine.SetTerrain(x, y, draw() % 9 == 0 ? TerrainType::Forest : TerrainType::Clear);
            // Single hexes vary by 0 to 3 levels over broad steps of 0 to 2, so the ground lies
            // between 0 and 50 feet and horizons differ from place to place. At (40, 20) the step
            // is (3 + 1) % 3 = 1.
            engine.SetElevation(x, y, static_cast<int>(draw() % 4 + (x / 11 + y / 15) % 3));
            if (draw() % 12 == 0)
                Put("1er Ligne", x, y);
        }
    // Builds the horizon of one end from the tops of the obstacles around it, measured from that
    // end's own ground. The column goes in with the offsets because the centre of a hex at a given
    // offset depends on whether the end's column is odd.
    const auto horizonOf = [&](HexPos end) {
        SightHorizon horizon;
        const int level = engine.Elevation(end.x, end.y);
        horizon.Weigh(end.x, [&](int dx, int dy) {
            const HexPos z(end.x + dx, end.y + dy);
            // The offsets can reach past the edge of the map, where there is no obstacle to read,
            // so such a place counts as level with the end.
            return engine.IsOnMap(z.x, z.y) ? engine.ObstacleTopAbove(engine.ObstacleAt(z.x, z.y), level) : 0.0;
        });
        return horizon;
    };
    int blockedFrom = 0;
    int blockedTo = 0;
    for (int n = 0; n < 48; ++n) {
        const HexPos end(static_cast<int>(draw() % Side), static_cast<int>(draw() % Side));
        const SightHorizon horizon = horizonOf(end);
        for (int x = 0; x < Side; ++x)
            for (int y = 0; y < Side; ++y) {
                const int distance = HexDistance(end.x, end.y, x, y);
                // Height of the far hex above the end in feet. The 10 has to match the contour
                // interval set above: two levels up gives 20.
                const double above = (engine.Elevation(x, y) - engine.Elevation(end.x, end.y)) * 10.0;
                // A no from the horizon settles nothing and is not checked; just the yes answers
                // have to agree with the walk.
                if (!horizon.Blocks(end.x, x - end.x, y - end.y, distance, above))
                    continue;
                ASSERT_GE(distance, SightHorizon::Nearest);
                const bool from = engine.LineOfSight(end.x, end.y, x, y, false);
                const bool to = engine.LineOfSight(x, y, end.x, end.y, false);
                ASSERT_FALSE(from || to) << end.x << "," << end.y << " and " << x << "," << y;
                blockedFrom += !from;
                blockedTo += !to;
            }
    }
    engine._spottingPass = false;
    EXPECT_GT(blockedFrom, 1000);
    EXPECT_GT(blockedTo, 1000);
}

TEST_F(SightTest, LookFromRefusesInOrderThenGivesTheReason)
{
    EXPECT_STREQ(engine.LookFrom(0, 0, 0, 8).Text(), "No units in hex to look from");
    // At night the target, eight hexes away, is also out of range. The unchanged reply shows that
    // the empty hex is noticed before the range is.
    SetTime(23, 0);
    EXPECT_STREQ(engine.LookFrom(0, 0, 0, 8).Text(), "No units in hex to look from");
    Put("Foot Regiment", 0, 0);
    // The range is still too great here, so the side of the units is checked before it as well.
    // Only once an own unit looks does the range come up.
    EXPECT_STREQ(engine.LookFrom(0, 0, 0, 8).Text(), "Cannot look using units from other side");
    Put("1er Ligne", 4, 1);
    EXPECT_STREQ(engine.LookFrom(4, 1, 4, 5).Text(), "Range exceeds maximum visibility");
    SetTime(12, 0);
    // An empty text stands for a clear line, so the caller needs no separate answer.
    EXPECT_STREQ(engine.LookFrom(4, 1, 4, 5).Text(), "");
    Forests({{4, 3}});
    EXPECT_STREQ(engine.LookFrom(4, 1, 4, 5).Text(), "Line-Of-Sight is blocked by terrain at (4, 3)");
    EXPECT_EQ(engine._blockingHex, HexPos(4, 3));
}

// The kept blocking hexes of spotting, aimed at the hex whose lines come next, weigh for every
// line exactly the hexes, in the same order, that the scan of them all weighs.
Sight::Segment BlockersSegment(HexPos a, HexPos b)
{
    const double ax = HexCentreX(a.x, a.y);
    const double ay = HexCentreY(a.x, a.y);
    const double dx = HexCentreX(b.x, b.y) - ax;
    const double dy = HexCentreY(b.x, b.y) - ay;
    // Gives the geometry of the line: both hexes, the first centre, the step to the second, its
    // squared length and the distance in hexes. The last two members stay 0 because WeighedBy
    // looks only at which hexes are offered, not at heights.
    return Sight::Segment{a.x, a.y, b.x, b.y, ax, ay, dx, dy, dx * dx + dy * dy, HexDistance(a.x, a.y, b.x, b.y), 0, 0};
}

// The hexes weighed for the line, in order; the one at place blockAt (if any) blocks it.
std::vector<HexPos> WeighedBy(SightBlockers& blockers, const Sight::Segment& line, std::size_t blockAt)
{
    std::vector<HexPos> weighed;
    // The answer is true for the hex at index blockAt, which ends the scan there: with 0 the list
    // holds just the first hex weighed. Passing Capacity means that none blocks, since no more
    // than Capacity hexes can be offered.
    blockers.AnyBlocks(line, [&](const SightBlockers::Kept& z) {
        weighed.push_back(z.hex);
        return weighed.size() == blockAt + 1;
    });
    return weighed;
}

TEST(SightBlockers, AimedBlockersWeighWhatTheWholeScanWeighs)
{
    constexpr int Side = 40;
    std::mt19937 draw(20261216);
    const auto anyHex = [&] { return HexPos(static_cast<int>(draw() % Side), static_cast<int>(draw() % Side)); };
    SightBlockers all;
    SightBlockers aimed;
    // Both stores must receive the same hexes in the same order, because the order of weighing is
    // what gets compared.
    const auto add = [&](HexPos z) {
        all.Add(SightBlockers::At(z));
        aimed.Add(SightBlockers::At(z));
    };
    for (std::size_t n = 0; n < SightBlockers::Capacity; ++n)
        add(anyHex());
    int weighedLines = 0;
    // From corners, edges and inside; lines along columns, rows and every other way.
    const HexPos froms[] = {HexPos(0, 0), HexPos(Side - 1, Side - 1), HexPos(20, 20), HexPos(21, 20), HexPos(7, 33)};
    for (const HexPos from : froms) {
        // Aiming again for each start checks that nothing from the earlier aim survives, although
        // blocking and later additions have changed the order meanwhile.
        aimed.Aim(HexCentreX(from.x, from.y), HexCentreY(from.x, from.y));
        for (int x = 0; x < Side; ++x)
            for (int y = 0; y < Side; ++y) {
                const Sight::Segment line = BlockersSegment(from, HexPos(x, y));
                // Now and then a hex blocks, which moves it first in both.
                const std::size_t blockAt = draw() % 8 == 0 ? draw() % 3 : SightBlockers::Capacity;
                // Both calls get the same blockAt. As a blocking hex moves to the front, a
                // different value would set the two orders apart for all later lines.
                const std::vector<HexPos> weighed = WeighedBy(all, line, blockAt);
                ASSERT_EQ(WeighedBy(aimed, line, blockAt), weighed)
                    << from.x << "," << from.y << " to " << x << "," << y;
                weighedLines += !weighed.empty();
                // Hexes kept while aimed are weighed too.
                if (draw() % 50 == 0)
                    add(anyHex());
            }
        // A line from elsewhere weighs them all.
        const Sight::Segment other =
            BlockersSegment(HexPos(from.x / 2, from.y / 3), HexPos(Side - 1 - from.x, Side / 2));
        // The store is still aimed at the start above. For (20, 20) this line runs from (10, 6) to
        // (19, 20), so hexes picked out for the aim would be the wrong ones and the whole store
        // has to be weighed.
        ASSERT_EQ(WeighedBy(aimed, other, SightBlockers::Capacity), WeighedBy(all, other, SightBlockers::Capacity));
    }
    EXPECT_GT(weighedLines, 1000);
}

} // namespace
