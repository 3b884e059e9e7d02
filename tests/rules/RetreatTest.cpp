// Tests of the Retreat layer: where a stack retreats, the legal retreat steps, the random
// choice among equal hexes, pushed skirmishers, and the retreat of a defeated stack with
// what it loses.
#include "RulesBattle.h"
#include "RulesView.h"

#include "MovementTable.h"
#include "OptionalRule.h"
#include "Retreat.h"
#include "RetreatView.h"

#include <map>

namespace {

class RetreatTest : public rulesbattle::RulesBattle<RetreatView<RulesView<Retreat>>> {
public:
    void SetUp() override
    {
        // This override replaces the SetUp of RulesBattle, so that one is called by hand. It
        // builds the 7 x 7 map and reads the order of battle in which Put looks up its names.
        RulesBattle::SetUp();
        rulesbattle::SetMovementBattle(engine);
    }
    // Hands over the first count entries of the array below, which are positions 1 to count of the
    // hex, so count must not exceed 8.
    HexPos Hex(int x, int y, int count) { return engine.RetreatHex(x, y, all, count, true, false); }

    int all[8] = {1, 2, 3, 4, 5, 6, 7, 8};
};

TEST_F(RetreatTest, NoEnemyWithinSixHexesNoRetreat)
{
    Put("1er Ligne", 0, 0);
    Put("Foot Regiment", 6, 6);
    EXPECT_EQ(Hex(0, 0, 1), HexPos(-1, -1));
    // The two corners are further apart than 7. The value is one past the six-hex search and
    // stands for no enemy found, not for a measured distance.
    EXPECT_EQ(engine.EnemyDistance(0, 0, 0), 7);
}

TEST_F(RetreatTest, AStackRetreatsAwayFromTheEnemyChoosingEqualHexesAboutEquallyOften)
{
    Put("1er Ligne", 3, 3);
    Put("Foot Regiment", 3, 2);
    // The enemy stands straight above, so these three neighbours lead away from it and tie as
    // retreat hexes.
    const std::vector<HexPos> away = {Next(3, 3, Direction::DownRight), Next(3, 3, Direction::Down),
                                      Next(3, 3, Direction::DownLeft)};
    std::map<std::pair<int, int>, int> chosen;
    // An even choice gives about 100 picks a hex with a standard deviation near 8. The bound of 60
    // below lies almost five deviations lower, so chance alone hardly ever fails it.
    for (int i = 0; i < 300; ++i) {
        const HexPos hex = Hex(3, 3, 1);
        ASSERT_NE(std::find(away.begin(), away.end(), hex), away.end()) << hex.x << ", " << hex.y;
        ++chosen[{hex.x, hex.y}];
    }
    // A hex that was never picked gets a zero entry from the map's operator[] and so fails the
    // bound.
    for (const HexPos& hex : away)
        EXPECT_GT((chosen[{hex.x, hex.y}]), 60) << hex.x << ", " << hex.y;
}

TEST_F(RetreatTest, RetreatSteps)
{
    Put("1er Ligne", 3, 3);
    const HexPos up = Next(3, 3, Direction::Up);
    // Positions count from 1 at the top. Put adds at the bottom, so the unit placed first in a hex
    // is position 1.
    const int first[] = {1};
    EXPECT_TRUE(engine.IsRetreatStep(3, 3, up.x, up.y, first, 1, 0));
    Put("Foot Regiment", up.x, up.y, UnitFlag::Skirmishers);
    // Enemy skirmishers alone do not close the hex: a retreat may run over them until the optional
    // rule forbids it.
    EXPECT_TRUE(engine.IsRetreatStep(3, 3, up.x, up.y, first, 1, 0));
    engine._rules = OptionalRule::NoRetreatOverruns;
    EXPECT_FALSE(engine.IsRetreatStep(3, 3, up.x, up.y, first, 1, 0));
    // The rule is lifted again so that the next refusal can come from the terrain alone.
    engine._rules = 0;
    engine.SetTerrain(up.x, up.y, TerrainType::Chateau);
    EXPECT_FALSE(engine.IsRetreatStep(3, 3, up.x, up.y, first, 1, 0));

    const HexPos down = Next(3, 3, Direction::Down);
    engine.SetTerrain(down.x, down.y, TerrainType::Water);
    EXPECT_FALSE(engine.IsRetreatStep(3, 3, down.x, down.y, first, 1, 0));
    engine._season = SeasonFrozen;
    // Water bars the step until the season is frozen. The season stays frozen below, so the later
    // refusals are not due to the water.
    EXPECT_TRUE(engine.IsRetreatStep(3, 3, down.x, down.y, first, 1, 0));
    // Formed enemy troops are never entered.
    Put("Fusiliers", down.x, down.y);
    EXPECT_FALSE(engine.IsRetreatStep(3, 3, down.x, down.y, first, 1, 0));
    // With the Fusiliers gone, the high hexside is the one obstacle left to explain the refusal.
    Stack(down.x, down.y).Clear();
    engine.SetHexside(3, 3, Direction::Down, HexsideLayer::High);
    EXPECT_FALSE(engine.IsRetreatStep(3, 3, down.x, down.y, first, 1, 0));
}

TEST_F(RetreatTest, AHexOfLeadersAndWagonsHasNoFormationToRetreatToward)
{
    Put("Col. Premier", 3, 3);
    Put("Parc", 3, 3);
    Put("1er Ligne", 5, 5);
    EXPECT_EQ(engine.HexFormation(3, 3, 0), nullptr);
    // A null formation finds no centre, although the 1er Ligne stands within the search distance.
    EXPECT_EQ(engine.OrgCentreNear(3, 3, 7, nullptr, 0), HexPos(-1, -1));
    Put("Foot Regiment", 3, 2);
    const HexPos hex = Hex(3, 3, 2);
    // Having no formation to fall back on does not stop the retreat itself.
    EXPECT_FALSE(hex == HexPos(-1, -1));
    // Col. Premier belongs to this brigade too and stands nearer, at (3, 3), yet the centre is the
    // hex of the 1er Ligne: the leader does not pull it.
    EXPECT_EQ(engine.OrgCentreNear(1, 1, 7, ItemNamed("1re Brigade"), 0), HexPos(5, 5));
}

TEST_F(RetreatTest, PushedSkirmishersRetreatTowardTheirParent)
{
    // The British are the side to move, so the French skirmishers are the ones pushed.
    engine._side = 1;
    // Both records come from the same item, which makes the 600 men at (3, 6) the parent of these
    // 100.
    Put("1er Ligne", 3, 3, UnitFlag::Skirmishers).strength = 100;
    Put("1er Ligne", 3, 6);
    Put("Foot Regiment", 3, 2);
    HexPos hex(3, 3);
    int positions[] = {1};
    ASSERT_TRUE(engine.RetreatFromZoc(hex, positions, 1));
    // The hex is passed in and changed to where the stack went: one step down, from three hexes
    // off the parent to two.
    EXPECT_EQ(hex, HexPos(3, 4));
    EXPECT_NE(At(3, 4, 1).flags2 & UnitFlag2::RetreatedFromZone, 0u);
    // The push-back test now finds the retreat hex.
    EXPECT_TRUE(engine.HasRetreatHex(3, 4, true));
}

TEST_F(RetreatTest, GunsThatCannotLeaveAreEliminatedAndTheRestRetreats)
{
    Put("1er Ligne", 3, 3);
    Put("Batterie a pied", 3, 3);
    Put("Foot Regiment", 3, 2);
    HexPos hex(3, 3);
    int positions[] = {1, 2};
    XCString report;
    engine.RetreatOrEliminate(report, hex, positions, 2, 1, true);
    EXPECT_STREQ(report.Text(), "Units that could not leave hex and were eliminated:\nBatterie a pied\n");
    // A changed hex shows that the infantry moved although its guns were lost.
    EXPECT_FALSE(hex == HexPos(3, 3));
    EXPECT_EQ(Names(hex.x, hex.y), std::vector<std::string>{"1er Ligne"});
    EXPECT_EQ(engine._eliminated.Count(), 1);
}

TEST_F(RetreatTest, AStackTrappedInAZoneIsEliminated)
{
    // Enemy squares all round but behind a blocked row: no step is legal.
    Put("1er Ligne", 0, 0);
    Put("Foot Regiment", 1, 0, UnitFlag::Square);
    Put("Horse Regiment", 0, 1, UnitFlag::Square);
    engine.SetTerrain(1, 1, TerrainType::Blocked);
    HexPos hex(0, 0);
    int positions[] = {1};
    XCString report;
    engine.RetreatOrEliminate(report, hex, positions, 1, 1, true);
    EXPECT_STREQ(report.Text(), "Units that could not retreat out of ZOC and were eliminated:\n1er Ligne\n");
    EXPECT_EQ(Stack(0, 0).First(), nullptr);
    // Under No Melee Eliminations it stays.
    Put("2e Ligne", 0, 0);
    engine._rules = OptionalRule::NoMeleeEliminations;
    // The first call may have changed the hex, so it is set back before the second.
    hex = HexPos(0, 0);
    engine.RetreatOrEliminate(report, hex, positions, 1, 1, true);
    // The report still held the text of the first elimination, so the empty result also shows that
    // the call starts it afresh.
    EXPECT_STREQ(report.Text(), "");
    EXPECT_EQ(Names(0, 0), std::vector<std::string>{"2e Ligne"});
}

TEST_F(RetreatTest, APartialRetreatLosesMenUntilTheStackFits)
{
    engine._parameters._maxStacking = 1000;
    engine._rules = OptionalRule::PartialRetreats;
    Put("1er Ligne", 3, 3);
    // The two units make 1005 men, five over the stacking limit, so not even an empty hex could
    // take both whole.
    Put("2e Ligne", 3, 3).strength = 405;
    Put("Foot Regiment", 3, 2);
    // The three ways back each get 500 men of their own side: 500 + 600 is 1100, which is 100 over
    // the limit.
    for (Direction d : {Direction::DownLeft, Direction::Down, Direction::DownRight}) {
        const HexPos n = Next(3, 3, d);
        Put("3e Ligne", n.x, n.y);
    }
    // The enemy holds the hex above, and blocking the two upper flanks leaves just the three
    // filled hexes.
    engine.SetTerrain(Next(3, 3, Direction::UpLeft).x, Next(3, 3, Direction::UpLeft).y, TerrainType::Blocked);
    engine.SetTerrain(Next(3, 3, Direction::UpRight).x, Next(3, 3, Direction::UpRight).y, TerrainType::Blocked);
    HexPos hex(3, 3);
    int positions[] = {1, 2};
    XCString report;
    engine.RetreatOrEliminate(report, hex, positions, 2, 1, false);
    // The selection is first trimmed to the 600 of the first unit; with 500 in every free
    // hex it must lose 100 men.
    EXPECT_STREQ(report.Text(), "100 lost due to overstacking or ZOC\n\n");
    EXPECT_FALSE(hex == HexPos(3, 3));
    // The 500 survivors and the 500 already there fill the hex exactly to its limit.
    EXPECT_EQ(engine.HexStackStrength(hex.x, hex.y), 1000);
}

} // namespace
