// The computer opponent's fire step: the report and the fire it makes, the targets it ranks
// first, where a unit looks for a target and how far it reaches, stacks that hold their fire
// for a melee, the guns that fire before movement, the walk over the orders, refused fires,
// the expected loss and its target units, the units that fire together, and the firer of
// the player's automatic fire.
#include "Control.h"
#include "ControlView.h"
#include "FireBattle.h"
#include "HexGeometry.h"
#include "MovementTable.h"
#include "RandomGlobals.h"
#include "RandomMTW.h"
#include "RulesBattle.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using rulesbattle::RulesBattle;

// Drives the computer opponent's fire step on a small map where each test places its own units. An
// order for one brigade gives the step an area to walk and a cursor to start from; NextFire then
// picks a firer and a target, and ResolveFire carries that fire out. Other tests call the single
// decisions directly, such as ranking hexes, reach, expected loss or the choice of a unit. Most
// tests run a table of cases on one engine and call ClearMap between them, so whatever ClearMap
// does not reset has to be set by the case.
class AIFireStep : public RulesBattle<ControlView> {
public:
    void SetUp() override
    {
        Build(9, 13);
        rulesbattle::SetMovementBattle(engine);
        rulesbattle::SetFireBattle(engine);
        // The height makes a forest hex block the line of fire between two units on clear ground,
        // which the tests of refused fire and of unseen targets depend on.
        engine._parameters._terrainHeight[static_cast<std::size_t>(TerrainType::Forest)] = 10;
        rulesbattle::FixWeekOfYear();
        // The fixed week and seed make the losses repeat, so that tests can compare exact numbers.
        SeedRandom(4711, false);
        engine._rules = 0;
        // Offensive fire by side 0 is the starting point; tests of the defensive phase change the
        // phase themselves.
        engine._phase = OffensiveFirePhase;
        engine._side = 0;
        brigade = ItemNamed("1re Brigade");
    }

    // The brigade's order over the hexes (its area their box), the step cursor on the first.
    AIOrder& Order(std::vector<HexPos> hexes, HexPos objective = HexPos(-1, -1), int sequence = 0)
    {
        // The area is a box and so also takes in hexes between those given: (2, 6) and (4, 6)
        // cover (3, 6) too. The list must not be empty, because its first hex becomes the cursor.
        HexBox area;
        for (HexPos hex : hexes)
            area.Extend(hex.x, hex.y);
        AIOrder order(brigade, AIOrderKind::NoOrder, objective.x, objective.y, area, UnitState(), -1, -1, 0);
        order.sequence = sequence;
        engine._orders.Append(order, 0);
        // The cursor takes the head of side 0's list, which is the new order only if the list was
        // empty. The reference returned points into that list and is no longer valid after
        // ClearMap.
        engine._cursorOrder = engine._orders.Orders(0).First();
        engine._cursorHex = hexes.front();
        engine._scanCode = 0;
        return engine._cursorOrder->_item;
    }

    std::string NextFire(bool beforeMovement = false)
    {
        // The report starts with a text of its own, so that a step which finds nothing must empty
        // it to pass. Firer, target and unit number go to the fixture's members, where the tests
        // read them afterwards.
        XCString report("before");
        engine.NextFire(report, firer, target, unitNumber, beforeMovement);
        return report.Text();
    }

    // Besides returning the report, this checks on every call, also when no fire is made, that the
    // hexes handed out agree with the ones the engine holds.
    std::string ResolveFire()
    {
        XCString report("before");
        XCString detail("before");
        HexPos resolvedFirer;
        HexPos resolvedTarget;
        engine.ResolveFire(report, resolvedFirer, resolvedTarget, detail);
        EXPECT_EQ(resolvedFirer, engine._firer);
        EXPECT_EQ(resolvedTarget, engine._fireTarget);
        return report.Text();
    }

    // The target hex the unit at the cursor hex ranks first.
    HexPos RankedTarget(HexPos from, int position = 1)
    {
        // ChooseTarget receives the unit but not its place, so the cursor hex and the unit number
        // have to be set to match before the call.
        engine._cursorHex = from;
        engine._unitNumber = position;
        return engine.ChooseTarget(At(from.x, from.y, position));
    }

    // Empties the stacks, levels the terrain, and drops the orders and the refused firers. Phase,
    // fog, fire settings, modes, date and objectives stay as the last case left them.
    void ClearMap()
    {
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y) {
                Stack(x, y).Clear();
                engine.SetTerrain(x, y, TerrainType::Clear);
            }
        engine._orders.Clear();
        // The cursor points into the order list that was just cleared, so it has to be reset along
        // with it.
        engine._cursorOrder = nullptr;
        engine._cursorHex = HexPos(-1, -1);
        engine._refusedFirers.clear();
    }

    Item* brigade = nullptr;
    HexPos firer{-1, -1};
    HexPos target{-1, -1};
    int unitNumber = -1;
    const HexPos home{4, 6};
};

// ---- The report and the fire ----

TEST_F(AIFireStep, TheReportNamesFirerAndTargetAndTheFireIsMadeOnce)
{
    struct Case {
        bool fog;
        const char* report;
    };
    // With fog on for the firing side the report leaves out the firer's name but still gives its
    // hex, and the target is named in both cases. The fire that follows is the same.
    const Case cases[] = {
        {false, "Firing unit at (4, 6)\n    1er Ligne\nTarget unit at (4, 4)\n    Foot Regiment"},
        {true, "Firing unit at (4, 6)\nTarget unit at (4, 4)\n    Foot Regiment"},
    };
    for (const Case& c : cases) {
        ClearMap();
        Put("1er Ligne", home.x, home.y);
        Put("Foot Regiment", 4, 4, 0, Direction::Down);
        engine._fog[0] = c.fog;
        Order({home});
        EXPECT_EQ(NextFire(), c.report) << c.fog;
        EXPECT_EQ(firer, home);
        EXPECT_EQ(target, HexPos(4, 4));
        EXPECT_EQ(unitNumber, 1);
        // The target's position in its stack counts from 1, like the unit number of the firer.
        EXPECT_EQ(engine._targetIndex, 1);
        EXPECT_EQ(engine._fireReport.firerHex, home);
        EXPECT_EQ(engine._fireReport.targetHex, HexPos(4, 4));
        EXPECT_STREQ(engine._fireReport.firer.DisplayName().Text(), "1er Ligne");
        EXPECT_STREQ(engine._fireReport.target.DisplayName().Text(), "Foot Regiment");
        EXPECT_EQ(engine._cursorHex, home) << "the cursor stays at the hex of the fire";

        // The target starts at 550 men, and the loss of 6 leaves 544. The range of 2 is the
        // distance from (4, 6) to (4, 4).
        EXPECT_EQ(ResolveFire(), "Loss of 6 to target unit\nRange = 2\nFire =  30\n");
        EXPECT_EQ(At(4, 4, 1).strength, 544);
        EXPECT_TRUE(At(home.x, home.y, 1).flags & UnitFlag::Fired);
        // A second call finds no fire waiting: it reports nothing and takes no further men.
        EXPECT_EQ(ResolveFire(), "") << "a fire is made once";
        EXPECT_EQ(At(4, 4, 1).strength, 544);

        // The Fired flag bars the one unit in the area, so the step ends with the values for no
        // firer: hex (-1, -1) and unit number 0.
        EXPECT_EQ(NextFire(), "") << "the unit has fired";
        EXPECT_EQ(firer, HexPos(-1, -1));
        EXPECT_EQ(unitNumber, 0);
    }
}

TEST_F(AIFireStep, ARefusedFireIsNotOfferedAgainUntilTheOrdersAreWalked)
{
    Put("1er Ligne", home.x, home.y);
    Put("Foot Regiment", 4, 4, 0, Direction::Down);
    Order({home});
    ASSERT_NE(NextFire(), "");
    // A forest grows between the two before the fire is made.
    engine.SetTerrain(4, 5, TerrainType::Forest);
    // ResolveFire tests the fire again on the ground as it is now. A refusal costs the target
    // nothing and leaves the firer without the Fired flag, so it could still fire later.
    EXPECT_EQ(ResolveFire(), "");
    EXPECT_EQ(At(4, 4, 1).strength, 550);
    EXPECT_FALSE(At(home.x, home.y, 1).flags & UnitFlag::Fired);

    // This call passes over the refused firer and so reaches the end of the orders, which also
    // forgets the refusal. That is why the call after it offers the same unit again once the
    // forest is gone.
    EXPECT_EQ(NextFire(), "") << "the refused fire is not set up again";
    engine.SetTerrain(4, 5, TerrainType::Clear);
    EXPECT_NE(NextFire(), "") << "the next walk over the orders offers the unit again";

    // A refusal is forgotten in the next phase even when its walk was not finished.
    engine.SetTerrain(4, 5, TerrainType::Forest);
    EXPECT_EQ(ResolveFire(), "");
    engine.SetTerrain(4, 5, TerrainType::Clear);
    // After this second refusal no walk has been completed, so the change of turn alone must be
    // enough to drop it.
    engine._turn += 1;
    EXPECT_NE(NextFire(), "");

    // A firer that has left its place before the fire is made does not fire.
    const int top[1] = {1};
    // The array lists stack positions, here just the top unit. The fire set up by the last
    // NextFire is still waiting when its firer disappears.
    engine.RemoveUnits(home.x, home.y, top, 1);
    EXPECT_EQ(ResolveFire(), "");
    EXPECT_EQ(At(4, 4, 1).strength, 550);
}

// ---- Choosing the target hex ----

TEST_F(AIFireStep, TheTargetRankedFirstIsTheChargingOneThenTheOneInTheOpen)
{
    const HexPos front = Next(home, Direction::Up);
    const HexPos right = Next(home, Direction::UpRight);
    // A forest now weakens fire against units in it, which is what makes the open ground count in
    // the ranking.
    engine._parameters._terrainCombat[static_cast<std::size_t>(TerrainType::Forest)] = -25;
    struct Case {
        const char* what;
        // The hex first in the scan and the one after it.
        const char* first;
        unsigned firstFlags;
        bool firstInForest;
        const char* second;
        unsigned secondFlags;
        HexPos expected;
    };
    // The hex with the lower x is scanned first. In most cases the expected target is the second
    // hex, so a choice by scan order alone would fail; only the case of equal ranks expects the
    // first.
    const HexPos& a = front.x < right.x ? front : right;
    const HexPos& b = front.x < right.x ? right : front;
    const Case cases[] = {
        {"a charging unit before infantry in column", "Foot Regiment", UnitFlag::Travel, false, "Horse Regiment",
         UnitFlag::Travel | UnitFlag::Charging, b},
        {"infantry in column in the open before mounted cavalry in a forest", "Horse Regiment", UnitFlag::Travel, true,
         "Foot Regiment", UnitFlag::Travel, b},
        {"mounted cavalry in the open before infantry in column", "Foot Regiment", UnitFlag::Travel, false,
         "Horse Regiment", UnitFlag::Travel, b},
        {"the first of equal ranks", "Foot Regiment", 0, false, "Fusiliers", 0, a},
        {"a unit committed to an attack before a line", "Foot Regiment", 0, false, "Fusiliers", UnitFlag::Committed, b},
    };
    for (const Case& c : cases) {
        ClearMap();
        Put("1er Ligne", home.x, home.y);
        PutExactly(c.first, a.x, a.y, c.firstFlags, Direction::Down);
        PutExactly(c.second, b.x, b.y, c.secondFlags, Direction::Down);
        if (c.firstInForest)
            engine.SetTerrain(a.x, a.y, TerrainType::Forest);
        EXPECT_EQ(RankedTarget(home), c.expected) << c.what;
    }
}

TEST_F(AIFireStep, AGunDoesNotRankSupportUnitsTwoHexesAway)
{
    // Skirmishers strong enough to rank by their numbers, with a leader.
    const HexPos twoAway(4, 4);
    struct Case {
        const char* firer;
        HexPos expected;
    };
    // The same skirmishers with their leader attract infantry but not a gun. This concerns the
    // ranking of hexes: CanTargetUnit, tested further down, does accept skirmishers two hexes from
    // a gun as target units.
    const Case cases[] = {
        {"1er Ligne", twoAway},
        {"Batterie a pied", HexPos(-1, -1)},
    };
    for (const Case& c : cases) {
        ClearMap();
        Put(c.firer, home.x, home.y);
        Put("Col. Test", twoAway.x, twoAway.y);
        Put("Foot Regiment", twoAway.x, twoAway.y, UnitFlag::Skirmishers, Direction::Down);
        EXPECT_EQ(RankedTarget(home), c.expected) << c.firer;
    }
}

TEST_F(AIFireStep, AUnitWithoutObjectiveThatHasFoughtLooksOnlyInFrontAtFullReachAndNeverAtNight)
{
    // The last argument lets this weapon fire without seeing its target itself, so the gun cases
    // need a spotter near the enemy.
    rulesbattle::SetWeapon(engine._parameters, 'C', {1.0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, true);
    struct Case {
        const char* what;
        const char* firer;
        unsigned flags;
        HexPos enemy;
        // Own units beside the enemy see it for a gun that fires without sight.
        bool spotter;
        int hour;
        bool fires;
    };
    // The first three enemies stand 3 hexes from home. Having fought raises the muskets from half
    // reach 2 to full reach 3, but the enemy at (4, 9) is behind the unit and is not considered.
    // The two gun cases differ in the hour alone.
    const Case cases[] = {
        {"muskets that fought reach 3 in front", "1er Ligne", UnitFlag::FoughtThisTurn, HexPos(4, 3), false, 12, true},
        {"muskets that have not fought reach 2", "1er Ligne", 0, HexPos(4, 3), false, 12, false},
        {"nothing behind", "1er Ligne", UnitFlag::FoughtThisTurn, HexPos(4, 9), false, 12, false},
        {"a gun that fought fires by day", "Batterie a pied", UnitFlag::FoughtThisTurn, HexPos(4, 0), true, 12, true},
        {"but not at night", "Batterie a pied", UnitFlag::FoughtThisTurn, HexPos(4, 0), true, 23, false},
    };
    for (const Case& c : cases) {
        ClearMap();
        // Assigning through the base class changes just the engine's date and leaves the rest of
        // the battle untouched.
        static_cast<Date&>(engine) = Date(1809, 5, 21, c.hour, 0);
        Put(c.firer, home.x, home.y, c.flags);
        Put("Foot Regiment", c.enemy.x, c.enemy.y, 0, Direction::Down);
        if (c.spotter)
            Put("Voltigeurs", c.enemy.x, c.enemy.y + 2);
        // The order covers the home hex alone, so the spotting unit outside it can see for the gun
        // but is not offered as a firer itself.
        Order({home});
        const std::string report = NextFire();
        EXPECT_EQ(!report.empty(), c.fires) << c.what << "\n" << report;
        if (c.fires) {
            EXPECT_EQ(target, c.enemy) << c.what;
        }
    }
}

TEST_F(AIFireStep, TheReachOfAManualSideInDefensiveFireIsItsAutomaticFireSetting)
{
    // Muskets reach 3 hexes (half reach 2), cannon 10 (half reach 6).
    struct Case {
        int phase;
        int mode;
        int setting;
        int musketHalf, musketFull, gunHalf, gunFull;
    };
    // For a manual side in defensive fire the setting replaces both reaches: 0 gives 1 for muskets
    // and 4 for guns, 1 gives the half reach, 2 the full reach. An automatic side, or offensive
    // fire, ignores the setting and keeps half and full apart.
    const Case cases[] = {
        {DefensiveFirePhase, AI::Manual, 0, 1, 1, 4, 4},   {DefensiveFirePhase, AI::Manual, 1, 2, 2, 6, 6},
        {DefensiveFirePhase, AI::Manual, 2, 3, 3, 10, 10}, {DefensiveFirePhase, AI::Automatic, 0, 2, 3, 6, 10},
        {OffensiveFirePhase, AI::Manual, 0, 2, 3, 6, 10},
    };
    // These references stay valid through the loop because this test moves no units and does not
    // clear the map.
    const UnitState& musket = Put("1er Ligne", 1, 1);
    const UnitState& gun = Put("Batterie a pied", 2, 2);
    for (const Case& c : cases) {
        engine._phase = c.phase;
        engine._modes[0] = c.mode;
        engine._autoFireRange[AutoFireOther][0] = c.setting;
        engine._autoFireRange[AutoFireArtillery][0] = c.setting;
        const std::string what = "phase " + std::to_string(c.phase) + " mode " + std::to_string(c.mode) + " setting " +
                                 std::to_string(c.setting);
        EXPECT_EQ(engine.Reach(musket, true), c.musketHalf) << what;
        EXPECT_EQ(engine.Reach(musket, false), c.musketFull) << what;
        EXPECT_EQ(engine.Reach(gun, true), c.gunHalf) << what;
        EXPECT_EQ(engine.Reach(gun, false), c.gunFull) << what;
    }
    // Each kind follows its own setting.
    engine._phase = DefensiveFirePhase;
    engine._modes[0] = AI::Manual;
    // The two settings are set to opposite ends, so reading the wrong one would show: muskets get
    // their full 3 and guns their shortest 4.
    engine._autoFireRange[AutoFireOther][0] = 2;
    engine._autoFireRange[AutoFireArtillery][0] = 0;
    EXPECT_EQ(engine.Reach(musket, true), 3);
    EXPECT_EQ(engine.Reach(gun, true), 4);
}

TEST_F(AIFireStep, InDefensiveFireAManualSideWithSettingZeroFiresOnlyAtAdjacentEnemies)
{
    engine._phase = DefensiveFirePhase;
    struct Case {
        int setting;
        HexPos enemy;
        bool fires;
    };
    // The unit and its facing are the same in all three cases. An adjacent enemy is within the
    // reach of 1 that setting 0 gives; one at (4, 4) is 2 hexes away and needs the higher setting.
    const Case cases[] = {
        {0, Next(home, Direction::Up), true},
        {0, HexPos(4, 4), false},
        {2, HexPos(4, 4), true},
    };
    for (const Case& c : cases) {
        ClearMap();
        engine._autoFireRange[AutoFireOther][0] = c.setting;
        Put("1er Ligne", home.x, home.y);
        Put("Foot Regiment", c.enemy.x, c.enemy.y, 0, Direction::Down);
        Order({home});
        EXPECT_EQ(!NextFire().empty(), c.fires) << c.setting << " at " << c.enemy.x << ", " << c.enemy.y;
    }
}

// ---- Which units fire ----

TEST_F(AIFireStep, AStackThatCouldMeleeHoldsItsFireAndNoMeleeRemains)
{
    const HexPos front = Next(home, Direction::Up);
    struct Case {
        const char* what;
        int phase;
        unsigned flags;
        bool fires;
    };
    // Two line units beside an enemy hold their fire in offensive fire, because they could melee
    // instead. Turning the first into skirmishers, or moving to the defensive phase, lets the
    // stack fire.
    const Case cases[] = {
        {"offensive fire", OffensiveFirePhase, 0, false},
        {"skirmishers fire", OffensiveFirePhase, UnitFlag::Skirmishers, true},
        {"defensive fire", DefensiveFirePhase, 0, true},
    };
    for (const Case& c : cases) {
        ClearMap();
        engine._phase = c.phase;
        // Matters for the defensive case alone, where the setting decides the reach; with 2 the
        // adjacent enemy is well inside it.
        engine._autoFireRange[AutoFireOther][0] = 2;
        Put("1er Ligne", home.x, home.y, c.flags);
        Put("2e Ligne", home.x, home.y);
        Put("Foot Regiment", front.x, front.y, 0, Direction::Down);
        Order({home});
        const std::string report = NextFire();
        EXPECT_EQ(!report.empty(), c.fires) << c.what << "\n" << report;
        // Whether or not the stack fires, the step must leave no defending hex and no Committed
        // flag behind, or a later phase would find a melee that nobody ordered.
        EXPECT_EQ(engine._melee.defendingHex, HexPos(-1, -1)) << c.what;
        for (int position = 1; position <= 2; ++position)
            EXPECT_FALSE(At(home.x, home.y, position).flags & UnitFlag::Committed) << c.what;
    }
}

TEST_F(AIFireStep, BeforeMovementOnlyGunsWithoutANumberedOrderFire)
{
    struct Case {
        bool beforeMovement;
        int sequence;
        int unitNumber;
    };
    // The last number is a code for who fires, not a stack position: 0 for nobody, 1 for the
    // infantry at (3, 6), 2 for the gun at home. Before movement the infantry is passed over and
    // the gun fires, unless the order has a number, when nobody does.
    const Case cases[] = {
        {false, 0, 1},
        {true, 0, 2},
        {true, 1, 0},
        {false, 1, 1},
    };
    for (const Case& c : cases) {
        ClearMap();
        Put("1er Ligne", 3, 6);
        Put("Batterie a pied", home.x, home.y);
        Put("Foot Regiment", 4, 4, 0, Direction::Down);
        // The infantry's hex comes first in the area, so when both may fire it is the infantry
        // that is offered.
        Order({HexPos(3, 6), home}, HexPos(-1, -1), c.sequence);
        engine._cursorHex = HexPos(3, 6);
        NextFire(c.beforeMovement);
        // Translates the result into the code of the table by looking at the firer's hex, since
        // both units stand at position 1 of their stacks.
        EXPECT_EQ(unitNumber == 0 ? 0
                  : firer == home ? 2
                                  : 1,
                  c.unitNumber)
            << c.beforeMovement << " sequence " << c.sequence;
    }
}

// ---- The walk over the orders ----

TEST_F(AIFireStep, TheStepWalksTheAreaAndEndsOnTheFirstOrderOnlyInOffensiveFire)
{
    struct Case {
        int phase;
        bool endsOnFirstOrder;
    };
    const Case cases[] = {
        {OffensiveFirePhase, true},
        {DefensiveFirePhase, false},
    };
    for (const Case& c : cases) {
        ClearMap();
        engine._phase = c.phase;
        // Gives the defensive case the full reach of 3, so that both phases offer the same fire
        // and differ only in how the walk ends.
        engine._autoFireRange[AutoFireOther][0] = 2;
        // The area's first hex holds nothing that can fire; its last the firer.
        Put("Col. Premier", 2, 6);
        Put("1er Ligne", home.x, home.y);
        Put("Foot Regiment", 4, 4, 0, Direction::Down);
        Order({HexPos(2, 6), home});
        EXPECT_EQ(NextFire(), "Firing unit at (4, 6)\n    1er Ligne\nTarget unit at (4, 4)\n    Foot Regiment")
            << c.phase;
        // The step has moved the cursor past the leader's hex to the one where it found a firer.
        EXPECT_EQ(engine._cursorHex, home);
        ResolveFire();
        EXPECT_EQ(NextFire(), "") << c.phase;
        // With nothing left to fire, offensive fire puts the cursor back on the first order and
        // the corner (2, 6) of its area, while defensive fire leaves no cursor at all.
        if (c.endsOnFirstOrder) {
            EXPECT_EQ(engine._cursorOrder, engine._orders.Orders(0).First());
            EXPECT_EQ(engine._cursorHex, HexPos(2, 6)) << "the area's first corner";
        } else {
            EXPECT_EQ(engine._cursorOrder, nullptr);
            EXPECT_EQ(engine._cursorHex, HexPos(-1, -1));
        }
    }
}

// ---- Target units ----

TEST_F(AIFireStep, TheExpectedLossOfAGunThatCannotSeeTheHexIsOnlyForEnemyObjectives)
{
    rulesbattle::SetWeapon(engine._parameters, 'C', {1.0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, true);
    const HexPos enemy(4, 2);
    struct Case {
        const char* what;
        int objectiveValue;
        int holderSlot;
        bool spotter;
        bool forest;
        int expected;
    };
    // A gun that can hit unseen hexes expects 40 when it or a friendly unit sees the target. When
    // the forest hides the hex, an objective held by the enemy still counts 1, enough to be
    // preferred to nothing, and any other hex counts 0.
    const Case cases[] = {
        {"an unseen enemy objective", 5, rulesbattle::BritishSlot, false, true, 1},
        {"an unseen hex that is no objective", 0, -1, false, true, 0},
        {"an unseen objective the firer's side holds", 5, rulesbattle::FrenchSlot, false, true, 0},
        {"a hex own units see", 0, -1, true, true, 40},
        {"a hex in sight", 0, -1, false, false, 40},
    };
    for (const Case& c : cases) {
        ClearMap();
        Put("Batterie a pied", home.x, home.y);
        Put("Foot Regiment", enemy.x, enemy.y, 0, Direction::Down);
        if (c.forest)
            engine.SetTerrain(4, 4, TerrainType::Forest);
        if (c.spotter)
            Put("Voltigeurs", 4, 1);
        // Set for each case, also with value 0 and no holder, because ClearMap does not take away
        // the objective of the case before.
        engine.SetObjective(enemy.x, enemy.y, ObjectiveHex{c.objectiveValue, c.holderSlot, false});
        // The last argument is the range, 4 hexes from (4, 6) to (4, 2).
        EXPECT_EQ(engine.ExpectedFire(At(home.x, home.y, 1), home, enemy, 4), c.expected) << c.what;
    }
    ClearMap();
    Put("Batterie a pied", home.x, home.y);
    Put("1er Ligne", enemy.x, enemy.y);
    EXPECT_EQ(engine.ExpectedFire(At(home.x, home.y, 1), home, enemy, 4), 0) << "own units are no target";
}

TEST_F(AIFireStep, WhichUnitsAreTargets)
{
    struct Case {
        const char* what;
        const char* firer;
        const char* target;
        unsigned targetFlags;
        int range;
        int artillerySetting;
        bool expected;
    };
    // The rules the rows pin down: an uncrewed gun is no target even at setting 2, and a wagon
    // needs setting 2. Skirmishers are a target up to 2 hexes from a gun but must be adjacent to
    // muskets, while a line is still one at range 3.
    const Case cases[] = {
        {"a line at long range", "1er Ligne", "Foot Regiment", 0, 3, 0, true},
        {"an uncrewed gun", "Batterie a pied", "Foot Battery", UnitFlag::Uncrewed, 1, 2, false},
        {"a wagon under setting 1", "Batterie a pied", "Supply Wagon", 0, 2, 1, false},
        {"a wagon under setting 2", "Batterie a pied", "Supply Wagon", 0, 2, 2, true},
        {"skirmishers two hexes from a gun", "Batterie a pied", "Foot Regiment", UnitFlag::Skirmishers, 2, 0, true},
        {"skirmishers three hexes from a gun", "Batterie a pied", "Foot Regiment", UnitFlag::Skirmishers, 3, 0, false},
        {"skirmishers adjacent to muskets", "1er Ligne", "Foot Regiment", UnitFlag::Skirmishers, 1, 0, true},
        {"skirmishers two hexes from muskets", "1er Ligne", "Foot Regiment", UnitFlag::Skirmishers, 2, 0, false},
    };
    for (const Case& c : cases) {
        ClearMap();
        // The other side gets the mirrored setting, 2 for 0 and 0 for 2, so that reading the wrong
        // side would turn a wagon case around; at 1 both are equal.
        engine._autoFireRange[AutoFireArtillery][0] = c.artillerySetting;
        // The setting of the target's side does not count.
        engine._autoFireRange[AutoFireArtillery][1] = 2 - c.artillerySetting;
        // Where the two units stand plays no part, since the range is handed to CanTargetUnit as a
        // number.
        const UnitState& firerUnit = Put(c.firer, 1, 1);
        const UnitState& targetUnit = Put(c.target, 2, 2, c.targetFlags);
        EXPECT_EQ(engine.CanTargetUnit(firerUnit, targetUnit, c.range), c.expected) << c.what;
    }
}

TEST_F(AIFireStep, TheUnitsOfTheFirersFormationOrOfItsKindFireTogether)
{
    struct Case {
        const char* what;
        const char* first;
        unsigned firstFlags;
        const char* second;
        unsigned secondFlags;
        std::vector<int> positions;
    };
    // The chosen unit is the first of the stack, and the question is whether the second joins it.
    // A shared formation is enough, and so is being skirmishers or squadrons together; a squadron
    // and a line of different formations fire apart.
    const Case cases[] = {
        {"the same formation", "1er Ligne", 0, "2e Ligne", 0, {1, 2}},
        {"another formation", "1er Ligne", 0, "3e Ligne", 0, {1}},
        {"skirmishers of two formations",
         "Voltigeurs",
         UnitFlag::Skirmishers,
         "3e Ligne",
         UnitFlag::Skirmishers,
         {1, 2}},
        {"squadrons of two formations", "1er Cuirassiers", UnitFlag::Squadron, "3e Ligne", UnitFlag::Squadron, {1, 2}},
        {"a squadron and a line of another formation", "1er Cuirassiers", UnitFlag::Squadron, "3e Ligne", 0, {1}},
    };
    for (const Case& c : cases) {
        ClearMap();
        Put(c.first, home.x, home.y, c.firstFlags);
        Put(c.second, home.x, home.y, c.secondFlags);
        Put("Foot Regiment", 4, 5, 0, Direction::Down);
        std::vector<int> positions;
        // The count returned has to agree with the list, whose entries are stack positions from 1.
        EXPECT_EQ(engine.CollectFirers(home, HexPos(4, 5), 1, positions), static_cast<int>(c.positions.size()))
            << c.what;
        EXPECT_EQ(positions, c.positions) << c.what;
    }
}

TEST_F(AIFireStep, AmongEquallyHurtTargetUnitsTheSeedChoosesAndTheReportNamesIt)
{
    // Two like units: an equal expected loss on each.
    Put("1er Ligne", home.x, home.y);
    Put("Foot Regiment", 4, 4, 0, Direction::Down);
    Put("Fusiliers", 4, 4, 0, Direction::Down);
    // Both units must be in the front line, or there would be just one candidate and nothing for
    // the seed to decide.
    ASSERT_EQ(engine.FrontLineIndex(home.x, home.y, 4, 4), 2) << "both stand in the front of their stack";
    std::set<int> chosen;
    for (int minute = 0; minute < 30; ++minute) {
        // Moving the clock minute by minute gives a range of seeds. Date, cursor and unit number
        // are all in place before FireSeed is asked, so the test draws from the same state as the
        // engine.
        static_cast<Date&>(engine) = Date(1809, 5, 21, 12, minute);
        engine._cursorHex = home;
        engine._unitNumber = 1;
        engine._fireStepReport = "";
        const double draw = RandomMTW(engine.FireSeed()).Next();
        // The second of two equal candidates replaces the first when 1 / 2 is above the draw: 0.3
        // gives unit 2, 0.7 leaves unit 1.
        const int expected = 0.5 > draw ? 2 : 1;
        engine.ChooseTargetUnit(At(home.x, home.y, 1), home, HexPos(4, 4));
        EXPECT_EQ(engine._targetIndex, expected) << minute;
        EXPECT_EQ(std::string(engine._fireStepReport.Text()),
                  std::string("Target unit at (4, 4)\n    ") + (expected == 1 ? "Foot Regiment" : "Fusiliers"));
        chosen.insert(engine._targetIndex);
    }
    // Thirty seeds must bring up both units, which shows that the choice does not stick to one.
    EXPECT_EQ(chosen, (std::set<int>{1, 2}));
}

// ---- The player's automatic fire ----

TEST_F(AIFireStep, AutomaticFireTakesTheNearestUnitAndAmongEqualOnesTheSeedDecides)
{
    const HexPos targetHex(4, 2);
    Put("Foot Regiment", targetHex.x, targetHex.y, 0, Direction::Down);
    // Three units two hexes away, in the order of the scan.
    const std::vector<HexPos> equals = {HexPos(3, 4), HexPos(4, 4), HexPos(5, 4)};
    const char* const names[] = {"1er Ligne", "2e Ligne", "3e Ligne"};
    for (std::size_t i = 0; i < equals.size(); ++i) {
        ASSERT_EQ(HexDistance(equals[i].x, equals[i].y, targetHex.x, targetHex.y), 2);
        Direction facing = Direction::Up;
        // Turns the unit until the target lies in its arc, since the three hexes see it from
        // different sides. The check below confirms that each could really fire, so that none
        // drops out for another reason.
        while (!IsInArc(equals[i].x, equals[i].y, facing, targetHex.x, targetHex.y))
            facing = facing.Next();
        const UnitState& unit = Put(names[i], equals[i].x, equals[i].y, 0, facing);
        ASSERT_TRUE(engine.CanFireAt(unit, equals[i].x, equals[i].y, targetHex.x, targetHex.y, false)) << names[i];
    }
    // Fired already: never chosen.
    Put("Voltigeurs", 4, 3, UnitFlag::Fired);
    std::set<std::size_t> chosen;
    for (int minute = 0; minute < 60; ++minute) {
        static_cast<Date&>(engine) = Date(1809, 5, 21, 12, minute);
        // The k-th equal candidate is taken when 1 / k is above the seeded draw.
        const double draw = RandomMTW(engine.FireSeed()).Next();
        std::size_t expected = 0;
        // One draw serves all three candidates and the last that passes is taken. With 0.4, the
        // first (1) and second (0.5) pass and the third (0.33) does not, so the second fires; 0.2
        // gives the third and 0.6 the first.
        for (std::size_t k = 1; k <= equals.size(); ++k)
            if (1.0 / static_cast<double>(k) > draw)
                expected = k - 1;
        XCString report;
        HexPos autoFirer;
        int autoUnit = 0;
        engine.ChooseAutoFire(report, autoFirer, autoUnit, targetHex.x, targetHex.y);
        EXPECT_EQ(autoFirer, equals[expected]) << minute;
        // Each of the three stands alone in its hex, so the position is 1 whichever is chosen.
        EXPECT_EQ(autoUnit, 1);
        EXPECT_EQ(std::string(report.Text()), "Auto-fire from " + std::string(names[expected]) + " at (" +
                                                  std::to_string(equals[expected].x) + ", " +
                                                  std::to_string(equals[expected].y) + ")\n");
        chosen.insert(expected);
    }
    EXPECT_EQ(chosen.size(), equals.size()) << "the seeds chose each of the units";

    // A nearer unit wins whatever the seed; under fog of war the report names no unit.
    Put("Gardes Nationaux", 4, 3);
    // The new unit stands 1 hex from the target, below the one that has already fired, hence
    // position 2 in the result. With fog the name is left blank, which explains the two spaces in
    // the report.
    engine._fog[0] = true;
    XCString report;
    HexPos autoFirer;
    int autoUnit = 0;
    engine.ChooseAutoFire(report, autoFirer, autoUnit, targetHex.x, targetHex.y);
    EXPECT_EQ(autoFirer, HexPos(4, 3));
    EXPECT_EQ(autoUnit, 2);
    EXPECT_STREQ(report.Text(), "Auto-fire from  at (4, 3)\n");

    // The corner hex is out of reach of every unit on the map, and the call must clear the results
    // of the one before.
    engine.ChooseAutoFire(report, autoFirer, autoUnit, 0, 12);
    EXPECT_STREQ(report.Text(), "") << "no unit reaches";
    EXPECT_EQ(autoFirer, HexPos(-1, -1));
    EXPECT_EQ(autoUnit, 0);
}

} // namespace
namespace {

// ---- The bundled battle ----

TEST(AIFireBundled, AJaegerBattalionBroughtBesideTheFrenchCavalryFiresAtTheHussars)
{
    // Week and seed are fixed before the battle is read, because the test compares an exact loss
    // at the end.
    rulesbattle::FixWeekOfYear();
    SeedRandom(4711, false);
    ControlView engine;
    ASSERT_TRUE(rulesbattle::ReadBundledBattle(engine));
    const HexPos from(30, 17);
    const HexPos jaeger(19, 27);
    // Makes sure the expected battalion is on top of the stack before it is moved; with another
    // unit the numbers below would mean nothing.
    ASSERT_STREQ(engine._hexUnits[from.x][from.y].First()->_item.DisplayName().Text(), "Jaeger-Bataillon Saldrin");
    // A copy, not a reference, because the unit is taken off its stack before it is placed at the
    // new hex.
    const UnitState moved = engine._hexUnits[from.x][from.y].First()->_item;
    const int top[1] = {1};
    engine.RemoveUnits(from.x, from.y, top, 1);
    engine.PlaceUnit(moved, jaeger.x, jaeger.y, false);

    engine._side = 1;
    engine._phase = OffensiveFirePhase;
    engine._modes[1] = AI::Automatic;
    HexBox area;
    area.SetHex(jaeger.x, jaeger.y);
    // The area is this one hex, so the walk has the battalion as its single possible firer and the
    // cursor starts on it.
    engine._orders.Append(AIOrder(moved.Formation(), AIOrderKind::NoOrder, -1, -1, area, UnitState(), -1, -1, 0), 1);
    engine.FirstCursorOrder();
    ASSERT_EQ(engine._cursorHex, jaeger);

    XCString report;
    HexPos firer;
    HexPos target;
    int unitNumber = 0;
    engine.NextFire(report, firer, target, unitNumber, false);
    EXPECT_STREQ(report.Text(),
                 "Firing unit at (19, 27)\n    Jaeger-Bataillon Saldrin\nTarget unit at (18, 26)\n    7e Hussards");
    EXPECT_EQ(firer, jaeger);
    EXPECT_EQ(target, HexPos(18, 26));
    EXPECT_EQ(unitNumber, 1);

    XCString detail;
    // The bundled battle's own tables apply here, not the fixture's, so the loss of 8 at range 1
    // checks the whole path from choice to result on real data.
    engine.ResolveFire(report, firer, target, detail);
    EXPECT_STREQ(report.Text(), "Loss of 8 to 7e Hussards\nRange = 1\nFire =  378\n");
    EXPECT_STREQ(detail.Text(), "");

    // The battalion has fired and its order covers no other hex, so the next step has nothing to
    // offer and empties the report.
    engine.NextFire(report, firer, target, unitNumber, false);
    EXPECT_STREQ(report.Text(), "");
}

} // namespace
