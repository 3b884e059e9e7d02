// The computer opponent's cavalry charges: the odds a target needs, which hexes are never
// targets, flanks and isolated targets, the claims, and the riders that drop out.
#include "ScreenBattle.h"

#include "Callbackk.h"
#include "FireBattle.h"

#include "HexGeometry.h"
#include "RecordTraits.h"

#include <gtest/gtest.h>

#include <cmath>

using screenbattle::ScreenBattle;

namespace {

// The fixture puts riders of side 0 at (5, 2), marks enemy hexes as seen and asks the engine for a
// charge target. An empty HexPos() is the answer for no target, and the same value stands for no
// claim. The tests follow a charge in its own order: the odds, the choice of a target with its
// route in path, the declaration and ride in ExecuteCharge, and last ChargeScan, which reaches the
// same results from an order alone.
class Charges : public ScreenBattle {
public:
    // French cavalry at (5, 2) facing down, the enemy hex at (5, 2 + distance) seen by the
    // French.
    UnitState& Rider(const std::string& name = "1er Cuirassiers", int x = 5, int y = 2)
    {
        return Put(name, x, y, 0, Direction::Down);
    }
    // The mark 1 in the table of side 0 is what makes the hex a candidate, for ChooseChargeTarget
    // passes over a hex marked 0 or 2. A unit that should stay hidden from the riders is placed
    // with Put instead.
    UnitState& Enemy(const std::string& name, int x, int y, unsigned flags = 0, Direction facing = Direction::Up)
    {
        UnitState& record = Put(name, x, y, flags, facing);
        engine._spotted[0][x][y] = 1;
        return record;
    }
    // The hex beside (x, y) in the direction.
    static HexPos Beside(int x, int y, Direction d)
    {
        // The neighbour comes back through n and the success as the result, so the check keeps a
        // failed lookup from being used as a real hex.
        HexPos n;
        EXPECT_TRUE(Neighbour(d, x, y, n));
        return n;
    }
    HexPos Choose(const UnitState& rider, int strength, int kind, int x = 5, int y = 2)
    {
        // The objective lies straight ahead of riders facing down. The strength is an argument of
        // its own and is not read from the rider here, which lets a test try an attack of 1 or
        // 100000 without touching the unit.
        const AIOrder order = Order(kind, HexPos(5, 11));
        return engine.ChooseChargeTarget(x, y, strength, rider, order, path);
    }
};

} // namespace

// ---- The odds ----

TEST_F(Charges, TheOddsRatioStartsAtTheMeanAttackOverTheMeanDefenceMultiplier)
{
    EXPECT_DOUBLE_EQ(engine.ChargeOddsRatio(), 100.0 / 60.0);
    // With both defence multipliers at zero the mean is zero too and cannot be a divisor; the
    // ratio is then 1.
    engine._parameters._defenseLow = engine._parameters._defenseHigh = 0.0;
    EXPECT_DOUBLE_EQ(engine.ChargeOddsRatio(), 1.0);
}

TEST_F(Charges, ATargetNeedsTheGreaterOfTheOddsRatioAndTheOrdersNeed)
{
    // Mounted cavalry is no target of a charge's factor: the attack is the riders' strength.
    struct Case {
        const char* what;
        int kind;
        int distance;
        bool engaged;
        double need; // times the defence that the attack must pass
    };
    const Case cases[] = {
        {"attack, 2 hexes", AIOrderKind::Attack, 2, false, 100.0 / 60.0},               // need 1.6 < ratio
        {"attack, 3 hexes", AIOrderKind::Attack, 3, false, 1.7},                        // 1.4 + 3 x 0.1
        {"defend, 2 hexes", AIOrderKind::Defend, 2, false, 2.1},                        // 1.7 + 2 x 0.2
        {"attack, engaged, 2 hexes", AIOrderKind::Attack, 2, true, 100.0 / 60.0 - 0.3}, // need 1.3
        {"defend, engaged, 4 hexes", AIOrderKind::Defend, 4, true, 2.2},                // 1.7 + 0.8 - 0.3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        UnitState& rider = Rider();
        // The regiment that has fought is a second one in the hex, not the rider handed to
        // ChooseChargeTarget: the easing comes from the stack.
        if (c.engaged)
            Put("2e Cuirassiers", 5, 2, UnitFlag::FoughtThisTurn, Direction::Down);
        Enemy("Horse Regiment", 5, 2 + c.distance);
        // An unseen neighbour keeps the target from being isolated.
        Put("Second Foot", 5, 3 + c.distance);
        const int defence = engine.DefenderForceOf(5, 2 + c.distance);
        ASSERT_GT(defence, 0);
        // The attack must be strictly greater than need times defence, so this is the largest
        // attack still refused. With a defence of 100 and a need of 1.7, 170 is refused and 171 is
        // taken. The small addend keeps a product that should be whole, but comes out a hair
        // below, from being floored one too low.
        const int refused = static_cast<int>(std::floor(c.need * defence + 1e-9));
        EXPECT_EQ(Choose(rider, refused, c.kind), HexPos()) << "attack " << refused << " defence " << defence;
        EXPECT_EQ(Choose(rider, refused + 1, c.kind), HexPos(5, 2 + c.distance))
            << "attack " << refused + 1 << " defence " << defence;
    }
}

TEST_F(Charges, ChargingCavalryMultipliesItsAttackAndHalvesAFlankedDefence)
{
    UnitState& rider = Rider();
    // Infantry in line facing away: a flank charge at three times the riders' strength
    // against half the defence.
    Enemy("Foot Regiment", 5, 4, 0, Direction::Down);
    // As in the test before, a neighbour keeps the target from being isolated, so that the flank
    // alone changes the sum.
    Put("Second Foot", 5, 5);
    const int half = engine.DefenderForceOf(5, 4) / 2;
    const double need = 100.0 / 60.0;
    // The threshold is divided by 3 because the engine triples the attack. With a defence of 300,
    // half is 150 and the product 250: an attack of 83 counts as 249 and is refused, 84 counts as
    // 252 and is taken.
    const int refused = static_cast<int>(std::floor(need * half / 3 + 1e-9));
    EXPECT_EQ(Choose(rider, refused, AIOrderKind::Attack), HexPos());
    EXPECT_EQ(Choose(rider, refused + 1, AIOrderKind::Attack), HexPos(5, 4));
}

TEST_F(Charges, TheEasingOfAnEngagedAttackerHoldsForEachHexAlone)
{
    // Two targets two hexes away; the first one looked at (column 4) is far too strong. The
    // second needs max(ratio - 0.3, 1.3) = 1.367 times its defence whether or not the first
    // was looked at before it.
    UnitState& rider = Rider();
    Put("2e Cuirassiers", 5, 2, UnitFlag::FoughtThisTurn, Direction::Down);
    UnitState& second = Enemy("Horse Regiment", 5, 4);
    second.strength = 100;
    Put("Second Foot", 5, 5);
    const int defence = engine.DefenderForceOf(5, 4);
    const int attack = static_cast<int>(std::floor((100.0 / 60.0 - 0.3) * defence + 1e-9));
    // The attack has to lie between the two eased limits, 1.3 and 1.367 times the defence. With a
    // defence of 100 it is 136. If the 0.3 were taken off the ratio a second time for the second
    // hex, the limit would drop to 1.3 and 136 would wrongly pass.
    ASSERT_GT(attack, 1.3 * defence);
    EXPECT_EQ(Choose(rider, attack, AIOrderKind::Attack), HexPos());
    // The strong target must really be weighed for the test to mean something, so it has to stand
    // inside the riders' front and within reach.
    ASSERT_TRUE(IsInArc(5, 2, Direction::Down, 4, 4));
    ASSERT_EQ(HexDistance(5, 2, 4, 4), 3);
    Enemy("Foot Regiment", 4, 4, 0, Direction::Up);
    Put("Light Company", 4, 5);
    EXPECT_EQ(Choose(rider, attack, AIOrderKind::Attack), HexPos());
}

TEST_F(Charges, WeighingTargetsLeavesTheCurrentMeleeAlone)
{
    UnitState& rider = Rider();
    Enemy("Foot Regiment", 5, 4);
    // These values belong to no melee on the map, so a write to the current melee while the odds
    // are weighed would show up below.
    engine._melee.defendingHex = HexPos(1, 1);
    engine._melee.defenderForce = 77;
    engine._melee.attackerForce = 99;
    engine._melee.defenderSeed = 5;
    Choose(rider, 1000, AIOrderKind::Attack);
    EXPECT_EQ(engine._melee.defendingHex, HexPos(1, 1));
    EXPECT_EQ(engine._melee.defenderForce, 77);
    EXPECT_EQ(engine._melee.attackerForce, 99);
    EXPECT_EQ(engine._melee.defenderSeed, 5u);
}

// A strength of 100000 takes the odds out of the question, so each case is refused for its own
// reason. Targets are taken from 2 to 4 hexes away: (5, 3) is 1 hex off and (5, 7) is 5.
TEST_F(Charges, SomeHexesAreNeverTargets)
{
    struct Case {
        const char* what;
        HexPos at;
        int spotted;
        unsigned flags;
        bool claimed;
    };
    const Case cases[] = {
        {"adjacent", HexPos(5, 3), 1, 0, false},
        {"beyond the cavalry radius", HexPos(5, 7), 1, 0, false},
        {"behind the riders' front", HexPos(5, 0), 1, 0, false},
        {"not seen", HexPos(5, 4), 0, 0, false},
        {"only in contact", HexPos(5, 4), 2, 0, false},
        {"only uncrewed guns", HexPos(5, 4), 1, UnitFlag::Uncrewed, false},
        {"claimed already", HexPos(5, 4), 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        UnitState& rider = Rider();
        // Put is used in place of Enemy because the case sets the spotting mark itself. The case
        // with a flag needs a battery, since the flag is for guns without crew.
        Put(c.flags ? "Foot Battery" : "Light Company", c.at.x, c.at.y, c.flags);
        engine._spotted[0][c.at.x][c.at.y] = c.spotted;
        if (c.claimed)
            engine.SetClaim(c.at.x, c.at.y, HexPos(5, 3));
        EXPECT_EQ(Choose(rider, 100000, AIOrderKind::Attack), HexPos());
    }
}

TEST_F(Charges, SkirmishersTwoHexesAwayAreTakenUnderAttackOrdersWhateverTheOdds)
{
    UnitState& rider = Rider();
    Enemy("Foot Regiment", 5, 4, UnitFlag::Skirmishers | UnitFlag::Travel);
    Put("Second Foot", 5, 5);
    // An attack of 1 could not pass the odds, so the answer can only come from the rule for
    // skirmishers. The same attack under Defend orders finds nothing.
    EXPECT_EQ(Choose(rider, 1, AIOrderKind::Attack), HexPos(5, 4));
    EXPECT_FALSE(rulesbattle::HexesOf(path).empty());
    path.Clear();
    EXPECT_EQ(Choose(rider, 1, AIOrderKind::Defend), HexPos());
    // Not in a Chateau.
    engine.SetTerrain(5, 4, TerrainType::Chateau);
    EXPECT_EQ(Choose(rider, 1, AIOrderKind::Attack), HexPos());
}

TEST_F(Charges, TheShortestRouteWinsAndFillsThePath)
{
    UnitState& rider = Rider();
    Enemy("Light Company", 5, 5);
    Enemy("Foot Battery", 5, 4, 0, Direction::Down);
    Put("Second Foot", 8, 8);
    EXPECT_EQ(Choose(rider, 100000, AIOrderKind::Attack), HexPos(5, 4));
    // The route from ChooseChargeTarget runs from the riders' hex up to and including the target.
    // ExecuteCharge, by contrast, leaves a path that stops one hex short.
    const auto hexes = rulesbattle::HexesOf(path);
    ASSERT_FALSE(hexes.empty());
    EXPECT_EQ(hexes.front(), HexPos(5, 2));
    EXPECT_EQ(hexes.back(), HexPos(5, 4));
}

// ---- Flanks, isolation, claims ----

TEST_F(Charges, AFlankChargeComesFromOutsideEveryFrontAndNeverAtASquare)
{
    struct Case {
        Direction facing;
        unsigned flags;
        bool flank;
    };
    // The charge comes from (5, 2), straight above the target at (5, 4).
    const Case cases[] = {
        {Direction::Down, 0, true},
        {Direction::Up, 0, false},
        {Direction::UpLeft, 0, false}, // the wedge of Up-Left holds the ray Up
        {Direction::Down, UnitFlag::Square, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.facing.Name().Text() << " flags " << c.flags);
        Fresh();
        Put("Foot Regiment", 5, 4, c.flags, c.facing);
        EXPECT_EQ(engine.IsFlankCharge(5, 4, 5, 2), c.flank);
    }
    Fresh();
    // The hex is empty after Fresh. With no unit there is no front that could hold the attacker,
    // so the answer is true; callers have to know by other means that a target stands there.
    EXPECT_TRUE(engine.IsFlankCharge(5, 4, 5, 2));
}

// The units around are added one by one. A wagon is no combat unit and a French regiment is no
// friend of the target, so neither ends the isolation; the second enemy regiment does.
TEST_F(Charges, ATargetIsIsolatedWithoutFriendlyCombatUnitsAround)
{
    Put("Foot Regiment", 5, 5);
    EXPECT_TRUE(engine.IsIsolatedTarget(5, 5));
    Put("Supply Wagon", 5, 6);
    EXPECT_TRUE(engine.IsIsolatedTarget(5, 5));
    const HexPos right = Beside(5, 5, Direction::UpRight);
    Put("1er Ligne", right.x, right.y);
    EXPECT_TRUE(engine.IsIsolatedTarget(5, 5));
    const HexPos left = Beside(5, 5, Direction::DownLeft);
    Put("Second Foot", left.x, left.y);
    EXPECT_FALSE(engine.IsIsolatedTarget(5, 5));
    // An empty hex is not isolated, although nothing stands around it.
    EXPECT_FALSE(engine.IsIsolatedTarget(8, 8));
}

TEST_F(Charges, ClaimsNearCountsOtherClaimedHexesWithinTheRadius)
{
    engine.SetClaim(5, 5, HexPos(5, 4));
    engine.SetClaim(5, 8, HexPos(5, 7));
    engine.SetClaim(5, 9, HexPos(5, 10));
    // The hex asked about is left out and the radius is inclusive. From (5, 5) the claim on (5, 8)
    // is 3 hexes away and counts, while (5, 9) is 4 away. From (5, 6) the three claims lie 1, 2
    // and 3 hexes away.
    EXPECT_EQ(engine.ClaimsNear(5, 5, 3), 1);
    EXPECT_EQ(engine.ClaimsNear(5, 6, 3), 3);
    EXPECT_EQ(engine.ClaimsNear(0, 0, 3), 0);
    // A hex off the map reads as unclaimed, so callers may ask about neighbours across the edge.
    EXPECT_EQ(engine.Claim(-1, 3), HexPos());
}

TEST_F(Charges, AClaimedTargetIsLeftToTheStackThatClaimedIt)
{
    UnitState& rider = Rider();
    Enemy("Light Company", 5, 4);
    Put("Second Foot", 8, 8);
    EXPECT_EQ(Choose(rider, 100000, AIOrderKind::Attack), HexPos(5, 4));
    engine.SetClaim(5, 4, HexPos(5, 3));
    UnitState& other = Rider("2e Cuirassiers", 4, 2);
    EXPECT_EQ(Choose(other, 100000, AIOrderKind::Attack, 4, 2), HexPos());
}

// ---- The riders ----

TEST_F(Charges, ChargeStrengthCountsFreshRidersOfOneFacing)
{
    Rider("1er Cuirassiers");
    Rider("2e Cuirassiers").flags |= UnitFlag::Disordered;
    Rider("1er Hussards").movementUsed = 2;
    Rider("2e Hussards");
    Put("3e Ligne", 5, 2, 0, Direction::Down);
    // Two regiments of 300 count. The disordered one, the one that has already moved and the
    // infantry are left out.
    EXPECT_EQ(engine.ChargeStrength(5, 2, Direction::Down), 600);
    // Positions in a stack start at 1, so this is the 2e Hussards. Exhausted riders drop out of
    // the sum, which falls from 600 to 300.
    At(5, 2, 4).fatigue = 100000;
    EXPECT_EQ(engine.ChargeStrength(5, 2, Direction::Down), 300);
    EXPECT_EQ(engine.ChargeStrength(5, 2, Direction::Up), 0);
}

// Disordered and routed units are counted together, and exactly a quarter is not enough: 1 of 4
// rides on, 2 of 4 does not. With no units the answer is false.
TEST_F(Charges, MostlyDisorderedIsMoreThanAQuarterOfTheUnits)
{
    struct Case {
        int units;
        int disordered;
        int routed;
        bool mostly;
    };
    const Case cases[] = {{4, 1, 0, false}, {4, 2, 0, true}, {4, 0, 2, true}, {3, 1, 0, true}, {0, 0, 0, false}};
    const char* const riders[] = {"1er Cuirassiers", "2e Cuirassiers", "1er Hussards", "2e Hussards"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.disordered + c.routed << " of " << c.units);
        Fresh();
        Put("Col. Premier", 5, 2);
        // The leader takes position 1 and is selected too, but does not count as a unit. In the
        // case of 1 in 3 he would make it 1 in 4, which is no longer more than a quarter.
        int positions[5] = {1};
        int count = 1;
        for (int i = 0; i < c.units; ++i) {
            unsigned flags = i < c.disordered ? UnitFlag::Disordered : 0u;
            flags |= i >= c.disordered && i < c.disordered + c.routed ? UnitFlag::Routed : 0u;
            Rider(riders[i]).flags |= flags;
            positions[count++] = i + 2;
        }
        EXPECT_EQ(engine.MostlyDisordered(5, 2, positions, count), c.mostly);
    }
}

TEST_F(Charges, DisorderedAndRoutedRidersDropOutKeepingTheOthersInOrder)
{
    Put("Col. Premier", 5, 2);
    Rider("1er Cuirassiers").flags |= UnitFlag::Disordered;
    Rider("2e Cuirassiers");
    Rider("1er Hussards").flags |= UnitFlag::Routed;
    Rider("2e Hussards");
    // The selection is out of stack order on purpose. Positions 2 and 4 are disordered and routed;
    // the rest close up in place as 5, 3, 1, with the leader kept and count reduced.
    int positions[] = {5, 2, 4, 3, 1};
    int count = 5;
    engine.DropDisordered(5, 2, positions, count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(std::vector<int>(positions, positions + count), (std::vector<int>{5, 3, 1}));
}

TEST_F(Charges, AChargeTheRulesRefuseIsNotRiddenNorClaimed)
{
    // Cavalry that has moved cannot charge in the same turn.
    UnitState& rider = Rider();
    Enemy("Light Company", 5, 4);
    rider.movementUsed = 1;
    // Choosing a target does not look at the movement already used. The rules are applied in
    // ExecuteCharge, so a chosen target can still be refused there.
    ASSERT_EQ(Choose(rider, 100000, AIOrderKind::Attack), HexPos(5, 4));
    int positions[] = {1};
    // A leftover hex shows that ExecuteCharge empties the path even when it fails, so the caller
    // is not left with an old route.
    path.Append(HexPos(1, 1));
    EXPECT_FALSE(engine.ExecuteCharge(positions, 1, 5, 2, 5, 4, path));
    EXPECT_TRUE(rulesbattle::HexesOf(path).empty());
    EXPECT_FALSE(Record::IsCharging(At(5, 2, 1)));
    EXPECT_EQ(engine.Claim(5, 4), HexPos());
    EXPECT_EQ(Stack(5, 2).Count(), 1);
}

TEST_F(Charges, TheRideEndsNextToTheTargetAndClaimsIt)
{
    Rider();
    Put("Col. Premier", 5, 2);
    Enemy("Foot Regiment", 5, 5);
    // The selection holds the cavalry alone, yet the leader arrives with it and is named in the
    // report.
    int positions[] = {1};
    ASSERT_TRUE(engine.ExecuteCharge(positions, 1, 5, 2, 5, 5, path));
    EXPECT_EQ(rulesbattle::HexesOf(path), (std::vector<HexPos>{{5, 2}, {5, 3}, {5, 4}}));
    EXPECT_EQ(engine.Claim(5, 5), HexPos(5, 4));
    EXPECT_EQ(engine._moveReport, "Moving units at (5, 2)\n    1er Cuirassiers\n    Col. Premier\nto hex at (5, 4)");
    // The brigade's leader rode with the charge.
    EXPECT_EQ(Names(5, 4), (std::vector<std::string>{"1er Cuirassiers", "Col. Premier"}));
    EXPECT_TRUE(Record::IsCharging(At(5, 4, 1)));
    EXPECT_EQ(Stack(5, 2).Count(), 0);
}

// ---- The scan ----

TEST_F(Charges, TheScanChargesOnceWithTheFreshRidersOfOneFacingThenEnds)
{
    // Two regiments facing down and one facing up stand 3 hexes above the enemy.
    Rider("1er Cuirassiers");
    Rider("2e Cuirassiers");
    Put("1er Hussards", 5, 2, 0, Direction::Up);
    Rider("2e Hussards").movementUsed = 1;
    Enemy("Light Company", 5, 5);
    AIOrder& order = Work(Order(AIOrderKind::Attack, HexPos(5, 11)));
    ASSERT_TRUE(engine.ChargeScan(order, path));
    EXPECT_EQ(rulesbattle::HexesOf(path), (std::vector<HexPos>{{5, 2}, {5, 3}, {5, 4}}));
    EXPECT_EQ(Names(5, 4), (std::vector<std::string>{"1er Cuirassiers", "2e Cuirassiers"}));
    EXPECT_EQ(engine.Claim(5, 5), HexPos(5, 4));
    // After a charge the scan stays pending, so that it is called again for further riders. It is
    // cleared by the call that finds nothing to charge.
    EXPECT_TRUE(engine._chargeScanPending);
    // The target is claimed and the riders have moved: nothing more charges.
    path.Clear();
    EXPECT_FALSE(engine.ChargeScan(order, path));
    EXPECT_FALSE(engine._chargeScanPending);
    EXPECT_TRUE(rulesbattle::HexesOf(path).empty());
}

TEST_F(Charges, NoScanChargesFromFarOrWithDisorderedOrFixedCavalry)
{
    struct Case {
        const char* what;
        unsigned flags;
        int enemyRow;
    };
    // The last two cases stand 3 hexes away, a distance from which the scan does charge, so the
    // flag alone holds the riders back.
    const Case cases[] = {
        {"the enemy 5 hexes away", 0, 7},
        {"disordered", UnitFlag::Disordered, 5},
        {"fixed", UnitFlag::Fixed, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Rider().flags |= c.flags;
        Enemy("Light Company", 5, c.enemyRow);
        AIOrder& order = Work(Order(AIOrderKind::Attack, HexPos(5, 11)));
        EXPECT_FALSE(engine.ChargeScan(order, path));
        EXPECT_EQ(Stack(5, 2).Count(), 1);
    }
}

// ---- Opportunity fire at the declaration ----

namespace {

// Stands in for the window's display of opportunity fire: the first fire disorders the
// first riders of the hex.
struct FireDisplay {
    ScreenBattle* battle = nullptr;
    int disorders = 0;
    int calls = 0;
    void Show()
    {
        // Later calls change nothing, so the number of disordered riders stays as the case sets it
        // however many shots are displayed.
        if (calls++ == 0)
            for (int p = 1; p <= disorders; ++p)
                battle->At(5, 2, p).flags |= UnitFlag::Disordered;
    }
};

} // namespace

TEST_F(Charges, OpportunityFireAtTheDeclarationStopsAMostlyDisorderedCharge)
{
    struct Case {
        int disordered;
        bool rides;
    };
    // Two of four is more than a quarter and stops the charge; one of four is exactly a quarter
    // and lets it go on.
    const Case cases[] = {{2, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.disordered << " of 4 riders disordered");
        Fresh();
        rulesbattle::SetFireBattle(engine);
        // Room for four regiments of horse in one move.
        engine._parameters._maxCounters = 24;
        engine._parameters._maxStacking = 6000;
        OfferFireInOrderFound();
        for (const char* name : {"1er Cuirassiers", "2e Cuirassiers", "1er Hussards", "2e Hussards"})
            Rider(name);
        // A committed leader in the hex makes the fire of an adjacent enemy certain.
        Put("Col. Premier", 5, 2, UnitFlag::Committed);
        // The firer stands next to the riders and faces them, with both sides seeing each other.
        // The target of the charge is a different regiment, 3 hexes away.
        const HexPos firer = Beside(5, 2, Direction::UpRight);
        Put("Foot Regiment", firer.x, firer.y, 0, Direction::DownLeft);
        engine._spotted[1][5][2] = 1;
        engine._spotted[0][firer.x][firer.y] = 1;
        Enemy("Second Foot", 5, 5);
        FireDisplay display{this, c.disordered};
        ClassCallbackk<FireDisplay> callback(&display, &FireDisplay::Show);
        engine._tripFireCallback = &callback;
        int positions[] = {1, 2, 3, 4};
        const bool acted = engine.ExecuteCharge(positions, 4, 5, 2, 5, 5, path);
        // The callback and the display are locals of this loop. The engine must let go of them
        // before the first ASSERT, which may leave the test early.
        engine._tripFireCallback = nullptr;
        // A charge given up under fire also reports true, because the hex has changed and has to
        // be shown.
        ASSERT_TRUE(acted);
        ASSERT_GE(display.calls, 1);
        if (!c.rides) {
            EXPECT_TRUE(Record::IsCharging(At(5, 2, 2)));
            // Its riders are done for the phase: no later scan sends them off.
            EXPECT_TRUE(At(5, 2, 2).flags2 & UnitFlag2::Moving);
            // Declared and shot at, then given up: the hex changed and is listed alone.
            EXPECT_EQ(rulesbattle::HexesOf(path), std::vector<HexPos>{HexPos(5, 2)});
            EXPECT_EQ(engine._moveReport,
                      "Moving units at (5, 2)\n    1er Cuirassiers\n    2e Cuirassiers\n"
                      "    1er Hussards\n    2e Hussards\nto hex at (5, 2)");
            // The four riders and the leader are all still in the hex, and the target stays
            // unclaimed for another stack.
            EXPECT_EQ(Stack(5, 2).Count(), 5);
            EXPECT_EQ(engine.Claim(5, 5), HexPos());
            continue;
        }
        // The disordered rider drops out after the first hex; the others ride on.
        EXPECT_EQ(rulesbattle::HexesOf(path), (std::vector<HexPos>{{5, 2}, {5, 3}, {5, 4}}));
        EXPECT_EQ(Names(5, 3), std::vector<std::string>{"1er Cuirassiers"});
        EXPECT_EQ(engine.Claim(5, 5), HexPos(5, 4));
    }
}
