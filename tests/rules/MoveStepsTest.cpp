// Tests of the step rules of path searches: the bare cost by the mover's kind, the enemy and
// zone-of-control rules, the stacking and formation rules of the computer opponent, and
// whether a step keeps a formation in order.
#include "RulesBattle.h"
#include "RulesView.h"

#include "Move.h"
#include "MovementTable.h"
#include "OptionalRule.h"
#include "StepCostMemo.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

// Prices single path-search steps on a small battle and compares them with costs worked out from a
// made-up movement table. The engine class pins what the computer opponent would otherwise decide
// (who it plays, its distances, its stack percents), so a result depends only on the map, the
// rules and the mover's profile. The first fixture prepares one line and one column profile, and
// its tests mostly price one step, from (3, 3) up to (3, 2). The second fixture adds a varied map
// and checks that costs kept for a search equal those priced afresh, also after the map, weather
// or profile changes.
class StepEngine : public RulesView<Move> {
public:
    int AIMode(int side) const override { return side == computerSide ? 1 : 0; }
    bool UnitsShown(int x, int y) const override { return Move::UnitsShown(x, y) && !(x == hiddenX && y == hiddenY); }
    int AIEnemyDistance(int, int) const override { return 2; }
    int AINearDistance(int) const override { return 5; }
    int AIStackPercent() const override { return 50; }
    int AIChateauStackPercent() const override { return 25; }

    // Starts at -1, so neither side 0 nor side 1 is played by the computer until a test names one.
    int computerSide = -1;
    int hiddenX = -1, hiddenY = -1;
};

class MoveStepsTest : public rulesbattle::RulesBattle<StepEngine> {
public:
    void SetUp() override
    {
        // The base set-up comes first, so that the movement values written next are the ones the
        // tests see.
        RulesBattle::SetUp();
        rulesbattle::SetMovementBattle(engine);
        line.nonLeaders = 1;
        line.side = 0;
        line.weight = 50;
        // The goal lies beyond (3, 2), so the exemptions for a goal hex stay out of play until a
        // test moves it there.
        line.goal = HexPos(3, 0);
        column = line;
        column.column = true;
    }

    // A result of 0 means that the step is refused. A permitted step costs at least 1 in these
    // tests.
    int Plain(const MoveView<Move>::StepProfile& p) { return engine.PlainStepCost(3, 3, 3, 2, p); }

    MoveView<Move>::StepProfile line;
    MoveView<Move>::StepProfile column;
};

// The forest entries differ by mover in the table (2, 3, 4, 6 and 8), so each expected number
// tells which row was read.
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
    // Mounted guns pay the cavalry's 4 for forest instead of the artillery's 6, so this flag
    // outranks the gun count.
    guns.cavalryLike = true;
    EXPECT_EQ(Plain(guns), 4);
    MoveView<Move>::StepProfile wagons = column;
    wagons.wagons = true;
    EXPECT_EQ(Plain(wagons), 8);
    MoveView<Move>::StepProfile leaders;
    leaders.side = 0;
    EXPECT_EQ(Plain(leaders), 4);
    engine.SetTerrain(3, 2, TerrainType::Building);
    // The cavalry row has 0 for buildings, so leaders fall back to the column infantry row, which
    // gives 3. The line infantry row would give 2.
    EXPECT_EQ(Plain(leaders), 3); // horses cannot: on foot
    // A line stepping backward by its given facing pays the rear move.
    engine.SetTerrain(3, 2, TerrainType::Clear);
    line.facing = Direction::Down;
    // The step goes up while the line faces down: 1 for clear terrain plus the rear move of 2
    // makes 3.
    EXPECT_EQ(Plain(line), 3);
}

TEST_F(MoveStepsTest, WaterChateauAndBlockedHexes)
{
    engine.SetTerrain(3, 2, TerrainType::Blocked);
    EXPECT_EQ(Plain(column), 0);
    engine.SetTerrain(3, 2, TerrainType::Water);
    // Gives water a price in the column's row, so that the refusal below comes from the water
    // itself and not from a zero in the table.
    engine._parameters._terrainMoveCost[MoverColumnInfantry][2] = 4;
    EXPECT_EQ(Plain(column), 0);
    engine.SetHexside(3, 3, Direction::Up, HexsideLayer::Path);
    // The path rate of 3 plus 5, the table's bridge cost. The 4 just entered for water has no part
    // in it.
    EXPECT_EQ(Plain(column), 3 + 5);
    engine.ClearHexside(3, 3, Direction::Up, HexsideLayer::Path);
    column.boatCost = 3;
    // The boat cost replaces the terrain price: 3 is paid, not the 4 of the table.
    EXPECT_EQ(Plain(column), 3);
    column.boatCost = 0;
    engine._season = SeasonFrozen;
    // Frozen water is priced as clear terrain, 2 for a column, and again the 4 is passed over.
    EXPECT_EQ(Plain(column), 2);
    engine.SetTerrain(3, 2, TerrainType::Chateau);
    MoveView<Move>::StepProfile cavalry = column;
    cavalry.cavalryLike = true;
    // The cavalry row does hold a 5 for a chateau, so this 0 is a rule about horses and not a
    // table entry.
    EXPECT_EQ(Plain(cavalry), 0);
    EXPECT_EQ(Plain(column), 4);
}

TEST_F(MoveStepsTest, EnemyAndZoneRules)
{
    Put("Foot Regiment", 3, 2);
    // The line's side is 0 and the regiment belongs to the other side, so its hex is refused
    // outright.
    EXPECT_EQ(engine.AIStepCost(3, 3, 3, 2, line), 0);
    Stack(3, 2).Clear();
    Put("Col. Test", 3, 2);
    EXPECT_EQ(engine.AIStepCost(3, 3, 3, 2, line), 1); // leaders are overrun
    Stack(3, 2).Clear();

    HexPos e;
    ASSERT_TRUE(engine.Neighbour(Direction::UpRight, 3, 3, e));
    // The hex up and to the right touches both (3, 3) and (3, 2), so the step starts and ends
    // beside the enemy.
    Put("Foot Regiment", e.x, e.y, UnitFlag::Square);
    EXPECT_EQ(engine.AIStepCost(3, 3, 3, 2, line), 0);
    engine._rules = OptionalRule::WeakZoneOfControl;
    // Still a known zone for a cautious manual stack that is not on its goal.
    line.cautious = true;
    EXPECT_EQ(engine.AIStepCost(3, 3, 3, 2, line), 0);
    // Only the goal changes here, which shows that a cautious stack accepts the zone for the sake
    // of its goal.
    line.goal = HexPos(3, 2);
    EXPECT_EQ(engine.AIStepCost(3, 3, 3, 2, line), 1);
}

TEST_F(MoveStepsTest, StackingAndFormationRulesOfOwnHexes)
{
    Put("3e Ligne", 3, 2);
    line.strength = 1600;
    // The limit is the maximum stack of 2000: 1600 more men on top of the regiment exceed it,
    // while 600 below still fit.
    EXPECT_EQ(engine.GuidedStepCost(3, 3, 3, 2, line), 0);
    line.strength = 600;
    EXPECT_EQ(engine.GuidedStepCost(3, 3, 3, 2, line), 1);
    line.goal = HexPos(3, 2);
    line.strength = 1600;
    EXPECT_EQ(engine.GuidedStepCost(3, 3, 3, 2, line), 1); // the goal takes any stack
    line.nation = rulesbattle::BritishSlot;
    // The goal lifts the limit on strength but not the bar on mixing nations. Setting the nation
    // back to -1 switches that check off again.
    EXPECT_EQ(engine.GuidedStepCost(3, 3, 3, 2, line), 0);
    line.nation = -1;
    line.strength = 600;
    // Cautious columns keep out of hexes with line infantry.
    column.cautious = true;
    // The column's goal is still (3, 0), because it was copied from the line in SetUp, before the
    // line's goal was moved to (3, 2).
    EXPECT_EQ(engine.GuidedStepCost(3, 3, 3, 2, column), 0);
    line.cautious = true;
    EXPECT_EQ(engine.GuidedStepCost(3, 3, 3, 2, line), 1);
    // The computer player keeps its stacks within its stack percent.
    engine.computerSide = 0;
    // Half of 2000 leaves the computer 1000 men in a hex, and here the goal does not lift the
    // limit: 600 more are refused and 400 are accepted. The same 600 passed a moment ago, when no
    // side was the computer's.
    EXPECT_EQ(engine.GuidedStepCost(3, 3, 3, 2, line), 0);
    line.strength = 400;
    EXPECT_EQ(engine.GuidedStepCost(3, 3, 3, 2, line), 1);
}

TEST_F(MoveStepsTest, StepsThatKeepOrder)
{
    EXPECT_TRUE(engine.StepKeepsOrder(3, 3, 3, 2, MoveView<Move>::OrderLine));
    engine.SetTerrain(3, 2, TerrainType::Forest);
    // Forest costs line and cavalry their order, but a column keeps its own until the optional
    // rule set below restricts it too.
    EXPECT_FALSE(engine.StepKeepsOrder(3, 3, 3, 2, MoveView<Move>::OrderLine));
    EXPECT_FALSE(engine.StepKeepsOrder(3, 3, 3, 2, MoveView<Move>::OrderCavalry));
    EXPECT_TRUE(engine.StepKeepsOrder(3, 3, 3, 2, MoveView<Move>::OrderColumn));
    engine._rules = OptionalRule::ColumnMovementRestriction;
    EXPECT_FALSE(engine.StepKeepsOrder(3, 3, 3, 2, MoveView<Move>::OrderColumn));
    // A road across the hexside lets the column keep its order again, although the forest and the
    // restriction both remain.
    engine.SetHexside(3, 3, Direction::Up, HexsideLayer::Road);
    EXPECT_TRUE(engine.StepKeepsOrder(3, 3, 3, 2, MoveView<Move>::OrderColumn));
    EXPECT_TRUE(engine.StepKeepsOrder(3, 3, 3, 2, MoveView<Move>::OrderArtillery));
    // Back to the terrain on which the line kept its order at noon, so that the next check shows
    // the effect of the hour.
    engine.SetTerrain(3, 2, TerrainType::Clear);
    // Assigns only the date part of the engine and leaves map and rules alone. At 23:00 it is past
    // the nightfall of 21:00.
    static_cast<Date&>(engine) = Date(1809, 5, 21, 23, 0);
    EXPECT_FALSE(engine.StepKeepsOrder(3, 3, 3, 2, MoveView<Move>::OrderLine));
    engine.SetTerrain(3, 2, TerrainType::Water);
    EXPECT_FALSE(engine.StepKeepsOrder(3, 3, 3, 2, MoveView<Move>::OrderBoats));
    EXPECT_TRUE(engine.IsObstructedStep(3, 3, 4, 3, false) == false);
    engine.SetFortification(4, 3, FortificationBits::Trench);
    EXPECT_TRUE(engine.IsObstructedHex(4, 3, false));
}

// Every step from every hex of the map to the hexes around it, and to a hex two rows away
// and off the map, as PlainStepCost prices it for the profile.
std::vector<int> EveryStep(const StepEngine& engine, const MoveView<Move>::StepProfile& p)
{
    std::vector<int> costs;
    // The loops give twelve targets for each hex, among them the hex itself. The fixed order lets
    // two results be compared entry by entry.
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y)
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -2; dy <= 1; ++dy)
                    costs.push_back(engine.PlainStepCost(x, y, x + dx, y + dy, p));
    return costs;
}

// Lays out roads, water, a path, a bridge and field works, so that a wrongly kept cost has many
// places to show itself.
class KeptStepCostsTest : public MoveStepsTest {
public:
    void SetUp() override
    {
        MoveStepsTest::SetUp();
        engine.SetHexside(3, 3, Direction::Up, HexsideLayer::Road);
        engine.SetTerrain(2, 2, TerrainType::Forest);
        engine.SetTerrain(5, 5, TerrainType::Water);
        engine.SetHexside(5, 4, Direction::Down, HexsideLayer::Path);
        engine.SetTerrain(1, 4, TerrainType::Chateau);
        engine._bridges[4][4] = Bridge{DirectionSet(Direction::Up), 120};
        engine.SetBreastworks(2, 3, DirectionSet(Direction::Down));
        engine.SetFortification(4, 2, FortificationBits::Abatis);
    }

    // The profiles of every kind of mover, and one non-leader whose road rates depend on
    // the hex ahead.
    std::vector<std::pair<const char*, MoveView<Move>::StepProfile>> Movers() const
    {
        MoveView<Move>::StepProfile cavalry = column;
        cavalry.cavalryLike = true;
        cavalry.weight = 100;
        MoveView<Move>::StepProfile guns = column;
        guns.artillery = 8;
        guns.weight = 150;
        MoveView<Move>::StepProfile horseGuns = guns;
        horseGuns.cavalryLike = true;
        MoveView<Move>::StepProfile wagons = column;
        wagons.wagons = true;
        // Apart from the side this profile keeps its defaults, and with no non-leaders counted it
        // is priced as leaders alone.
        MoveView<Move>::StepProfile leaders;
        leaders.side = 0;
        MoveView<Move>::StepProfile facingLine = line;
        facingLine.facing = Direction::Down;
        MoveView<Move>::StepProfile boats = column;
        boats.boatCost = 3;
        // A cost too dear to keep is priced every time.
        MoveView<Move>::StepProfile dearBoats = column;
        dearBoats.boatCost = 300;
        MoveView<Move>::StepProfile brigade = column;
        // Three non-leaders instead of one, to cover a group beside the single mover whose road
        // rates depend on the hex ahead.
        brigade.nonLeaders = 3;
        MoveView<Move>::StepProfile charge = cavalry;
        charge.charging = true;
        return {{"line", line},
                {"column", column},
                {"cavalry", cavalry},
                {"guns", guns},
                {"horse guns", horseGuns},
                {"wagons", wagons},
                {"leaders", leaders},
                {"line facing down", facingLine},
                {"boats", boats},
                {"dear boats", dearBoats},
                {"brigade", brigade},
                {"charge", charge}};
    }

    // The steps priced while kept: the first time and read back the second.
    std::vector<int> KeptSteps(const MoveView<Move>::StepProfile& p)
    {
        // Costs are kept for as long as this object lives, so it needs a name: a temporary would
        // end before the first step. It closes on return, and callers then price without it.
        const StepEngine::StepCostsKept kept(engine, p);
        const std::vector<int> priced = EveryStep(engine, p);
        EXPECT_EQ(EveryStep(engine, p), priced) << "read back";
        return priced;
    }
};

TEST_F(KeptStepCostsTest, KeptCostsAreThosePricedForEveryMover)
{
    Put("Foot Regiment", 3, 2);
    for (const auto& [name, profile] : Movers()) {
        SCOPED_TRACE(name);
        // The right-hand side is priced with no scope open, which makes it the yardstick for the
        // kept costs.
        EXPECT_EQ(KeptSteps(profile), EveryStep(engine, profile));
    }
}

TEST_F(KeptStepCostsTest, OneMoverTakesTheRoadRatesOnlyWhileTheHexAheadLetsHim)
{
    // Each call opens a scope of its own, so a cost kept by an earlier call must not hide that the
    // hex ahead has since been filled or emptied.
    const auto roadStep = [&] {
        const StepEngine::StepCostsKept kept(engine, column);
        return engine.PlainStepCost(3, 3, 3, 2, column);
    };
    // On clear terrain the column would pay 2 with or without the road. Forest costs 3, so losing
    // the road rate of 2 becomes visible.
    engine.SetTerrain(3, 2, TerrainType::Forest);
    const int empty = roadStep();
    EXPECT_EQ(empty, Plain(column));
    Put("3e Ligne", 3, 2);
    const int occupied = roadStep();
    EXPECT_EQ(occupied, Plain(column));
    EXPECT_NE(occupied, empty) << "the road rates were refused";
    Stack(3, 2).Clear();
    EXPECT_EQ(roadStep(), empty);
}

// Each change between two searches of the same movers: the second search prices anew.
TEST_F(KeptStepCostsTest, TheCostsOfAChangedMapOrWeatherArePricedAnew)
{
    struct Change {
        const char* name;
        std::function<void(StepEngine&)> make;
    };
    // The changes pile up on one engine, so their order matters. Taking the road away shows only
    // because the first change put forest behind it, and the bridge taken away is the one built
    // just before.
    const std::vector<Change> changes = {
        {"terrain", [](StepEngine& e) { e.SetTerrain(3, 2, TerrainType::Forest); }},
        {"a road", [](StepEngine& e) { e.SetHexside(2, 2, Direction::Down, HexsideLayer::Pike); }},
        {"a road taken away", [](StepEngine& e) { e.ClearHexside(3, 3, Direction::Up, HexsideLayer::Road); }},
        {"a bridge", [](StepEngine& e) { e._bridges[4][4].capacity = 40; }},
        {"a bridge built",
         [](StepEngine& e) {
             e._bridges[5][5] = Bridge{DirectionSet(Direction::Up), 120};
         }},
        {"a bridge taken away", [](StepEngine& e) { e._bridges[5][5] = Bridge{}; }},
        {"breastworks", [](StepEngine& e) { e.SetBreastworks(3, 3, DirectionSet(Direction::UpRight)); }},
        {"a trench", [](StepEngine& e) { e.SetFortification(3, 4, FortificationBits::Trench); }},
        {"the season", [](StepEngine& e) { e._season = SeasonFrozen; }},
        {"the weather",
         [](StepEngine& e) {
             // The weather list is emptied first, so this entry is the only one in it when the
             // weather is set to 1.
             ParameterData::WeatherEntry mud;
             mud.moveCost = 150;
             e._parameters.Weather().Clear();
             e._parameters.Weather().Append(mud);
             e._weather = 1;
         }},
        {"the movement table",
         [](StepEngine& e) {
             // Entries of 0 stay 0, because they mark terrain the mover cannot enter. Clear goes
             // from 2 to 4, while blocked remains closed.
             for (int& cost : e._parameters._terrainMoveCost[MoverColumnInfantry])
                 cost += cost != 0 ? 2 : 0;
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Fills the kept costs for each mover before the change, so that stale ones would be there
        // to be found afterwards.
        for (const auto& [name, profile] : Movers())
            KeptSteps(profile);
        const std::vector<int> before = EveryStep(engine, column);
        change.make(engine);
        // Guards the test itself: a change that moved no cost would let stale costs pass
        // unnoticed.
        EXPECT_NE(EveryStep(engine, column), before) << "the change moves a column's costs";
        for (const auto& [name, profile] : Movers()) {
            SCOPED_TRACE(name);
            EXPECT_EQ(KeptSteps(profile), EveryStep(engine, profile));
        }
    }
}

TEST_F(KeptStepCostsTest, AProfileOtherThanTheKeptOneIsPricedAsItIs)
{
    MoveView<Move>::StepProfile wagons = column;
    wagons.wagons = true;
    const std::vector<int> columnSteps = EveryStep(engine, column);
    const std::vector<int> wagonSteps = EveryStep(engine, wagons);
    // If both profiles cost the same, the checks below could not tell whose costs were returned.
    ASSERT_NE(columnSteps, wagonSteps);
    {
        const StepEngine::StepCostsKept kept(engine, column);
        EveryStep(engine, column);
        EXPECT_EQ(EveryStep(engine, wagons), wagonSteps) << "another profile";
        // The profile is altered while its scope is open. It now equals the wagons, so the column
        // costs already kept must not be returned.
        column.wagons = true;
        EXPECT_EQ(EveryStep(engine, column), wagonSteps) << "the kept profile, changed";
        column.wagons = false;
        // KeptSteps opens and closes a second scope inside the outer one, which must still give
        // right column costs on the next line.
        EXPECT_EQ(KeptSteps(wagons), wagonSteps) << "a scope within the first";
        EXPECT_EQ(EveryStep(engine, column), columnSteps) << "after the scope within";
    }
    EXPECT_EQ(KeptSteps(column), columnSteps);
}

TEST(StepCostMemo, ACopyOrAMoveStartsEmptyAndClosed)
{
    StepCostMemo memo;
    memo.Open({}, ParameterFields(), {}, 6);
    // Entry 5 is the last of the six opened. The pair holds the cost with roads, 2, and the cost
    // without them, 3.
    memo.Entry(5) = StepCostMemo::Pack(2, 3);
    StepCostMemo copy(memo);
    StepCostMemo moved(std::move(copy));
    // Reading the moved-from memo is intended: it too must be closed.
    EXPECT_FALSE(copy.IsOpen());
    EXPECT_FALSE(moved.IsOpen());
    StepCostMemo assigned;
    assigned.Open({}, ParameterFields(), {}, 6);
    assigned = memo;
    EXPECT_FALSE(assigned.IsOpen());
    // Opened with the same arguments as the source, so costs carried over by the assignment would
    // be readable here.
    assigned.Open({}, ParameterFields(), {}, 6);
    EXPECT_EQ(assigned.Entry(5), StepCostMemo::Unknown) << "nothing of the source's costs";
    ASSERT_TRUE(memo.IsOpen());
    EXPECT_EQ(StepCostMemo::WithoutRoads(memo.Entry(5)), 3) << "the source keeps its own";
}

} // namespace
