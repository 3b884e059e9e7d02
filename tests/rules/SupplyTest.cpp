// Tests of resupply from supply wagons: the amount drawn, the report, the wagon in the
// unit's own hex, emptied wagons, and the trace to a wagon up to five hexes away.
#include "RulesBattle.h"
#include "UndoView.h"

#include "Supply.h"
#include "SupplyView.h"

#include <functional>

namespace {

constexpr unsigned Low = UnitFlag::LowAmmunition;
constexpr unsigned Out = UnitFlag::OutOfAmmunition;

using SupplyEngine = SupplyView<UndoView<Supply>>;

class SupplyTest : public rulesbattle::RulesBattle<SupplyEngine> {
protected:
    // Runs one resupply pass for the side in engine._side and returns its text. The hexes go into
    // the member list, so a test that runs a second pass clears that list first.
    std::string Report()
    {
        XCString report;
        engine.Resupply(report, changed);
        return report.Text();
    }

    std::vector<HexPos> Changed() { return rulesbattle::HexesOf(changed); }

    XCList<HexPos> changed;
};

TEST_F(SupplyTest, ATenthOfTheStrengthRoundedUpIsDrawn)
{
    // The strengths that do not divide by ten check the rounding: 25 gives 3 rather than 2, and 1
    // still draws 1. Zero strength draws nothing.
    for (const auto& [strength, amount] : {std::pair{25, 3}, {10, 1}, {1, 1}, {0, 0}, {600, 60}}) {
        UnitState unit(ItemNamed("1er Ligne"));
        unit.strength = strength;
        EXPECT_EQ(SupplyEngine::ResupplyAmount(unit), amount) << strength;
    }
}

TEST_F(SupplyTest, UnitsOfTheSideToMoveAreResuppliedAndCounted)
{
    // Three units count as checked: low, out and routed. The fourth line unit is short of nothing,
    // and the wagon itself is not counted.
    engine._side = 0;
    UnitState& wagon = Put("Parc", 2, 2);
    UnitState& low = Put("1er Ligne", 2, 2, Low);
    UnitState& out = Put("2e Ligne", 2, 2, Out | Low);
    UnitState& routed = Put("3e Ligne", 2, 2, Low | UnitFlag::Routed);
    Put("4e Ligne", 2, 2);
    // The other side's units wait for their own turn.
    UnitState& british = Put("Foot Regiment", 5, 5, Low);
    // This wagon shares the hex of the British unit, so distance cannot be what leaves that unit
    // short: only the side to move can.
    Put("Supply Wagon", 5, 5);

    EXPECT_EQ(Report(), "***** 2 units resupplied out of 3 units checked *****\n");
    EXPECT_EQ(low.flags & (Low | Out), 0u);
    EXPECT_EQ(out.flags & (Low | Out), 0u);
    EXPECT_EQ(routed.flags & Low, Low);
    EXPECT_EQ(british.flags & Low, Low);
    // The first unit draws 60 and the second 40, so the routed one has taken nothing.
    EXPECT_EQ(wagon.strength, 500 - 60 - 40);
    // Duplicates are kept. The list matches one entry for the wagon's hex per draw, then one for
    // the units' hex: two draws and one closing entry make three.
    EXPECT_EQ(Changed(), (std::vector<HexPos>{{2, 2}, {2, 2}, {2, 2}}));

    changed.Clear();
    // The routed unit is still short, so it is checked again, but with no draw no hex is listed.
    EXPECT_EQ(Report(), "***** 0 units resupplied out of 1 units checked *****\n");
    EXPECT_EQ(Changed(), std::vector<HexPos>{});
}

TEST_F(SupplyTest, NothingToReportWithoutUnitsShortOfAmmunition)
{
    engine._side = 0;
    Put("Parc", 2, 2);
    Put("1er Ligne", 2, 2);
    Put("Foot Regiment", 4, 4, Out);
    // A unit of the other side does not count as checked, so the report is empty instead of giving
    // zero counts.
    EXPECT_EQ(Report(), "");
    EXPECT_EQ(Changed(), std::vector<HexPos>{});
}

TEST_F(SupplyTest, TheOwnHexWagonIsPreferredAndLeavesOnlyAfterTheHexIsDone)
{
    engine._side = 0;
    Put("Parc", 2, 4).strength = 500;
    Put("1er Ligne", 2, 2, Low);
    Put("2e Ligne", 2, 2, Low);
    // The wagon holds 50 and the first unit needs 60. It takes what is there and still counts as
    // resupplied, without drawing the missing 10 from the wagon at (2, 4), which ends at 500 - 40
    // = 460.
    Put("Parc", 2, 2).strength = 50;

    EXPECT_EQ(Report(), "***** 2 units resupplied out of 2 units checked *****\n");
    // The first unit empties the wagon beside it; the second finds the one two hexes away.
    EXPECT_EQ(Names(2, 2), (std::vector<std::string>{"1er Ligne", "2e Ligne"}));
    EXPECT_EQ(At(2, 4, 1).strength, 460);
    EXPECT_EQ(Changed(), (std::vector<HexPos>{{2, 2}, {2, 4}, {2, 2}}));
}

TEST_F(SupplyTest, AnEmptiedWagonNeverHidesAFullOneInItsHex)
{
    engine._side = 0;
    Put("1er Ligne", 2, 2, Low);
    // The small wagon is placed ahead of the full one and stays in the stack while the hex is
    // worked through, so the search has to pass over it once it is empty.
    Put("Parc", 2, 2).strength = 3;
    Put("2e Ligne", 2, 2, Low);
    Put("Parc", 2, 2).strength = 100;
    Put("Voltigeurs", 2, 2, Out);

    EXPECT_EQ(Report(), "***** 3 units resupplied out of 3 units checked *****\n");
    // 60 empties the small wagon; 40 and 20 come from the full one, and the empty one goes.
    EXPECT_EQ(Names(2, 2), (std::vector<std::string>{"1er Ligne", "2e Ligne", "Parc", "Voltigeurs"}));
    // The last argument of At counts from one: the full wagon is third in the list of names above.
    // It ends at 100 - 40 - 20 = 40.
    EXPECT_EQ(At(2, 2, 3).strength, 40);
}

TEST_F(SupplyTest, AWagonOfAnotherNationSuppliesNobody)
{
    engine._side = 1;
    Put("Fusiliers", 3, 3, Low);
    Put("Supply Wagon", 3, 4);
    // The wagon is in the next hex, well within reach, and the unit still counts as checked though
    // nothing supplies it.
    EXPECT_EQ(Report(), "***** 0 units resupplied out of 1 units checked *****\n");
}

// One map with a single wagon, and whether the unit at (0, 0) can draw from it. An empty setUp
// leaves the map as built.
struct TraceCase {
    const char* name;
    int width, height;
    HexPos wagon;
    std::function<void(Supply&)> setUp;
    bool found;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages,
// so it has to stay in the namespace of TraceCase.
void PrintTo(const TraceCase& c, std::ostream* out) { *out << c.name; }

class SupplyTraceTest : public SupplyTest, public ::testing::WithParamInterface<TraceCase> {};

// The unit stands at (0, 0) and is low on ammunition.
TEST_P(SupplyTraceTest, AWagonIsFoundAlongATraceOfFiveHexes)
{
    const TraceCase& c = GetParam();
    Build(c.width, c.height);
    engine._side = 0;
    UnitState& unit = Put("1er Ligne", 0, 0, Low);
    UnitState& wagon = Put("Parc", c.wagon.x, c.wagon.y);
    // Calling an empty std::function throws, so cases without a setUp skip the call. The others
    // alter the map after both units are placed and before the pass.
    if (c.setUp)
        c.setUp(engine);

    Report();

    EXPECT_EQ((unit.flags & Low) == 0, c.found);
    EXPECT_EQ(wagon.strength, c.found ? 440 : 500);
    if (c.found) {
        EXPECT_EQ(Changed(), (std::vector<HexPos>{c.wagon, {0, 0}}));
    }
}

// Places the other side's regiment from within a setUp, which gets only the engine and so cannot
// call the fixture's Put. The item is looked up by name among the leaves of the order of battle;
// if no leaf had that name, the unit placed would have no item.
void Enemy(Supply& engine, int x, int y)
{
    UnitState enemy(nullptr);
    ItemView leaves;
    engine._oob.CollectLeaves(leaves);
    for (auto* node = leaves.First(); node; node = node->_next)
        if (std::string("Foot Regiment") == node->_item->Name().Text())
            enemy = UnitState(node->_item);
    engine.PlaceUnit(enemy, x, y, true);
}

// Most maps are one hex wide, so the trace has no way round an obstacle in the column. In the
// two-column case the enemy at (1, 3) stands beside the column and not in it, so its nearness
// alone must stop the trace. The wagon at (5, 2) is five hexes off, since steps across the columns
// also gain rows. The names become parts of test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Traces, SupplyTraceTest,
    ::testing::Values(
        TraceCase{"FiveHexesOverClearGround", 1, 8, {0, 5}, nullptr, true},
        TraceCase{"SixHexesIsTooFar", 1, 8, {0, 6}, nullptr, false},
        TraceCase{"AcrossTheMapsColumns", 8, 8, {5, 2}, nullptr, true},
        TraceCase{"AnEnemyBesideTheOnlyWay", 2, 8, {0, 5}, [](Supply& e) { Enemy(e, 1, 3); }, false},
        TraceCase{"AnEnemyBesideTheWagon", 1, 8, {0, 3}, [](Supply& e) { Enemy(e, 0, 4); }, false},
        TraceCase{"AnEnemyInTheWay", 1, 8, {0, 4}, [](Supply& e) { Enemy(e, 0, 2); }, false},
        TraceCase{
            "ACrest", 1, 8, {0, 4}, [](Supply& e) { e.SetHexside(0, 2, Direction::Up, HexsideLayer::High); }, false},
        TraceCase{
            "ACreek", 1, 8, {0, 4}, [](Supply& e) { e.SetHexside(0, 2, Direction::Up, HexsideLayer::Creek); }, false},
        TraceCase{"ACreekBridgedByARoad",
                  1,
                  8,
                  {0, 4},
                  [](Supply& e) {
                      // Both layers lie on the same hexside: the creek alone stops the trace, as
                      // in the case before, and the road opens it again.
                      e.SetHexside(0, 2, Direction::Up, HexsideLayer::Creek);
                      e.SetHexside(0, 2, Direction::Up, HexsideLayer::Road);
                  },
                  true},
        TraceCase{"AFrozenCreek",
                  1,
                  8,
                  {0, 4},
                  [](Supply& e) {
                      // The same creek as in ACreek, so the season alone makes the difference.
                      e.SetHexside(0, 2, Direction::Up, HexsideLayer::Creek);
                      e._season = SeasonFrozen;
                  },
                  true}),
    [](const ::testing::TestParamInfo<TraceCase>& info) { return std::string(info.param.name); });

} // namespace
