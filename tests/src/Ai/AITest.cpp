// Tests of the AI layer on the engine object: the distance maps and their seeds, the step
// cursor's scan orders and enemy band, the answers under fog of war, the phase entry, the
// order look-ups and areas, the tie-break seed, forts, exit hexes and the log line.
#include "Control.h"
#include "ControlView.h"
#include "HexGeometry.h"
#include "OptionalRule.h"
#include "RulesBattle.h"
#include "Sides.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using rulesbattle::BritishSlot;
using rulesbattle::FrenchSlot;

// The base for the tests below: side 0, the French, is to move in the movement phase. The distance
// maps do not follow the units by themselves, so a test that places units and asks for distances
// calls RebuildAIMaps in between.
class AILayer : public rulesbattle::RulesBattle<ControlView> {
public:
    void SetUp() override
    {
        // The map is wider than the horizon of 20, so there are hexes too far from a unit for the
        // maps to measure.
        Build(34, 12);
        engine._rules &= ~OptionalRule::ManualDefensiveFire;
        engine._side = 0;
        engine._phase = MovementPhase;
    }

    // An order of the item's formation list (the item's side) over the area, toward the objective.
    AIOrder& AddOrder(const std::string& name, HexBox area, HexPos objective = HexPos(-1, -1),
                      int kind = AIOrderKind::Attack)
    {
        Item* item = ItemNamed(name);
        AIOrder order(item, kind, objective.x, objective.y, area, UnitState(), -1, -1, 0);
        // The side comes from the item, so an order for a British formation would land in the
        // other side's list without the test saying so.
        const int side = SideOfSlot(item->NationSlot());
        engine._orders.Append(order, side);
        // The reference leads into the engine's list and not to the local order, which is gone
        // after the return. Changes a test makes through it are what the engine reads.
        return engine._orders.Orders(side).Item(0)->_item;
    }

    std::vector<HexPos> Scan()
    {
        std::vector<HexPos> visited;
        // The scan starts from the cursor's present hex, so an order must have been selected
        // before. The count of 100 ends the loop if the cursor never reaches (-1, -1), and turns
        // an endless walk into a failed comparison.
        for (int guard = 0; engine._cursorHex != HexPos(-1, -1) && guard < 100; ++guard) {
            visited.push_back(engine._cursorHex);
            engine.NextAreaHex();
        }
        return visited;
    }
};

HexBox Box(int minX, int maxX, int minY, int maxY)
{
    // The bounds are inclusive: Box(2, 3, 5, 6) covers four hexes. A HexBox left as constructed is
    // empty.
    HexBox box;
    box.minX = minX;
    box.maxX = maxX;
    box.minY = minY;
    box.maxY = maxY;
    return box;
}

// ---- Distance maps ----

TEST_F(AILayer, EnemyDistanceIsTheHexDistanceToTheNearestCombatHexUpToTheHorizon)
{
    Put("Foot Regiment", 10, 5);
    Put("Foot Battery", 30, 2);
    engine.RebuildAIMaps();
    // The figure 20 is used as the cap below, so the test stops here if the tuning has another
    // value.
    ASSERT_EQ(engine.AIMaxDistance(), 20);
    EXPECT_EQ(engine.AIEnemyDistance(10, 5), 0);
    EXPECT_EQ(engine.AIEnemyDistance(10, 8), 3);
    for (int x = 0; x < 34; ++x)
        for (int y = 0; y < 12; ++y) {
            // The expected value is worked out independently, by measuring to both units from
            // every hex, and then capped at the horizon.
            const int nearest = std::min(HexDistance(x, y, 10, 5), HexDistance(x, y, 30, 2));
            ASSERT_EQ(engine.AIEnemyDistance(x, y), std::min(nearest, 20)) << x << "," << y;
        }
}

TEST_F(AILayer, AHexBeyondTheHorizonAnswersTheHorizon)
{
    Put("Foot Regiment", 0, 0);
    engine.RebuildAIMaps();
    // Distance 19 is the last one below the horizon. At 20 the measured and the capped value are
    // equal, and (33, 11) shows the cap itself.
    EXPECT_EQ(engine.AIEnemyDistance(19, 0), 19);
    EXPECT_EQ(engine.AIEnemyDistance(20, 0), 20);
    EXPECT_EQ(engine.AIEnemyDistance(33, 11), 20);
    // Off the map too.
    EXPECT_EQ(engine.AIEnemyDistance(-1, 3), 20);
    EXPECT_EQ(engine.AIEnemyDistance(34, 3), 20);
}

TEST_F(AILayer, WithoutEnemyCombatUnitsEveryDistanceIsTheHorizon)
{
    // Own units, an enemy ship, a routed enemy and an enemy leader seed nothing.
    Put("1er Ligne", 4, 4);
    Put("HMS Example", 6, 6);
    Put("Foot Regiment", 8, 8, UnitFlag::Routed);
    Put("Col. Test", 9, 9);
    engine.RebuildAIMaps();
    // All hexes are checked because a stray seed would lower the values of the hexes around it and
    // not just its own.
    for (int x = 0; x < 34; ++x)
        for (int y = 0; y < 12; ++y) {
            ASSERT_EQ(engine.AIEnemyDistance(x, y), 20);
            ASSERT_EQ(engine.AIFormedDistance(x, y), 20);
        }
}

TEST_F(AILayer, EachKindOfEnemyHexSeedsItsOwnMaps)
{
    struct Case {
        const char* unit;
        unsigned flags;
        bool enemy, cavalry, infantry, artillery, formed;
    };
    // Skirmishing infantry is still an enemy but counts neither as infantry nor as formed, while
    // skirmishing cavalry remains cavalry. A limbered battery drops out of the artillery map and
    // stays formed.
    const Case cases[] = {
        {"Foot Regiment", 0, true, false, true, false, true},
        {"Foot Regiment", UnitFlag::Skirmishers, true, false, false, false, false},
        {"Horse Regiment", 0, true, true, false, false, true},
        {"Horse Regiment", UnitFlag::Skirmishers, true, true, false, false, false},
        {"Foot Battery", 0, true, false, false, true, true},
        {"Foot Battery", UnitFlag::Travel, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " flags " + std::to_string(c.flags));
        // Put adds to the stack, so the unit of the previous case has to go first or its seeds
        // would mix with the new ones.
        Stack(5, 5).Clear();
        Put(c.unit, 5, 5, c.flags);
        engine.RebuildAIMaps();
        // A distance of 0 occurs at a seed and nowhere else, so asking the unit's own hex tells
        // whether that map was seeded by it.
        const auto seeded = [&](int distance) { return distance == 0; };
        EXPECT_EQ(seeded(engine.AIEnemyDistance(5, 5)), c.enemy);
        EXPECT_EQ(seeded(engine.AICavalryDistance(5, 5)), c.cavalry);
        EXPECT_EQ(seeded(engine.AIInfantryDistance(5, 5)), c.infantry);
        EXPECT_EQ(seeded(engine.AIArtilleryDistance(5, 5)), c.artillery);
        EXPECT_EQ(seeded(engine.AIFormedDistance(5, 5)), c.formed);
        // A map without a seed answers the horizon, one with it the plain distance.
        EXPECT_EQ(engine.AICavalryDistance(5, 8), c.cavalry ? 3 : 20);
    }
}

TEST_F(AILayer, TheMapsMeasureFromTheEnemyOfTheSideToMove)
{
    Put("1er Ligne", 2, 2);
    Put("Foot Regiment", 12, 2);
    engine._side = 1;
    engine.RebuildAIMaps();
    EXPECT_EQ(engine.AIEnemyDistance(2, 2), 0);
    // The British regiment standing here is now a friend. Had it been a seed, the answer would be
    // 0 instead of the 10 hexes to the French unit.
    EXPECT_EQ(engine.AIEnemyDistance(12, 2), 10);
}

// A rebuild keeps the maps when their seeds and horizon are as before: each change that
// moves a seed or the horizon shows in the maps of the next rebuild.
TEST_F(AILayer, ARebuildFollowsTheEnemyAndTheHorizon)
{
    struct Case {
        const char* change;
        int side;
        HexPos regimentTo; // where the enemy regiment goes after the first rebuild
        int horizon;
        HexPos nearest; // the seed of the second rebuild
    };
    // In the first case the regiment is taken out and put back into the same hex, so seeds and
    // horizon are unchanged. In the last the seeds are equal but the horizon falls to 6, so maps
    // kept by their seeds alone would still hold values up to 20.
    const Case cases[] = {
        {"nothing", 0, {10, 5}, 20, {10, 5}},
        {"the enemy moves", 0, {14, 7}, 20, {14, 7}},
        {"the other side moves", 1, {10, 5}, 20, {2, 2}},
        {"the horizon falls", 0, {10, 5}, 6, {10, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Side and horizon are put back because the case before may have changed them, and the
        // first rebuild must start from the same state each time.
        engine._side = 0;
        engine._tuning.fields[AITuning::MaxDistance] = 20;
        for (const HexPos hex : {HexPos(2, 2), HexPos(10, 5), HexPos(14, 7)})
            Stack(hex.x, hex.y).Clear();
        Put("1er Ligne", 2, 2);
        Put("Foot Regiment", 10, 5);
        engine.RebuildAIMaps();
        // From here on the change is made without touching the maps. They still describe the first
        // position until the second rebuild.
        Stack(10, 5).Clear();
        Put("Foot Regiment", c.regimentTo.x, c.regimentTo.y);
        engine._side = c.side;
        engine._tuning.fields[AITuning::MaxDistance] = c.horizon;
        engine.RebuildAIMaps();
        for (int x = 0; x < 34; ++x)
            for (int y = 0; y < 12; ++y)
                ASSERT_EQ(engine.AIEnemyDistance(x, y),
                          std::min(HexDistance(x, y, c.nearest.x, c.nearest.y), c.horizon))
                    << x << "," << y;
    }
}

// ---- The step cursor ----

TEST_F(AILayer, EachScanCodeWalksTheAreaFromItsOwnCorner)
{
    // The code reads as three bits: 1 makes x fall, 2 makes y fall, and 4 makes y the inner loop.
    // Code 5 is 4 + 1, so columns go from right to left with y rising inside: (3, 5), (3, 6), (2,
    // 5), (2, 6).
    const std::vector<std::vector<HexPos>> expected = {
        {{2, 5}, {3, 5}, {2, 6}, {3, 6}}, // 0: rows downward, x rising
        {{3, 5}, {2, 5}, {3, 6}, {2, 6}}, // 1: x falling
        {{2, 6}, {3, 6}, {2, 5}, {3, 5}}, // 2: rows upward
        {{3, 6}, {2, 6}, {3, 5}, {2, 5}}, // 3
        {{2, 5}, {2, 6}, {3, 5}, {3, 6}}, // 4: columns, y rising
        {{3, 5}, {3, 6}, {2, 5}, {2, 6}}, // 5: columns falling
        {{2, 6}, {2, 5}, {3, 6}, {3, 5}}, // 6
        {{3, 6}, {3, 5}, {2, 6}, {2, 5}}, // 7
    };
    AIOrder& order = AddOrder("1re Brigade", Box(2, 3, 5, 6));
    engine._phase = DefensiveFirePhase;
    for (int code = 0; code < 8; ++code) {
        SCOPED_TRACE(code);
        order.direction = code;
        // The scan code is fixed when the order is selected, so the direction has to be set before
        // this call.
        engine.FirstCursorOrder();
        EXPECT_EQ(engine._scanCode, code);
        EXPECT_EQ(Scan(), expected[static_cast<std::size_t>(code)]);
    }
}

TEST_F(AILayer, ALeaderHexWithoutTheMarchMarkMakesTheOtherCoordinateInner)
{
    AIOrder order;
    order.direction = 1;
    EXPECT_EQ(engine.ScanCode(order), 1);
    order.leaderHex = HexPos(4, 4);
    // The known leader hex flips the bit worth 4: 1 becomes 5, and below 6 becomes 2. With the
    // march mark the direction is used as it is, so 6 stays 6.
    EXPECT_EQ(engine.ScanCode(order), 5);
    order.direction = 6;
    EXPECT_EQ(engine.ScanCode(order), 2);
    order.leader.flags = UnitFlag::MarchMark;
    EXPECT_EQ(engine.ScanCode(order), 6);
}

TEST_F(AILayer, AnEmptyAreaGivesNoCursorHexAndTheNextOrderFollows)
{
    AddOrder("1re Brigade", HexBox());
    AddOrder("2e Brigade", Box(4, 4, 1, 1));
    engine.FirstCursorOrder();
    // A cursor hex of (-1, -1) means that this order has no hex left, not that the orders are at
    // an end. That is told by the null order further down, so a loop over orders has to test the
    // pointer.
    EXPECT_EQ(engine._cursorHex, HexPos(-1, -1));
    engine.NextCursorOrder();
    ASSERT_NE(engine._cursorOrder, nullptr);
    EXPECT_EQ(engine._cursorOrder->_item.item, ItemNamed("2e Brigade"));
    EXPECT_EQ(engine._cursorHex, HexPos(4, 1));
    engine.NextAreaHex();
    EXPECT_EQ(engine._cursorHex, HexPos(-1, -1));
    engine.NextCursorOrder();
    EXPECT_EQ(engine._cursorOrder, nullptr);
    EXPECT_EQ(engine._cursorHex, HexPos(-1, -1));
    // With no order to take a direction from, the scan code falls back to 1.
    EXPECT_EQ(engine._scanCode, 1);
}

TEST_F(AILayer, TheRasterCursorWalksTheWholeMapRowByRow)
{
    // This builds a smaller map in place of the fixture's, so the whole walk can be written out
    // below.
    Build(3, 2);
    engine.StartRasterCursor();
    std::vector<HexPos> visited;
    for (int guard = 0; engine._cursorHex != HexPos(-1, -1) && guard < 20; ++guard) {
        visited.push_back(engine._cursorHex);
        engine.NextRasterHex();
    }
    EXPECT_EQ(visited, (std::vector<HexPos>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
}

TEST_F(AILayer, TheEnemyBandCountsTheMovableLineUnitsOfTheFormation)
{
    // All units stand in column 10, so distances are differences in y. Counting the gun would make
    // the nearest 1, and the leader, the routed unit or the other formation would push the
    // farthest to 7, 8 or 9.
    Put("Foot Regiment", 10, 2);
    Put("1er Ligne", 10, 4);                     // 2 from the enemy
    Put("2e Ligne", 10, 7);                      // 5
    Put("Batterie a pied", 10, 3);               // a gun: not counted
    Put("Col. Premier", 10, 9);                  // a leader: not counted
    Put("Voltigeurs", 10, 10, UnitFlag::Routed); // routed: not counted
    Put("3e Ligne", 10, 11);                     // another formation
    engine.RebuildAIMaps();
    AddOrder("1re Brigade", Box(10, 10, 3, 11));
    engine.FirstCursorOrder();
    EXPECT_EQ(engine._nearestEnemy, 2);
    EXPECT_EQ(engine._farthestEnemy, 5);

    // Outside the movement phase nothing is measured.
    engine.MeasureEnemyRange(AIOrder());
    // The phase is still movement here, but a default order has no formation to measure. The band
    // stays at its start values, nearest above farthest, which marks it as empty.
    EXPECT_EQ(engine._nearestEnemy, INT_MAX);
    EXPECT_EQ(engine._farthestEnemy, INT_MIN);
    engine._phase = OffensiveFirePhase;
    engine.FirstCursorOrder();
    EXPECT_EQ(engine._nearestEnemy, INT_MAX);
}

TEST_F(AILayer, TheTieSeedMixesTheCursorHexWithTheDateAndTime)
{
    static_cast<Date&>(engine) = Date(1815, 6, 18, 14, 30);
    engine._cursorHex = HexPos(3, 5);
    // The parts are joined by exclusive or: 3 ^ 5 = 6, with 30 it is 24, with 14 it is 22, with 18
    // it is 4, with 6 it is 2, and with 1815 it is 1813. The same hex at the same time therefore
    // gives the same seed again.
    EXPECT_EQ(engine.TieSeed(), 3 ^ 5 ^ 30 ^ 14 ^ 18 ^ 6 ^ 1815);
    EXPECT_EQ(engine.TieSeed(), 1813);
}

// ---- Fog of war ----

TEST_F(AILayer, UnderFogOfWarOnlyAHexSpottedAtLevelOneShowsItsUnits)
{
    Put("Foot Regiment", 3, 3);
    struct Case {
        bool fog;
        int level;
        bool shown;
    };
    // Without fog the level does not matter. With it the levels are no rising scale of visibility:
    // 1 shows the units, and both 0 and 2 hide them.
    for (const Case c : {Case{false, 0, true}, Case{false, 2, true}, Case{true, 0, false}, Case{true, 1, true},
                         Case{true, 2, false}}) {
        SCOPED_TRACE(std::to_string(c.fog) + " level " + std::to_string(c.level));
        // The fog belongs to side 1, which owns the unit, and the spotting level to side 0, which
        // looks.
        engine._fog[1] = c.fog;
        engine._spotted[0][3][3] = c.level;
        EXPECT_EQ(engine.UnitsShown(3, 3), c.shown);
    }
    EXPECT_FALSE(engine.UnitsShown(4, 4));
}

TEST_F(AILayer, AnActionOfAFogSideIsShownOnlyWhereTheOtherSideSeesItAtLevelOne)
{
    engine._side = 0;
    EXPECT_TRUE(engine.IsHexShown(2, 2));
    // The roles are turned round compared with UnitsShown: here the side to move is the one
    // hidden, and what counts is the level at which side 1 sees the hex.
    engine._fog[0] = true;
    EXPECT_FALSE(engine.IsHexShown(2, 2));
    engine._spotted[1][2][2] = 1;
    EXPECT_TRUE(engine.IsHexShown(2, 2));
    engine._spotted[1][2][2] = 2;
    EXPECT_FALSE(engine.IsHexShown(2, 2));
    EXPECT_FALSE(engine.IsHexShown(-1, -1));
    EXPECT_TRUE(engine.HasFogOfWar(0));
    // The argument is the side that asks, so side 1 learns about the fog of side 0.
    EXPECT_TRUE(engine.OpponentUsesFogOfWar(1));
    EXPECT_FALSE(engine.OpponentUsesFogOfWar(0));
    // Sides other than 0 and 1 are Manual and play without fog.
    EXPECT_FALSE(engine.HasFogOfWar(-1));
    EXPECT_EQ(engine.AIMode(2), AI::Manual);
}

// ---- Phase entry ----

class AIPhase : public AILayer {
public:
    std::string Enter(int phase)
    {
        engine._phase = phase;
        XCString report;
        XCList<HexPos> changed;
        XCList<HexPos> second;
        Scenario::TurnNumbers numbers;
        // The qualified name runs the AI layer's own phase entry even if the engine class
        // overrides it. The changed hexes and turn numbers are dropped, and just the report text
        // is returned.
        return engine.AI::EnterPhase(report, changed, second, numbers).Text();
    }
};

TEST_F(AIPhase, EnteringTheMovementPhaseClearsEveryClaimEvenWithoutOrders)
{
    engine.ClearAttackClaims();
    // The claim of (4, 4) is stored as another hex, and (-1, -1) stands for no claim, which is
    // also the answer off the map.
    engine.SetClaim(4, 4, HexPos(3, 4));
    EXPECT_EQ(engine.Claim(4, 4), HexPos(3, 4));
    // Entering a fire phase must leave the claims alone. Without this step a version that clears
    // them on every entry would pass too.
    Enter(DefensiveFirePhase);
    EXPECT_EQ(engine.Claim(4, 4), HexPos(3, 4));
    Enter(MovementPhase);
    EXPECT_EQ(engine.Claim(4, 4), HexPos(-1, -1));
    EXPECT_EQ(engine._cursorOrder, nullptr);
    EXPECT_EQ(engine.Claim(-1, 40), HexPos(-1, -1));
}

TEST_F(AIPhase, AFogSideGetsAnEmptyPhaseReport)
{
    UnitState& unit = Put("1er Ligne", 2, 2);
    const auto enter = [&] {
        // The flags are set again before each entry, because an entry may change them and the
        // three reports have to start from the same unit.
        unit.flags |= UnitFlag::MoraleCheck | UnitFlag::Disordered;
        return Enter(OffensiveFirePhase);
    };
    const std::string shown = enter();
    // The report must have something in it to begin with, otherwise the empty one under fog would
    // prove nothing.
    ASSERT_NE(shown, "");
    engine._fog[0] = true;
    EXPECT_EQ(enter(), "");
    engine._fog[0] = false;
    // Fog on the opponent does not silence the report: it depends on the fog of the side to move.
    engine._fog[1] = true;
    EXPECT_EQ(enter(), shown);
}

TEST_F(AIPhase, ThePhaseRebuildsTheAreasAndPutsTheCursorOnTheFirstNumberedOrder)
{
    Put("1er Ligne", 2, 2);
    Put("2e Ligne", 4, 3);
    Put("3e Ligne", 6, 6);
    // This area is far from the brigade's units on purpose: the phase entry has to replace it with
    // one drawn from where they stand.
    AIOrder& first = AddOrder("1re Brigade", Box(20, 20, 10, 10));
    AIOrder& second = AddOrder("2e Brigade", HexBox());
    // The order with a sequence number is chosen ahead of the one without, although that one was
    // added first.
    second.sequence = 2;
    (void)first;
    Enter(DefensiveFirePhase);
    ASSERT_NE(engine._cursorOrder, nullptr);
    EXPECT_EQ(engine._cursorOrder->_item.item, ItemNamed("2e Brigade"));
    EXPECT_EQ(engine._cursorOrder->_item.area, Box(6, 6, 6, 6));
    EXPECT_EQ(engine._cursorHex, HexPos(6, 6));
    const AIOrder* brigade = engine._orders.FindOrder(ItemNamed("1re Brigade"));
    ASSERT_NE(brigade, nullptr);
    // The order passed over gets its area too: units at (2, 2) and (4, 3) give x from 2 to 4 and y
    // from 2 to 3.
    EXPECT_EQ(brigade->area, Box(2, 4, 2, 3));
}

TEST_F(AIPhase, TheFirstOrdersEnemyBandIsMeasuredOnTheMapsOfTheSideToMove)
{
    Put("Foot Regiment", 10, 2);
    Put("1er Ligne", 10, 4);
    // The maps left by the other side's phase measure from the French units.
    engine._side = 1;
    engine.RebuildAIMaps();
    engine._side = 0;
    AddOrder("1re Brigade", Box(10, 10, 4, 4));
    engine._modes[0] = AI::Automatic;
    Enter(MovementPhase);
    // The regiment is 2 hexes from the battalion. Had the old maps been used, the battalion would
    // have been measured from its own hex and the band would be 0.
    EXPECT_EQ(engine._nearestEnemy, 2);
    EXPECT_EQ(engine._farthestEnemy, 2);
}

// ---- Orders, areas, exits, forts ----

TEST_F(AILayer, AUnitTakesItsOwnOrderBeforeItsFormations)
{
    AddOrder("1re Brigade", HexBox(), HexPos(-1, -1), AIOrderKind::Defend);
    // The look-up works from the item alone, so the unit need not be on the map.
    const UnitState ligne(ItemNamed("1er Ligne"));
    AIOrder found;
    ASSERT_TRUE(engine.FindUnitOrder(ligne, found));
    EXPECT_EQ(found.item, ItemNamed("1re Brigade"));
    EXPECT_TRUE(engine.IsUnitOrderDefend(ligne));
    AddOrder("1er Ligne", HexBox(), HexPos(-1, -1), AIOrderKind::AttackExtreme);
    ASSERT_TRUE(engine.FindUnitOrder(ligne, found));
    // The formation's defend order is still in the list, but the unit's own order comes first and
    // with it the answer about defending.
    EXPECT_EQ(found.item, ItemNamed("1er Ligne"));
    EXPECT_FALSE(engine.IsUnitOrderDefend(ligne));
    // A null item is allowed and counts as having no order.
    EXPECT_EQ(engine.OrderKindOf(nullptr), AIOrderKind::NoOrder);
    EXPECT_FALSE(engine.FindUnitOrder(UnitState(ItemNamed("3e Ligne")), found));
}

TEST_F(AILayer, AreasFollowTheUnitsOnTheMapAndTheArrivals)
{
    Put("Col. Premier", 3, 3);
    Put("1er Ligne", 3, 3);
    Put("2e Ligne", 7, 1);
    Put("Foot Regiment", 7, 2);
    AIOrder& order = AddOrder("1re Brigade", Box(20, 21, 5, 5));
    engine.RebuildAreas(0);
    // The box spans (3, 3) and (7, 1), so x runs from 3 to 7 and y from 1 to 3. The old box is
    // dropped, not extended.
    EXPECT_EQ(order.area, Box(3, 7, 1, 3));
    EXPECT_EQ(order.leaderHex, HexPos(3, 3));
    EXPECT_EQ(order.leader.item, ItemNamed("Col. Premier"));

    // Recording extends the area it finds, so it is emptied first to show what the two hexes add.
    // The British regiment at (7, 2) adds nothing, which leaves the single hex (7, 1).
    order.area.Clear();
    engine.RecordFormationUnitsAt(7, 1, order, 0);
    engine.RecordFormationUnitsAt(7, 2, order, 0);
    EXPECT_EQ(order.area, Box(7, 7, 1, 1));
    engine.RebuildOrderArea(order, 0);
    EXPECT_EQ(order.area, Box(3, 7, 1, 3));

    UnitGroup arrival;
    arrival.hex = HexPos(30, 11);
    arrival.units.Append(UnitState(ItemNamed("Voltigeurs")));
    engine.Arrivals(0).Append(arrival);
    engine.RecordArrivals();
    // Arrivals extend the present area: the upper bounds grow to 30 and 11 for the hex (30, 11),
    // while the lower ones stay at 3 and 1.
    EXPECT_EQ(order.area, Box(3, 30, 1, 11));
}

TEST_F(AILayer, AnExitHexBelongsToTheSideOfItsHolder)
{
    // The sign of the value makes the exit: -1 and -2 are exits, while 3 is an ordinary objective
    // although its holder is the side asked about.
    engine.SetObjective(5, 5, ObjectiveHex{-1, FrenchSlot, false});
    engine.SetObjective(6, 6, ObjectiveHex{3, FrenchSlot, false});
    engine.SetObjective(7, 7, ObjectiveHex{-2, BritishSlot, false});
    EXPECT_TRUE(engine.IsOwnExitHex(5, 5, 0));
    EXPECT_FALSE(engine.IsOwnExitHex(5, 5, 1));
    EXPECT_FALSE(engine.IsOwnExitHex(6, 6, 0));
    EXPECT_TRUE(engine.IsOwnExitHex(7, 7, 1));
    // Coordinates off the map are answered with false.
    EXPECT_FALSE(engine.IsOwnExitHex(-1, 5, 0));
    EXPECT_FALSE(engine.IsOwnExitHex(5, -1, 0));
}

TEST_F(AILayer, AFortCountsOnlyOnTheSideFacingTheTarget)
{
    // The fort lies on the lower hexside of (5, 5). It counts toward (5, 9), straight below, and
    // not toward (5, 1), straight above.
    engine.SetHexside(5, 5, Direction::Down, HexsideLayer::Fort);
    EXPECT_TRUE(engine.HasFortToward(5, 5, 5, 9));
    EXPECT_FALSE(engine.HasFortToward(5, 5, 5, 1));
    // A target with a negative coordinate counts as no target, so it gets no fort even when the
    // other coordinate points the right way.
    EXPECT_FALSE(engine.HasFortToward(5, 5, -1, 9));
    EXPECT_FALSE(engine.HasFortToward(5, 5, 5, -1));
}

TEST_F(AILayer, TheLogLineNamesTimeTagSideKindFlagsHexesAndObjective)
{
    // The one-digit hour and minute show that both are padded, giving 09:05.
    static_cast<Date&>(engine) = Date(1815, 6, 18, 9, 5);
    engine.SetObjective(12, 7, ObjectiveHex{25, FrenchSlot, false});
    AIOrder& order = AddOrder("1re Brigade", Box(2, 3, 2, 3), HexPos(12, 7), AIOrderKind::AttackExtreme);
    order.leaderHex = HexPos(2, 3);
    order.flags = AIOrderFlag::Weak | AIOrderFlag::Crossing;
    order.sequence = 4;
    // The first hex is the leader's and the second the objective, whose value follows in brackets.
    // The area of the order does not appear. The name is padded to 20 characters so that the
    // columns line up.
    EXPECT_EQ(engine.LogLine("Prime", order),
              "09:05 Prime: F Brigade  (1re Brigade         ): AE (SC) 002/003 -> 012/007 O(0025) 004\n");
    AIOrder none;
    none.item = ItemNamed("Line Brigade");
    none.kind = AIOrderKind::DefendExtreme;
    // The tag is cut to five characters, so Script becomes Scrip. Leader hex and objective are
    // unset and print as -01/-01, and the letter before the value changes from O to N.
    EXPECT_EQ(engine.LogLine("Script", none),
              "09:05 Scrip: A Brigade  (Line Brigade        ): DE (- ) -01/-01 -> -01/-01 N(0000) 000\n");
}

} // namespace
