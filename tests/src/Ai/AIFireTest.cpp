// The computer opponent's fire step: the report and the fire it makes, the targets it ranks
// first, where a unit looks for a target and how far it reaches, stacks that hold their fire
// for a melee, the guns that fire before movement, the walk over the orders, refused fires,
// the expected loss and its target units, the units that fire together, and the firer of
// the player's automatic fire.
#include "Control.h"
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

class AIFireStep : public RulesBattle<Control> {
public:
    void SetUp() override
    {
        Build(9, 13);
        rulesbattle::SetMovementBattle(engine);
        rulesbattle::SetFireBattle(engine);
        engine._parameters._terrainHeight[static_cast<std::size_t>(TerrainType::Forest)] = 10;
        rulesbattle::FixWeekOfYear();
        SeedRandom(4711, false);
        engine._rules = 0;
        engine._phase = OffensiveFirePhase;
        engine._side = 0;
        brigade = ItemNamed("1re Brigade");
    }

    // The brigade's order over the hexes (its area their box), the step cursor on the first.
    AIOrder& Order(std::vector<HexPos> hexes, HexPos objective = HexPos(-1, -1), int sequence = 0)
    {
        HexBox area;
        for (HexPos hex : hexes)
            area.Extend(hex.x, hex.y);
        AIOrder order(brigade, AIOrderKind::NoOrder, objective.x, objective.y, area, UnitState(), -1, -1, 0);
        order.sequence = sequence;
        engine._orders.Append(order, 0);
        engine._cursorOrder = engine._orders.Orders(0).First();
        engine._cursorHex = hexes.front();
        engine._scanCode = 0;
        return engine._cursorOrder->_item;
    }

    std::string NextFire(bool beforeMovement = false)
    {
        XCString report("before");
        engine.NextFire(report, firer, target, unitNumber, beforeMovement);
        return report.Text();
    }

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
        engine._cursorHex = from;
        engine._unitNumber = position;
        return engine.ChooseTarget(At(from.x, from.y, position));
    }

    HexPos Next(HexPos hex, Direction d)
    {
        HexPos n(-1, -1);
        EXPECT_TRUE(engine.Neighbour(d, hex.x, hex.y, n));
        return n;
    }

    void ClearMap()
    {
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y) {
                Stack(x, y).Clear();
                engine.SetTerrain(x, y, TerrainType::Clear);
            }
        engine._orders.Clear();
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
        EXPECT_EQ(engine._targetIndex, 1);
        EXPECT_EQ(engine._fireReport.firerHex, home);
        EXPECT_EQ(engine._fireReport.targetHex, HexPos(4, 4));
        EXPECT_STREQ(engine._fireReport.firer.DisplayName().Text(), "1er Ligne");
        EXPECT_STREQ(engine._fireReport.target.DisplayName().Text(), "Foot Regiment");
        EXPECT_EQ(engine._cursorHex, home) << "the cursor stays at the hex of the fire";

        EXPECT_EQ(ResolveFire(), "Loss of 6 to target unit\nRange = 2\nFire =  30\n");
        EXPECT_EQ(At(4, 4, 1).strength, 544);
        EXPECT_TRUE(At(home.x, home.y, 1).flags & UnitFlag::Fired);
        EXPECT_EQ(ResolveFire(), "") << "a fire is made once";
        EXPECT_EQ(At(4, 4, 1).strength, 544);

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
    EXPECT_EQ(ResolveFire(), "");
    EXPECT_EQ(At(4, 4, 1).strength, 550);
    EXPECT_FALSE(At(home.x, home.y, 1).flags & UnitFlag::Fired);

    EXPECT_EQ(NextFire(), "") << "the refused fire is not set up again";
    engine.SetTerrain(4, 5, TerrainType::Clear);
    EXPECT_NE(NextFire(), "") << "the next walk over the orders offers the unit again";
}

// ---- Choosing the target hex ----

TEST_F(AIFireStep, TheTargetRankedFirstIsTheChargingOneThenTheOneInTheOpen)
{
    const HexPos front = Next(home, Direction::Up);
    const HexPos right = Next(home, Direction::UpRight);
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
    const HexPos& a = front.x < right.x ? front : right;
    const HexPos& b = front.x < right.x ? right : front;
    const Case cases[] = {
        {"a charging unit before infantry in column", "Foot Regiment", UnitFlag::Travel, false, "Horse Regiment",
            UnitFlag::Travel | UnitFlag::Charging, b},
        {"infantry in column in the open before mounted cavalry in a forest", "Horse Regiment", UnitFlag::Travel,
            true, "Foot Regiment", UnitFlag::Travel, b},
        {"mounted cavalry in the open before infantry in column", "Foot Regiment", UnitFlag::Travel, false,
            "Horse Regiment", UnitFlag::Travel, b},
        {"the first of equal ranks", "Foot Regiment", 0, false, "Fusiliers", 0, a},
        {"a unit committed to an attack before a line", "Foot Regiment", 0, false, "Fusiliers", UnitFlag::Committed,
            b},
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
    const Case cases[] = {
        {"muskets that fought reach 3 in front", "1er Ligne", UnitFlag::FoughtThisTurn, HexPos(4, 3), false, 12, true},
        {"muskets that have not fought reach 2", "1er Ligne", 0, HexPos(4, 3), false, 12, false},
        {"nothing behind", "1er Ligne", UnitFlag::FoughtThisTurn, HexPos(4, 9), false, 12, false},
        {"a gun that fought fires by day", "Batterie a pied", UnitFlag::FoughtThisTurn, HexPos(4, 0), true, 12,
            true},
        {"but not at night", "Batterie a pied", UnitFlag::FoughtThisTurn, HexPos(4, 0), true, 23, false},
    };
    for (const Case& c : cases) {
        ClearMap();
        static_cast<Date&>(engine) = Date(1809, 5, 21, c.hour, 0);
        Put(c.firer, home.x, home.y, c.flags);
        Put("Foot Regiment", c.enemy.x, c.enemy.y, 0, Direction::Down);
        if (c.spotter)
            Put("Voltigeurs", c.enemy.x, c.enemy.y + 2);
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
    const Case cases[] = {
        {DefensiveFirePhase, AI::Manual, 0, 1, 1, 4, 4},
        {DefensiveFirePhase, AI::Manual, 1, 2, 2, 6, 6},
        {DefensiveFirePhase, AI::Manual, 2, 3, 3, 10, 10},
        {DefensiveFirePhase, AI::Automatic, 0, 2, 3, 6, 10},
        {OffensiveFirePhase, AI::Manual, 0, 2, 3, 6, 10},
    };
    const UnitState& musket = Put("1er Ligne", 1, 1);
    const UnitState& gun = Put("Batterie a pied", 2, 2);
    for (const Case& c : cases) {
        engine._phase = c.phase;
        engine._modes[0] = c.mode;
        engine._autoFireRange[AutoFireOther][0] = c.setting;
        engine._autoFireRange[AutoFireArtillery][0] = c.setting;
        const std::string what = "phase " + std::to_string(c.phase) + " mode " + std::to_string(c.mode) +
            " setting " + std::to_string(c.setting);
        EXPECT_EQ(engine.Reach(musket, true), c.musketHalf) << what;
        EXPECT_EQ(engine.Reach(musket, false), c.musketFull) << what;
        EXPECT_EQ(engine.Reach(gun, true), c.gunHalf) << what;
        EXPECT_EQ(engine.Reach(gun, false), c.gunFull) << what;
    }
    // Each kind follows its own setting.
    engine._phase = DefensiveFirePhase;
    engine._modes[0] = AI::Manual;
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
    const Case cases[] = {
        {"offensive fire", OffensiveFirePhase, 0, false},
        {"skirmishers fire", OffensiveFirePhase, UnitFlag::Skirmishers, true},
        {"defensive fire", DefensiveFirePhase, 0, true},
    };
    for (const Case& c : cases) {
        ClearMap();
        engine._phase = c.phase;
        engine._autoFireRange[AutoFireOther][0] = 2;
        Put("1er Ligne", home.x, home.y, c.flags);
        Put("2e Ligne", home.x, home.y);
        Put("Foot Regiment", front.x, front.y, 0, Direction::Down);
        Order({home});
        const std::string report = NextFire();
        EXPECT_EQ(!report.empty(), c.fires) << c.what << "\n" << report;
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
        Order({HexPos(3, 6), home}, HexPos(-1, -1), c.sequence);
        engine._cursorHex = HexPos(3, 6);
        NextFire(c.beforeMovement);
        EXPECT_EQ(unitNumber == 0 ? 0 : firer == home ? 2 : 1, c.unitNumber)
            << c.beforeMovement << " sequence " << c.sequence;
    }
}

}  // namespace
