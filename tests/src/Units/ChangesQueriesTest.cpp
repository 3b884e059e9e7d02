// Tests of the Changes layer's hex and selection tests: one table of small hexes with the
// answer of every hex test, formation classes and clashes, mounted enemy cavalry across
// each kind of hexside, and the selection tests over one mixed stack.
#include "TinyBattle.h"

#include "OptionalRule.h"

#include <functional>
#include <set>

namespace {

using tinybattle::BritishSlot;

using tinybattle::Skirmishers;
using tinybattle::Square;
using tinybattle::Travel;

// One record to place: the item's name in the test order of battle and the exact flags it is to
// carry.
struct StackedRecord {
    const char* name;
    unsigned flags;
};

// Adds stack building to the shared small battle; the engine, Put and PutExactly come from the
// base class.
class ChangesQueriesTest : public tinybattle::TinyBattle {
protected:
    // Records go in one after another in the order given. The selection tests below rely on this,
    // since they name records by their place in the stack.
    void Fill(int x, int y, const std::vector<StackedRecord>& records)
    {
        for (const StackedRecord& record : records)
            PutExactly(record.name, x, y, record.flags);
    }
};

using HexTest = bool (Changes::*)(int, int) const;

// Every hex test with the name used for it in the tables below. The names are compared as strings,
// so they must match those in trueTests exactly. A test added here runs over all the hexes at once
// and must be entered in each case where it answers true.
const std::pair<const char*, HexTest> HexTests[] = {
    {"OnlySupportUnits", &tinybattle::TinyEngine::OnlySupportUnits},
    {"OnlyLeadersSkirmishersOrGuns", &tinybattle::TinyEngine::OnlyLeadersSkirmishersOrGuns},
    {"OnlyGuns", &tinybattle::TinyEngine::OnlyGuns},
    {"OnlyLeadersAndWagons", &tinybattle::TinyEngine::OnlyLeadersAndWagons},
    {"OnlySkirmishers", &tinybattle::TinyEngine::OnlySkirmishers},
    {"OnlySkirmishersOutsideChateau", &tinybattle::TinyEngine::OnlySkirmishersOutsideChateau},
    {"OnlyWagons", &tinybattle::TinyEngine::OnlyWagons},
    {"OnlyUncrewedGuns", &tinybattle::TinyEngine::OnlyUncrewedGuns},
    {"NoUnitInGoodOrder", &tinybattle::TinyEngine::NoUnitInGoodOrder},
    {"NoGunsSkirmishersOrRouted", &tinybattle::TinyEngine::NoGunsSkirmishersOrRouted},
    {"FormedInSquare", &tinybattle::TinyEngine::FormedInSquare},
    {"FormedInSquareOrMounted", &tinybattle::TinyEngine::FormedInSquareOrMounted},
    {"HasLineInfantry", &tinybattle::TinyEngine::HasLineInfantry},
    {"HasMountedCavalry", &tinybattle::TinyEngine::HasMountedCavalry},
    {"HasSkirmishers", &tinybattle::TinyEngine::HasSkirmishers},
    {"HasUnlimberedGuns", &tinybattle::TinyEngine::HasUnlimberedGuns},
    {"HasCommittedUnit", &tinybattle::TinyEngine::HasCommittedUnit},
    {"SkirmishersWithMountedCavalry", &tinybattle::TinyEngine::SkirmishersWithMountedCavalry},
    {"CanHoldHex", &tinybattle::TinyEngine::CanHoldHex},
    {"HexHasClash", &tinybattle::TinyEngine::HexHasClash},
};

// One hex to build and the full set of tests expected to answer true on it. Listing just the true
// ones still checks the others, because a name left out is an expected false.
struct HexCase {
    const char* what;
    TerrainType terrain;
    std::vector<StackedRecord> records;
    std::set<std::string> trueTests; // every other hex test answers false
};

TEST_F(ChangesQueriesTest, HexTestsOverATableOfHexes)
{
    // For infantry, flags of 0 mean line and Travel means column, so the second case clashes.
    // Dismounted cavalry counts as a line, which is why it clashes with a square while skirmishers
    // do not. An empty hex answers false even to the "Only" and "No" tests. A lone leader in a
    // Chateau passes both OnlySkirmishers and OnlySkirmishersOutsideChateau; adding skirmishers
    // there leaves just the first true, and a leader with a wagon on clear ground just the second.
    const HexCase cases[] = {
        {"empty", TerrainType::Clear, {}, {}},
        {"infantry in column and in line",
         TerrainType::Clear,
         {{"1er Ligne", 0}, {"2e Ligne", Travel}},
         {"NoGunsSkirmishersOrRouted", "HasLineInfantry", "CanHoldHex", "HexHasClash"}},
        {"square with skirmishers",
         TerrainType::Clear,
         {{"1er Ligne", Square}, {"Petit Bataillon", Skirmishers}},
         {"FormedInSquare", "FormedInSquareOrMounted", "HasSkirmishers", "CanHoldHex"}},
        {"square with dismounted cavalry",
         TerrainType::Clear,
         {{"1er Ligne", Square}, {"1er Cuirassiers", 0}},
         {"NoGunsSkirmishersOrRouted", "HasLineInfantry", "CanHoldHex", "HexHasClash"}},
        {"Chateau with a leader",
         TerrainType::Chateau,
         {{"Col. Premier", Travel}},
         {"OnlySupportUnits", "OnlyLeadersSkirmishersOrGuns", "OnlyLeadersAndWagons", "OnlySkirmishers",
          "OnlySkirmishersOutsideChateau", "NoUnitInGoodOrder", "NoGunsSkirmishersOrRouted"}},
        {"Chateau with a leader and skirmishers",
         TerrainType::Chateau,
         {{"Col. Premier", Travel}, {"Petit Bataillon", Skirmishers}},
         {"OnlySupportUnits", "OnlyLeadersSkirmishersOrGuns", "OnlySkirmishers", "HasSkirmishers", "CanHoldHex"}},
        {"leader and wagon",
         TerrainType::Clear,
         {{"Col. Premier", Travel}, {"Parc", Travel}},
         {"OnlySupportUnits", "OnlyLeadersAndWagons", "OnlySkirmishersOutsideChateau", "NoUnitInGoodOrder",
          "NoGunsSkirmishersOrRouted"}},
        {"wagons",
         TerrainType::Clear,
         {{"Parc", Travel}, {"Supply Wagon", Travel}},
         {"OnlySupportUnits", "OnlyLeadersAndWagons", "OnlySkirmishersOutsideChateau", "OnlyWagons",
          "NoUnitInGoodOrder", "NoGunsSkirmishersOrRouted"}},
        {"uncrewed guns",
         TerrainType::Clear,
         {{"Batterie a pied", UnitFlag::Uncrewed}, {"Batterie a cheval", UnitFlag::Uncrewed | Travel}},
         {"OnlySupportUnits", "OnlyLeadersSkirmishersOrGuns", "OnlyGuns", "OnlyUncrewedGuns", "CanHoldHex"}},
        {"unlimbered gun with committed mounted cavalry",
         TerrainType::Clear,
         {{"Batterie a pied", 0}, {"1er Cuirassiers", Travel | UnitFlag::Committed}},
         {"FormedInSquareOrMounted", "HasMountedCavalry", "HasUnlimberedGuns", "HasCommittedUnit", "CanHoldHex"}},
        {"skirmishers with mounted cavalry",
         TerrainType::Clear,
         {{"Petit Bataillon", Skirmishers}, {"1er Cuirassiers", Travel}},
         {"FormedInSquareOrMounted", "HasMountedCavalry", "HasSkirmishers", "SkirmishersWithMountedCavalry",
          "CanHoldHex"}},
        {"routed and disordered infantry",
         TerrainType::Clear,
         {{"1er Ligne", UnitFlag::Routed | Travel}, {"2e Ligne", UnitFlag::Disordered}, {"Col. Premier", Travel}},
         {"NoUnitInGoodOrder", "HasLineInfantry", "CanHoldHex", "HexHasClash"}},
    };
    // The 12 hexes and 20 tests make 240 checks, and the trace adds the hex's description to a
    // failure.
    for (const HexCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine.Reset();
        // Set for every case, clear ones included, so that the Chateau of one case cannot carry
        // over into the next.
        engine.SetTerrain(2, 2, c.terrain);
        Fill(2, 2, c.records);
        for (const auto& [name, test] : HexTests)
            EXPECT_EQ((engine.*test)(2, 2), c.trueTests.contains(name)) << name;
    }
}

TEST_F(ChangesQueriesTest, HexTestsOfAHexOffTheMapAnswerAsForAnEmptyHex)
{
    // Positions left of the map, just past its right edge and just past its last row, and a
    // default HexPos. The coordinates go straight to the tests, which therefore have to check the
    // range themselves before they look at a hex.
    for (const HexPos hex : {HexPos(-1, 0), HexPos(6, 0), HexPos(0, 5), HexPos()}) {
        for (const auto& [name, test] : HexTests)
            EXPECT_FALSE((engine.*test)(hex.x, hex.y)) << name;
        // These two take more arguments than the HexTest signature allows, so they cannot sit in
        // the table and are called separately.
        EXPECT_FALSE(engine.EnemyCavalryAdjacent(hex.x, hex.y, 0));
        EXPECT_FALSE(engine.HasGunsOfSide(hex.x, hex.y, 0, true));
    }
}

TEST_F(ChangesQueriesTest, DetachedUnitsHoldNoHexUnderTheRule)
{
    // The same stack is asked twice, and just the rule changes between the calls, so the changed
    // answer can come from nothing else.
    PutExactly("1er Ligne", 2, 2, UnitFlag::Detached);
    EXPECT_TRUE(engine.CanHoldHex(2, 2));
    engine._rules = OptionalRule::NoDetachedMelee;
    EXPECT_FALSE(engine.CanHoldHex(2, 2));
    // One unit that is not detached is enough to hold the hex again, although the detached one is
    // still there.
    Put("2e Ligne", 2, 2);
    EXPECT_TRUE(engine.CanHoldHex(2, 2));
}

TEST_F(ChangesQueriesTest, GunsOfASide)
{
    // Guns of both sides share the hex, so the side argument has to pick the right ones: side 0
    // has an unlimbered battery and side 1 a limbered one. The last argument decides whether
    // limbered guns count, which is why side 1 changes from false to true with it.
    PutExactly("Batterie a pied", 2, 2, 0);
    PutExactly("Foot Battery", 2, 2, Travel);
    EXPECT_TRUE(engine.HasGunsOfSide(2, 2, 0, false));
    EXPECT_FALSE(engine.HasGunsOfSide(2, 2, 1, false)) << "the British guns are limbered";
    EXPECT_TRUE(engine.HasGunsOfSide(2, 2, 1, true));
}

// ---- Formation classes ----

TEST_F(ChangesQueriesTest, RecordFormationClasses)
{
    // The classes stand in the order formed, mounted, line, column, square. Square wins over
    // Travel when both flags are set. Skirmishers are formed when their strength is more than an
    // eighth of the stacking: with 800 the limit is 100, so 120 men are formed and exactly 100 are
    // not. With a stacking of 0 they get no class at all. Leaders, guns and wagons have none even
    // at 800.
    const struct {
        const char* name;
        unsigned flags;
        int strength; // 0: full strength
        int stacking;
        FormationClasses classes;
    } cases[] = {
        {"1er Ligne", 0, 0, 0, {true, false, true, false, false}},
        {"1er Ligne", Travel, 0, 0, {true, false, false, true, false}},
        {"1er Ligne", Square | Travel, 0, 0, {true, false, false, false, true}},
        {"1er Ligne", Skirmishers, 120, 0, {}},
        {"1er Ligne", Skirmishers, 120, 800, {true, false, false, false, false}},
        {"1er Ligne", Skirmishers, 100, 800, {}},
        {"1er Cuirassiers", Travel, 0, 0, {false, true, false, false, false}},
        {"1er Cuirassiers", 0, 0, 0, {true, false, true, false, false}},
        {"Col. Premier", Travel, 0, 800, {}},
        {"Batterie a pied", 0, 0, 800, {}},
        {"Parc", Travel, 0, 800, {}},
    };
    for (const auto& c : cases) {
        // The record is built straight from its item and never placed, since the classes depend on
        // the record and the stacking alone.
        UnitState record(ItemNamed(c.name));
        record.flags = c.flags;
        // A 0 in the table leaves the strength that the constructor gave the record.
        if (c.strength)
            record.strength = c.strength;
        // The flags are printed in hexadecimal, and std::dec switches back so that the stacking
        // reads as a decimal number.
        EXPECT_EQ(tinybattle::TinyEngine::RecordFormations(record, c.stacking), c.classes)
            << c.name << " flags " << std::hex << c.flags << std::dec << " stacking " << c.stacking;
    }
}

TEST_F(ChangesQueriesTest, ClashRule)
{
    // Each value sets a single class, so that a clash can be traced to one pair. Real records
    // often set two, such as formed and line for infantry in line.
    const FormationClasses formed{true, false, false, false, false};
    const FormationClasses mounted{false, true, false, false, false};
    const FormationClasses line{false, false, true, false, false};
    const FormationClasses column{false, false, false, true, false};
    const FormationClasses square{false, false, false, false, true};
    const FormationClasses none{};
    // Formed clashes with mounted, and line, column and square clash with one another. Equal
    // classes do not clash, nor does formed with line, and an empty set clashes with nothing.
    const struct {
        FormationClasses a, b;
        bool clash;
    } cases[] = {
        {formed, mounted, true}, {line, column, true},      {line, square, true},  {column, square, true},
        {formed, formed, false}, {mounted, mounted, false}, {line, line, false},   {column, column, false},
        {square, square, false}, {none, mounted, false},    {formed, line, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Clash(c.a, c.b), c.clash);
        EXPECT_EQ(Clash(c.b, c.a), c.clash) << "the rule is symmetric";
    }
}

TEST_F(ChangesQueriesTest, SkirmishersClashWithMountedCavalryOnlyAboveAnEighthOfTheStacking)
{
    // The two strengths lie on either side of the limit of 800 / 8 = 100. At 120 the skirmishers
    // are formed and clash with the mounted regiment; at exactly 100 they have no class and may
    // share its hex.
    for (const auto& [strength, clash] : {std::pair{120, true}, std::pair{100, false}}) {
        engine.Reset();
        Put("Horse Regiment", 3, 2);
        // The reference is to the record in the stack, so the strength set through it is also what
        // the move test finds at (2, 2).
        UnitState& skirmishers = PutExactly("1er Ligne", 2, 2, Skirmishers);
        skirmishers.strength = strength;
        // Positions count from 1, and the skirmishers are the one record in their hex.
        const int positions[] = {1};
        // The same question is put in two ways, once with the record itself and once with its hex
        // and position, and both must give the same answer.
        EXPECT_EQ(engine.SelectionClashesWithHex(skirmishers, 3, 2, 800), clash) << strength;
        EXPECT_EQ(engine.MoveClashesWithHex(2, 2, positions, 1, 3, 2, 800), clash) << strength;
        EXPECT_FALSE(engine.MoveClashesWithHex(2, 2, positions, 1, 3, 2, 0)) << "no stacking: no class";
    }
}

TEST_F(ChangesQueriesTest, SkirmishersOfAHexCountTogether)
{
    // Each battalion has 60 men, below the limit of 100, so neither is formed alone.
    PutExactly("1er Ligne", 2, 2, Skirmishers).strength = 60;
    PutExactly("2e Ligne", 2, 2, Skirmishers).strength = 60;
    EXPECT_TRUE(engine.HexFormations(2, 2, 800).formed) << "120 men > 800 / 8";
    // Selecting one of the two leaves 60 men against 100, so strengths are added over the selected
    // records and not over the whole hex.
    const int first[] = {1};
    EXPECT_FALSE(engine.SelectionFormations(2, 2, first, 1, 800).formed);
}

TEST_F(ChangesQueriesTest, LineInfantryNeverClashesWithLeadersAndWagons)
{
    Put("Col. Premier", 3, 2);
    Put("Parc", 3, 2);
    // Line, column and square in turn. The unit has classes in each of them, but the leader and
    // the wagon have none for it to clash with.
    const unsigned formations[] = {0, Travel, Square};
    for (const unsigned flags : formations) {
        UnitState unit(ItemNamed("1er Ligne"));
        unit.flags = flags;
        EXPECT_FALSE(engine.SelectionClashesWithHex(unit, 3, 2, 800));
    }
}

// ---- Enemy cavalry next to a hex ----

TEST_F(ChangesQueriesTest, EnemyCavalryCountsOnlyAcrossSidesThatLetContactThrough)
{
    // A creek stops contact unless a path or pike crosses it or the season is frozen; snow does
    // not open it. A crest stays closed in frost, and so does a gate even with a road through it.
    // A stream stops nothing.
    const struct {
        const char* what;
        std::vector<HexsideLayer> layers; // on the Up side of (2, 2)
        int season;
        bool adjacent;
    } cases[] = {
        {"open side", {}, SeasonNone, true},
        {"creek", {HexsideLayer::Creek}, SeasonNone, false},
        {"creek with a path", {HexsideLayer::Creek, HexsideLayer::Path}, SeasonNone, true},
        {"creek with a pike", {HexsideLayer::Creek, HexsideLayer::Pike}, SeasonNone, true},
        {"frozen creek", {HexsideLayer::Creek}, SeasonFrozen, true},
        {"creek in snow", {HexsideLayer::Creek}, SeasonSnow, false},
        {"crest", {HexsideLayer::High}, SeasonFrozen, false},
        {"gate with a road", {HexsideLayer::Gate, HexsideLayer::Road}, SeasonFrozen, false},
        {"stream", {HexsideLayer::Stream}, SeasonNone, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine.Reset();
        // A hexside can carry several layers at once, so all of them are cleared before the case
        // sets its own. Otherwise a path from one case could open the creek of the next.
        for (int layer = 0; layer < HexsideLayerCount; ++layer)
            engine.ClearHexside(2, 2, Direction::Up, LayerOf(layer));
        for (HexsideLayer layer : c.layers)
            engine.SetHexside(2, 2, Direction::Up, layer);
        // Assigned in every case, so a frozen season does not last into the cases after it.
        engine._season = c.season;
        // (2, 1) is the neighbour across the Up side of (2, 2), the side whose layers were just
        // set.
        Put("Horse Regiment", 2, 1);
        EXPECT_EQ(engine.EnemyCavalryAdjacent(2, 2, 0), c.adjacent);
    }
}

TEST_F(ChangesQueriesTest, OnlyMountedCavalryOfTheOtherSideCounts)
{
    // One regiment answers for both sides: it is side 0's own cavalry and side 1's enemy, so the
    // result has to depend on the side passed in.
    Put("1er Cuirassiers", 2, 1);
    EXPECT_FALSE(engine.EnemyCavalryAdjacent(2, 2, 0)) << "own cavalry";
    EXPECT_TRUE(engine.EnemyCavalryAdjacent(2, 2, 1));
    engine.Reset();
    // PutExactly with flags of 0 leaves out Travel, and cavalry without it is dismounted.
    PutExactly("Horse Regiment", 2, 1, 0);
    EXPECT_FALSE(engine.EnemyCavalryAdjacent(2, 2, 0)) << "dismounted";
    engine.Reset();
    HexPos upLeft;
    // Fatal, because upLeft is used as a place for units right after and would otherwise name no
    // real neighbour.
    ASSERT_TRUE(engine.Neighbour(Direction::UpLeft, 2, 2, upLeft));
    // Infantry shares the hex with the cavalry, so the search must look at more than one record of
    // the neighbour.
    Put("Foot Regiment", upLeft.x, upLeft.y);
    Put("Horse Regiment", upLeft.x, upLeft.y);
    EXPECT_TRUE(engine.EnemyCavalryAdjacent(2, 2, 0)) << "in a neighbour held by the enemy";
}

// ---- Selection tests ----

using SelectionTest = bool (Changes::*)(int, int, const int[], int) const;

// These take a hex, an array of positions and its length. As with the hex tests, the names are the
// keys that the expected sets are matched against.
const std::pair<const char*, SelectionTest> SelectionTests[] = {
    {"OnlySupportUnits", &tinybattle::TinyEngine::SelectionOnlySupportUnits},
    {"AllCharging", &tinybattle::TinyEngine::SelectionAllCharging},
    {"NoneInGoodOrder", &tinybattle::TinyEngine::SelectionNoneInGoodOrder},
    {"AllExtended", &tinybattle::TinyEngine::SelectionAllExtended},
    {"AllInColumn", &tinybattle::TinyEngine::SelectionAllInColumn},
    {"NoneInColumn", &tinybattle::TinyEngine::SelectionNoneInColumn},
    {"AllInSquare", &tinybattle::TinyEngine::SelectionAllInSquare},
    {"AllLeaders", &tinybattle::TinyEngine::SelectionAllLeaders},
    {"AllSkirmishers", &tinybattle::TinyEngine::SelectionAllSkirmishers},
    {"LeadersCavalryWagons", &tinybattle::TinyEngine::SelectionLeadersCavalryWagons},
    {"HasGuns", &tinybattle::TinyEngine::SelectionHasGuns},
    {"HasCavalry", &tinybattle::TinyEngine::SelectionHasCavalry},
    {"HasDisorderedInfantry", &tinybattle::TinyEngine::SelectionHasDisorderedInfantry},
    {"HasHorseArtillery", &tinybattle::TinyEngine::SelectionHasHorseArtillery},
    {"HasMountedCavalry", &tinybattle::TinyEngine::SelectionHasMountedCavalry},
    {"HasWagons", &tinybattle::TinyEngine::SelectionHasWagons},
};

TEST_F(ChangesQueriesTest, SelectionTestsOverOneMixedStack)
{
    // The numbers at the right are the positions used below; they start at 1 and follow the order
    // of this list, so a record inserted in the middle shifts all the later ones.
    Fill(2, 2,
         {
             {"Col. Premier", Travel},                                    // 1
             {"1er Ligne", UnitFlag::Charging},                           // 2
             {"1er Cuirassiers", Travel | UnitFlag::Charging},            // 3
             {"Parc", Travel},                                            // 4
             {"Batterie a cheval", Travel},                               // 5
             {"2e Ligne", UnitFlag::Disordered | UnitFlag::ExtendedLine}, // 6
             {"Petit Bataillon", Skirmishers},                            // 7
         });
    // The tests that answer true when no record counts, because nothing contradicts them.
    // AllCharging is not among them: it needs at least one charging unit. This differs from the
    // hex tests, where an empty hex answers false to everything.
    const std::set<std::string> vacuous{"OnlySupportUnits", "NoneInGoodOrder", "AllExtended",
                                        "AllInColumn",      "NoneInColumn",    "AllInSquare",
                                        "AllLeaders",       "AllSkirmishers",  "LeadersCavalryWagons"};
    // A leader alone gives the same answers as no selection, and in {1, 2, 3} the leader, who is
    // not charging, does not spoil AllCharging: leaders are passed over. Positions outside 1 to 7
    // are ignored and repeats change nothing, so {6, 6, 0, 12} answers exactly as {6}. In {7, 1}
    // the order is reversed, which must not matter either.
    const struct {
        std::vector<int> positions;
        std::set<std::string> trueTests;
    } cases[] = {
        {{}, vacuous},
        {{1}, vacuous},
        {{0, 8, -1, 99}, vacuous}, // names nothing on the stack
        {{1, 2, 3}, {"AllCharging", "HasCavalry", "HasMountedCavalry"}},
        {{3, 4}, {"AllInColumn", "LeadersCavalryWagons", "HasCavalry", "HasMountedCavalry", "HasWagons"}},
        {{5, 6, 7}, {"HasGuns", "HasHorseArtillery", "HasDisorderedInfantry"}},
        {{6}, {"NoneInGoodOrder", "AllExtended", "NoneInColumn", "HasDisorderedInfantry"}},
        {{6, 6, 0, 12}, {"NoneInGoodOrder", "AllExtended", "NoneInColumn", "HasDisorderedInfantry"}},
        {{7, 1}, {"OnlySupportUnits", "AllInColumn", "AllSkirmishers"}},
    };
    for (const auto& c : cases) {
        // The positions themselves label a failure, since these cases have no description.
        SCOPED_TRACE(::testing::PrintToString(c.positions));
        for (const auto& [name, test] : SelectionTests)
            EXPECT_EQ((engine.*test)(2, 2, c.positions.data(), static_cast<int>(c.positions.size())),
                      c.trueTests.contains(name))
                << name;
    }
    // A null array with a count of 3 has to be treated as an empty selection, so the pointer must
    // be checked before the count is used to read from it.
    for (const auto& [name, test] : SelectionTests)
        EXPECT_EQ((engine.*test)(2, 2, nullptr, 3), vacuous.contains(name)) << name << " without positions";
}

} // namespace
