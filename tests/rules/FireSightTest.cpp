// Tests of fire along lines of sight: the visibility limit, a line blocked by terrain with its
// text and blocking hex, the refused fire that changes nothing, fire without sight by weapons
// that can fire indirect, and the modifier of fire through skirmishers, taken for the firer
// and target in hand whatever line was tested last.
#include "FireBattle.h"

#include "HexGeometry.h"

namespace {

using rulesbattle::FireEngine;

// Shots run between fixed hexes, mostly from (3, 3) at a target in (3, 1), with (3, 2) between
// them as the place for a forest or skirmishers. The tests question the engine through CanFireAt,
// wrapped by Refusal, through CheckFireSelection, or through the complete Fire. The reason is then
// read from FireRefusal and the blocking hex from _blockingHex; both stay in the engine after a
// call, so the order of calls within a test matters.
class FireSightTest : public rulesbattle::RulesBattle<FireEngine> {
public:
    void SetUp() override
    {
        RulesBattle::SetUp();
        rulesbattle::SetFireBattle(engine);
        rulesbattle::FixWeekOfYear();
        // The forest tests need a single forest hex to stop the line; these heights give that, 10
        // for the trees against 2 for a man.
        engine._parameters._terrainHeight[static_cast<std::size_t>(TerrainType::Forest)] = 10;
        engine._parameters._manHeight = 2;
    }

    // The forest between the firer at (3, 3) and the target at (3, 1).
    void ForestBetween() { engine.SetTerrain(3, 2, TerrainType::Forest); }
    // The text is emptied first, so an empty result means that this very call refused without
    // writing a reason; a permitted shot gives "fires" instead.
    std::string Refusal(const UnitState& unit, bool report)
    {
        engine.FireRefusal() = "";
        return engine.CanFireAt(unit, 3, 3, 3, 1, report) ? "fires" : engine.FireRefusal().Text();
    }
};

TEST_F(FireSightTest, VisibilityLimitsAllButIndirectFire)
{
    UnitState& line = Put("1er Ligne", 3, 3);
    Put("Foot Regiment", 3, 1, 0, Direction::Down);
    // Only the engine's date is replaced, so the units already placed remain. At 23:00 even a
    // range of 2 lies beyond sight.
    static_cast<Date&>(engine) = Date(1809, 5, 21, 23, 0);
    EXPECT_EQ(Refusal(line, true), "Maximum visibility exceeded");
    Stack(3, 3).Clear();
    UnitState& guns = Put("Batterie a pied", 3, 3);
    EXPECT_EQ(Refusal(guns, true), "Maximum visibility exceeded");
    // Nothing else changes between the refusal above and the shot below, so this flag of weapon C
    // alone lifts the limit.
    engine._parameters.Weapons().Find('C')->fireIndirect = true;
    EXPECT_EQ(Refusal(guns, true), "fires");
}

TEST_F(FireSightTest, ABlockedLineRefusesWithItsReason)
{
    UnitState& line = Put("1er Ligne", 3, 3);
    Put("Foot Regiment", 3, 1, 0, Direction::Down);
    ForestBetween();
    EXPECT_EQ(Refusal(line, true), "Line-Of-Sight is blocked by terrain at (3, 2)");
    EXPECT_EQ(engine._blockingHex, HexPos(3, 2)) << "the map view marks where";
    // The call before left (3, 2) as the mark, so the (-1, -1) below shows that a silent check
    // resets it.
    EXPECT_EQ(Refusal(line, false), "");
    EXPECT_EQ(engine._blockingHex, HexPos(-1, -1)) << "a silent check leaves no mark";

    Stack(3, 3).Clear();
    UnitState& guns = Put("Batterie a pied", 3, 3);
    engine._parameters.Weapons().Find('C')->fireIndirect = true;
    EXPECT_EQ(Refusal(guns, true), "fires") << "indirect fire needs no line of sight";
}

// Settles which reason wins: a hidden target on a clear line reads as empty although a regiment
// stands there, but once the line is blocked the terrain is named instead.
TEST_F(FireSightTest, AHexThatCannotBeSeenIsNeverEmpty)
{
    Put("1er Ligne", 3, 3);
    Put("Foot Regiment", 3, 1, 0, Direction::Down);
    engine.hidden.insert({3, 1});
    int positions[] = {1};
    ASSERT_FALSE(engine.CheckFireSelection(3, 3, 3, 1, positions, 1, true));
    EXPECT_STREQ(engine.FireRefusal().Text(), "Target hex is empty");
    ForestBetween();
    ASSERT_FALSE(engine.CheckFireSelection(3, 3, 3, 1, positions, 1, true));
    EXPECT_STREQ(engine.FireRefusal().Text(), "Line-Of-Sight is blocked by terrain at (3, 2)");
}

TEST_F(FireSightTest, AFireWithoutSightIsRefusedAndChangesNothing)
{
    Put("Batterie a pied", 3, 3);
    Put("1er Ligne", 3, 3);
    Put("Foot Regiment", 3, 1, 0, Direction::Down);
    engine._parameters.Weapons().Find('C')->fireIndirect = true;
    ForestBetween();
    engine._fireReport.firer = At(3, 3, 1);
    const std::string before = Written();
    // Both texts start filled, so finding them empty afterwards proves that a refused Fire clears
    // them.
    XCString report("before");
    XCString ammunition("before");
    // Positions count from 1 in the stack: 1 is the battery, 2 the infantry, whose lack of
    // indirect fire refuses the whole group. Passing a count of 1 later leaves the infantry out.
    int positions[] = {1, 2};
    EXPECT_FALSE(engine.Fire(report, 3, 3, 3, 1, positions, 2, 1, ammunition));
    EXPECT_STREQ(engine.FireRefusal().Text(), "No LOS from firing unit to target");
    EXPECT_STREQ(report.Text(), "");
    EXPECT_STREQ(ammunition.Text(), "");
    EXPECT_EQ(Written(), before);
    EXPECT_STREQ(engine._fireReport.firer.DisplayName().Text(), "Batterie a pied") << "the fire record is kept";

    EXPECT_TRUE(engine.Fire(report, 3, 3, 3, 1, positions, 1, 1, ammunition)) << "the guns alone fire indirect";
    EXPECT_STREQ(report.Text(), "Loss of 40 to target unit\nRange = 2\nFire =  200\n");
}

TEST_F(FireSightTest, FireThroughSkirmishersIsTakenForTheFirerAndTargetInHand)
{
    Put("Voltigeurs", 3, 2, UnitFlag::Skirmishers);
    UnitState& target = Put("Foot Regiment", 3, 1, 0, Direction::Down);
    EXPECT_EQ(engine.TerrainFireModifier(3, 3, 3, 1, target), -20) << "the line passes the skirmishers";
    EXPECT_EQ(engine.TerrainFireModifier(1, 3, 1, 1, target), 0) << "this line passes no skirmishers";

    // A test of another line that passed them must not lend this fire its modifier, and a
    // value leaves the sight layer's state as it found it.
    ASSERT_TRUE(engine.LineOfSight(3, 3, 3, 1, false));
    // Without this flag set beforehand, the two checks that follow would prove nothing.
    ASSERT_TRUE(engine._throughSkirmishers);
    EXPECT_EQ(engine.TerrainFireModifier(1, 3, 1, 1, target), 0);
    EXPECT_TRUE(engine._throughSkirmishers);
    engine.SetTerrain(4, 4, TerrainType::Forest);
    ASSERT_FALSE(engine.LineOfSight(4, 5, 4, 3, false));
    EXPECT_EQ(engine.TerrainFireModifier(3, 3, 3, 1, target), -20);
    EXPECT_EQ(engine._blockingHex, HexPos(4, 4));

    Put("1er Ligne", 3, 3);
    // Equal bounds take the spread out of the loss: 30 less 20% is 24, and 24 at 250 per thousand
    // is 6.
    engine._parameters._fireLow = engine._parameters._fireHigh = 250.0;
    int positions[] = {1};
    XCString report;
    XCString ammunition;
    ASSERT_TRUE(engine.Fire(report, 3, 3, 3, 1, positions, 1, 1, ammunition));
    EXPECT_STREQ(report.Text(), "Loss of 6 to target unit\nRange = 2\nFire =  24\n") << "30 less 20%";
}

} // namespace
