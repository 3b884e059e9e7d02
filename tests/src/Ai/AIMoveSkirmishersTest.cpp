// The computer opponent's skirmishers: when infantry deploys them, where they screen, when
// they are recalled or too weak, and what a detachment does in its own action.
#include "ScreenBattle.h"

#include "HexGeometry.h"
#include "RecordTraits.h"

#include <gtest/gtest.h>

using screenbattle::ScreenBattle;

namespace {

using Skirmishers = ScreenBattle;

// A failed lookup is recorded as a test failure but does not stop the test, and the hex is
// returned as it stands. Callers should therefore ask for neighbours that lie on the map.
HexPos NeighbourOf(int x, int y, Direction d)
{
    HexPos n;
    EXPECT_TRUE(Neighbour(d, x, y, n));
    return n;
}

} // namespace

// ---- Weakness ----

TEST_F(Skirmishers, TooWeakBelowThreeQuartersOfTheLineValueTwoThirdsForLightUnits)
{
    engine._parameters._extendedLineValue = {400, 400, 8};
    struct Case {
        const char* unit;
        unsigned flags;
        int strength;
        // Chooses which question is asked: about a parent with its detachment away, or about a
        // unit that has none out. A record whose parent mark does not fit the question is not
        // called weak, not even with 10 men.
        bool asParent;
        int fraction;
        bool weak;
    };
    // The limits are exclusive: a unit exactly at its limit is still strong enough. For a parent,
    // 224 men and the 75 sent out make 299, below 300, while 225 and 75 make 300. Those 75 come
    // from the item's full 600, not from the men left in the record.
    const Case cases[] = {
        // The line value 400 is below the item's 600: the limit is 300, or 266 for light infantry.
        {"1er Ligne", 0, 299, false, 8, true},
        {"1er Ligne", 0, 300, false, 8, false},
        {"1er Leger", 0, 265, false, 8, true},
        {"1er Leger", 0, 266, false, 8, false},
        // A parent counts the detachment it sent out (600 / 8 = 75 men) back in.
        {"1er Ligne", UnitFlag::DetachmentParent, 224, true, 8, true},
        {"1er Ligne", UnitFlag::DetachmentParent, 225, true, 8, false},
        // Without a skirmisher fraction no detachment goes out, and none is counted back in.
        {"1er Ligne", UnitFlag::DetachmentParent, 299, true, 0, true},
        {"1er Ligne", UnitFlag::DetachmentParent, 300, true, 0, false},
        // The parent mark has to match the question.
        {"1er Ligne", UnitFlag::DetachmentParent, 10, false, 8, false},
        {"1er Ligne", 0, 10, true, 8, false},
        // A detachment that is not its own parent is never too weak.
        {"1er Ligne", UnitFlag::Skirmishers, 10, false, 8, false},
        // The item's strength caps the line value: 400 men of 400 give a limit of 300.
        {"3e Ligne", 0, 299, false, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " strength " << c.strength << " asParent " << c.asParent
                                        << " fraction " << c.fraction);
        // Set for each case because it is shared engine state. The value 0 needs its own cases,
        // since it cannot serve as a divisor when the detachment's size is worked out.
        engine._parameters._skirmisherFraction = c.fraction;
        // A loose record that stands in no hex is enough, because the answer comes from its flags,
        // its strength and the engine's parameters.
        UnitState record(ItemNamed(c.unit));
        record.flags |= c.flags;
        record.strength = c.strength;
        EXPECT_EQ(engine.IsTooWeakToSkirmish(record, c.asParent), c.weak);
    }
}

// Any one of the reasons is enough. Cavalry counts up to 5 hexes and in the open; foot at 3 hexes
// gives no reason by itself, so the last case depends on strength alone, 449 being one man short
// of three quarters of 600.
TEST_F(Skirmishers, MayRecallUnderCavalryThreatInTheOpenWhenWeakOrFarFromTheEnemy)
{
    struct Case {
        const char* what;
        const char* enemy;
        int distance; // the enemy's rows below (5, 1); 0 none
        TerrainType ground;
        int strength;
        bool mayRecall;
    };
    const Case cases[] = {
        {"cavalry within 5 in the open", "Horse Regiment", 5, TerrainType::Clear, 600, true},
        {"cavalry within 5 in a forest", "Horse Regiment", 5, TerrainType::Forest, 600, false},
        {"cavalry 6 away", "Horse Regiment", 6, TerrainType::Clear, 600, false},
        {"infantry near", "Foot Regiment", 3, TerrainType::Clear, 600, false},
        {"no enemy within the advance distance", nullptr, 0, TerrainType::Clear, 600, true},
        {"too weak", "Foot Regiment", 3, TerrainType::Clear, 449, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a new battlefield, so that units and terrain of the previous case do not
        // influence the distances measured here.
        Fresh();
        engine.SetTerrain(5, 1, c.ground);
        UnitState& unit = Put("1er Ligne", 5, 1);
        unit.strength = c.strength;
        if (c.enemy)
            Put(c.enemy, 5, 1 + c.distance);
        Cursor(5, 1);
        EXPECT_EQ(engine.MayRecall(5, 1, unit), c.mayRecall);
    }
}

// ---- Where skirmishers screen ----

TEST_F(Skirmishers, SuitsSkirmishersByGroundStackAndCrowding)
{
    struct Case {
        const char* what;
        TerrainType ground;
        int season;
        const char* own;    // a French unit already in the hex
        int ownSkirmishers; // men of a French detachment already in the hex
        const char* enemy;  // an enemy unit in the hex
        bool suits;
    };
    const Case cases[] = {
        {"empty open ground", TerrainType::Clear, SeasonNone, nullptr, 0, nullptr, true},
        {"water", TerrainType::Water, SeasonNone, nullptr, 0, nullptr, false},
        {"frozen water", TerrainType::Water, SeasonFrozen, nullptr, 0, nullptr, true},
        {"an enemy hex", TerrainType::Clear, SeasonNone, nullptr, 0, "Foot Regiment", true},
        {"own line, no skirmishers", TerrainType::Clear, SeasonNone, "1er Ligne", 0, nullptr, true},
        {"own mounted cavalry", TerrainType::Clear, SeasonNone, "1er Cuirassiers", 0, nullptr, false},
        // 2000 / 12 = 166 men of skirmishers in the open, 2000 / 8 = 250 in disorder terrain.
        {"room in the open", TerrainType::Clear, SeasonNone, nullptr, 91, nullptr, true},
        {"crowded in the open", TerrainType::Clear, SeasonNone, nullptr, 92, nullptr, false},
        {"room in a forest", TerrainType::Forest, SeasonNone, nullptr, 175, nullptr, true},
        {"crowded in a forest", TerrainType::Forest, SeasonNone, nullptr, 176, nullptr, false},
    };
    // The 75 men asking for room are added to the skirmishers already present. In the open 91 + 75
    // = 166 just fits and 92 + 75 = 167 does not; in the forest 175 + 75 = 250 fits and 176 + 75 =
    // 251 does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        engine.SetTerrain(4, 4, c.ground);
        // The season is assigned in each case, because the same water hex is refused in one season
        // and accepted when frozen.
        engine._season = c.season;
        if (c.own)
            Put(c.own, 4, 4);
        if (c.ownSkirmishers) {
            // The skirmisher mark makes these men count toward crowding. The case with a line unit
            // in the hex shows that men in ordinary formation do not.
            UnitState& screen = Put("3e Ligne", 4, 4, UnitFlag::Skirmishers | UnitFlag::Travel);
            screen.strength = c.ownSkirmishers;
        }
        if (c.enemy)
            Put(c.enemy, 4, 4);
        UnitState detachment(ItemNamed("1er Ligne"));
        detachment.flags |= UnitFlag::Skirmishers;
        detachment.strength = 75;
        EXPECT_EQ(engine.SuitsSkirmishers(4, 4, detachment), c.suits);
    }
}

// The scan code picks the neighbours to try and their order. Code 0 tries down-left, down and then
// down-right, and the first that suits wins. When the three are water the original hex is kept
// although it does not suit either, so a caller cannot take the answer as proof of suitable
// ground.
TEST_F(Skirmishers, ScreenHexShiftsAwayFromTheScanCornerWhenItDoesNotSuit)
{
    UnitState detachment(ItemNamed("1er Ligne"));
    detachment.flags |= UnitFlag::Skirmishers;
    detachment.strength = 75;
    struct Case {
        int scanCode;
        std::vector<Direction> water; // neighbours of (5, 5) that are water too
        Direction expected;           // None: (5, 5) itself
    };
    const Case cases[] = {
        {0, {}, Direction::DownLeft},
        {0, {Direction::DownLeft}, Direction::Down},
        {0, {Direction::DownLeft, Direction::Down}, Direction::DownRight},
        {0, {Direction::DownLeft, Direction::Down, Direction::DownRight}, Direction::None},
        {1, {}, Direction::DownRight},
        {2, {}, Direction::UpLeft},
        {3, {}, Direction::UpRight},
        {4, {Direction::UpRight}, Direction::DownRight},
        {5, {}, Direction::UpLeft},
        {6, {Direction::DownRight, Direction::UpRight}, Direction::Up},
        {7, {}, Direction::DownLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scan code " << c.scanCode);
        Fresh();
        // Water makes the hex itself unsuitable, which forces the search among its neighbours.
        engine.SetTerrain(5, 5, TerrainType::Water);
        for (Direction d : c.water) {
            const HexPos n = NeighbourOf(5, 5, d);
            engine.SetTerrain(n.x, n.y, TerrainType::Water);
        }
        // The cursor stands elsewhere on purpose: the expected hexes are neighbours of (5, 5), so
        // the answer has to come from the hex passed in and just the scan code from the cursor.
        Cursor(2, 2, c.scanCode);
        // Direction::None is not valid, so those cases expect the starting hex. Looking up a
        // neighbour in that direction would make no sense.
        const HexPos expected = c.expected.IsValid() ? NeighbourOf(5, 5, c.expected) : HexPos(5, 5);
        EXPECT_EQ(engine.ScreenHexFrom(5, 5, detachment), expected);
    }
    // A hex that suits is kept, and no hex stands for the cursor hex.
    Fresh();
    Cursor(3, 4);
    EXPECT_EQ(engine.ScreenHexFrom(5, 5, detachment), HexPos(5, 5));
    // A negative hex is the way to pass no hex. The cursor at (3, 4) takes its place and is
    // returned, as it suits.
    EXPECT_EQ(engine.ScreenHexFrom(-1, -1, detachment), HexPos(3, 4));
}

// The unit is taken to stand at (0, 0), so a leader at (0, 11) is 11 hexes away and too far, while
// 10 is still near enough. Without a leader hex in the order there is nothing to be far from, and
// line infantry is not held to the rule.
TEST_F(Skirmishers, LightDetachmentsStayNearALeaderUnlessTheAttackIsExtreme)
{
    struct Case {
        const char* unit;
        HexPos leader;
        int kind;
        bool far;
    };
    const Case cases[] = {
        {"1er Leger", HexPos(0, 11), AIOrderKind::Attack, true},
        {"1er Leger", HexPos(0, 10), AIOrderKind::Attack, false},
        {"1er Leger", HexPos(0, 11), AIOrderKind::AttackExtreme, false},
        {"1er Leger", HexPos(), AIOrderKind::Attack, false},
        {"1er Ligne", HexPos(0, 11), AIOrderKind::Attack, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " leader (" << c.leader.x << ", " << c.leader.y << ") kind "
                                        << c.kind);
        const AIOrder order = Order(c.kind, HexPos(0, 11), c.leader);
        UnitState unit(ItemNamed(c.unit));
        EXPECT_EQ(engine.LightFarFromLeader(order, unit, 0, 0), c.far);
    }
}

// ---- Deploying ----

TEST_F(Skirmishers, InfantryDeploysWhileEnemyInfantryIsTwoToSixHexesAway)
{
    struct Case {
        int distance;
        bool deploys;
    };
    // Both ends of the band are tested with the nearest value outside them: 1 and 7 are refused, 2
    // and 6 accepted.
    const Case cases[] = {{1, false}, {2, true}, {6, true}, {7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enemy infantry " << c.distance << " hexes away");
        Fresh();
        Put("1er Ligne", 5, 2);
        Put("Foot Regiment", 5, 2 + c.distance);
        Cursor(5, 2);
        AIOrder order = Order(AIOrderKind::Attack, HexPos(5, 11));
        ASSERT_EQ(engine.ScreenInHex(order, path), c.deploys);
        // A refusal must leave no trace: the unit is not split and no hex is put in the path. The
        // remaining checks describe a split stack and would not apply.
        if (!c.deploys) {
            EXPECT_EQ(Stack(5, 2).Count(), 1);
            EXPECT_TRUE(rulesbattle::HexesOf(path).empty());
            continue;
        }
        EXPECT_EQ(engine._moveReport, "Deploying skirmishers at (5, 2)\n    1er Ligne");
        EXPECT_EQ(rulesbattle::HexesOf(path), std::vector<HexPos>{HexPos(5, 2)});
        ASSERT_EQ(Stack(5, 2).Count(), 2);
        // The detachment goes in front of its parent, so the parent moves from position 1 to 2. An
        // eighth of 600 men gives the detachment its 75.
        EXPECT_TRUE(Record::IsSkirmisher(At(5, 2, 1)));
        EXPECT_EQ(At(5, 2, 1).strength, 75);
        EXPECT_TRUE(Record::HasFlags(At(5, 2, 2), UnitFlag::DetachmentParent));
    }
}

// The distances are 1 from the unit's own hex and 4 from the screen hex. The larger, 4, falls
// within 2 to 6 and deployment goes ahead, although 1 by itself would be refused.
TEST_F(Skirmishers, TheFartherOfTheHexAndTheScreenHexDecidesTheBand)
{
    Put("1er Ligne", 5, 2);
    Put("Foot Regiment", 5, 3);
    Cursor(5, 2);
    // One hex from the enemy at the hex, but the screen hex lies 4 hexes from it.
    engine._screenHex = HexPos(5, 7);
    AIOrder order = Order(AIOrderKind::Attack, HexPos(5, 11));
    EXPECT_TRUE(engine.ScreenInHex(order, path));
}

TEST_F(Skirmishers, NoDeploymentAcrossWaterOnWaterNearCavalryOrFromParentsAndLines)
{
    struct Case {
        const char* what;
        unsigned orderFlags;
        TerrainType ground;
        const char* cavalryAt; // enemy cavalry 4 hexes from the objective, 3 from the hex
        unsigned unitFlags;
        const char* unit;
    };
    // Enemy foot is 4 hexes from the unit, inside the deploying band, so distance is not what
    // refuses these cases. Each row brings in one obstacle of its own, which keeps a failure easy
    // to trace.
    const Case cases[] = {
        {"the order crosses water", AIOrderFlag::Crossing, TerrainType::Clear, nullptr, 0, "1er Ligne"},
        {"the hex is water", 0, TerrainType::Water, nullptr, 0, "1er Ligne"},
        {"cavalry near a close target", 0, TerrainType::Clear, "Horse Regiment", 0, "1er Ligne"},
        {"a parent already", 0, TerrainType::Clear, nullptr, UnitFlag::DetachmentParent, "1er Ligne"},
        {"an extended line", 0, TerrainType::Clear, nullptr, UnitFlag::ExtendedLine, "1er Ligne"},
        {"a pioneer", 0, TerrainType::Clear, nullptr, 0, "Sapeurs"},
        {"a routed unit", 0, TerrainType::Clear, nullptr, UnitFlag::Routed, "1er Ligne"},
        {"cavalry", 0, TerrainType::Clear, nullptr, 0, "1er Cuirassiers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        engine.SetTerrain(5, 2, c.ground);
        Put(c.unit, 5, 2, c.unitFlags);
        Put("Foot Regiment", 5, 6);
        if (c.cavalryAt)
            Put(c.cavalryAt, 9, 5);
        Cursor(5, 2);
        // The objective is held by the engine as well as by the order, and both are set to the
        // same hex so that checks reading either one agree.
        engine._objectiveHex = HexPos(5, 5);
        AIOrder order = Order(AIOrderKind::Attack, HexPos(5, 5));
        // Assigned and not merged, so the order carries exactly the flags of the case and nothing
        // that the helper may have set.
        order.flags = c.orderFlags;
        EXPECT_FALSE(engine.ScreenInHex(order, path));
        // One record left means that no detachment was split off, even in part, before the
        // refusal.
        EXPECT_EQ(Stack(5, 2).Count(), 1);
    }
}

TEST_F(Skirmishers, UnderFogOfWarReportsNameNoUnitAndHideHexesTheEnemyDoesNotSee)
{
    struct Case {
        bool seen;
        const char* report;
    };
    const Case cases[] = {
        {true, "Deploying skirmishers at (5, 2)\n"},
        {false, "Movement at unknown location"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        Fresh();
        engine._fog[0] = true;
        Put("1er Ligne", 5, 2);
        Put("Foot Regiment", 5, 5);
        // The first index is the other player's side, followed by column and row. It says whether
        // that player sees the deploying hex (5, 2).
        engine._spotted[1][5][2] = c.seen ? 1 : 0;
        Cursor(5, 2);
        AIOrder order = Order(AIOrderKind::Attack, HexPos(5, 11));
        ASSERT_TRUE(engine.ScreenInHex(order, path));
        // A seen hex is named but the line with the unit is left out; an unseen one gives away
        // neither hex nor unit, nor that skirmishers were deployed.
        EXPECT_EQ(engine._moveReport.Text(), std::string(c.report));
        // The other player's screen is redrawn either way.
        EXPECT_EQ(rulesbattle::HexesOf(path), std::vector<HexPos>{HexPos(5, 2)});
    }
}

// ---- Recalling ----

TEST_F(Skirmishers, RecallsTheDetachmentOfAParentThatMayRecallIt)
{
    struct Case {
        const char* what;
        const char* enemy;
        int distance;
        unsigned parentFlags;
        int detachmentMoved;
        bool onlyAfterParent;
        bool recalls;
    };
    // The parent must be in order and must have a reason to recall, such as cavalry near in the
    // open or no enemy within reach. Foot at 3 hexes is no such reason. The last two rows differ
    // in one argument, which shows that the movement comparison applies just when asked for.
    const Case cases[] = {
        {"no enemy near", nullptr, 0, 0, 0, true, true},
        {"enemy infantry 3 away", "Foot Regiment", 3, 0, 0, true, false},
        {"enemy cavalry 4 away in the open", "Horse Regiment", 4, 0, 0, true, true},
        {"a disordered parent", nullptr, 0, UnitFlag::Disordered, 0, true, false},
        {"the detachment moved farther than its parent", nullptr, 0, 0, 3, true, false},
        {"the same without the parent-movement condition", nullptr, 0, 0, 3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Put("1er Ligne", 5, 2);
        int positions[1] = {1};
        int count = 1;
        // The pair is made by the engine's own split, so the parent and detachment marks and
        // strengths belong together. Afterwards the detachment is at position 1 and the parent at
        // 2, which the next lines rely on.
        ASSERT_TRUE(engine.ChangeSkirmishers(5, 2, positions, count, false)) << engine.MoveRefusal().Text();
        // The parent has used no movement, so 3 points put the detachment ahead of it. It would
        // come back having gone farther than the unit it rejoins.
        At(5, 2, 1).movementUsed = c.detachmentMoved;
        At(5, 2, 2).flags |= c.parentFlags;
        if (c.enemy)
            Put(c.enemy, 5, 2 + c.distance);
        Cursor(5, 2);
        ASSERT_EQ(engine.RecallSkirmishers(5, 2, path, c.onlyAfterParent), c.recalls);
        if (!c.recalls) {
            EXPECT_EQ(Stack(5, 2).Count(), 2);
            continue;
        }
        EXPECT_EQ(engine._moveReport, "Recalling skirmishers at (5, 2)\n    1er Ligne");
        EXPECT_EQ(rulesbattle::HexesOf(path), std::vector<HexPos>{HexPos(5, 2)});
        ASSERT_EQ(Stack(5, 2).Count(), 1);
        // The 75 men are added back to the parent, which returns to its full 600 in a single
        // record.
        EXPECT_EQ(At(5, 2, 1).strength, 600);
    }
}

// The scan does one action per call and reports true, staying pending so that the caller asks
// again. A call that finds nothing left returns false and clears the pending mark, which ends the
// repetition.
TEST_F(Skirmishers, TheScreenScanRecallsWhereItCannotDeployAndEndsOnceThroughTheArea)
{
    Put("1er Ligne", 5, 2);
    int positions[1] = {1};
    int count = 1;
    ASSERT_TRUE(engine.ChangeSkirmishers(5, 2, positions, count, false));
    Cursor(5, 2);
    AIOrder order = Order(AIOrderKind::Attack, HexPos(5, 11));
    // No enemy within the advance distance: the detachment comes back.
    ASSERT_TRUE(engine.ScreenScan(order, path));
    EXPECT_EQ(Stack(5, 2).Count(), 1);
    EXPECT_TRUE(engine._screenScanPending);
    // Nothing more to do: the scan reaches the end of the area and is done.
    path.Clear();
    EXPECT_FALSE(engine.ScreenScan(order, path));
    EXPECT_FALSE(engine._screenScanPending);
}

// ---- A detachment's own action ----

TEST_F(Skirmishers, ADetachmentWithoutParentOrEnemyNearDoesNothingButIsHandled)
{
    // The record has the skirmisher mark but not the parent mark, and no parent is placed, so it
    // is a detachment without anyone to return to.
    UnitState& detachment = Put("1er Ligne", 5, 5, UnitFlag::Skirmishers | UnitFlag::Travel);
    detachment.strength = 75;
    Cursor(5, 5);
    // A leftover hex is put in on purpose: an action that does nothing must still empty the path,
    // or the caller would take the old hex for a move.
    path.Append(HexPos(5, 5));
    EXPECT_FALSE(engine.SkirmisherAction(detachment, path));
    EXPECT_TRUE(path.Count() == 0);
    // The moving mark is what tells a handled detachment from an untouched one, as the return
    // value is false in both calls.
    EXPECT_TRUE(detachment.flags2 & UnitFlag2::Moving);
    // Handled once, it is not looked at again in the phase.
    EXPECT_FALSE(engine.SkirmisherAction(detachment, path));
}

// The parent is 4 rows below, so a range of 4 includes it and a range of 3 does not. A failed
// search also resets the hex, so a result from an earlier call does not survive.
TEST_F(Skirmishers, FindsTheParentHexWithinRange)
{
    UnitState& detachment = Put("1er Ligne", 2, 2, UnitFlag::Skirmishers | UnitFlag::Travel);
    detachment.strength = 75;
    Put("1er Ligne", 2, 6, UnitFlag::DetachmentParent);
    Cursor(2, 2);
    HexPos hex;
    EXPECT_TRUE(engine.FindParentHex(detachment, hex, 4));
    EXPECT_EQ(hex, HexPos(2, 6));
    EXPECT_FALSE(engine.FindParentHex(detachment, hex, 3));
    EXPECT_EQ(hex, HexPos());
    // A detachment that is its own parent finds itself.
    detachment.flags |= UnitFlag::DetachmentParent;
    EXPECT_TRUE(engine.FindParentHex(detachment, hex, 3));
    EXPECT_EQ(hex, HexPos(2, 2));
}

// ---- Moving detachments ----

TEST_F(Skirmishers, ADetachmentScreensTowardTheObjectiveWithinReachOfItsParent)
{
    Put("1er Ligne", 5, 2);
    int positions[1] = {1};
    int count = 1;
    ASSERT_TRUE(engine.ChangeSkirmishers(5, 2, positions, count, false));
    Put("Foot Regiment", 5, 11);
    Cursor(5, 2);
    // The objective lies straight below and beyond the parent's reach, so it gives the direction
    // while the parent decides where the screen ends.
    engine._objectiveHex = HexPos(5, 9);
    ASSERT_TRUE(engine.ScreenMove(1, 1, path));
    // The parent stays at (5, 2): the screen goes no farther than 3 hexes from it.
    EXPECT_EQ(rulesbattle::HexesOf(path), (std::vector<HexPos>{{5, 2}, {5, 3}, {5, 4}, {5, 5}}));
    // The detachment is alone here, which shows that the parent was not taken along. The engine
    // also remembers the hex reached as its screen hex, for later decisions such as the deploying
    // distance.
    ASSERT_EQ(Stack(5, 5).Count(), 1);
    EXPECT_TRUE(Record::IsSkirmisher(At(5, 5, 1)));
    EXPECT_EQ(engine._screenHex, HexPos(5, 5));
}

TEST_F(Skirmishers, ScreensStopOnASmallObjectiveNearTheEnemy)
{
    struct Case {
        const char* what;
        int objective;
        HexPos reached;
    };
    // The forest is there in both cases, so the value of the objective makes the difference: with
    // 5 the screen halts on it at (5, 4), with 0 it goes one hex farther to (5, 5).
    const Case cases[] = {
        {"an objective in the forest", 5, HexPos(5, 4)},
        {"no objective", 0, HexPos(5, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        engine.SetTerrain(5, 4, TerrainType::Forest);
        engine.SetObjective(5, 4, ObjectiveHex{c.objective, -1, false});
        // The unit carries the parent mark itself, so no separate parent has to be placed for it
        // to act.
        Put("Tirailleurs", 5, 2, UnitFlag::Skirmishers | UnitFlag::Travel | UnitFlag::DetachmentParent);
        Put("Foot Regiment", 5, 11);
        Cursor(5, 2);
        engine._objectiveHex = HexPos(5, 9);
        ASSERT_TRUE(engine.ScreenMove(1, 1, path));
        EXPECT_EQ(rulesbattle::HexesOf(path).back(), c.reached);
    }
}

// The parent is 6 hexes away at (5, 7). Three steps bring the detachment to (5, 4), which is 3
// hexes from it, and there it stops without joining the parent's stack.
TEST_F(Skirmishers, ADetachmentFarFromItsParentClosesToWithinThreeHexes)
{
    UnitState& detachment = Put("1er Ligne", 5, 1, UnitFlag::Skirmishers | UnitFlag::Travel);
    detachment.strength = 75;
    // The 525 men are the full 600 less the 75 in the detachment, so the two records add up like a
    // real split.
    Put("1er Ligne", 5, 7, UnitFlag::DetachmentParent).strength = 525;
    Put("Foot Regiment", 0, 9);
    // Checks the setup first: the enemy has to be near enough to matter, since a detachment with
    // no enemy near may do nothing, and the move below would then fail for another reason.
    ASSERT_LE(engine.AIEnemyDistance(5, 1), 12);
    Cursor(5, 1);
    ASSERT_TRUE(engine.SkirmisherAction(detachment, path));
    EXPECT_EQ(rulesbattle::HexesOf(path), (std::vector<HexPos>{{5, 1}, {5, 2}, {5, 3}, {5, 4}}));
    EXPECT_EQ(engine._moveReport, "Moving units at (5, 1)\n    1er Ligne\nto hex at (5, 4)");
    EXPECT_EQ(Stack(5, 1).Count(), 0);
    EXPECT_TRUE(Record::IsSkirmisher(At(5, 4, 1)));
}

// The cavalry is 4 hexes away and the screen stands in the open. Forest lies 2 hexes above at (5,
// 3) and 4 above at (5, 1); the nearer one is taken and the move ends there, although the farther
// one would put more distance between them.
TEST_F(Skirmishers, SkirmishersInTheOpenFallBackFromCavalryToTheNearestCover)
{
    engine.SetTerrain(5, 3, TerrainType::Forest);
    engine.SetTerrain(5, 1, TerrainType::Forest);
    UnitState& screen = Put("Tirailleurs", 5, 5, UnitFlag::Skirmishers | UnitFlag::Travel | UnitFlag::DetachmentParent);
    Put("Horse Regiment", 5, 9);
    Cursor(5, 5);
    ASSERT_TRUE(engine.SkirmisherAction(screen, path));
    EXPECT_EQ(rulesbattle::HexesOf(path), (std::vector<HexPos>{{5, 5}, {5, 4}, {5, 3}}));
    EXPECT_EQ(Stack(5, 3).Count(), 1);
}
