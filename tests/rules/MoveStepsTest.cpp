// Tests of the step rules of path searches: the bare cost by the mover's kind, the enemy and
// zone-of-control rules, the stacking and formation rules of the computer opponent, and
// whether a step keeps a formation in order.
#include "RulesBattle.h"
#include "RulesView.h"

#include "Move.h"
#include "MovementTable.h"
#include "OptionalRule.h"

namespace {

class StepEngine : public RulesView<Move> {
public:
    int AIMode(int side) const override { return side == computerSide ? 1 : 0; }
    bool UnitsShown(int x, int y) const override { return Move::UnitsShown(x, y) && !(x == hiddenX && y == hiddenY); }
    int AIEnemyDistance(int, int) const override { return 2; }
    int AINearDistance(int) const override { return 5; }
    int AIStackPercent() const override { return 50; }
    int AIChateauStackPercent() const override { return 25; }

    int computerSide = -1;
    int hiddenX = -1, hiddenY = -1;
};

class MoveStepsTest : public rulesbattle::RulesBattle<StepEngine> {
public:
    void SetUp() override
    {
        RulesBattle::SetUp();
        rulesbattle::SetMovementBattle(engine);
        line.nonLeaders = 1;
        line.side = 0;
        line.weight = 50;
        line.goal = HexPos(3, 0);
        column = line;
        column.column = true;
    }

    int Plain(const MoveView<Move>::StepProfile& p) { return engine.PlainStepCost(3, 3, 3, 2, p); }

    MoveView<Move>::StepProfile line;
    MoveView<Move>::StepProfile column;
};

TEST_F(MoveStepsTest, PlainCostByMover)
{
    engine.SetTerrain(3, 2, TerrainType::Forest);
    EXPECT_EQ(Plain(line), 2);
    EXPECT_EQ(Plain(column), 3);
    MoveView<Move>::StepProfile cavalry = column;
    cavalry.cavalryLike = true;
    cavalry.weight = 100;
    EXPECT_EQ(Plain(cavalry), 4);
    MoveView<Move>::StepProfile guns = column;
    guns.artillery = 8;
    EXPECT_EQ(Plain(guns), 6);
    guns.cavalryLike = true;
    EXPECT_EQ(Plain(guns), 4);
    MoveView<Move>::StepProfile wagons = column;
    wagons.wagons = true;
    EXPECT_EQ(Plain(wagons), 8);
    MoveView<Move>::StepProfile leaders;
    leaders.side = 0;
    EXPECT_EQ(Plain(leaders), 4);
    engine.SetTerrain(3, 2, TerrainType::Building);
    EXPECT_EQ(Plain(leaders), 3); // horses cannot: on foot
    // A line stepping backward by its given facing pays the rear move.
    engine.SetTerrain(3, 2, TerrainType::Clear);
    line.facing = Direction::Down;
    EXPECT_EQ(Plain(line), 3);
}

TEST_F(MoveStepsTest, WaterChateauAndBlockedHexes)
{
    engine.SetTerrain(3, 2, TerrainType::Blocked);
    EXPECT_EQ(Plain(column), 0);
    engine.SetTerrain(3, 2, TerrainType::Water);
    engine._parameters._terrainMoveCost[MoverColumnInfantry][2] = 4;
    EXPECT_EQ(Plain(column), 0);
    engine.SetHexside(3, 3, Direction::Up, HexsideLayer::Path);
    EXPECT_EQ(Plain(column), 3 + 5);
    engine.ClearHexside(3, 3, Direction::Up, HexsideLayer::Path);
    column.boatCost = 3;
    EXPECT_EQ(Plain(column), 3);
    column.boatCost = 0;
    engine._season = SeasonFrozen;
    EXPECT_EQ(Plain(column), 2);
    engine.SetTerrain(3, 2, TerrainType::Chateau);
    MoveView<Move>::StepProfile cavalry = column;
    cavalry.cavalryLike = true;
    EXPECT_EQ(Plain(cavalry), 0);
    EXPECT_EQ(Plain(column), 4);
}

TEST_F(MoveStepsTest, EnemyAndZoneRules)
{
    Put("Foot Regiment", 3, 2);
    EXPECT_EQ(engine.AIStepCost(3, 3, 3, 2, line), 0);
    Stack(3, 2).Clear();
    Put("Col. Test", 3, 2);
    EXPECT_EQ(engine.AIStepCost(3, 3, 3, 2, line), 1); // leaders are overrun
    Stack(3, 2).Clear();

    HexPos e;
    ASSERT_TRUE(engine.Neighbour(Direction::UpRight, 3, 3, e));
    Put("Foot Regiment", e.x, e.y, UnitFlag::Square);
    EXPECT_EQ(engine.AIStepCost(3, 3, 3, 2, line), 0);
    engine._rules = OptionalRule::WeakZoneOfControl;
    // Still a known zone for a cautious manual stack that is not on its goal.
    line.cautious = true;
    EXPECT_EQ(engine.AIStepCost(3, 3, 3, 2, line), 0);
    line.goal = HexPos(3, 2);
    EXPECT_EQ(engine.AIStepCost(3, 3, 3, 2, line), 1);
}

TEST_F(MoveStepsTest, StackingAndFormationRulesOfOwnHexes)
{
    Put("3e Ligne", 3, 2);
    line.strength = 1600;
    EXPECT_EQ(engine.GuidedStepCost(3, 3, 3, 2, line), 0);
    line.strength = 600;
    EXPECT_EQ(engine.GuidedStepCost(3, 3, 3, 2, line), 1);
    line.goal = HexPos(3, 2);
    line.strength = 1600;
    EXPECT_EQ(engine.GuidedStepCost(3, 3, 3, 2, line), 1); // the goal takes any stack
    line.nation = rulesbattle::BritishSlot;
    EXPECT_EQ(engine.GuidedStepCost(3, 3, 3, 2, line), 0);
    line.nation = -1;
    line.strength = 600;
    // Cautious columns keep out of hexes with line infantry.
    column.cautious = true;
    EXPECT_EQ(engine.GuidedStepCost(3, 3, 3, 2, column), 0);
    line.cautious = true;
    EXPECT_EQ(engine.GuidedStepCost(3, 3, 3, 2, line), 1);
    // The computer player keeps its stacks within its stack percent.
    engine.computerSide = 0;
    EXPECT_EQ(engine.GuidedStepCost(3, 3, 3, 2, line), 0);
    line.strength = 400;
    EXPECT_EQ(engine.GuidedStepCost(3, 3, 3, 2, line), 1);
}

TEST_F(MoveStepsTest, StepsThatKeepOrder)
{
    EXPECT_TRUE(engine.StepKeepsOrder(3, 3, 3, 2, MoveView<Move>::OrderLine));
    engine.SetTerrain(3, 2, TerrainType::Forest);
    EXPECT_FALSE(engine.StepKeepsOrder(3, 3, 3, 2, MoveView<Move>::OrderLine));
    EXPECT_FALSE(engine.StepKeepsOrder(3, 3, 3, 2, MoveView<Move>::OrderCavalry));
    EXPECT_TRUE(engine.StepKeepsOrder(3, 3, 3, 2, MoveView<Move>::OrderColumn));
    engine._rules = OptionalRule::ColumnMovementRestriction;
    EXPECT_FALSE(engine.StepKeepsOrder(3, 3, 3, 2, MoveView<Move>::OrderColumn));
    engine.SetHexside(3, 3, Direction::Up, HexsideLayer::Road);
    EXPECT_TRUE(engine.StepKeepsOrder(3, 3, 3, 2, MoveView<Move>::OrderColumn));
    EXPECT_TRUE(engine.StepKeepsOrder(3, 3, 3, 2, MoveView<Move>::OrderArtillery));
    engine.SetTerrain(3, 2, TerrainType::Clear);
    static_cast<Date&>(engine) = Date(1809, 5, 21, 23, 0);
    EXPECT_FALSE(engine.StepKeepsOrder(3, 3, 3, 2, MoveView<Move>::OrderLine));
    engine.SetTerrain(3, 2, TerrainType::Water);
    EXPECT_FALSE(engine.StepKeepsOrder(3, 3, 3, 2, MoveView<Move>::OrderBoats));
    EXPECT_TRUE(engine.IsObstructedStep(3, 3, 4, 3, false) == false);
    engine.SetFortification(4, 3, FortificationBits::Trench);
    EXPECT_TRUE(engine.IsObstructedHex(4, 3, false));
}

} // namespace
