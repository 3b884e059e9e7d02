// Tests of isolation: what carries the trace from the supply sources (friendly and empty
// hexes, enemy zones of control, water, fords and bridges, sources and edges), the report
// with its limit of named units, the changed hexes, and the guns' ammunition.
#include "CommandView.h"
#include "IsolationView.h"
#include "RulesBattle.h"
#include "RulesView.h"
#include "SupplyView.h"

#include "GameClock.h"
#include "Isolation.h"

#include <chrono>
#include <functional>

namespace {

using rulesbattle::FrenchSlot;

// Runs the isolation phase on small hand-built positions and then on a whole battle. Crests shut a
// hex in, Report runs IsolationReport for side 0, and the outcome is read from the returned text,
// the Isolated flag of the units and the list of changed hexes. The trace cases share one test
// body and differ in the open sides and a small setup function. The last test puts isolation
// behind supply and command, as at a turn start, and compares two engines given the same battle.
constexpr unsigned Isolated = UnitFlag::Isolated;

using IsolationEngine = IsolationView<CommandView<SupplyView<RulesView<Isolation>>>>;

class IsolationTest : public rulesbattle::RulesBattle<IsolationEngine> {
protected:
    void SetUp() override
    {
        RulesBattle::SetUp();
        // IsolationReport takes no side as an argument and works on this one, so the Foot and
        // Horse Regiments of these tests serve as the enemy.
        engine._side = 0;
    }

    // Clearing the list first makes it hold the hexes of this run alone. Flags and ammunition are
    // not reset, so a second call continues from what the first one left, which several tests rely
    // on.
    std::string Report()
    {
        changed.Clear();
        XCString report;
        engine.IsolationReport(report, changed);
        return report.Text();
    }

    XCList<HexPos> changed;
};

// Crests on every side of the hex but the open ones.
void Wall(Isolation& engine, int x, int y, DirectionSet open)
{
    // Next finally leaves the hexsides, which ends the loop. Crests are only added: an open side
    // is left as it was, and an empty set shuts the hex completely.
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next())
        if (!open.Contains(d))
            engine.SetHexside(x, y, d, HexsideLayer::High);
}

// TraceCase needs the name for its setup function, while the class itself needs TraceCase as its
// parameter type. A declaration is enough, since only a reference is passed.
class IsolationTraceTest;

struct TraceCase {
    // Becomes part of the test's name, so it must be unique among the cases and hold only letters,
    // digits and underscores.
    const char* name;
    DirectionSet open; // of the unit's hex (3, 3); its only way out leads through (3, 2)
    // Runs after the unit and its walls are in place; null when the walls alone make the case.
    std::function<void(IsolationTraceTest&)> setUp;
    bool isolated;
};

// GoogleTest finds this by the argument's namespace and prints the case's name in place of its raw
// bytes.
void PrintTo(const TraceCase& c, std::ostream* out) { *out << c.name; }

// The members are public because the lambdas in the case table call them from outside the class.
// The base is already a test fixture, so only the parameter interface is added to it.
class IsolationTraceTest : public IsolationTest, public ::testing::WithParamInterface<TraceCase> {
public:
    // An enemy facing the hex (3, 2) from above it.
    void EnemyAbove() { Put("Foot Regiment", 3, 1, 0, Direction::Down); }
    void Water() { engine.SetTerrain(3, 2, TerrainType::Water); }
};

TEST_P(IsolationTraceTest, TheTraceFromTheSuppliesReachesTheUnitOrNot)
{
    const TraceCase& c = GetParam();
    UnitState& unit = Put("1er Ligne", 3, 3);
    Wall(engine, 3, 3, c.open);
    // An empty std::function throws when called, so the cases without a setup must be skipped
    // here.
    if (c.setUp)
        c.setUp(*this);

    const std::string report = Report();

    EXPECT_EQ((unit.flags & Isolated) != 0, c.isolated);
    // The whole text is compared, so a case that places a second friendly unit also shows that
    // this unit is not reported.
    EXPECT_EQ(report, c.isolated ? std::string(IsolationEngine::IsolatedHeader) + "1er Ligne at (3, 3)\n" : "");
}

// Up leaves only the side toward (3, 2) open; Closed, built empty, opens none.
const DirectionSet Up(Direction::Up);
const DirectionSet Closed;

// Many cases differ from a neighbour by one change, so a failure points at a single rule: the same
// enemy cuts an empty hex but not one held by a friend, and the same bridge carries the trace at
// 50 but not at 49. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Traces, IsolationTraceTest,
    ::testing::Values(TraceCase{"WalledIn", Closed, nullptr, true}, TraceCase{"OneWayOut", Up, nullptr, false},
                      TraceCase{"AnEmptyHexInAnEnemyZone", Up, [](IsolationTraceTest& t) { t.EnemyAbove(); }, true},
                      TraceCase{"AFriendlyHexInAnEnemyZone", Up,
                                [](IsolationTraceTest& t) {
                                    t.EnemyAbove();
                                    t.Put("2e Ligne", 3, 2);
                                },
                                false},
                      TraceCase{"WaterWithoutFord", Up, [](IsolationTraceTest& t) { t.Water(); }, true},
                      TraceCase{"AFord", Up,
                                [](IsolationTraceTest& t) {
                                    t.Water();
                                    // The path lies on a side away from the unit's hex. One such
                                    // side is enough: the trace enters the water there and goes on
                                    // to (3, 3) without a second path.
                                    t.engine.SetHexside(3, 2, Direction::UpLeft, HexsideLayer::Path);
                                },
                                false},
                      TraceCase{"ABridgeForFifty", Up,
                                [](IsolationTraceTest& t) {
                                    t.Water();
                                    // The bridge joins the far side of the water, Up, with the
                                    // unit's hex, Down. The next case keeps both ends and lowers
                                    // only the number.
                                    t.engine.SetBridge(3, 2, Bridge{DirectionSet(Direction::Up | Direction::Down), 50});
                                },
                                false},
                      TraceCase{"ABridgeForLess", Up,
                                [](IsolationTraceTest& t) {
                                    t.Water();
                                    t.engine.SetBridge(3, 2, Bridge{DirectionSet(Direction::Up | Direction::Down), 49});
                                },
                                true},
                      TraceCase{"FrozenWater", Up,
                                [](IsolationTraceTest& t) {
                                    t.Water();
                                    t.engine._season = SeasonFrozen;
                                },
                                false},
                      TraceCase{"ItsOwnSupplySource", Closed,
                                [](IsolationTraceTest& t) { t.engine.SetSupplySource(3, 3, 0); }, false},
                      TraceCase{"TheEnemysSupplySource", Closed,
                                [](IsolationTraceTest& t) { t.engine.SetSupplySource(3, 3, 1); }, true},
                      TraceCase{"WalledInWithABlockedHex", Up,
                                [](IsolationTraceTest& t) {
                                    // Down is the side toward the unit, so (3, 2) and (3, 3) form
                                    // a pocket shut off from the rest of the map.
                                    Wall(t.engine, 3, 2, DirectionSet(Direction::Down));
                                    // This terrain is the only difference from the next case,
                                    // where the same pocket leaves the unit isolated: an open way
                                    // to a Blocked hex is enough to keep a unit from being cut
                                    // off.
                                    t.engine.SetTerrain(3, 2, TerrainType::Blocked);
                                },
                                false},
                      TraceCase{"WalledInWithAClearHex", Up,
                                [](IsolationTraceTest& t) { Wall(t.engine, 3, 2, DirectionSet(Direction::Down)); },
                                true}),
    [](const ::testing::TestParamInfo<TraceCase>& info) { return std::string(info.param.name); });

// Crests on every side and enemies beside the hex are both present, so only the place at x = 0 can
// keep the unit supplied.
TEST_F(IsolationTest, AUnitOnTheMapsEdgeIsNeverIsolated)
{
    UnitState& unit = Put("1er Ligne", 0, 3);
    Wall(engine, 0, 3, Closed);
    Put("Foot Regiment", 1, 3, 0, Direction::UpLeft);
    Put("Horse Regiment", 0, 2, 0, Direction::Down);
    EXPECT_EQ(Report(), "");
    EXPECT_EQ(unit.flags & Isolated, 0u);
}

TEST_F(IsolationTest, EightIsolatedUnitsAreNamedAndTheRestSummedUp)
{
    Wall(engine, 3, 3, Closed);
    for (const char* name : {"Col. Premier", "1er Ligne", "2e Ligne", "1er Cuirassiers", "Batterie a pied",
                             "Batterie a cheval", "Voltigeurs", "3e Ligne", "4e Ligne", "Gardes Nationaux"})
        Put(name, 3, 3);
    // Ships and uncrewed guns are never isolated.
    Put("Batterie a pied", 3, 3, UnitFlag::Uncrewed);

    // Names follow the order of placing. The eighth is 3e Ligne; 4e Ligne and Gardes Nationaux
    // fall under the closing line.
    EXPECT_EQ(Report(), std::string(IsolationEngine::IsolatedHeader) +
                            "Col. Premier at (3, 3)\n"
                            "1er Ligne at (3, 3)\n"
                            "2e Ligne at (3, 3)\n"
                            "1er Cuirassiers at (3, 3)\n"
                            "Batterie a pied at (3, 3)\n"
                            "Batterie a cheval at (3, 3)\n"
                            "Voltigeurs at (3, 3)\n"
                            "3e Ligne at (3, 3)\n"
                            "and others...\n");
    // The count goes on past the limit of eight names: ten units, without the uncrewed battery at
    // position 11.
    EXPECT_EQ(engine._isolatedCount, 10);
    EXPECT_EQ(At(3, 3, 11).flags & Isolated, 0u);
    // Ten units changed, but their common hex is expected once.
    EXPECT_EQ(rulesbattle::HexesOf(changed), std::vector<HexPos>{HexPos(3, 3)});
}

TEST_F(IsolationTest, OnlyHexesWhoseUnitsChangedAreListed)
{
    Wall(engine, 3, 3, Closed);
    UnitState& cut = Put("1er Ligne", 3, 3);
    // Starts with the flag although nothing shuts it in, so the first run has to take the flag
    // away.
    UnitState& free = Put("2e Ligne", 5, 5, Isolated);
    Put("3e Ligne", 1, 1);
    Put("Foot Regiment", 4, 1, Isolated); // the side not moving is left alone

    Report();
    // One hex gained an isolated unit and the other lost one, and both count as changes. (1, 1) is
    // absent because its unit was free before and after.
    EXPECT_EQ(rulesbattle::HexesOf(changed), (std::vector<HexPos>{{3, 3}, {5, 5}}));
    EXPECT_EQ(free.flags & Isolated, 0u);

    // Still isolated: nothing to redraw or send.
    Report();
    EXPECT_EQ(rulesbattle::HexesOf(changed), std::vector<HexPos>{});

    // Opening one side of the six is enough to let the trace back in.
    engine.ClearHexside(3, 3, Direction::Down, HexsideLayer::High);
    EXPECT_EQ(Report(), "");
    EXPECT_EQ(cut.flags & Isolated, 0u);
    EXPECT_EQ(rulesbattle::HexesOf(changed), std::vector<HexPos>{HexPos(3, 3)});
    EXPECT_EQ(At(4, 1, 1).flags & Isolated, Isolated);
}

// Three units start without ammunition and differ in one respect each: a gun in supply, infantry
// beside it, and a gun shut in. Only the first may recover, one step per run, from out to low and
// from low to full.
TEST_F(IsolationTest, GunsThatAreNotIsolatedRegainAStepOfAmmunitionWhileTheirNationHasSupply)
{
    engine.SetArtilleryAmmo(FrenchSlot, 10);
    UnitState& gun = Put("Batterie a pied", 2, 2, UnitFlag::OutOfAmmunition);
    UnitState& line = Put("1er Ligne", 2, 2, UnitFlag::OutOfAmmunition);
    Wall(engine, 4, 4, Closed);
    UnitState& cutOff = Put("Batterie a cheval", 4, 4, UnitFlag::OutOfAmmunition);

    Report();
    // Masking both flags shows that the old one was cleared as well as the new one set.
    EXPECT_EQ(gun.flags & (UnitFlag::LowAmmunition | UnitFlag::OutOfAmmunition), unsigned(UnitFlag::LowAmmunition));
    EXPECT_EQ(line.flags & UnitFlag::OutOfAmmunition, unsigned(UnitFlag::OutOfAmmunition));
    EXPECT_EQ(cutOff.flags & UnitFlag::OutOfAmmunition, unsigned(UnitFlag::OutOfAmmunition));
    // The regained ammunition reaches the other player with the hex.
    EXPECT_EQ(rulesbattle::HexesOf(changed), (std::vector<HexPos>{{2, 2}, {4, 4}}));

    Report();
    EXPECT_EQ(gun.flags & (UnitFlag::LowAmmunition | UnitFlag::OutOfAmmunition), 0u);

    // With the nation's stock at 0 the same gun, still not isolated, stays out of ammunition, and
    // its hex is not listed.
    engine.SetArtilleryAmmo(FrenchSlot, 0);
    gun.flags |= UnitFlag::OutOfAmmunition;
    Report();
    EXPECT_EQ(gun.flags & UnitFlag::OutOfAmmunition, unsigned(UnitFlag::OutOfAmmunition));
    EXPECT_EQ(rulesbattle::HexesOf(changed), std::vector<HexPos>{});
}

} // namespace

namespace {

// The turn-start rules of supply, command and isolation for each side of the bundled battle,
// with the dice's week fixed.
class TurnStartOnTheBundledBattle : public ::testing::Test {
protected:
    // Two engines can only be compared, and the counts only pinned, if both draw the same dice.
    void SetUp() override
    {
        // 8 January 2025: the week of the year in every seed.
        GameClock::SetSource([] { return GameClock::TimePoint(std::chrono::seconds(1736337600)); });
    }

    // The three reports of the side's turn start, in the order they run.
    static std::string TurnStart(IsolationEngine& engine, int side, XCList<HexPos>& changed)
    {
        // None of the three phases takes a side as an argument, so it has to be set before the
        // first of them.
        engine._side = side;
        XCString supply, command, isolation;
        engine.Resupply(supply, changed);
        engine.CommandPhase(command, changed);
        engine.IsolationReport(isolation, changed);
        // The caller's list is not cleared here, so it gathers the hexes of all three phases and,
        // over two calls, of both sides.
        return std::string(supply.Text()) + command.Text() + isolation.Text();
    }
};

TEST_F(TurnStartOnTheBundledBattle, ReportsArePinnedAndTheBattleComesOutTheSameEveryTime)
{
    // Both engines read the same battle and get the same flags on the units in every third column,
    // so they start out alike. The first is checked against fixed texts, the second against the
    // first.
    IsolationEngine first, second;
    ASSERT_TRUE(rulesbattle::ReadBundledBattle(first));
    ASSERT_TRUE(rulesbattle::ReadBundledBattle(second));
    // A few units of each side have fought themselves short of ammunition.
    for (IsolationEngine* engine : {&first, &second})
        for (int x = 0; x < engine->Width(); x += 3)
            for (int y = 0; y < engine->Height(); ++y)
                for (auto* node = engine->_hexUnits[x][y].First(); node; node = node->_next)
                    if (node->_item.item && node->_item.item->Kind() == KindUnit)
                        node->_item.flags |= UnitFlag::LowAmmunition | UnitFlag::Disordered;

    XCList<HexPos> changed;
    // Two lines come from supply and command. Isolation adds no text, so no unit of this side is
    // reported as cut off.
    EXPECT_EQ(TurnStart(first, 0, changed),
              "***** 0 units resupplied out of 5 units checked *****\n"
              "***** 3 units undisordered out of 5 units checked *****\n");
    EXPECT_EQ(TurnStart(first, 1, changed),
              "***** 1 units resupplied out of 3 units checked *****\n"
              "***** 1 units undisordered out of 3 units checked *****\n");
    // A list of its own, filled in the same order of sides, keeps the second run comparable with
    // the first.
    XCList<HexPos> again;
    TurnStart(second, 0, again);
    TurnStart(second, 1, again);
    EXPECT_EQ(rulesbattle::HexesOf(again), rulesbattle::HexesOf(changed));
    // The written battles are compared too, which catches a difference in the units that the hex
    // lists would not show.
    EXPECT_EQ(battlebuilder::Written(second), battlebuilder::Written(first));
}

} // namespace
