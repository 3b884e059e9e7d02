// Tests of the actions of single units of the computer opponent: which action of the cascade
// takes a unit (and which ones night leaves out), leaving at exits, taking objectives, the
// cavalry's pull-back, guns that limber and follow their commanders, infantry guarding guns,
// wagons keeping clear of the enemy and going to units short of ammunition, breastworks that
// stop, and routed units that withdraw together.
#include "MoverBattle.h"

#include "AIOrder.h"
#include "Map.h"

#include <string>

namespace {

using moverbattle::MoverBattle;
using rulesbattle::BritishSlot;
using rulesbattle::FrenchSlot;
using rulesbattle::HexesOf;

// Act runs the whole cascade for one unit, and the tests that call a single action directly have
// to do its preparation themselves: put the cursor on the unit's hex and, where the path is
// checked, empty it first.
class AIMoveUnitsTest : public MoverBattle<> {
public:
    // The unit of that name in the hex, with the cursor on the hex.
    UnitState& Cursor(HexPos hex, const std::string& name)
    {
        // The cursor moves before the search, so it stands on the hex even when the name is not
        // found there.
        engine._cursorHex = hex;
        // Stack positions count from 1, with 1 the first unit put into the hex, so the loop runs
        // up to and including Count.
        for (int p = 1; p <= Stack(hex.x, hex.y).Count(); ++p)
            if (At(hex.x, hex.y, p).DisplayName().Text() == name)
                return At(hex.x, hex.y, p);
        // This marks the test as failed without ending it. The function still has to return a
        // reference, so it falls back to the first position.
        ADD_FAILURE() << "no " << name;
        return At(hex.x, hex.y, 1);
    }
    bool Act(HexPos hex, const std::string& name)
    {
        // The path is a member that outlives the call. Without this, the hexes of an earlier
        // action would still be in it when a test compares the whole list.
        path.Clear();
        return engine.ActWithUnit(Cursor(hex, name), order, path);
    }
    // The hex that holds the unit of that name, (-1, -1) when none does.
    HexPos Where(const std::string& name)
    {
        // Columns are searched from the left and each from y = 0, and the first hit wins. A name
        // standing in two hexes would give the leftmost, so the tests put a named unit on the map
        // once.
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y)
                for (const std::string& n : Names(x, y))
                    if (n == name)
                        return HexPos(x, y);
        return HexPos(-1, -1);
    }
    // The cast assigns just the Date part of the engine and leaves the map, units and orders
    // alone. The tests take 12 as day and 23 as night.
    void SetHour(int hour) { static_cast<Date&>(engine) = Date(1809, 5, 21, hour, 0); }
    void SetObjective(HexPos hex, int value, int holder)
    {
        // A fresh objective replaces whatever the hex held, so a later call can change the holder
        // or, with value 0, take the objective away.
        ObjectiveHex objective;
        objective.value = value;
        objective.holder = holder;
        engine.SetObjective(hex.x, hex.y, objective);
    }

    // A default order, handed to the cascade by Act. A test that needs a special order changes
    // this member before acting.
    AIOrder order;
    XCList<HexPos> path;
};

TEST_F(AIMoveUnitsTest, AUnitOnAnExitHexOfItsNationLeavesTheMap)
{
    const HexPos exit(0, 4);
    // The negative value makes this an exit hex, and the holder says whose units may leave there.
    SetObjective(exit, -3, FrenchSlot);
    Put("1er Ligne", exit.x, exit.y, UnitFlag::Travel);
    Put("2e Ligne", exit.x, exit.y, UnitFlag::Travel);
    ASSERT_TRUE(Act(exit, "1er Ligne"));
    // One call removes one unit. The second, equally able to leave, waits for its own turn.
    EXPECT_EQ(Names(exit.x, exit.y), std::vector<std::string>{"2e Ligne"});
    EXPECT_EQ(HexesOf(path), std::vector<HexPos>{exit});
    EXPECT_EQ(std::string(engine._moveReport.Text()),
              std::string("Removing units from map") + AtHexText(exit.x, exit.y).Text() + "\n    1er Ligne\n");

    // Under fog of war the units are not named, and a hex the enemy does not see is not told.
    engine._fog[0] = true;
    // The first index is the side that looks: side 1 sees the hex at level 1, so the report may
    // tell the place but still not the unit's name.
    engine._spotted[1][exit.x][exit.y] = 1;
    ASSERT_TRUE(Act(exit, "2e Ligne"));
    EXPECT_EQ(std::string(engine._moveReport.Text()),
              std::string("Removing units from map") + AtHexText(exit.x, exit.y).Text() + "\n");
    // With the hex unseen the unit leaves just the same, but the report shrinks to a fixed
    // sentence without the hex.
    engine._spotted[1][exit.x][exit.y] = 0;
    Put("4e Ligne", exit.x, exit.y, UnitFlag::Travel);
    ASSERT_TRUE(Act(exit, "4e Ligne"));
    EXPECT_EQ(std::string(engine._moveReport.Text()), "Movement at unknown location");
    engine._fog[0] = false;

    // Another nation's exit hex keeps them.
    SetObjective(exit, -3, BritishSlot);
    Put("3e Ligne", exit.x, exit.y, UnitFlag::Travel);
    // False from Act means that no action of the cascade took the unit, not merely that the exit
    // refused it.
    EXPECT_FALSE(Act(exit, "3e Ligne"));
    EXPECT_EQ(Names(exit.x, exit.y), std::vector<std::string>{"3e Ligne"});
}

TEST_F(AIMoveUnitsTest, AUnitStepsIntoAnObjectiveTheEnemyHolds)
{
    const HexPos here(5, 5);
    const HexPos target = Next(here, Direction::DownRight);
    SetObjective(target, 10, BritishSlot);
    Put("1er Ligne", here.x, here.y, UnitFlag::Travel);
    ASSERT_TRUE(Act(here, "1er Ligne"));
    EXPECT_EQ(Where("1er Ligne"), target);
    // A move lists its hexes from the start to the end, while an action on the spot, such as
    // leaving the map, lists the one hex.
    EXPECT_EQ(HexesOf(path), (std::vector<HexPos>{here, target}));

    // Routed and fixed units stay; so does a unit beside an objective of its own side.
    const struct {
        const char* what;
        unsigned flags;
        int holder;
    } stays[] = {
        {"routed", UnitFlag::Routed, BritishSlot},
        {"fixed", UnitFlag::Fixed, BritishSlot},
        {"own objective", 0, FrenchSlot},
    };
    // The action is called directly, so a refusal here is its own and no other action of the
    // cascade can blur the result. The objective is set anew for each case because the holder
    // differs.
    for (const auto& c : stays) {
        ClearUnits();
        SetObjective(target, 10, c.holder);
        Put("1er Ligne", here.x, here.y, UnitFlag::Travel | c.flags);
        engine._cursorHex = here;
        path.Clear();
        EXPECT_FALSE(engine.TakeObjective(At(here.x, here.y, 1), path)) << c.what;
        EXPECT_EQ(Where("1er Ligne"), here) << c.what;
    }
}

TEST_F(AIMoveUnitsTest, CavalryNearTheEnemyPullsBackWithItsLeadersByDayOnly)
{
    engine.enemy = {HexPos(5, 1)};
    const HexPos here(5, 4);
    // Both hexes lie in column 5, so the distance is the difference in y: from (5, 4) to (5, 1) is
    // 3. The disordered case needs an enemy at y = -1, off the map, which works because the enemy
    // is given here as plain hexes.
    const struct {
        const char* what;
        int hour;
        int objective;
        unsigned flags;
        HexPos enemy;
        bool pulls;
    } cases[] = {
        {"enemy 3 hexes away", 12, 0, 0, HexPos(5, 1), true},
        {"enemy 4 hexes away", 12, 0, 0, HexPos(5, 0), false},
        {"disordered, enemy 5 hexes away", 12, 0, UnitFlag::Disordered, HexPos(5, -1), true},
        {"at night", 23, 0, 0, HexPos(5, 1), false},
        {"on an objective", 12, 5, 0, HexPos(5, 1), false},
    };
    for (const auto& c : cases) {
        ClearUnits();
        SetHour(c.hour);
        // Written in each round, with value 0 and no holder where the case has no objective, so
        // that nothing is carried over between cases.
        SetObjective(here, c.objective, c.objective ? FrenchSlot : -1);
        engine.enemy = {c.enemy};
        Put("1er Cuirassiers", here.x, here.y, UnitFlag::Travel | c.flags);
        Put("Col. Premier", here.x, here.y);
        Put("Gen. Second", here.x, here.y);
        const bool acted = Act(here, "1er Cuirassiers");
        EXPECT_EQ(acted, c.pulls) << c.what;
        // The checks below concern the end of the move, which a unit that stayed does not have.
        if (!acted)
            continue;
        const HexPos end = Where("1er Cuirassiers");
        // The cavalry must end beyond the distance that set it off: at least 4 when 3 triggers, at
        // least 6 when a disordered unit reacts at 5. Stopping short would trigger the same move
        // again.
        EXPECT_GE(engine.AIEnemyDistance(end.x, end.y), c.flags ? 6 : 4) << c.what;
        EXPECT_EQ(Where("Col. Premier"), end) << c.what << ": the brigade's leader goes along";
        EXPECT_EQ(Where("Gen. Second"), here) << c.what << ": another division's leader stays";
    }
}

TEST_F(AIMoveUnitsTest, AGunFarFromTheEnemyLimbersAndFollowsItsDivisionCommander)
{
    const HexPos gun(5, 1);
    // Put without the Travel flag, the gun starts unlimbered. The flag appearing later is how the
    // test sees that it limbered.
    Put("Batterie a pied", gun.x, gun.y);
    // No commander anywhere: the gun limbers, and that is the action of the step.
    ASSERT_TRUE(Act(gun, "Batterie a pied"));
    EXPECT_TRUE(At(gun.x, gun.y, 1).flags & UnitFlag::Travel);
    EXPECT_EQ(HexesOf(path), std::vector<HexPos>{gun});

    // With its division's commander down the road it limbers and marches toward him.
    ClearUnits();
    Put("Batterie a pied", gun.x, gun.y);
    Put("Gen. Premier", 5, 10);
    ASSERT_TRUE(Act(gun, "Batterie a pied"));
    const HexPos end = Where("Batterie a pied");
    EXPECT_TRUE(At(end.x, end.y, 1).flags & UnitFlag::Travel);
    // The commander is 9 hexes away. The gun need not reach him in one action, but it has to end
    // nearer than it began.
    EXPECT_LT(HexDistance(end.x, end.y, 5, 10), HexDistance(gun.x, gun.y, 5, 10));
    EXPECT_EQ(HexesOf(path).front(), gun);
    EXPECT_EQ(HexesOf(path).back(), end);

    // A gun of a formation under a defend order stays, and so does one the enemy is near.
    ClearUnits();
    Put("Batterie a pied", gun.x, gun.y);
    AIOrder defend;
    // The order names the gun's formation, not the gun, so this also covers the way from a unit up
    // to the order it stands under.
    defend.item = At(gun.x, gun.y, 1).Formation();
    defend.kind = AIOrderKind::Defend;
    engine._orders.Append(defend, 0);
    EXPECT_FALSE(Act(gun, "Batterie a pied"));
    EXPECT_FALSE(At(gun.x, gun.y, 1).flags & UnitFlag::Travel);
    // Without the defend order, the refusal that follows can come from the enemy alone. He stands
    // 8 hexes off, from (5, 1) to (5, 9), inside the limit of 10.
    engine._orders.Clear();
    engine.enemy = {HexPos(5, 9)};
    engine._cursorHex = gun;
    EXPECT_FALSE(engine.ArtilleryAction(At(gun.x, gun.y, 1), path)) << "the enemy within 10 hexes";
    EXPECT_FALSE(At(gun.x, gun.y, 1).flags & UnitFlag::Travel);
}

TEST_F(AIMoveUnitsTest, AnEngagedColumnDeploysWithTheUnitsFacingItsWay)
{
    const HexPos here(5, 5);
    // The enemy at (5, 4) is adjacent to (5, 5), and at (5, 3) he is 2 away, which is already too
    // far to count as engaged.
    const struct {
        const char* what;
        HexPos enemy;
        unsigned aiFlags;
        bool columnFacingAway;
        bool deploys;
    } cases[] = {
        {"enemy adjacent", HexPos(5, 4), 0, false, true},
        {"enemy two hexes away", HexPos(5, 3), 0, false, false},
        {"the side keeps its columns", HexPos(5, 4), AIFlagBits::KeepColumnsSide0, false, false},
        {"a column facing the other way would be left behind", HexPos(5, 4), 0, true, false},
    };
    for (const auto& c : cases) {
        ClearUnits();
        engine.enemy = {c.enemy};
        engine._aiFlags = c.aiFlags;
        Put("1er Ligne", here.x, here.y, UnitFlag::Travel);
        Put("2e Ligne", here.x, here.y, UnitFlag::Travel);
        // A third column facing Down stops the whole stack: the two units that could deploy stay
        // in column as well, rather than leave it behind.
        if (c.columnFacingAway)
            Put("3e Ligne", here.x, here.y, UnitFlag::Travel, Direction::Down);
        engine._cursorHex = here;
        path.Clear();
        // The action is called for the first unit but changes the second along with it, so the
        // checks below look at both positions.
        EXPECT_EQ(engine.DeployWhenEngaged(At(here.x, here.y, 1), path), c.deploys) << c.what;
        EXPECT_EQ(!(At(here.x, here.y, 1).flags & UnitFlag::Travel), c.deploys) << c.what;
        EXPECT_EQ(!(At(here.x, here.y, 2).flags & UnitFlag::Travel), c.deploys) << c.what;
        EXPECT_EQ(HexesOf(path), c.deploys ? std::vector<HexPos>{here} : std::vector<HexPos>{}) << c.what;
    }
    // The last case already leaves the flags at 0. This line keeps that true when cases are added
    // or reordered.
    engine._aiFlags = 0;
}

TEST_F(AIMoveUnitsTest, AUnitWithTheEnemyBehindItTurnsToFaceTheThreat)
{
    const HexPos here(5, 5);
    engine.enemy = {HexPos(5, 8)};
    Put("1er Ligne", here.x, here.y);
    // This makes sure the starting position is a bad one. If facing Up were safe against an enemy
    // at (5, 8), the turn below would prove nothing.
    ASSERT_FALSE(engine.IsFacingSafe(here.x, here.y, Direction::Up));
    ASSERT_TRUE(Act(here, "1er Ligne"));
    const Direction now = At(here.x, here.y, 1).facing;
    // The new facing is tested for being safe, not for a fixed direction, since more than one
    // facing may answer the threat.
    EXPECT_TRUE(engine.IsFacingSafe(here.x, here.y, now.Value()));
    EXPECT_EQ(HexesOf(path), std::vector<HexPos>{here});
    EXPECT_EQ(std::string(engine._moveReport.Text()), std::string("Changing facing of units") +
                                                          AtHexText(here.x, here.y).Text() + "\n    1er Ligne\nto " +
                                                          now.AltName().Text());
}

TEST_F(AIMoveUnitsTest, InfantryOnTopOfItsOwnGunsGoesToTheBottomOfTheStack)
{
    const HexPos here(5, 5);
    // The order of the Put calls is the order of the stack, so the infantry starts on top with the
    // guns below it.
    Put("1er Ligne", here.x, here.y);
    Put("Batterie a pied", here.x, here.y);
    ASSERT_TRUE(Act(here, "1er Ligne"));
    EXPECT_EQ(Names(here.x, here.y), (std::vector<std::string>{"Batterie a pied", "1er Ligne"}));
    EXPECT_EQ(HexesOf(path), std::vector<HexPos>{here});
}

TEST_F(AIMoveUnitsTest, AWagonThatHasFoughtKeepsThreeHexesMoreFromTheEnemy)
{
    // The large allowance lets the wagon go as far as it wants in one action, so the distance it
    // ends at shows its aim and not the limit of its movement.
    engine._parameters._allowance = {40, 40, 40, 40};
    const HexPos here(5, 6);
    // A wagon with the enemy at 5 withdraws until he is 8 away, and at 6 it stays. Having fought
    // adds 3 to both distances: 6 is now inside 5 + 3, and the withdrawal goes on to 8 + 3 = 11.
    const struct {
        const char* what;
        unsigned flags;
        HexPos enemy;
        int withdrawsTo; // 0 stays
    } cases[] = {
        {"enemy within 5", 0, HexPos(5, 1), 8},
        {"enemy 6 away", 0, HexPos(5, 0), 0},
        {"fought, enemy 6 away", UnitFlag::FoughtThisTurn, HexPos(5, 0), 11},
    };
    for (const auto& c : cases) {
        ClearUnits();
        engine.enemy = {c.enemy};
        Put("Parc", here.x, here.y, c.flags);
        const bool acted = Act(here, "Parc");
        EXPECT_EQ(acted, c.withdrawsTo != 0) << c.what;
        if (!acted)
            continue;
        const HexPos end = Where("Parc");
        // The distance must match exactly. A wagon that ran farther than needed would fail here,
        // unlike the cavalry, which is held to a minimum.
        EXPECT_EQ(engine.AIEnemyDistance(end.x, end.y), c.withdrawsTo) << c.what;
    }
}

TEST_F(AIMoveUnitsTest, AWagonGoesToTheNearestUnitShortOfAmmunition)
{
    const HexPos here(2, 2);
    Put("Parc", here.x, here.y);
    Put("1er Ligne", 9, 9, UnitFlag::LowAmmunition);
    // The two other units are nearer than (9, 9), which is at least 10 hexes off. This one, 8
    // away, is not short of ammunition, and the one at (2, 11), 9 away, is routed.
    Put("2e Ligne", 10, 2);
    Put("3e Ligne", 2, 11, UnitFlag::OutOfAmmunition | UnitFlag::Routed);
    // The search writes its answer here. Starting from (-1, -1) keeps a hex that was never written
    // from passing as a result.
    HexPos target(-1, -1);
    ASSERT_TRUE(engine.NearestLowAmmo(here.x, here.y, target));
    EXPECT_EQ(target, HexPos(9, 9)) << "a routed unit is not supplied";
    ASSERT_TRUE(Act(here, "Parc"));
    const HexPos end = Where("Parc");
    EXPECT_LT(HexDistance(end.x, end.y, 9, 9), HexDistance(here.x, here.y, 9, 9));

    // A unit within the stop distance needs no march.
    ClearUnits();
    Put("Parc", here.x, here.y);
    // This unit is short of ammunition but just 3 hexes away, so the wagon stays where it is.
    Put("1er Ligne", 5, 2, UnitFlag::LowAmmunition);
    EXPECT_FALSE(Act(here, "Parc"));
    EXPECT_EQ(Where("Parc"), here);
}

TEST_F(AIMoveUnitsTest, UnitsStopBuildingBreastworksWhenTheEnemyComesWithinTwoHexes)
{
    const HexPos here(5, 5);
    // From (5, 5) an enemy at (5, 3) is 2 hexes away and stops the work, while one at (5, 2) is 3
    // away and does not.
    const struct {
        HexPos enemy;
        bool stops;
    } cases[] = {{HexPos(5, 3), true}, {HexPos(5, 2), false}};
    for (const auto& c : cases) {
        ClearUnits();
        engine.enemy = {c.enemy};
        engine._cursorHex = here;
        UnitState& unit = Put("1er Ligne", here.x, here.y, UnitFlag::MakingBreastworks);
        path.Clear();
        EXPECT_EQ(engine.StopConstruction(unit, path), c.stops);
        EXPECT_EQ((At(here.x, here.y, 1).flags & UnitFlag::MakingBreastworks) == 0, c.stops);
        if (c.stops) {
            // This report ends with the unit's name and no line break after it, unlike the one for
            // units leaving the map.
            EXPECT_EQ(std::string(engine._moveReport.Text()),
                      std::string("Units stopped construction") + AtHexText(here.x, here.y).Text() + "\n    1er Ligne");
            EXPECT_EQ(HexesOf(path), std::vector<HexPos>{here});
        }
    }
}

TEST_F(AIMoveUnitsTest, RoutedUnitsWithdrawWithTheirFormationsRoutedAndTheirLeaders)
{
    engine.enemy = {HexPos(5, 1)};
    const HexPos here(5, 4);
    // The 3e Ligne belongs to another formation, so it stays behind although it is routed too. In
    // the second case the unit in good order stays, and its leader stays with it.
    const struct {
        const char* what;
        std::vector<std::pair<const char*, unsigned>> stack;
        std::vector<std::string> going;
    } cases[] = {
        {"routed units and a leader",
         {{"1er Ligne", UnitFlag::Routed},
          {"2e Ligne", UnitFlag::Routed},
          {"3e Ligne", UnitFlag::Routed},
          {"Col. Premier", 0}},
         {"1er Ligne", "2e Ligne", "Col. Premier"}},
        {"a unit in good order keeps the leader",
         {{"1er Ligne", UnitFlag::Routed}, {"2e Ligne", 0}, {"Col. Premier", 0}},
         {"1er Ligne"}},
    };
    for (const auto& c : cases) {
        ClearUnits();
        for (const auto& [name, flags] : c.stack)
            Put(name, here.x, here.y, UnitFlag::Travel | flags);
        engine._cursorHex = here;
        path.Clear();
        // One call for the top unit moves the whole group. The end hex is then looked up by that
        // unit, and the names found there must match in stack order as well.
        ASSERT_TRUE(engine.WithdrawRouted(At(here.x, here.y, 1), path)) << c.what;
        const HexPos end = Where("1er Ligne");
        // The enemy starts 3 hexes away, so the group has to gain at least 2.
        EXPECT_GE(engine.AIEnemyDistance(end.x, end.y), 5) << c.what;
        EXPECT_EQ(Names(end.x, end.y), c.going) << c.what;
    }

    ClearUnits();
    // The enemy is still 3 hexes off, so what keeps this unit in place is that it is not routed.
    Put("1er Ligne", here.x, here.y, UnitFlag::Travel);
    engine._cursorHex = here;
    EXPECT_FALSE(engine.WithdrawRouted(At(here.x, here.y, 1), path)) << "a unit in good order";
}

TEST_F(AIMoveUnitsTest, AtNightTheSequencedOrdersWagonsStillAct)
{
    engine.enemy = {HexPos(5, 1)};
    const HexPos here(5, 4);
    // The wagon stands 3 hexes from the enemy, near enough to withdraw, so hour and sequence alone
    // decide the outcome. A sequence other than 0 lets it act in spite of the night.
    const struct {
        const char* what;
        int hour;
        int sequence;
        bool acts;
    } cases[] = {
        {"by day", 12, 0, true},
        {"at night", 23, 0, false},
        {"at night, a sequenced order", 23, 1, true},
    };
    for (const auto& c : cases) {
        ClearUnits();
        SetHour(c.hour);
        order.sequence = c.sequence;
        Put("Parc", here.x, here.y);
        EXPECT_EQ(Act(here, "Parc"), c.acts) << c.what;
    }
}

TEST_F(AIMoveUnitsTest, ALeaderFarFromHisTroopsGoesToThem)
{
    Put("Col. Premier", 5, 1);
    Put("1er Ligne", 5, 9, UnitFlag::Travel);
    ASSERT_TRUE(Act(HexPos(5, 1), "Col. Premier"));
    // The leader covers the 8 hexes in one action and joins at the bottom of the stack.
    EXPECT_EQ(Names(5, 9), (std::vector<std::string>{"1er Ligne", "Col. Premier"}));
    EXPECT_EQ(HexesOf(path).front(), HexPos(5, 1));
    EXPECT_EQ(HexesOf(path).back(), HexPos(5, 9));

    // With his troops beside him he stays.
    ClearUnits();
    Put("Col. Premier", 5, 1);
    Put("1er Ligne", 5, 1, UnitFlag::Travel);
    EXPECT_FALSE(Act(HexPos(5, 1), "Col. Premier"));
}

TEST_F(AIMoveUnitsTest, GunsAndSkirmishersStandForTheirFormationOnlyWhenNothingElseOfItIsLeft)
{
    const Item* brigade = ItemNamed("1re Brigade");
    Put("Batterie a pied", 3, 3);
    Put("Voltigeurs", 4, 3, UnitFlag::Skirmishers);
    EXPECT_TRUE(engine.FormationInHex(brigade, 3, 3));
    EXPECT_TRUE(engine.FormationInHex(brigade, 4, 3));
    // Nothing changes in the first two hexes, yet their answers turn to false: the result depends
    // on what the formation has elsewhere on the map, not just on the hex asked about.
    Put("1er Ligne", 8, 8);
    EXPECT_FALSE(engine.FormationInHex(brigade, 3, 3));
    EXPECT_FALSE(engine.FormationInHex(brigade, 4, 3));
    EXPECT_TRUE(engine.FormationInHex(brigade, 8, 8));
    EXPECT_FALSE(engine.FormationInHex(ItemNamed("2e Brigade"), 8, 8));
}

TEST_F(AIMoveUnitsTest, TheNearestCommanderIsTheOneOfTheAskedLevelAboveTheUnit)
{
    const HexPos gun(2, 2);
    Put("Batterie a pied", gun.x, gun.y);
    // Taken before the commanders are placed, which is possible because they go into other hexes
    // and leave the gun's stack as it is.
    const UnitState& unit = At(gun.x, gun.y, 1);
    Put("Gen. Premier", 2, 9); // his division's commander
    Put("Gen. Second", 2, 4);  // another division's, nearer
    Put("Col. Premier", 9, 9); // his brigade's
    HexPos hex(-1, -1);
    // The commander asked for is 7 hexes away, and the one of the other division 2. Choosing by
    // distance alone would give (2, 4).
    ASSERT_TRUE(engine.NearestCommanderHex(gun.x, gun.y, unit, hex, KindDivision));
    EXPECT_EQ(hex, HexPos(2, 9)) << "another division's commander does not count, nearer as he is";
    ASSERT_TRUE(engine.NearestCommanderHex(gun.x, gun.y, unit, hex, KindBrigade));
    EXPECT_EQ(hex, HexPos(9, 9)) << "the division's commander is of another level";
    Stack(9, 9).Clear();
    // The earlier answer is wiped so that the last check can show that a failed search leaves the
    // hex untouched.
    hex = HexPos(-1, -1);
    // His division's commander is still on the map but does not stand in for the missing one of
    // the brigade.
    EXPECT_FALSE(engine.NearestCommanderHex(gun.x, gun.y, unit, hex, KindBrigade));
    EXPECT_EQ(hex, HexPos(-1, -1));
}

} // namespace
