// The map layer: terrain and hexside tables, hex queries, hexside edits with their mirror,
// sizing, shifting, pasting and labels.
#include "Map.h"
#include "MapTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Plain int copies of the side values. Sides are single bits, so they can be joined with | and
// compared with what Bits() returns, as in UpRight | DownRight for two sides at once.
constexpr int Up = Direction::Up;
constexpr int UpRight = Direction::UpRight;
constexpr int DownRight = Direction::DownRight;
constexpr int Down = Direction::Down;
constexpr int DownLeft = Direction::DownLeft;
constexpr int UpLeft = Direction::UpLeft;
constexpr int None = Direction::None;

// Walks the list from its first node and keeps its order, so comparing the result checks the order
// of the labels as well as which ones are left.
std::vector<std::string> LabelTexts(const TestMap& map)
{
    std::vector<std::string> texts;
    for (const auto* node = map.Labels().First(); node; node = node->_next)
        texts.emplace_back(node->_item.text.Text());
    return texts;
}

// The tests tell labels apart by text and position, so the three values in between are the same
// for every label.
MapLabel Label(double x, double y, const char* text) { return MapLabel(MapPoint(x, y), 1, 0, 0, text); }

} // namespace

TEST(MapTest, TerrainTableGivesNamesAndAttributes)
{
    struct Row {
        TerrainType terrain;
        const char* name;
        bool disordersLine;
        bool disordersOther;
        bool concealing;
    };
    // Orchard is the one row where the two disorder answers differ: true when the last argument is
    // true, false otherwise. A mix-up of that argument would show here and nowhere else in the
    // table.
    const Row rows[] = {
        {TerrainType::Blocked, "Blocked", true, true, false},     {TerrainType::Clear, "Clear", false, false, false},
        {TerrainType::Water, "Water", false, false, false},       {TerrainType::Forest, "Forest", true, true, true},
        {TerrainType::Orchard, "Orchard", true, false, true},     {TerrainType::Marsh, "Marsh", true, true, false},
        {TerrainType::Building, "Building", false, false, false}, {TerrainType::Chateau, "Chateau", true, true, true},
        {TerrainType::Village, "Village", true, true, true},      {TerrainType::Rough, "Rough", true, true, false},
        {TerrainType::Field, "Field", false, false, false},
    };
    TestMap map(1, 1);
    for (const Row& row : rows) {
        map.SetTerrain(0, 0, row.terrain);
        EXPECT_STREQ(TerrainName(row.terrain), row.name);
        // The map's own name for a hex can depend on its hexsides. No roads are set here, so Water
        // stays "Water" and does not turn into "Ford".
        EXPECT_STREQ(map.TerrainName(0, 0), row.name);
        EXPECT_EQ(map.IsDisorderTerrain(0, 0, true), row.disordersLine) << row.name;
        EXPECT_EQ(map.IsDisorderTerrain(0, 0, false), row.disordersOther) << row.name;
        EXPECT_EQ(map.IsConcealingTerrain(0, 0), row.concealing) << row.name;
    }
}

TEST(MapTest, HexsideLayerTableGivesNamesGroupsAndSidedness)
{
    struct Row {
        const char* name;
        int group;
        int attribute;
        bool road;
    };
    // Row k is matched with LayerOf(k), so the rows must stay in the order of the layer numbers.
    // Groups decide which layers replace one another on a side. Attribute 2 marks Embank and Fort,
    // the two layers that the mirroring tests below expect to stay on one hex.
    const Row rows[HexsideLayerCount] = {
        {"Path", 0, 0, true},    {"Road", 0, 0, true},   {"Pike", 0, 0, true},   {"Rail", 0, 0, true},
        {"Stream", 1, 0, false}, {"Creek", 1, 0, false}, {"Hedge", 1, 0, false}, {"Wall", 1, 0, false},
        {"Embank", 2, 2, false}, {"High", 1, 0, false},  {"Gate", 1, 0, false},  {"Fort", 1, 2, false},
    };
    for (int k = 0; k < HexsideLayerCount; ++k) {
        EXPECT_STREQ(HexsideLayerName(LayerOf(k)), rows[k].name);
        EXPECT_EQ(HexsideLayerGroup(LayerOf(k)), rows[k].group) << rows[k].name;
        EXPECT_EQ(HexsideLayerAttribute(LayerOf(k)), rows[k].attribute) << rows[k].name;
        EXPECT_EQ(IsRoadLayer(LayerOf(k)), rows[k].road) << rows[k].name;
    }
}

TEST(MapTest, NewMapHoldsClearLevelZeroHexesAndDefaults)
{
    TestMap map(4, 3);
    EXPECT_EQ(map.Version(), 3);
    EXPECT_EQ(map.BaseElevation(), 0);
    EXPECT_EQ(map.ContourInterval(), 10);
    EXPECT_EQ(map.Spare(), 0);
    EXPECT_FALSE(map.ElevationsDoubled());
    EXPECT_EQ(map.Labels().Count(), 0);
    // Comparing with a default-built MapHex covers the hex as a whole, without a separate check
    // for terrain, elevation and hexsides.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y)
            EXPECT_TRUE(map.Hex(x, y) == MapHex());
}

TEST(MapTest, GridEdgesAndRanges)
{
    TestMap map(10, 10);
    // Starts at a position that neither lookup can give, to show that a failed Neighbour leaves
    // the output as it was.
    HexPos out(7, 7);
    EXPECT_FALSE(map.Neighbour(UpLeft, 0, 0, out));
    EXPECT_EQ(out, HexPos(7, 7));
    // Column 0 is even, and the Up-Right neighbour of an even column is in the same row, hence (1,
    // 0). For an odd column it is one row higher.
    EXPECT_TRUE(map.Neighbour(UpRight, 0, 0, out));
    EXPECT_EQ(out, HexPos(1, 0));
    EXPECT_FALSE(map.IsOnMap(-1, 0));
    EXPECT_FALSE(map.IsOnMap(10, 0));
    EXPECT_TRUE(map.IsOnMap(9, 9));
    // -9 is never a valid result, so an output that ClampRange forgot to write would show up.
    int x0 = -9, x1 = -9, y0 = -9, y1 = -9;
    // Radius 3 around (1, 1) spans -2 to 4 on both axes and is cut at 0. The second call spans
    // columns 6 to 10 and rows 7 to 11 and is cut at 9, the last index, not at the size 10.
    map.ClampRange(1, 1, 3, x0, x1, y0, y1);
    EXPECT_EQ((std::vector<int>{x0, x1, y0, y1}), (std::vector<int>{0, 4, 0, 4}));
    map.ClampRange(8, 9, 2, x0, x1, y0, y1);
    EXPECT_EQ((std::vector<int>{x0, x1, y0, y1}), (std::vector<int>{6, 9, 7, 9}));
}

TEST(MapTest, SetHexsideMirrorsTwoSidedLayersOnly)
{
    TestMap map(5, 5);
    // Comparing the whole of Bits() also proves that no other side of either hex was touched. (2,
    // 1) is the hex above (2, 2), so the shared side is its Down.
    map.SetHexside(2, 2, Up, HexsideLayer::Stream);
    EXPECT_EQ(map.Hexsides(2, 2, HexsideLayer::Stream).Bits(), Up);
    EXPECT_EQ(map.Hexsides(2, 1, HexsideLayer::Stream).Bits(), Down);

    // Embank is in a group of its own, so it can go on the same side without removing the stream,
    // which is still needed for the clearing step below.
    map.SetHexside(2, 2, Up, HexsideLayer::Embank);
    EXPECT_TRUE(map.Hexsides(2, 2, HexsideLayer::Embank).Contains(Up));
    EXPECT_TRUE(map.Hexsides(2, 1, HexsideLayer::Embank).IsEmpty());
    EXPECT_TRUE(map.IsObstructedHexside(2, 1, Down, 0));

    // Clearing from one hex must take the mirrored copy away too, or the two hexes would disagree
    // about the side they share.
    map.ClearHexside(2, 2, Up, HexsideLayer::Stream);
    EXPECT_TRUE(map.Hexsides(2, 2, HexsideLayer::Stream).IsEmpty());
    EXPECT_TRUE(map.Hexsides(2, 1, HexsideLayer::Stream).IsEmpty());

    // A side off the map has no neighbour to mirror onto.
    map.SetHexside(0, 0, UpLeft, HexsideLayer::Road);
    EXPECT_TRUE(map.Hexsides(0, 0, HexsideLayer::Road).Contains(UpLeft));
}

// A side holds at most one layer of a group, so setting a second one removes the first; layers of
// different groups live side by side. firstKept is therefore true just where the two layers have
// different groups in the table above.
TEST(MapTest, AddingAFeatureReplacesTheOtherLayersOfItsGroup)
{
    struct Case {
        HexsideLayer first;
        HexsideLayer second;
        bool firstKept;
    };
    const Case cases[] = {
        {HexsideLayer::Path, HexsideLayer::Road, false},    // one road type per side
        {HexsideLayer::Stream, HexsideLayer::Hedge, false}, // one obstacle per side
        {HexsideLayer::Creek, HexsideLayer::Fort, false},
        {HexsideLayer::Road, HexsideLayer::Stream, true}, // a road crosses a stream
        {HexsideLayer::Embank, HexsideLayer::Wall, true}, // Embank is a group alone
    };
    for (const Case& test : cases) {
        // A new map for each case, since features left from an earlier one could replace or hide
        // those under test.
        TestMap map(5, 5);
        map.SetHexside(2, 2, DownRight, test.first);
        map.SetHexside(2, 2, DownRight, test.second);
        EXPECT_TRUE(map.Hexsides(2, 2, test.second).Contains(DownRight)) << HexsideLayerName(test.second);
        EXPECT_EQ(map.Hexsides(2, 2, test.first).Contains(DownRight), test.firstKept)
            << HexsideLayerName(test.first) << " then " << HexsideLayerName(test.second);
    }
}

TEST(MapTest, ObstructionAndContactBySide)
{
    struct Case {
        HexsideLayer layer;
        int season;
        bool obstructed;
        bool highOrGate;
    };
    // Stream obstructs in season 0 but not in season 2, while Wall still does in season 2. High
    // and Gate both answer HasHighOrGate, yet only Gate also obstructs, so the two queries cannot
    // be derived from each other.
    const Case cases[] = {
        {HexsideLayer::Stream, 0, true, false}, {HexsideLayer::Stream, 2, false, false},
        {HexsideLayer::Creek, 0, false, false}, {HexsideLayer::Hedge, 0, true, false},
        {HexsideLayer::Wall, 2, true, false},   {HexsideLayer::Embank, 0, true, false},
        {HexsideLayer::High, 0, false, true},   {HexsideLayer::Gate, 0, true, true},
        {HexsideLayer::Fort, 0, true, false},   {HexsideLayer::Road, 0, false, false},
    };
    for (const Case& test : cases) {
        TestMap map(5, 5);
        map.SetHexside(2, 2, DownRight, test.layer);
        EXPECT_EQ(map.IsObstructedHexside(2, 2, DownRight, test.season), test.obstructed)
            << HexsideLayerName(test.layer) << " season " << test.season;
        EXPECT_EQ(map.HasHighOrGate(2, 2, DownRight), test.highOrGate) << HexsideLayerName(test.layer);
        // Seen from the neighbour (3, 3) across its Up-Left side: one-sided layers still
        // obstruct there, two-sided ones were mirrored.
        EXPECT_EQ(map.IsObstructedHexside(3, 3, UpLeft, test.season), test.obstructed)
            << HexsideLayerName(test.layer) << " from the neighbour";
        // The answer belongs to the side asked about: a feature on Down-Right must not make the
        // bare Up side obstructed.
        EXPECT_FALSE(map.IsObstructedHexside(2, 2, Up, test.season));
    }
}

TEST(MapTest, FordAndInfoText)
{
    TestMap map(3, 3);
    map.SetTerrain(1, 1, TerrainType::Water);
    // One road side is not enough to make the water a ford. The Path added on the opposite side
    // below completes the crossing, which shows that different road layers count together.
    map.SetHexside(1, 1, Up, HexsideLayer::Road);
    EXPECT_STREQ(map.TerrainName(1, 1), "Water");
    EXPECT_FALSE(map.IsFord(1, 1));
    map.SetHexside(1, 1, Down, HexsideLayer::Path);
    EXPECT_STREQ(map.TerrainName(1, 1), "Ford");
    EXPECT_TRUE(map.IsFord(1, 1));

    map.SetTerrain(0, 1, TerrainType::Forest);
    // With the default base 0 and interval 10, level 15 is 15 * 10 = 150 ft, the height in the
    // text below.
    map.SetElevation(0, 1, 15);
    map.SetHexside(0, 1, Up, HexsideLayer::Road);
    map.SetHexside(0, 1, Down, HexsideLayer::Road);
    map.SetHexside(0, 1, UpRight, HexsideLayer::Stream);
    // Sides are grouped under their layer, and a layer without sides on this hex is left out.
    EXPECT_STREQ(map.HexInfoText(0, 1).Text(), "Forest 150ft Road: Up Down Stream: Up-Right at (0, 1)");
    map.SetBaseElevation(100);
    map.SetContourInterval(5);
    // Base plus level times interval: 100 + 15 * 5 = 175. The stored level stays 15; only its
    // meaning in feet changes.
    EXPECT_EQ(map.ElevationHeight(0, 1), 175);
    // Takes any coordinates, even off the map, and starts with a blank so that it can follow other
    // text.
    EXPECT_STREQ(AtHexText(12, -1).Text(), " at (12, -1)");
}

TEST(MapTest, VillageAndForestQueries)
{
    TestMap map(5, 5);
    // Columns 0 to 2 are Village and 3 to 4 Forest, so (2, 2) has neighbours of both kinds. The
    // two must count alike for it to be inside.
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            map.SetTerrain(x, y, x < 3 ? TerrainType::Village : TerrainType::Forest);
    EXPECT_TRUE(map.IsInsideVillageOrForest(2, 2));
    EXPECT_TRUE(map.IsInsideVillageOrForest(0, 0)); // neighbours off the map do not count
    // (2, 1) is the Up neighbour of (2, 2); a single neighbour of another terrain is enough to end
    // the inside state.
    map.SetTerrain(2, 1, TerrainType::Orchard);
    EXPECT_FALSE(map.IsInsideVillageOrForest(2, 2));
    EXPECT_FALSE(map.IsVillageOrForest(2, 1));
    map.SetTerrain(3, 3, TerrainType::Rough);
    EXPECT_TRUE(map.IsBuildingOrRough(3, 3));
}

// Odd columns sit half a hex higher than even ones, so moving by an odd number of columns would
// change which hexes are neighbours. Shift rounds an odd dx away from zero to the next even
// number.
TEST(MapTest, ShiftKeepsColumnParity)
{
    struct Case {
        int dx;
        int dy;
        HexPos forest; // where the Forest of (1, 2) lands
        HexPos marsh;  // where the Marsh of (6, 3) lands
    };
    // Targets use the rounded dx: 3 becomes 4, so (1, 2) lands on (5, 2) and (6, 3) on (10, 3).
    // Negative columns in the second and fourth case mean that the Forest leaves the map.
    const Case cases[] = {
        {3, 0, {5, 2}, {10, 3}},  // 3 columns become 4
        {-1, 2, {-1, 4}, {4, 5}}, // -1 becomes -2
        {2, -1, {3, 1}, {8, 2}},
        {-4, 0, {-3, 2}, {2, 3}},
    };
    for (const Case& test : cases) {
        TestMap map(12, 8);
        map.SetTerrain(1, 2, TerrainType::Forest);
        map.SetTerrain(6, 3, TerrainType::Marsh);
        map.Shift(test.dx, test.dy);
        // Counted over the whole map, so that a hex which left on one side and wrongly came back
        // on the other would be found.
        int forests = 0;
        for (int x = 0; x < 12; ++x)
            for (int y = 0; y < 8; ++y)
                forests += map.Terrain(x, y) == TerrainType::Forest;
        if (map.IsOnMap(test.forest.x, test.forest.y))
            EXPECT_EQ(map.Terrain(test.forest.x, test.forest.y), TerrainType::Forest) << test.dx << "," << test.dy;
        else
            EXPECT_EQ(forests, 0) << test.dx << "," << test.dy;
        EXPECT_EQ(map.Terrain(test.marsh.x, test.marsh.y), TerrainType::Marsh) << test.dx << "," << test.dy;
        // The Marsh must be gone from its old hex: a shift moves hexes and does not copy them.
        EXPECT_EQ(map.Terrain(6, 3) == TerrainType::Marsh, false) << test.dx << "," << test.dy;
    }
}

TEST(MapTest, ShiftMovesLabelsAndDropsThoseThatLeave)
{
    TestMap map(8, 8);
    map.Labels().Append(Label(1.5, 1, "west"));
    map.Labels().Append(Label(6.5, 3, "east"));
    // "west" goes from 1.5 to 3.5 and stays; "east" goes from 6.5 to 8.5, past the width of 8, and
    // is dropped. Labels use the same rounded distance as the hexes, or they would drift away from
    // their places.
    map.Shift(1, 0); // two columns
    EXPECT_EQ(LabelTexts(map), std::vector<std::string>{"west"});
    EXPECT_EQ(map.Labels().First()->_item.position, MapPoint(3.5, 1));
}

TEST(MapTest, ShiftCleansTheEdgeTheHexesMovedAgainst)
{
    TestMap map(6, 6);
    for (int y = 0; y < 6; ++y) {
        map.SetHexside(2, y, UpLeft, HexsideLayer::Wall);
        map.SetHexside(2, y, UpLeft, HexsideLayer::Road);
    }
    // Column 2 becomes column 0, so its Up-Left sides, which had neighbours in column 1, now point
    // off the map. The walls there are removed, while roads may run off the edge and stay.
    map.ShiftGrid(-2, 0);
    for (int y = 0; y < 6; ++y) {
        EXPECT_FALSE(map.Hexsides(0, y, HexsideLayer::Wall).Contains(UpLeft)) << y;
        EXPECT_TRUE(map.Hexsides(0, y, HexsideLayer::Road).Contains(UpLeft)) << y;
    }
}

TEST(MapTest, NarrowingClearsOutwardSidesOfTheNewLastColumnButRoads)
{
    TestMap map(10, 10);
    for (int y = 0; y < 10; ++y) {
        // The three layers come from three different groups, so they can share a side without
        // replacing one another.
        for (HexsideLayer layer : {HexsideLayer::Rail, HexsideLayer::Wall, HexsideLayer::Embank}) {
            map.SetHexside(7, y, UpRight, layer);
            map.SetHexside(7, y, DownRight, layer);
        }
        map.SetHexside(7, y, UpLeft, HexsideLayer::Wall); // points inward: kept
    }
    // Column 7 had a neighbour column until now and becomes the last one. A refused resize would
    // make the checks below pointless, so the test stops here on failure.
    ASSERT_TRUE(map.Resize(8, 10));
    EXPECT_EQ(map.Width(), 8);
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(map.Hexsides(7, y, HexsideLayer::Rail).Bits(), UpRight | DownRight) << y;
        EXPECT_EQ(map.Hexsides(7, y, HexsideLayer::Wall).Bits(), UpLeft) << y;
        EXPECT_TRUE(map.Hexsides(7, y, HexsideLayer::Embank).IsEmpty()) << y;
    }
}

TEST(MapTest, WideningMirrorsTwoSidedFeaturesIntoTheNewColumn)
{
    TestMap map(10, 10);
    for (int y = 0; y < 10; ++y) {
        // Column 10 does not exist yet, so SetHexside has nowhere to put the mirror; the resize
        // has to add it. Hedge and Fort are in the same group but go on different sides, so both
        // remain.
        map.SetHexside(9, y, UpRight, HexsideLayer::Hedge);
        map.SetHexside(9, y, DownRight, HexsideLayer::Fort);
    }
    ASSERT_TRUE(map.SetSize(12, 10));
    // Column 9 is odd: its Up-Right neighbour is (10, y - 1).
    for (int y = 1; y < 10; ++y)
        EXPECT_TRUE(map.Hexsides(10, y - 1, HexsideLayer::Hedge).Contains(DownLeft)) << y;
    // The Down-Right neighbour of (9, y) is (10, y), but Fort belongs to one hex and must not be
    // copied across.
    for (int y = 0; y < 10; ++y)
        EXPECT_TRUE(map.Hexsides(10, y, HexsideLayer::Fort).IsEmpty()) << y;
}

TEST(MapTest, SizesOutsideTheAllowedRangeAreRefused)
{
    TestMap map(5, 4);
    // Zero width, negative height and one more than the largest side. A refusal must leave the old
    // size in place, not a half-made change.
    for (auto [w, h] : {std::pair{0, 4}, std::pair{5, -1}, std::pair{TestMap::MaxSide + 1, 4}}) {
        EXPECT_FALSE(map.SetSize(w, h));
        EXPECT_EQ(map.Width(), 5);
        EXPECT_EQ(map.Height(), 4);
    }
    // The largest side itself is allowed, as is a height of 1.
    EXPECT_TRUE(map.SetSize(TestMap::MaxSide, 1));
}

TEST(MapTest, TopAndBottomRowsLoseTheSidesThatPointOffTheMap)
{
    TestMap map(4, 4);
    const int all = Up | UpRight | DownRight | Down | DownLeft | UpLeft;
    for (int x = 0; x < 4; ++x) {
        map.SetHexside(x, 0, Up, HexsideLayer::Wall);
        for (int y : {0, 3})
            for (Direction d = Up; d.IsValid(); d = d.Next())
                map.SetHexside(x, y, d, HexsideLayer::High);
    }
    map.ClearEdgeRow(0, 4);
    map.ClearEdgeRow(3, 4);
    // Which sides leave the map depends on the column. In the top row an even column loses Up
    // alone, while an odd one, half a hex higher, also loses Up-Left and Up-Right. The bottom row
    // is the reverse. Sides of column 0 that face the left edge stay, since cleaning a row leaves
    // them to the column cleaning.
    EXPECT_EQ(map.Hexsides(0, 0, HexsideLayer::High).Bits(), all & ~Up);
    EXPECT_EQ(map.Hexsides(1, 0, HexsideLayer::High).Bits(), all & ~(UpLeft | Up | UpRight));
    EXPECT_EQ(map.Hexsides(0, 3, HexsideLayer::High).Bits(), all & ~(DownLeft | Down | DownRight));
    EXPECT_EQ(map.Hexsides(1, 3, HexsideLayer::High).Bits(), all & ~Down);
    EXPECT_TRUE(map.Hexsides(2, 0, HexsideLayer::Wall).IsEmpty());
}

TEST(MapTest, ResetLeavesOneClearHexAndTheLabelsBelowOneOne)
{
    TestMap map(6, 6);
    // The version is the one setting here that a reset keeps; base elevation, interval and spare
    // value return to their defaults.
    map.SetVersion(2);
    map.SetBaseElevation(300);
    map.SetContourInterval(20);
    map.SetSpare(3);
    map.SetTerrain(0, 0, TerrainType::Forest);
    map.SetHexside(0, 0, Down, HexsideLayer::Road);
    map.Labels().Append(Label(0.5, 0.5, "kept"));
    // x = 1 is already outside a map one hex wide, so the limit is strict. There is no lower
    // limit: the label at (-1, -1) stays.
    map.Labels().Append(Label(1, 0.5, "gone"));
    map.Labels().Append(Label(-1, -1, "unplaced"));
    map.DoubleElevations(true);
    map.ResetMap();
    EXPECT_EQ(map.Width(), 1);
    EXPECT_EQ(map.Height(), 1);
    EXPECT_TRUE(map.Hex(0, 0) == MapHex());
    EXPECT_EQ(map.Version(), 2);
    EXPECT_EQ(map.BaseElevation(), 0);
    EXPECT_EQ(map.ContourInterval(), 10);
    EXPECT_EQ(map.Spare(), 0);
    EXPECT_FALSE(map.ElevationsDoubled());
    EXPECT_EQ(LabelTexts(map), (std::vector<std::string>{"kept", "unplaced"}));
}

TEST(MapTest, PasteCopiesLandingHexesAndSortsInTheLabelsThatLandOnTheMap)
{
    TestMap map(6, 6);
    map.Labels().Append(Label(1, 1, "Bridge"));
    map.Labels().Append(Label(1, 2, "Mill"));
    TestMap source(4, 4);
    source.SetTerrain(0, 0, TerrainType::Village);
    // Pasted at (4, 2), this hex would land on (7, 5), beyond the last column, and must be skipped
    // without harm.
    source.SetTerrain(3, 3, TerrainType::Village);
    source.SetHexside(0, 0, Down, HexsideLayer::Stream);
    source.Labels().Append(Label(0, 0, "Mill")); // equal texts go after the existing one
    source.Labels().Append(Label(1, 1, "Church"));
    source.Labels().Append(Label(2, 3, "Edge")); // lands on x = 6, the width: off the map
    source.Labels().Append(Label(0, 0, "Abbey"));
    // Source hex (0, 0) lands on (4, 2). Its stream was mirrored to (0, 1) in the source, and that
    // hex lands on (4, 3), so the side stays consistent from both hexes.
    map.Paste(source, 4, 2);
    EXPECT_EQ(map.Terrain(4, 2), TerrainType::Village);
    EXPECT_TRUE(map.Hexsides(4, 3, HexsideLayer::Stream).Contains(Up));
    EXPECT_EQ(LabelTexts(map), (std::vector<std::string>{"Abbey", "Bridge", "Church", "Mill", "Mill"}));
    // Items count from 1, so this is the second "Mill", the pasted one: its position (0, 0) moved
    // by (4, 2).
    EXPECT_EQ(map.Labels().Item(5)->_item.position, MapPoint(4, 2));
}

TEST(MapTest, DoubleElevationsRunsOnceAndKeepsHeightsExact)
{
    TestMap map(2, 2);
    map.SetElevation(1, 1, 7);
    // Levels double and the interval halves, so heights stay the same: 7 * 10 = 14 * 5 = 70. The
    // doubled mark makes the second call return false, or the level would go on to 28.
    EXPECT_TRUE(map.DoubleElevations(true));
    EXPECT_TRUE(map.ElevationsDoubled());
    EXPECT_EQ(map.Elevation(1, 1), 14);
    EXPECT_EQ(map.ContourInterval(), 5);
    EXPECT_EQ(map.ElevationHeight(1, 1), 70);
    EXPECT_FALSE(map.DoubleElevations(true));
    EXPECT_EQ(map.Elevation(1, 1), 14);

    // An odd interval cannot be halved: 3 levels of 5 ft would become 6 of 2 ft.
    TestMap odd(2, 2);
    odd.SetContourInterval(5);
    odd.SetElevation(0, 0, 3);
    EXPECT_FALSE(odd.DoubleElevations(true));
    EXPECT_FALSE(odd.ElevationsDoubled());
    EXPECT_EQ(odd.ElevationHeight(0, 0), 15);
    // Marking alone is always possible.
    EXPECT_TRUE(odd.DoubleElevations(false));
    EXPECT_TRUE(odd.ElevationsDoubled());
    EXPECT_EQ(odd.Elevation(0, 0), 3);
}

TEST(MapTest, NearestLabelTakesTheFirstOnATie)
{
    XCList<MapLabel> labels;
    // An empty list gives null, so a caller has to check before using the result.
    EXPECT_EQ(NearestLabel(labels, 0, 0), nullptr);
    labels.Append(Label(4, 0, "first"));
    labels.Append(Label(0, 4, "tie"));
    labels.Append(Label(3, 3, "near"));
    // "first" and "tie" are both 4 away from (0, 0), and the earlier one in the list wins. "near"
    // is about 4.24 away, although neither of its coordinates is above 3.
    EXPECT_STREQ(NearestLabel(labels, 0, 0)->text.Text(), "first");
    EXPECT_STREQ(NearestLabel(labels, 3, 2.5)->text.Text(), "near");
}

TEST(MapTest, CopiesAreIndependent)
{
    TestMap map(3, 3);
    map.Labels().Append(Label(1, 1, "Hill"));
    // The copy needs its own hexes and its own label nodes. If the nodes were shared, clearing the
    // copy's list would empty the original's as well.
    TestMap copy = map;
    copy.SetTerrain(1, 1, TerrainType::Rough);
    copy.Labels().Clear();
    EXPECT_EQ(map.Terrain(1, 1), TerrainType::Clear);
    EXPECT_EQ(map.Labels().Count(), 1);
}
