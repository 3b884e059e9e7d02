// The computer opponent's order planning: unit values, objective ratings and choices, orders
// from the postures, the planning queue with scripts and command-control leaders, the
// distribution of orders and reserves over flank hexes, arrivals, withdrawals and
// counterattacks; and a whole planning pass over the battle the game ships.
#include "CompoundItem.h"
#include "Control.h"
#include "ControlView.h"
#include "GameMath.h"
#include "Logging.h"
#include "OptionalRule.h"
#include "RandomGlobals.h"
#include "RulesBattle.h"
#include "Sides.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using rulesbattle::BritishSlot;
using rulesbattle::FrenchSlot;

// A corps of two divisions: the first of five infantry brigades, the second of a cavalry and
// a gun brigade; one British brigade.
const char* const PlanningOob =
    "2\n"
    "French C Ier Corps\n"
    "\tBegin\n"
    "\tL 4 3 0 Gen. Corps\n"
    "\tD 1re Division\n"
    "\t\tBegin\n"
    "\t\tL 3 2 0 Gen. Premier\n"
    "\t\tB 1re Brigade\n"
    "\t\t\tBegin\n"
    "\t\t\tL 2 3 0 Col. Un\n"
    "\t\t\tU 600 4 I M 0 1 1er Ligne\n"
    "\t\t\tEnd\n"
    "\t\tB 2e Brigade\n"
    "\t\t\tBegin\n"
    "\t\t\tL 2 3 0 Col. Deux\n"
    "\t\t\tU 600 4 I M 0 1 2e Ligne\n"
    "\t\t\tEnd\n"
    "\t\tB 3e Brigade\n"
    "\t\t\tBegin\n"
    "\t\t\tL 2 3 0 Col. Trois\n"
    "\t\t\tU 600 4 I M 0 1 3e Ligne\n"
    "\t\t\tEnd\n"
    "\t\tB 4e Brigade\n"
    "\t\t\tBegin\n"
    "\t\t\tL 2 3 0 Col. Quatre\n"
    "\t\t\tU 600 4 I M 0 1 4e Ligne\n"
    "\t\t\tEnd\n"
    "\t\tB 5e Brigade\n"
    "\t\t\tBegin\n"
    "\t\t\tL 2 3 0 Col. Cinq\n"
    "\t\t\tU 600 4 I M 0 1 5e Ligne\n"
    "\t\t\tEnd\n"
    "\t\tEnd\n"
    "\tD 2e Division\n"
    "\t\tBegin\n"
    "\t\tL 3 2 0 Gen. Second\n"
    "\t\tB Cavalerie\n"
    "\t\t\tBegin\n"
    "\t\t\tL 2 3 0 Col. Cheval\n"
    "\t\t\tU 300 5 H S 0 4 1er Cuirassiers\n"
    "\t\t\tEnd\n"
    "\t\tB Artillerie\n"
    "\t\t\tBegin\n"
    "\t\t\tU 8 4 A C 0 10 Batterie a pied\n"
    "\t\t\tEnd\n"
    "\t\tEnd\n"
    "\tEnd\n"
    "British B Line Brigade\n"
    "\tBegin\n"
    "\tL 2 2 0 Col. Test\n"
    "\tU 550 4 I M 0 3 Foot Regiment\n"
    "\tU 300 4 H S 0 4 Horse Regiment\n"
    "\tEnd\n";

// The five infantry brigades of the 1re Division in the order the order of battle lists them.
// Tests place the n-th one at a column computed from n, so the order here decides where each
// brigade stands.
const std::vector<std::string> Brigades = {"1re Brigade", "2e Brigade", "3e Brigade", "4e Brigade", "5e Brigade"};

// A seed of the global linear generator whose next draw satisfies the test.
int SeedWhoseDrawIs(const std::function<bool(double)>& wanted)
{
    // The search has no upper limit, so the condition must be one that some draw can meet; an
    // impossible one would loop for ever.
    for (int seed = 1;; ++seed) {
        SeedRandom(seed, false);
        if (wanted(RandomNumber(false))) {
            // Testing the draw has used it up. Seeding again puts the generator back, so that the
            // next draw in the engine under test is the one just accepted.
            SeedRandom(seed, false);
            return seed;
        }
    }
}

// Fixture for the planning steps on a bare map. A test either sets objectives on the map and has
// the engine rate them, or appends finished entries to the engine's list and so decides ratings
// and contested flags itself. Orders in these tests come from the current groups, so troops are
// placed before RefreshGroups is called.
class ControlPlanning : public rulesbattle::RulesBattle<ControlView> {
public:
    void SetUp() override
    {
        Build(40, 40, PlanningOob);
        // The engine is itself a Date; the cast assigns only that part of it and sets the clock to
        // noon, the time against which script entries are compared.
        static_cast<Date&>(engine) = Date(1815, 6, 18, 12, 0);
        // Side 0 is the French side here: the tests pass 0 where a side is asked for and
        // FrenchSlot where a nation is, and the two have to agree.
        engine._side = 0;
        engine._phase = MovementPhase;
        // The flank tests depend on the brigade distance of 4, from which the frontage of 6 hexes
        // is worked out.
        engine._parameters._commandDistance[CommandBrigade][FrenchSlot] = 4;
        engine._parameters._commandDistance[CommandDivision][FrenchSlot] = 8;
        // A fixed seed makes choices that draw a random number come out the same in every run.
        SeedRandom(4711, false);
    }

    // Puts an objective on the map, where RateObjectives finds it. One test passes a value of 0 to
    // stand for a side that holds no objective.
    void Objective(int x, int y, int value, int slot) { engine.SetObjective(x, y, ObjectiveHex{value, slot, false}); }

    // Builds an entry for the planning list without touching the map. The rating, the scaled value
    // and the contested flag are given by the caller instead of being computed from the troops
    // nearby.
    ObjectiveEntry Entry(int x, int y, int slot, double normalised, bool contested, int rating = 0)
    {
        ObjectiveEntry entry;
        entry.objective = ObjectiveHex{1, slot, false};
        entry.hex = HexPos(x, y);
        entry.normalised = normalised;
        entry.contested = contested;
        entry.rating = rating;
        return entry;
    }

    // A brigade's leader and unit at the hex.
    void PutBrigade(const std::string& brigade, int x, int y)
    {
        // The cast is unchecked, so the name must be that of a formation and not of a unit or
        // leader. Children are put one after another in the same hex, in their order in the
        // formation; Artillerie has no leader and yields its battery alone.
        const Item* item = ItemNamed(brigade);
        for (const auto& child : static_cast<const CompoundItem*>(item)->Children())
            Put(child->Name().Text(), x, y);
    }

    AIOrder OrderOf(const std::string& name, int kind, HexPos objective)
    {
        // Starting from the engine's own order fills in what belongs to the group, such as its
        // leader's hex; only the kind and the objective are then replaced. Groups should be
        // refreshed beforehand if the order is to reflect troops just placed.
        AIOrder order = engine.OrderFor(ItemNamed(name));
        order.SetTarget(kind, objective.x, objective.y, 0);
        return order;
    }
    // A French brigade near its own objective, a British regiment beside the other.
    void FacingObjectives()
    {
        PutBrigade("1re Brigade", 10, 10);
        Put("Foot Regiment", 30, 30);
        Objective(12, 12, 5, FrenchSlot);
        Objective(30, 31, 5, BritishSlot);
    }

    // Null when the formation has no stored order, which the queue tests use to tell whether it
    // has been planned.
    const AIOrder* Stored(const std::string& name) { return engine._orders.FindOrder(ItemNamed(name)); }

    std::vector<HexPos> Objectives(const XCList<AIOrder>& orders)
    {
        // Keeps the order of the list, so that tests can compare which target was handed out
        // first.
        std::vector<HexPos> hexes;
        for (const auto* node = orders.First(); node; node = node->_next)
            hexes.push_back(node->_item.objective);
        return hexes;
    }
};

// ---- Values, ratings and objective choices ----

TEST_F(ControlPlanning, AUnitIsWorthItsMenHalvedForDisorderAndForFatigue)
{
    // A gun counts as 25 men: 6 guns give 150. The halvings add up, so 600 men in disorder with
    // fatigue 300 give 600 / 2 / 2 = 150. Division drops the remainder, as 601 in disorder gives
    // 300. Routed troops, an uncrewed battery and a fatigue of 600 give 0 whatever the strength.
    const struct {
        const char* name;
        int strength;
        unsigned flags;
        int fatigue;
        int value;
    } cases[] = {
        {"1er Ligne", 500, 0, 0, 500},
        {"1er Ligne", 500, UnitFlag::Routed, 0, 0},
        {"Batterie a pied", 6, UnitFlag::Uncrewed, 0, 0},
        {"1er Ligne", 500, 0, 600, 0},
        {"Batterie a pied", 6, 0, 0, 150},
        {"1er Ligne", 600, UnitFlag::Disordered, 300, 150},
        {"1er Ligne", 601, UnitFlag::Disordered, 0, 300},
    };
    for (const auto& c : cases) {
        UnitState unit(ItemNamed(c.name));
        unit.strength = c.strength;
        // The flags are added to those the unit receives from its item, not put in their place.
        unit.flags |= c.flags;
        unit.fatigue = c.fatigue;
        EXPECT_EQ(ControlView::UnitValue(unit), c.value) << c.name << " " << c.strength;
    }
}

TEST_F(ControlPlanning, AnObjectiveIsRatedByTheBalanceOfForcesAroundIt)
{
    // Troops of the side being rated count for an objective and the enemy's against it, whoever
    // holds the objective. For the British one that is 600 - 550 - 150 = -100, the disordered
    // horse counting half of its 300. The 2e Ligne, 15 hexes away, must not appear in the sum.
    Objective(10, 10, 5, BritishSlot);
    Objective(30, 30, 5, FrenchSlot);
    Put("1er Ligne", 10, 12);                            // 600 French, two hexes off
    Put("Foot Regiment", 10, 9);                         // 550 British
    Put("2e Ligne", 10, 25);                             // beyond the radius
    Put("Horse Regiment", 10, 10, UnitFlag::Disordered); // 150 British
    engine.RateObjectives(0);
    // Checked fatally because the lines below follow the list to its second entry without looking
    // for its end.
    ASSERT_EQ(engine._objectives.Count(), 2);
    const ObjectiveEntry& british = engine._objectives.First()->_item;
    EXPECT_EQ(british.hex, HexPos(10, 10));
    EXPECT_EQ(british.rating, 600 - 550 - 150);
    EXPECT_TRUE(british.contested);
    // The only objective of the enemy is both the lowest and the highest rated, and such a tie
    // scales to 1. The side's own objective is not scaled and stays at 0.
    EXPECT_DOUBLE_EQ(british.normalised, 1.0);
    const ObjectiveEntry& french = engine._objectives.First()->_next->_item;
    EXPECT_EQ(french.rating, 0);
    EXPECT_FALSE(french.contested);
    EXPECT_DOUBLE_EQ(french.normalised, 0.0);
}

// The brigade stands 15 hexes from the objective, too far to count by its position, but its order
// is to defend a hex two hexes from it. Its 600 men are therefore counted as if they had arrived.
TEST_F(ControlPlanning, ADefenceOrderNearAnObjectiveCountsItsTroopsFromAfar)
{
    Objective(10, 10, 5, FrenchSlot);
    PutBrigade("1re Brigade", 10, 25);
    engine.RefreshGroups();
    AIOrder defend = OrderOf("1re Brigade", AIOrderKind::Defend, HexPos(10, 12));
    engine._orders.Append(defend, 0);
    engine.RateObjectives(0);
    EXPECT_EQ(engine._objectives.First()->_item.rating, 600);

    // The stored order is changed in place, with troops and hexes left as they were. Only the kind
    // differs, so the fall from 600 to 0 shows that an attack order does not count its troops
    // ahead of time.
    engine._orders.Orders(0).First()->_item.SetTarget(AIOrderKind::Attack, 10, 12, 0);
    engine.RateObjectives(0);
    EXPECT_EQ(engine._objectives.First()->_item.rating, 0);
}

TEST_F(ControlPlanning, TheEnemysObjectivesAreScaledBetweenTheirLowestAndHighestRating)
{
    // The last entry, the French one, is left at 0.
    const struct {
        // The scale is (rating - lowest) / (highest - lowest): for -50, 0 and 50 the middle one
        // gives 50 / 100 = 0.5. With 7 and 7 the range is zero and both get 1 instead of a
        // division by zero.
        std::vector<int> enemyRatings;
        std::vector<double> normalised;
    } cases[] = {
        {{-50, 0, 50}, {0.0, 0.5, 1.0, 0.0}},
        {{7, 7}, {1.0, 1.0, 0.0}},
    };
    for (const auto& c : cases) {
        engine._objectives.Clear();
        for (const int rating : c.enemyRatings)
            engine._objectives.Append(Entry(1, 1, BritishSlot, 0.3, false, rating));
        // The French rating of 100 lies above all of the enemy's. If it widened the range, the
        // British 50 would scale to 100 / 150 and not to 1. Starting from 0.3 shows that the entry
        // is really set to 0 and not just passed over.
        engine._objectives.Append(Entry(2, 2, FrenchSlot, 0.3, false, 100));
        engine.NormaliseObjectives(0);
        std::vector<double> normalised;
        for (const auto* node = engine._objectives.First(); node; node = node->_next)
            normalised.push_back(node->_item.normalised);
        EXPECT_EQ(normalised, c.normalised);
    }
}

TEST_F(ControlPlanning, TheAttackDrawWeighsTheContestedObjectivesByARunningSumOverAllOfTheEnemys)
{
    // An uncontested objective ahead of the contested ones counts in the running sum.
    engine._objectives.Append(Entry(5, 5, BritishSlot, 1.0, false));
    // The sum is already 1.0 after the uncontested entry and 1.2 here, so a draw above 0.9 stops
    // at this one. Were the uncontested entry left out, the sum would be only 0.2 here and the
    // draw would go on to (7, 7).
    engine._objectives.Append(Entry(6, 6, BritishSlot, 0.2, true));
    engine._objectives.Append(Entry(7, 7, BritishSlot, 0.6, true));
    SeedWhoseDrawIs([](double d) { return d > 0.9; });
    EXPECT_EQ(engine.ChooseAttackObjective(0)->hex, HexPos(6, 6));

    // With the leading entry at 0 the sums are 0.2 at (6, 6) and 0.8 at (7, 7). Draws below 0.2
    // and above 0.3 fall clearly to either side of the first bound.
    engine._objectives.First()->_item.normalised = 0.0;
    SeedWhoseDrawIs([](double d) { return d < 0.2; });
    EXPECT_EQ(engine.ChooseAttackObjective(0)->hex, HexPos(6, 6));
    SeedWhoseDrawIs([](double d) { return d > 0.3; });
    EXPECT_EQ(engine.ChooseAttackObjective(0)->hex, HexPos(7, 7));
}

TEST_F(ControlPlanning, WithoutContestedObjectivesTheNearestOneIsChosen)
{
    Put("1er Ligne", 20, 20);
    Put("Foot Regiment", 2, 2);
    // Nearness decides and not the scaled value: this entry has the highest value, but (22, 19) is
    // only a few hexes from the French unit.
    engine._objectives.Append(Entry(30, 30, BritishSlot, 1.0, false));
    engine._objectives.Append(Entry(22, 19, BritishSlot, 0.5, false));
    engine._objectives.Append(Entry(25, 25, BritishSlot, 0.5, false));
    engine._objectives.Append(Entry(5, 5, FrenchSlot, 0.0, false));
    engine._objectives.Append(Entry(3, 3, FrenchSlot, 0.0, false));
    EXPECT_EQ(engine.ChooseAttackObjective(0)->hex, HexPos(22, 19));
    // A defender looks at the distance from the enemy: the French unit is nearer to (5, 5), yet
    // (3, 3) is chosen because the British stand at (2, 2). The attack of side 1 below reaches the
    // same hex from the British unit's own position.
    EXPECT_EQ(engine.ChooseDefendObjective(0)->hex, HexPos(3, 3));
    EXPECT_EQ(engine.ChooseAttackObjective(1)->hex, HexPos(3, 3));

    // An empty list gives a null pointer for both choices, so a caller has to test the result
    // before using it.
    engine._objectives.Clear();
    EXPECT_EQ(engine.ChooseAttackObjective(0), nullptr);
    EXPECT_EQ(engine.ChooseDefendObjective(0), nullptr);
}

TEST_F(ControlPlanning, TheWeakestContestedObjectiveIsDefended)
{
    // The lowest rating wins, but only among contested objectives of the side's own. The -90 is
    // uncontested and the -99 is British, which leaves -40 against -20.
    engine._objectives.Append(Entry(5, 5, FrenchSlot, 0.0, true, -20));
    engine._objectives.Append(Entry(6, 6, FrenchSlot, 0.0, false, -90));
    engine._objectives.Append(Entry(7, 7, FrenchSlot, 0.0, true, -40));
    engine._objectives.Append(Entry(8, 8, BritishSlot, 0.0, true, -99));
    EXPECT_EQ(engine.ChooseDefendObjective(0)->hex, HexPos(7, 7));
}

// ---- Orders from the postures ----

TEST_F(ControlPlanning, WithoutObjectivesEveryOrderOfAPassIsNoOrder)
{
    PutBrigade("1re Brigade", 10, 10);
    PutBrigade("Cavalerie", 12, 10);
    Put("Gen. Corps", 11, 11);
    Put("Foot Regiment", 20, 20);
    engine.SetAIPosture(FrenchSlot, AIOrderKind::Attack);
    // Prime puts the top of the side's organisation in the queue and has to come before PlanNext,
    // which works the queue off.
    engine.Prime();
    AIOrder order;
    XCList<AIOrder> subOrders;
    // False means that the pass ran to its end without an order that waits for the player; no
    // leader is under command control here, so one call plans everything.
    EXPECT_FALSE(engine.PlanNext(order, subOrders));
    EXPECT_EQ(engine._need.Count(), 0);
    const XCList<AIOrder>& stored = engine._orders.Orders(0);
    // Formations with no troops on the map are stored as well: four infantry brigades and the guns
    // were never placed, yet they are among the ten. The British brigade belongs to the other
    // side's list.
    EXPECT_EQ(stored.Count(), 10) << "the corps, its two divisions and seven brigades";
    for (const auto* node = stored.First(); node; node = node->_next) {
        EXPECT_EQ(node->_item.kind, AIOrderKind::NoOrder) << node->_item.item->Name().Text();
        EXPECT_EQ(node->_item.objective, HexPos(-1, -1));
    }
}

TEST_F(ControlPlanning, AStoredAttackOrderIsRenewedOnlyOnceItsObjectiveIsTakenAndTheEnemyHoldsAnother)
{
    FacingObjectives();
    // Each row after the first breaks one condition of the renewal: the objective is taken, the
    // posture is an attack, and the enemy still holds another objective. Where one fails, the old
    // target is kept, and the kind remains Attack even under a posture of NoOrder.
    const struct {
        const char* what;
        int posture;
        int objectiveSlot;
        bool enemyHoldsOne;
        bool renewed;
    } cases[] = {
        {"taken, the enemy holds one", AIOrderKind::Attack, FrenchSlot, true, true},
        {"not taken yet", AIOrderKind::Attack, BritishSlot, true, false},
        {"posture NoOrder", AIOrderKind::NoOrder, FrenchSlot, true, false},
        {"the enemy holds none", AIOrderKind::Attack, FrenchSlot, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine.SetAIPosture(FrenchSlot, c.posture);
        Objective(12, 12, 5, c.objectiveSlot);
        Objective(30, 31, c.enemyHoldsOne ? 5 : 0, BritishSlot);
        // The previous row's order has to go first, or OrderFor would find it while the new one is
        // being built. Ratings are renewed after the objectives change, because the choice of a
        // new target reads the list and not the map.
        engine._orders.Clear();
        engine.RefreshGroups();
        engine.RateObjectives(0);
        engine._orders.Append(OrderOf("1re Brigade", AIOrderKind::Attack, HexPos(12, 12)), 0);
        const AIOrder order = engine.OrderFor(ItemNamed("1re Brigade"));
        EXPECT_EQ(order.objective, c.renewed ? HexPos(30, 31) : HexPos(12, 12));
        EXPECT_EQ(order.kind, AIOrderKind::Attack);
    }
}

TEST_F(ControlPlanning, ANewOrderFollowsTheNationsPosture)
{
    FacingObjectives();
    const struct {
        int posture;
        int kind;
        HexPos objective;
    } cases[] = {
        {AIOrderKind::AttackExtreme, AIOrderKind::AttackExtreme, HexPos(30, 31)},
        {AIOrderKind::Attack, AIOrderKind::Attack, HexPos(30, 31)},
        {AIOrderKind::NoOrder, AIOrderKind::NoOrder, HexPos(-1, -1)},
        {AIOrderKind::Defend, AIOrderKind::Defend, HexPos(12, 12)},
        {AIOrderKind::DefendExtreme, AIOrderKind::DefendExtreme, HexPos(12, 12)},
    };
    engine.RefreshGroups();
    engine.RateObjectives(0);
    // OrderFor only returns the order and stores nothing, so each row starts without an earlier
    // order and shows the posture alone. Attacks aim at the British objective and defences at the
    // French one.
    for (const auto& c : cases) {
        engine.SetAIPosture(FrenchSlot, c.posture);
        const AIOrder order = engine.OrderFor(ItemNamed("1re Brigade"));
        EXPECT_EQ(order.kind, c.kind) << c.posture;
        EXPECT_EQ(order.objective, c.objective) << c.posture;
        EXPECT_EQ(order.leaderHex, HexPos(10, 10));
    }
    engine.SetAIPosture(FrenchSlot, AIOrderKind::Attack);
    // This brigade was never placed on the map, so it gets NoOrder even though the posture is to
    // attack and an enemy objective exists.
    EXPECT_EQ(engine.OrderFor(ItemNamed("3e Brigade")).kind, AIOrderKind::NoOrder) << "a brigade without strength";
}

// ---- The queue, scripts and command control ----

class ControlQueue : public ControlPlanning {
public:
    void SetUp() override
    {
        // The base builds the battle, so it must run before anything is placed.
        ControlPlanning::SetUp();
        Put("Gen. Corps", 10, 10);
        Put("Gen. Premier", 10, 11);
        Put("Gen. Second", 14, 11);
        // The five brigades stand side by side in columns 8 to 12 of row 13. Artillerie is left
        // off the map, but it still passes through the queue.
        for (std::size_t n = 0; n < Brigades.size(); ++n)
            PutBrigade(Brigades[n], 8 + static_cast<int>(n), 13);
        PutBrigade("Cavalerie", 14, 12);
        Put("Foot Regiment", 30, 30);
    }

    // The names of the orders at which the pass stops for the player, placing each as it came.
    std::vector<std::string> Stops()
    {
        std::vector<std::string> names;
        AIOrder order;
        XCList<AIOrder> subOrders;
        // PlanNext offers the same order again until PlaceOrder has taken it, so placing it is
        // what moves the pass on. The limit of 20 keeps a pass that never ends from hanging the
        // test.
        for (int guard = 0; guard < 20 && engine.PlanNext(order, subOrders); ++guard) {
            names.push_back(order.item->Name().Text());
            engine.PlaceOrder(order, subOrders);
        }
        return names;
    }
};

TEST_F(ControlQueue, TheQueueIsPlannedLastInFirstOutAndStopsForCommandControlLeaders)
{
    engine.SetCommandControl(0, {});
    for (const char* leader : {"Gen. Corps", "Gen. Premier", "Gen. Second"})
        engine._leaders[0].Append(ItemNamed(leader));
    // Only the corps and division leaders are under command control. Brigade orders are therefore
    // planned and stored without a stop.
    engine.Prime();

    AIOrder order;
    XCList<AIOrder> subOrders;
    ASSERT_TRUE(engine.PlanNext(order, subOrders));
    EXPECT_EQ(order.item, ItemNamed("Ier Corps"));
    EXPECT_EQ(Objectives(subOrders).size(), 2u);
    EXPECT_EQ(subOrders.First()->_item.item, ItemNamed("1re Division"));
    // The order waits in the queue until the player places it.
    EXPECT_EQ(engine._need.Count(), 1);
    // The second call returns the corps again, since the first stop left it in the queue.
    // PlaceOrder stores it and puts its two divisions in the queue.
    ASSERT_TRUE(engine.PlanNext(order, subOrders));
    EXPECT_EQ(order.item, ItemNamed("Ier Corps"));
    engine.PlaceOrder(order, subOrders);
    EXPECT_NE(Stored("Ier Corps"), nullptr);

    // The second division, placed last, is planned with its brigades before the first.
    EXPECT_EQ(Stops(), (std::vector<std::string>{"2e Division", "1re Division"}));
    EXPECT_EQ(engine._need.Count(), 0);
    for (const std::string& brigade : Brigades)
        EXPECT_NE(Stored(brigade), nullptr) << brigade;
    EXPECT_NE(Stored("Cavalerie"), nullptr);
}

TEST_F(ControlQueue, EveryPlanningStepIsLoggedInTheOrderItIsTaken)
{
    TempHome home;
    // The log goes to a file in a temporary home for this test only. The path and the log level
    // are global, so both are put back before the file is read, or later tests would write there
    // too.
    const std::string path = (home.Path() / "ai.log").string();
    const std::string before = LogFilePath(LogFile::AI);
    SetLogFilePath(LogFile::AI, path);
    _ai_loglevel = 1;
    AIScriptEntry entry;
    entry.organisation = ItemNamed("2e Brigade");
    // The entry's time equals the engine's clock, which is already enough for it to act; it should
    // show up as one extra step directly after its brigade is taken from the queue.
    entry.date = Date(1815, 6, 18, 12, 0);
    entry.objective = HexPos(20, 20);
    entry.order = AIOrderKind::Defend;
    entry.number = 1;
    engine.AIScriptAt(0).entries.Append(entry);
    engine.SetAIPosture(FrenchSlot, AIOrderKind::NoOrder);
    engine.Prime();
    AIOrder order;
    XCList<AIOrder> subOrders;
    EXPECT_FALSE(engine.PlanNext(order, subOrders));
    _ai_loglevel = 0;
    SetLogFilePath(LogFile::AI, before);

    // The tag (cut to five letters) and the item's name of each line.
    std::vector<std::string> steps;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // The tag runs from the seventh character to the colon and keeps its padding, so Need is
        // followed by two blanks in the expected text. The name in brackets is padded as well, but
        // its trailing blanks are cut.
        const auto open = line.find('(');
        const auto name = line.substr(open + 1, line.find(')') - open - 1);
        steps.push_back(line.substr(6, line.find(':', 6) - 6) + " " + name.substr(0, name.find_last_not_of(' ') + 1));
    }
    // Place puts a formation in the queue and Need takes one out, always the latest. 2e Division
    // is placed after 1re Division and so is needed first, and its two brigades are finished
    // before 1re Division has its turn.
    EXPECT_EQ(steps, (std::vector<std::string>{"Prime Ier Corps",    "Need  Ier Corps",   "Place 1re Division",
                                               "Place 2e Division",  "Need  2e Division", "Place Cavalerie",
                                               "Place Artillerie",   "Need  Artillerie",  "Need  Cavalerie",
                                               "Need  1re Division", "Place 1re Brigade", "Place 2e Brigade",
                                               "Place 3e Brigade",   "Place 4e Brigade",  "Place 5e Brigade",
                                               "Need  5e Brigade",   "Need  4e Brigade",  "Need  3e Brigade",
                                               "Need  2e Brigade",   "Scrip 2e Brigade",  "Need  1re Brigade"}));
}

TEST_F(ControlQueue, AScriptEntryActsOnceWhenItsTimeHasCome)
{
    AIScript& script = engine.AIScriptAt(0);
    const auto entry = [this](const char* name, Date date, HexPos hex, int kind, int number) {
        AIScriptEntry e;
        e.organisation = ItemNamed(name);
        e.date = date;
        e.objective = hex;
        e.order = kind;
        e.number = number;
        return e;
    };
    // The clock stands at 12:00. The first entry is an hour too early and must be passed over
    // without blocking the second, which is for the same brigade and due now; the third has been
    // due for an hour.
    script.entries.Append(entry("1re Brigade", Date(1815, 6, 18, 13, 0), HexPos(20, 20), AIOrderKind::Attack, 1));
    script.entries.Append(entry("1re Brigade", Date(1815, 6, 18, 12, 0), HexPos(21, 21), AIOrderKind::Defend, 2));
    script.entries.Append(entry("2e Brigade", Date(1815, 6, 18, 11, 0), HexPos(22, 22), AIOrderKind::Attack, 3));
    engine.RefreshGroups();

    AIOrder order = engine.OrderFor(ItemNamed("1re Brigade"));
    bool changed = false;
    engine.ApplyScript(order, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(order.kind, AIOrderKind::Defend);
    EXPECT_EQ(order.objective, HexPos(21, 21));
    // The order takes over the number of the script entry, which ties it to the entry it came
    // from.
    EXPECT_EQ(order.sequence, 2);
    // An entry that has acted is removed. The one for 13:00 stays and is now first.
    ASSERT_EQ(script.entries.Count(), 2);
    EXPECT_EQ(script.entries.First()->_item.number, 1);

    changed = false;
    // With the due entry gone, the later one still waits, and the fresh order is left as OrderFor
    // made it: NoOrder, as the map has no objectives.
    AIOrder again = engine.OrderFor(ItemNamed("1re Brigade"));
    engine.ApplyScript(again, changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(again.kind, AIOrderKind::NoOrder);

    // Under a command-control leader the entry goes without effect.
    engine._leaders[0].Append(ItemNamed("Gen. Premier"));
    engine.StoreOrder(engine.OrderFor(ItemNamed("1re Division")));
    // The entry for this brigade is overdue and would act otherwise. It is used up all the same:
    // the count falls from 2 to 1 while the order and the flag stay untouched.
    AIOrder controlled = engine.OrderFor(ItemNamed("2e Brigade"));
    engine.ApplyScript(controlled, changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(controlled.kind, AIOrderKind::NoOrder);
    EXPECT_EQ(script.entries.Count(), 1);
}

TEST_F(ControlQueue, TheSubOrdersOfAFormationAreItsChildrensStoredOrdersAndNoOrdersForTheRest)
{
    engine.RefreshGroups();
    engine.StoreOrder(OrderOf("3e Brigade", AIOrderKind::Attack, HexPos(20, 20)));
    AIOrder division = OrderOf("1re Division", AIOrderKind::NoOrder, HexPos(-1, -1));
    XCList<AIOrder> subOrders;
    // Set to true beforehand to show that the call clears the flag when the formation itself has
    // no order to pass on.
    bool changed = true;
    engine.DeriveSubOrders(division, subOrders, changed);
    EXPECT_FALSE(changed);
    std::vector<std::string> names;
    for (const auto* node = subOrders.First(); node; node = node->_next)
        names.push_back(node->_item.item->Name().Text());
    // The stored order comes first and the remaining children follow in the order of the
    // organisation, not sorted together with it.
    EXPECT_EQ(names, (std::vector<std::string>{"3e Brigade", "1re Brigade", "2e Brigade", "4e Brigade", "5e Brigade"}));
    EXPECT_EQ(subOrders.First()->_item.objective, HexPos(20, 20));

    // With a real target the same children call for distribution, which the flag reports. The list
    // still holds the previous five entries when it is passed in again.
    division.SetTarget(AIOrderKind::Defend, 5, 5, 0);
    engine.DeriveSubOrders(division, subOrders, changed);
    EXPECT_TRUE(changed);
    // A unit has no formations below it; the list is emptied and not left with the orders of the
    // earlier call.
    engine.DeriveSubOrders(OrderOf("1er Ligne", AIOrderKind::Defend, HexPos(5, 5)), subOrders, changed);
    EXPECT_EQ(subOrders.Count(), 0);
}

// ---- Reserves and flank hexes ----

TEST_F(ControlPlanning, FlankHexesSpreadFromTheTakenHexesAcrossTheFrontage)
{
    // A brigade's frontage is 3/2 of the brigade distance 4: 6 hexes.
    const struct {
        int kind;
        HexPos first;
        HexPos second;
    } cases[] = {
        {AIOrderKind::Defend, HexPos(17, 23), HexPos(31, 20)},
        {AIOrderKind::Attack, HexPos(14, 20), HexPos(28, 17)},
        {AIOrderKind::AttackExtreme, HexPos(17, 20), HexPos(26, 18)},
    };
    XCList<HexPos> taken;
    taken.Append(HexPos(25, 20));
    for (const auto& c : cases) {
        const AIOrder order = OrderOf("1re Brigade", c.kind, HexPos(20, 20));
        HexPos first, second;
        // The two hexes lie 14 columns apart for a defence and for an attack, from 17 to 31 and
        // from 14 to 28, with the attack's pair shifted by three columns and three rows. The
        // extreme attack keeps them closer, 9 columns apart.
        engine.FlankHexes(order, 22, 30, taken, first, second);
        EXPECT_EQ(first, c.first) << c.kind;
        EXPECT_EQ(second, c.second) << c.kind;
    }
}

TEST_F(ControlPlanning, FlankHexesStayOnTheMapAndOffWaterAndMarsh)
{
    const AIOrder order = OrderOf("1re Brigade", AIOrderKind::Defend, HexPos(20, 20));
    HexPos first, second;
    XCList<HexPos> taken;
    // The flanks are measured from hexes already given out. With none, both results are the
    // objective itself.
    engine.FlankHexes(order, 22, 30, taken, first, second);
    EXPECT_EQ(first, HexPos(20, 20)) << "nothing taken yet";
    EXPECT_EQ(second, HexPos(20, 20));

    taken.Append(HexPos(25, 20));
    // These are the two hexes that the same defence order yields on open ground. Each falls back
    // to the objective when its terrain is barred, and is not moved to a neighbour.
    engine.SetTerrain(17, 23, TerrainType::Water);
    engine.SetTerrain(31, 20, TerrainType::Marsh);
    engine.FlankHexes(order, 22, 30, taken, first, second);
    EXPECT_EQ(first, HexPos(20, 20));
    EXPECT_EQ(second, HexPos(20, 20));

    const AIOrder atTheEdge = OrderOf("1re Brigade", AIOrderKind::Defend, HexPos(1, 38));
    taken.Clear();
    // Rows and columns end at 39, and a frontage of 6 beyond column 37 would pass that. The hexes
    // are pulled back onto the map, here to row 39 and column 39, where the open-ground fallback
    // is not used.
    taken.Append(HexPos(37, 38));
    engine.FlankHexes(atTheEdge, 3, 39, taken, first, second);
    EXPECT_EQ(first, HexPos(1, 39));
    EXPECT_EQ(second, HexPos(39, 35));
}

TEST_F(ControlPlanning, FromTheFourthPlacementOnReservesGoToTheObjectiveItself)
{
    for (std::size_t n = 0; n < Brigades.size(); ++n)
        PutBrigade(Brigades[n], 10 + 2 * static_cast<int>(n), 30);
    Put("Gen. Premier", 14, 31);
    engine.RefreshGroups();
    AIOrder division = OrderOf("1re Division", AIOrderKind::Defend, HexPos(20, 20));
    XCList<AIOrder> subOrders;
    bool changed = false;
    // No brigade has a stored order, so all five sub-orders come out as NoOrder and are treated as
    // reserves by the distribution that follows. The two calls have to run in this order.
    engine.DeriveSubOrders(division, subOrders, changed);
    engine.DistributeFormation(division, subOrders, changed);

    const std::vector<HexPos> targets = Objectives(subOrders);
    ASSERT_EQ(targets.size(), Brigades.size());
    // The first reserve takes the objective, the next two a flank each, then the objective again.
    const HexPos objective(20, 20);
    EXPECT_EQ(targets[0], objective);
    EXPECT_NE(targets[1], objective);
    EXPECT_NE(targets[2], objective);
    EXPECT_NE(targets[1], targets[2]);
    EXPECT_EQ(targets[3], objective);
    EXPECT_EQ(targets[4], objective);
    for (const auto* node = subOrders.First(); node; node = node->_next) {
        // The reserves take over the kind of the division's order along with a target.
        EXPECT_EQ(node->_item.kind, AIOrderKind::Defend);
        EXPECT_EQ(node->_item.sequence, 0);
    }
}

TEST_F(ControlPlanning, AReserveOfGunsOrHorseUnderAMixedOrderGoesToTheObjective)
{
    PutBrigade("Cavalerie", 10, 30);
    PutBrigade("Artillerie", 12, 30);
    Put("1er Ligne", 11, 31);
    engine.RefreshGroups();
    XCList<AIOrder> subOrders;
    XCList<AIOrder> reserves;
    reserves.Append(engine.OrderFor(ItemNamed("Cavalerie")));
    reserves.Append(engine.OrderFor(ItemNamed("Artillerie")));
    XCList<HexPos> taken;
    taken.Append(HexPos(25, 20));
    const AIOrder order = OrderOf("2e Division", AIOrderKind::Defend, HexPos(20, 20));
    // Each call moves one reserve into the sub-orders and returns true; false means that none was
    // placed, which ends a caller's loop. The last two arguments say that the order is neither all
    // horse nor all guns.
    EXPECT_TRUE(engine.ReserveStep(subOrders, reserves, taken, order, 11, 30, false, false));
    EXPECT_TRUE(engine.ReserveStep(subOrders, reserves, taken, order, 11, 30, false, false));
    EXPECT_FALSE(engine.ReserveStep(subOrders, reserves, taken, order, 11, 30, false, false));
    EXPECT_EQ(Objectives(subOrders), (std::vector<HexPos>{HexPos(20, 20), HexPos(20, 20)}));
    // The objective given to guns or horse is not added to the taken hexes, so it does not shift
    // the flanks measured for later reserves.
    EXPECT_EQ(taken.Count(), 1);
}

TEST_F(ControlPlanning, AnOrderWithoutObjectivePlacesNoReserve)
{
    PutBrigade("1re Brigade", 10, 30);
    engine.RefreshGroups();
    XCList<AIOrder> subOrders, reserves;
    reserves.Append(engine.OrderFor(ItemNamed("1re Brigade")));
    XCList<HexPos> taken;
    taken.Append(HexPos(25, 20));
    const AIOrder order = OrderOf("1re Division", AIOrderKind::Attack, HexPos(-1, -1));
    // A reserve and a taken hex are both at hand, so the missing objective (-1, -1) alone makes
    // the step return false.
    EXPECT_FALSE(engine.ReserveStep(subOrders, reserves, taken, order, 10, 30, false, false));
    EXPECT_EQ(subOrders.Count(), 0);
}

TEST_F(ControlPlanning, TheReservesThatMayBeSentDependOnTheirGroupAndTheBattlesFlags)
{
    AIGroup division(ItemNamed("1re Division"));
    division.strength = 1000;
    // 700 of 1000 makes the 70 % of the rows below. With orders distributed that share is refused
    // for an ordinary attack, but accepted for an extreme attack or a defence.
    division.effective = 700;
    division.allFixed = false;
    AIGroup fixed = division;
    fixed.allFixed = true;
    AIGroup empty(ItemNamed("1re Brigade"));
    empty.allFixed = false;
    // The rows refer to the groups above instead of copying them, so the groups must outlive the
    // table.
    const struct {
        const char* what;
        const AIGroup& group;
        int kind;
        std::uint32_t aiFlags;
        bool autoDefensiveFire;
        bool eligible;
    } cases[] = {
        {"a division at 70 %", division, AIOrderKind::Attack, 0, false, true},
        {"distributed, attacking", division, AIOrderKind::Attack, AIFlagBits::DistributeOrders, false, false},
        {"distributed, extreme attack", division, AIOrderKind::AttackExtreme, AIFlagBits::DistributeOrders, false,
         true},
        {"distributed, defending", division, AIOrderKind::Defend, AIFlagBits::DistributeOrders, false, true},
        {"fixed", fixed, AIOrderKind::Defend, 0, false, false},
        {"without strength", empty, AIOrderKind::Defend, 0, false, false},
        {"fixed, automatic defensive fire", fixed, AIOrderKind::Defend, 0, true, true},
    };
    for (const auto& c : cases) {
        engine._aiFlags = c.aiFlags;
        // A fixed group becomes eligible in the last row only, where the defensive fire phase and
        // the optional rule are set together. All three fields are written for every row, so
        // nothing carries over from the one before.
        engine._phase = c.autoDefensiveFire ? DefensiveFirePhase : MovementPhase;
        engine._rules = c.autoDefensiveFire ? OptionalRule::AutoDefensiveFire : 0;
        EXPECT_EQ(engine.IsEligibleReserve(c.group, c.kind), c.eligible) << c.what;
    }
}

TEST_F(ControlPlanning, AnArmysAttackGoesToTheNearestSubordinateThenToFurtherObjectives)
{
    PutBrigade("1re Brigade", 10, 10);
    Put("Gen. Premier", 10, 11);
    PutBrigade("Cavalerie", 30, 10);
    Put("Gen. Second", 30, 11);
    // The British hold both objectives; the one near the cavalry is the better to take.
    Put("Foot Regiment", 13, 8);
    Objective(12, 8, 5, BritishSlot);
    Objective(28, 12, 5, BritishSlot);
    engine.RefreshGroups();
    // The further objectives are taken from the rated list, so the ratings must be made before the
    // army's order is distributed.
    engine.RateObjectives(0);
    // The army's own target (12, 8) goes to the 1re Division, which stands near it. The 2e
    // Division is then left without a target and receives the other objective, (28, 12); both
    // inherit the extreme attack.
    AIOrder army = OrderOf("Ier Corps", AIOrderKind::AttackExtreme, HexPos(12, 8));
    XCList<AIOrder> subOrders;
    bool changed = false;
    engine.DeriveSubOrders(army, subOrders, changed);
    engine.DistributeArmy(army, subOrders, changed);
    ASSERT_EQ(subOrders.Count(), 2);
    EXPECT_EQ(subOrders.First()->_item.item, ItemNamed("1re Division"));
    EXPECT_EQ(Objectives(subOrders), (std::vector<HexPos>{HexPos(12, 8), HexPos(28, 12)}));
    for (const auto* node = subOrders.First(); node; node = node->_next)
        EXPECT_EQ(node->_item.kind, AIOrderKind::AttackExtreme);
}

// ---- Arrivals, withdrawals, counterattacks ----

TEST_F(ControlPlanning, ArrivingTroopsDefendTheWeakestContestedObjectiveWhichThenLeansElsewhere)
{
    UnitGroup arriving;
    arriving.hex = HexPos(0, 20);
    arriving.units.Append(UnitState(ItemNamed("1er Ligne")));
    engine.Arrivals(0).Append(arriving);
    UnitGroup second;
    second.hex = HexPos(0, 21);
    second.units.Append(UnitState(ItemNamed("2e Ligne")));
    engine.Arrivals(0).Append(second);
    // The groups are refreshed after the arrivals are queued, so that the planning sees the troops
    // still waiting to enter.
    engine.RefreshGroups();
    // The first brigade goes to the lower rating, -100, and its 600 men raise that to 500. The
    // other objective, at 300, is now the weakest and draws the second brigade; without the update
    // both would go to (5, 5).
    engine._objectives.Append(Entry(5, 5, FrenchSlot, 0.0, true, -100));
    engine._objectives.Append(Entry(6, 6, FrenchSlot, 0.0, true, 300));
    engine.PlanArrivals();
    ASSERT_NE(Stored("1re Brigade"), nullptr);
    EXPECT_EQ(Stored("1re Brigade")->kind, AIOrderKind::Defend);
    EXPECT_EQ(Stored("1re Brigade")->objective, HexPos(5, 5));
    EXPECT_EQ(Stored("2e Brigade")->objective, HexPos(6, 6));
    EXPECT_EQ(engine._objectives.First()->_item.rating, 500);
    // Adding orders must leave the order cursor at the head of the side's list.
    EXPECT_EQ(engine._cursorOrder, engine._orders.Orders(0).First());
}

TEST_F(ControlPlanning, AWeakenedGroupIsTheOneWhoseEffectiveShareFallsBelowItsArmsLimit)
{
    const struct {
        bool mounted;
        bool guns;
        int effective;
        int kind;
        bool weak;
    } cases[] = {
        {true, false, 49, AIOrderKind::Attack, true},         {true, false, 50, AIOrderKind::Attack, false},
        {false, false, 39, AIOrderKind::Defend, true},        {false, false, 40, AIOrderKind::Defend, false},
        {false, true, 49, AIOrderKind::NoOrder, true},        {false, true, 50, AIOrderKind::NoOrder, false},
        {false, false, 1, AIOrderKind::AttackExtreme, false}, {false, false, 0, AIOrderKind::DefendExtreme, true},
    };
    for (const auto& c : cases) {
        AIGroup group(ItemNamed("1re Brigade"));
        // Own and subordinate strength add up to 100, so the effective figure reads directly as a
        // percentage. Horse and guns are weakened below 50 and other troops below 40. An extreme
        // attack is exempt even at 1, but an extreme defence is not.
        group.strength = 60;
        group.subStrength = 40;
        group.effective = c.effective;
        group.allMounted = c.mounted;
        group.allGuns = c.guns;
        EXPECT_EQ(engine.IsWeakened(group, c.kind), c.weak) << c.mounted << c.guns << " " << c.effective;
    }
    // A group without any strength is not called weakened, although its effective share is
    // nothing.
    EXPECT_FALSE(engine.IsWeakened(AIGroup(ItemNamed("1re Brigade")), AIOrderKind::Defend));
}

TEST_F(ControlPlanning, AWeakenedGroupCloseToTheEnemyWithdrawsAndAnIdleOneDefends)
{
    Put("Foot Regiment", 20, 20);
    Put("Col. Un", 20, 22);
    // At a fatigue of 600 the unit is worth 0, so the brigade's effective share is far below the
    // limit of 40 % while its strength is still there.
    Put("1er Ligne", 20, 22).fatigue = 600;
    // Distances to the enemy are read from these maps, so they are rebuilt after the troops are
    // placed. The check below makes sure that the brigade really starts two hexes from the enemy.
    engine.RebuildAIMaps();
    ASSERT_EQ(engine.AIEnemyDistance(20, 22), 2);
    engine.RefreshGroups();
    engine._orders.Append(engine.OrderFor(ItemNamed("1re Brigade")), 0);
    engine.RefreshGroups();
    engine.WithdrawWeakGroups();
    const AIOrder* order = Stored("1re Brigade");
    EXPECT_EQ(order->kind, AIOrderKind::Defend);
    // The order is to defend a hex five hexes from the enemy, so the withdrawal is carried out as
    // a defence farther back.
    EXPECT_EQ(engine.AIEnemyDistance(order->objective.x, order->objective.y), 5);
}

TEST_F(ControlPlanning, AnIdleBrigadeCounterattacksAnObjectiveTheEnemyIsTaking)
{
    engine.SetAIPosture(FrenchSlot, AIOrderKind::NoOrder);
    engine.SetAIPosture(FrenchSlot, AIOrderKind::NoOrder);
    // A contested French objective with a negative rating is the one the enemy is about to take.
    engine._objectives.Append(Entry(20, 20, FrenchSlot, 0.0, true, -10));
    PutBrigade("1re Brigade", 10, 10);
    PutBrigade("2e Brigade", 18, 18);
    PutBrigade("3e Brigade", 19, 19);
    engine.RefreshGroups();
    for (const char* name : {"1re Brigade", "2e Brigade"})
        engine._orders.Append(engine.OrderFor(ItemNamed(name)), 0);
    // This brigade is the closest to the objective, but it already has an order and so is not
    // idle. Of the idle ones the 2e at (18, 18) is sent, and the 1re at (10, 10) stays where it
    // is.
    engine._orders.Append(OrderOf("3e Brigade", AIOrderKind::Defend, HexPos(20, 20)), 0);
    engine.Counterattack();
    EXPECT_EQ(Stored("2e Brigade")->kind, AIOrderKind::Attack);
    EXPECT_EQ(Stored("2e Brigade")->objective, HexPos(20, 20));
    EXPECT_EQ(Stored("1re Brigade")->kind, AIOrderKind::NoOrder);

    // Two attacks on it already are enough.
    engine._orders.Append(OrderOf("4e Brigade", AIOrderKind::Attack, HexPos(20, 20)), 0);
    engine.Counterattack();
    EXPECT_EQ(Stored("1re Brigade")->kind, AIOrderKind::NoOrder);
}

} // namespace

// ---- A whole planning pass over the battle the game ships ----

class ControlBundledPlanning : public battlebuilder::BattleBuilder<ControlView> {
public:
    // A fatal failure here makes the test framework skip the test body, so no pass is planned over
    // a battle that was not read.
    void SetUp() override { ASSERT_TRUE(rulesbattle::ReadBundledBattle(engine)); }

    // Both sides' stored orders, one line each, as the battle file holds them.
    std::string Orders()
    {
        // Both sides are written, each opening with its number of orders, so the expected text
        // also shows that a pass leaves the other side's list empty.
        std::ostringstream out;
        engine._orders.WriteSide(out, 0, engine._oob);
        engine._orders.WriteSide(out, 1, engine._oob);
        return out.str();
    }

    // Hands the side to move to the computer and plans until the queue is empty.
    std::string PlanWholePass()
    {
        // Seeding at the start of each pass makes the result independent of the random numbers
        // used before, including those of a pass for the other side.
        SeedRandom(4711, false);
        engine.SetAutomatic(engine.Side(), false);
        AIOrder order;
        XCList<AIOrder> subOrders;
        // An order that waits for the player is not placed here and would be offered again each
        // time. The limit turns that into a reported failure instead of an endless loop.
        for (int guard = 0; guard < 1000; ++guard)
            if (!engine.PlanNext(order, subOrders))
                return Orders();
        ADD_FAILURE() << "the planning pass does not end";
        return Orders();
    }
};

TEST_F(ControlBundledPlanning, APassGivesTheFormationsOfTheSideToMoveTheirOrders)
{
    const std::string french = PlanWholePass();
    // The queue must be empty at the end, or the stored orders below would be those of an
    // unfinished pass.
    EXPECT_EQ(engine._need.Count(), 0);
    // The scripted orders come first; the second division, still to arrive, gets none.
    EXPECT_EQ(french,
              "7\n"
              "1.2 3 29 18 20 24 17 18 1.2.1 2 2 3 0 0 262144 0 7 20 18 0\n"
              "1.4 2 22 28 16 18 26 27 1.4.1 2 2 3 0 0 262144 0 7 17 26 0\n"
              "1.5 3 33 17 21 24 19 20 1.5.1 2 2 2 0 0 262144 0 5 21 19 0\n"
              "1.2.2 3 29 18 22 25 16 19 1.2.2.1 2 2 2 0 0 262144 0 7 22 17 0\n"
              "1.2.3 3 29 18 14 22 20 23 1.2.3.1 2 2 2 0 0 262144 0 5 20 22 0\n"
              "1 3 33 17 15 15 19 19 1.1 2 2 4 0 0 262144 0 5 15 19 0\n"
              "2 2 -1 -1 -1 -1 -1 -1 0 1 1 0 0 0 0 0 4 -1 -1 0\n"
              "0\n");

    // The orders of the French pass are dropped, so that their list is expected as 0 in the second
    // text and the British pass is planned without them.
    engine._orders.Clear();
    engine._side = 1;
    EXPECT_EQ(PlanWholePass(),
              "0\n"
              "8\n"
              "3.2 1 33 17 34 34 17 19 3.2.1 16 16 3 0 0 262144 0 4 34 17 0\n"
              "3.4 0 41 20 41 41 18 20 3.4.1 16 16 2 0 0 262144 0 2 41 20 0\n"
              "3.2.2 1 33 17 30 33 16 18 3.2.2.1 16 16 2 0 0 262144 0 5 33 17 0\n"
              "3.2.3 1 30 20 32 37 21 30 3.2.3.1 16 16 2 0 0 262144 0 0 36 22 0\n"
              "3 1 29 18 42 42 17 17 3.1 16 16 4 0 0 262144 0 6 42 17 0\n"
              "4 2 -1 -1 -1 -1 -1 -1 0 1 1 0 0 0 0 0 4 -1 -1 0\n"
              "5 2 -1 -1 -1 -1 -1 -1 0 1 1 0 0 0 0 0 4 -1 -1 0\n"
              "6 2 -1 -1 -1 -1 -1 -1 0 1 1 0 0 0 0 0 4 -1 -1 0\n");
}
