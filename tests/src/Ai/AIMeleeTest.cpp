// The computer opponent's melee step: the directions a stack tries, the orders that hold
// back, charges of mounted cavalry and their risk rolls, the weights and odds that decide,
// the reports, and the resolution with the orders' areas kept up.
#include "Control.h"
#include "ControlView.h"
#include "FireBattle.h"
#include "GameClock.h"
#include "GameMath.h"
#include "MovementTable.h"
#include "RandomGlobals.h"
#include "RulesBattle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace {

using rulesbattle::RulesBattle;

// The rules battle's order of battle with a second French cavalry regiment.
std::string MeleeOrderOfBattle()
{
    // Built on a copy, so the shared order of battle stays as it is for other users of the text.
    std::string text = rulesbattle::OrderOfBattleText;
    // The line to insert after. It has to match the shared text to the character, tabs included:
    // if find returned npos, adding the size would wrap round to size - 1 and the new regiment
    // would land near the start of the text without any error.
    const std::string after = "\t\t\tU 300 5 H S 0 4 1er Cuirassiers\n";
    // The second regiment has 3 where the first has 5. That number is the quality the charge risk
    // multiplies by five, so the two regiments give different risks for the same ride (15 against
    // 25).
    text.insert(text.find(after) + after.size(), "\t\t\tU 300 3 H S 0 4 2e Cuirassiers\n");
    return text;
}

// The battle behind these tests. A test puts units on the map, lays an order over the attackers'
// hex with the step cursor on it, asks the engine for the next melee and then compares the report,
// the target hex and the engine's melee and Committed flags. Units go down before the order,
// because Order ends by rebuilding the AI maps. Table tests reuse one battle for their cases, so
// each case has to clear the stacks, hexsides or orders that an earlier one left.
class AIMeleeStep : public RulesBattle<ControlView> {
public:
    // Fixes the clock and the generators before the battle is built, then sets the state a melee
    // step needs: the melee phase of turn 3 with side 0, the French, to move. The exact losses
    // expected further down depend on these values, so a change of date, seed, turn or weapon
    // table can change them.
    void SetUp() override
    {
        // 8 January 2025: week 2, so that the melee's seeded rolls repeat.
        GameClock::SetSource([] { return GameClock::TimePoint(std::chrono::seconds(1736337600)); });
        // Kept before anything is drawn, so that TearDown can put the generator back where this
        // test found it.
        _savedSeed = _randomSC.Seed();
        // The draws that need not repeat in play (retreats, risk rolls) repeat here.
        SeedRandom(20260615, false);
        // A map of 7 by 7 hexes, numbered 0 to 6, which is why (6, 6) serves as the far corner in
        // the area test.
        Build(7, 7, MeleeOrderOfBattle().c_str());
        rulesbattle::SetMovementBattle(engine);
        rulesbattle::SetWeapon(engine._parameters, 'M', {0.1, 0.05, 0.02});
        engine._parameters._maxFatigue = 1000;
        engine._rules = 0;
        engine._phase = MeleePhase;
        engine._turn = 3;
        engine._side = 0;
        brigade = ItemNamed("1re Brigade");
    }

    // The clock source and the generator are global and outlive the fixture; left as set here they
    // would leak into whatever test runs next in the same program.
    void TearDown() override
    {
        GameClock::SetSource({});
        _randomSC.SetSeed(_savedSeed);
    }

    // The brigade's order of the kind over the one hex, with the step cursor on it.
    void Order(int kind, HexPos hex)
    {
        // The cursor goes to the first order of side 0, not to the one just appended, so that
        // side's list should be empty before the call; StepAt clears it for this reason. An order
        // of side 1 does not get in the way, but has to be appended earlier to be there when the
        // maps are rebuilt.
        HexBox area;
        area.SetHex(hex.x, hex.y);
        engine._orders.Append(AIOrder(brigade, kind, -1, -1, area, UnitState(), -1, -1, 0), 0);
        engine._cursorOrder = engine._orders.Orders(0).First();
        engine._cursorHex = hex;
        engine._scanCode = 0;
        engine.RebuildAIMaps();
    }

    // Sets up the next melee without resolving it. An empty text means the step found none, and
    // target is then (-1, -1); otherwise target is the defenders' hex.
    std::string NextMelee()
    {
        XCString report;
        engine.NextMelee(report, target);
        return report.Text();
    }

    // One committed unit is enough: the walk over the hex's linked list stops at the first flag it
    // finds. An empty hex gives false.
    bool Committed(HexPos hex) const
    {
        for (auto* node = engine._hexUnits[hex.x][hex.y].First(); node; node = node->_next)
            if (node->_item.flags & UnitFlag::Committed)
                return true;
        return false;
    }

    // No melee is set up and no unit anywhere is committed.
    ::testing::AssertionResult NoMeleeRemains() const
    {
        // Both halves matter. A melee that was weighed and dropped could clear its target and
        // still leave units flagged, so the whole map is searched, and the message names the hex
        // that failed.
        if (engine._melee.defendingHex != HexPos(-1, -1))
            return ::testing::AssertionFailure() << "a melee against " << engine._melee.defendingHex.x << ", "
                                                 << engine._melee.defendingHex.y << " remains";
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y)
                if (Committed(HexPos(x, y)))
                    return ::testing::AssertionFailure() << "units at " << x << ", " << y << " stay committed";
        return ::testing::AssertionSuccess();
    }

    // The melee step's whole work on the hex: its report, with target set.
    std::string StepAt(HexPos hex, int kind = AIOrderKind::NoOrder)
    {
        // Starts from a clean slate so that it can be called once per case: the old melee and
        // orders go first, then a single order is laid, which makes it the first of its side and
        // puts the cursor on it.
        engine.ClearMelee();
        engine._orders.Clear();
        Order(kind, hex);
        return NextMelee();
    }

    // The next d100 roll of the unseeded generator.
    static void NextRoll(int roll) { rulesbattle::NextUnseededDraw((roll - 0.5) / 100.0); }

    // The risk tests set movementUsed to this plus n, which puts a regiment exactly n points
    // beyond its allowance whatever the table holds.
    int Allowance() const { return engine._parameters._allowance[AllowHeavyCavalry]; }

    // Owner of the orders laid by Order; looked up in SetUp once the battle is built, so it is
    // null before that.
    Item* brigade = nullptr;
    // Written by the engine through NextMelee, so it describes the latest call.
    HexPos target{-1, -1};
    const HexPos home{3, 3};
    // The hex in front of home (its units face Up).
    const HexPos front{3, 2};

private:
    int _savedSeed = 0;
};

// ---- Reports ----

TEST_F(AIMeleeStep, TheReportNamesTheCommittedUnitsUnlessTheSidePlaysWithFogOfWar)
{
    struct Case {
        bool fog;
        const char* report;
    };
    const Case cases[] = {
        {false, "Melee attack by\n    1er Ligne\n    2e Ligne\nagainst defenders at (3, 2)"},
        {true, "Melee attack by\nagainst defenders at (3, 2)"},
    };
    for (const Case& c : cases) {
        engine.ClearMelee();
        engine._orders.Clear();
        Stack(3, 3).Clear();
        Stack(3, 2).Clear();
        Put("1er Ligne", 3, 3);
        Put("2e Ligne", 3, 3);
        Put("Foot Regiment", 3, 2, 0, Direction::Down);
        // Set before the step runs, since the report is put together during it. The index is the
        // side to move, whose own fog setting decides.
        engine._fog[0] = c.fog;
        Order(AIOrderKind::NoOrder, home);
        // With fog the heading and the target stay and the unit lines go.
        EXPECT_EQ(NextMelee(), c.report) << c.fog;
        EXPECT_EQ(target, front);
        // The hex is held in three places: the caller's target, the engine's _meleeTarget and the
        // melee itself. Resolution works from the engine's own state, so they have to agree.
        EXPECT_EQ(engine._meleeTarget, front);
        EXPECT_EQ(engine._melee.defendingHex, front);
        // Both lines are committed in the fog case too; fog hides names in the text and changes
        // nothing in the melee.
        EXPECT_TRUE(At(3, 3, 1).flags & UnitFlag::Committed);
        EXPECT_TRUE(At(3, 3, 2).flags & UnitFlag::Committed);
        // The cursor stays on the hex of the melee.
        EXPECT_EQ(engine._cursorHex, home);
    }
}

TEST_F(AIMeleeStep, ResolvingGivesTheMeleeReportAndTheStepGoesOnToTheEnd)
{
    Put("1er Ligne", 3, 3);
    Put("2e Ligne", 3, 3);
    Put("Foot Regiment", 3, 2, 0, Direction::Down);
    Order(AIOrderKind::NoOrder, home);
    ASSERT_EQ(NextMelee(), "Melee attack by\n    1er Ligne\n    2e Ligne\nagainst defenders at (3, 2)");

    XCString report;
    HexPos resolved(-1, -1);
    engine.ResolveMelee(report, resolved);
    EXPECT_EQ(resolved, front);
    // The figures rest on the fixed clock and seeds of SetUp. One more or one fewer draw before
    // the resolution is enough to change the losses, so a mismatch here may come from a changed
    // order of draws and not from the melee arithmetic.
    EXPECT_EQ(std::string(report.Text()),
              "Loss of 52 to defender and 65 to attacker\nAttacker loser\n"
              "Effective attacking force of 1100 (actual 1000)\nEffective defending force of 550 (actual 550)\n");
    // (-1, -1) is the mark of no melee; NoMeleeRemains relies on the same value.
    EXPECT_EQ(engine._melee.defendingHex, HexPos(-1, -1));

    // Every attacker has meleed: the order holds nothing more.
    EXPECT_EQ(NextMelee(), "");
    // The end of the step shows in three ways at once: an empty report, no target and a null
    // cursor order.
    EXPECT_EQ(target, HexPos(-1, -1));
    EXPECT_EQ(engine._cursorOrder, nullptr);
    EXPECT_TRUE(NoMeleeRemains());
}

TEST_F(AIMeleeStep, TheStepWalksEachOrdersAreaAndThenTheNextOrder)
{
    // 1er Ligne has no enemy beside it. It stands at the start of the first order's area, so the
    // walk has to pass a hex with nothing to do before it reaches 2e Ligne.
    Put("1er Ligne", 1, 3);
    Put("2e Ligne", 3, 3);
    Put("Foot Regiment", 3, 2, 0, Direction::Down).strength = 100;
    Put("3e Ligne", 5, 5);
    Put("Fusiliers", 5, 4, 0, Direction::Down).strength = 100;
    HexBox first;
    first.SetHex(1, 3);
    // Stretches the box from one hex to the row (1, 3) to (3, 3), so the area holds both lines of
    // the first brigade.
    first.Extend(3, 3);
    HexBox second;
    second.SetHex(5, 5);
    engine._orders.Append(AIOrder(brigade, AIOrderKind::Attack, 2, 0, first, UnitState(), -1, -1, 0), 0);
    engine._orders.Append(AIOrder(ItemNamed("2e Brigade"), AIOrderKind::Attack, 5, 0, second, UnitState(), -1, -1, 0),
                          0);
    engine.RebuildAIMaps();
    // Unlike Order, which sets the cursor hex by hand, this leaves the starting hex to the engine.
    // The cursor order has to be chosen first, as StartCursor takes no argument.
    engine._cursorOrder = engine._orders.Orders(0).First();
    engine.StartCursor();

    const std::vector<std::string> expected = {
        "Melee attack by\n    2e Ligne\nagainst defenders at (3, 2)",
        "Melee attack by\n    3e Ligne\nagainst defenders at (5, 4)",
    };
    // Each melee is resolved before the next is asked for, the way the step runs in play. The
    // second call thus starts from the cursor left by the first order and has to cross over to the
    // second.
    for (const std::string& report : expected) {
        EXPECT_EQ(NextMelee(), report);
        XCString resolution;
        HexPos resolved(-1, -1);
        engine.ResolveMelee(resolution, resolved);
        EXPECT_EQ(resolved, target);
    }
    EXPECT_EQ(NextMelee(), "");
    EXPECT_EQ(engine._cursorOrder, nullptr);
    EXPECT_TRUE(NoMeleeRemains());
}

TEST_F(AIMeleeStep, AfterTheMeleeTheOrdersAreasFollowTheUnits)
{
    Put("1er Ligne", home.x, home.y);
    Put("2e Ligne", home.x, home.y);
    Put("Foot Regiment", front.x, front.y, 0, Direction::Down).strength = 100;
    HexBox britishArea;
    britishArea.SetHex(front.x, front.y);
    // The defenders need an order of their own, on side 1, for their area to have something to
    // follow. It is appended before Order so that the rebuild of the maps includes it.
    engine._orders.Append(
        AIOrder(ItemNamed("Line Brigade"), AIOrderKind::Defend, -1, -1, britishArea, UnitState(), -1, -1, 0), 1);
    Order(AIOrderKind::Attack, home);
    ASSERT_EQ(NextMelee(), "Melee attack by\n    1er Ligne\n    2e Ligne\nagainst defenders at (3, 2)");

    XCString report;
    HexPos resolved(-1, -1);
    engine.ResolveMelee(report, resolved);
    EXPECT_EQ(resolved, front);
    EXPECT_EQ(std::string(report.Text()),
              "Loss of 37 to defender and 12 to attacker\nDefender loser\n"
              "Effective attacking force of 1200 (actual 1000)\nEffective defending force of 100 (actual 100)\n");
    // The winners took the hex; the beaten regiment fell back beyond it.
    EXPECT_EQ(Names(front.x, front.y), (std::vector<std::string>{"1er Ligne", "2e Ligne"}));
    // The retreat hex lies outside the one-hex British area, which makes the growth of that area
    // visible below.
    EXPECT_EQ(Names(2, 1), std::vector<std::string>{"Foot Regiment"});
    const AIOrder* french = engine._orders.FindOrder(brigade);
    const AIOrder* british = engine._orders.FindOrder(ItemNamed("Line Brigade"));
    ASSERT_TRUE(french && british);
    std::ostringstream areas;
    french->area.Write(areas);
    areas << " / ";
    british->area.Write(areas);
    // An area is written as left, right, top, bottom. The French box grew from (3, 3) to take in
    // the captured (3, 2), hence 3 3 2 3; the British one grew from (3, 2) to take in (2, 1),
    // hence 2 3 1 2. The hexes the units left stay inside: areas are widened here, not moved.
    EXPECT_EQ(areas.str(), "3 3 2 3 / 2 3 1 2");
}

TEST_F(AIMeleeStep, AroundAHexOnlyTheOtherSidesAreasTakeInTheirUnits)
{
    // After a melee the player resolved: a British regiment and a French line stand beside
    // the hex, outside their orders' areas.
    const HexPos british = Next(front, Direction::UpRight);
    // Both units touch front, so a refresh around that hex meets the two alike and the side alone
    // tells them apart.
    const HexPos french = Next(front, Direction::DownLeft);
    Put("Foot Regiment", british.x, british.y);
    Put("1er Ligne", french.x, french.y);
    HexBox far;
    // A single hex away from both units, so any widening shows in the numbers.
    far.SetHex(6, 6);
    engine._orders.Append(AIOrder(ItemNamed("Line Brigade"), AIOrderKind::Defend, -1, -1, far, UnitState(), -1, -1, 0),
                          1);
    engine._orders.Append(AIOrder(brigade, AIOrderKind::Attack, -1, -1, far, UnitState(), -1, -1, 0), 0);

    // Called directly, without a melee. SetUp made side 0 the side to move, so the British are the
    // other side here.
    engine.UpdateAreasAround(front.x, front.y);
    std::ostringstream areas;
    engine._orders.FindOrder(ItemNamed("Line Brigade"))->area.Write(areas);
    areas << " / ";
    engine._orders.FindOrder(brigade)->area.Write(areas);
    // The British box runs from the regiment's hex to (6, 6), while the French box is still the
    // single hex 6 6 6 6 although 1er Ligne stands outside it.
    EXPECT_EQ(areas.str(), std::to_string(british.x) + " 6 " + std::to_string(british.y) + " 6 / 6 6 6 6");
}

// ---- Choosing the direction ----

TEST_F(AIMeleeStep, FrontsAreTriedGunsFirstAndSupportHexesOnlyWithHorseOrRoom)
{
    const HexPos right = Next(home, Direction::UpRight);
    const HexPos behind = Next(home, Direction::Down);
    struct Case {
        const char* what;
        bool mounted;
        const char* inFront;
        const char* onTheRight;
        // A formed enemy one hex away, behind the stack.
        bool enemyBehind;
        // The hex the melee should go against; (-1, -1) when the stack should stay out of melee.
        HexPos expected;
    };
    // The cases come in pairs that differ in one thing, such as the same wagon with and without a
    // formed enemy behind, so a failing pair points to the rule that changed.
    const Case cases[] = {
        {"the facing hexside first", false, "Foot Regiment", nullptr, false, front},
        {"guns on the right before infantry in front", false, "Foot Regiment", "Foot Battery", false, right},
        {"guns in front stay first", false, "Foot Battery", "Foot Regiment", false, front},
        {"a wagon in front: the right first", false, "Supply Wagon", "Foot Regiment", false, right},
        {"a wagon on the right: the front first", false, "Foot Regiment", "Supply Wagon", false, front},
        {"a wagon in front with formed enemy near is left alone", false, "Supply Wagon", nullptr, true, HexPos(-1, -1)},
        {"a wagon on the right with formed enemy near is left alone", false, nullptr, "Supply Wagon", true,
         HexPos(-1, -1)},
        {"cavalry takes the wagon all the same", true, "Supply Wagon", nullptr, true, front},
        {"a wagon in front with no formed enemy near is taken", false, "Supply Wagon", nullptr, false, front},
    };
    for (const Case& c : cases) {
        // All four hexes are emptied, since a case fills just some of them and an enemy left
        // behind the stack would turn the wagon cases round.
        for (HexPos hex : {home, front, right, behind})
            Stack(hex.x, hex.y).Clear();
        if (c.mounted) {
            Put("1er Cuirassiers", home.x, home.y);
        } else {
            Put("1er Ligne", home.x, home.y);
            Put("2e Ligne", home.x, home.y);
        }
        // Each enemy is turned towards home: Down from the front, DownLeft from the right, Up from
        // behind.
        if (c.inFront)
            Put(c.inFront, front.x, front.y, 0, Direction::Down);
        if (c.onTheRight)
            Put(c.onTheRight, right.x, right.y, 0, Direction::DownLeft);
        if (c.enemyBehind)
            Put("Foot Regiment", behind.x, behind.y, 0, Direction::Up);
        const std::string report = StepAt(home);
        if (c.expected == HexPos(-1, -1)) {
            EXPECT_EQ(report, "") << c.what;
            EXPECT_TRUE(NoMeleeRemains()) << c.what;
        } else {
            EXPECT_NE(report, "") << c.what;
            EXPECT_EQ(target, c.expected) << c.what;
            EXPECT_EQ(engine._melee.defendingHex, c.expected) << c.what;
        }
    }
}

TEST_F(AIMeleeStep, OrdersThatDoNotAttackHoldChateausSkirmisherStacksAndObjectives)
{
    // For cavalry the Travel flag means mounted; a charge needs Charging as well.
    constexpr unsigned Mounted = UnitFlag::Travel;
    constexpr unsigned Charging = UnitFlag::Travel | UnitFlag::Charging;
    struct Case {
        const char* what;
        int kind;
        TerrainType terrain;
        int objective;
        unsigned flags;
        // The flags of a cavalry regiment in the stack; 0 for none.
        unsigned cavalry;
        bool melee;
    };
    const Case cases[] = {
        {"a line in the open", AIOrderKind::Defend, TerrainType::Clear, 0, 0, 0, true},
        {"a chateau is held", AIOrderKind::Defend, TerrainType::Chateau, 0, 0, 0, false},
        {"skirmishers stay", AIOrderKind::NoOrder, TerrainType::Clear, 0, UnitFlag::Skirmishers, 0, false},
        {"an objective is held", AIOrderKind::Defend, TerrainType::Clear, 5, 0, 0, false},
        // The horse may charge from it; a defence commits nobody from its objective to a melee.
        {"an objective with horse at hand", AIOrderKind::Defend, TerrainType::Clear, 5, 0, Mounted, false},
        {"an objective with charging horse", AIOrderKind::DefendExtreme, TerrainType::Clear, 5, 0, Charging, true},
        {"an objective with horse and no order", AIOrderKind::NoOrder, TerrainType::Clear, 5, 0, Mounted, true},
        {"an attack leaves a chateau", AIOrderKind::Attack, TerrainType::Chateau, 0, 0, 0, true},
        {"skirmishers attack", AIOrderKind::AttackExtreme, TerrainType::Clear, 0, UnitFlag::Skirmishers, 0, true},
        {"an attack leaves an objective", AIOrderKind::Attack, TerrainType::Clear, 5, 0, 0, true},
    };
    for (const Case& c : cases) {
        Stack(home.x, home.y).Clear();
        Stack(front.x, front.y).Clear();
        // Terrain and objective are written in every case, also when they are plain or 0, because
        // they belong to the map and would otherwise carry over from the case before.
        engine.SetTerrain(home.x, home.y, c.terrain);
        engine.SetObjective(home.x, home.y, ObjectiveHex{c.objective, rulesbattle::FrenchSlot, false});
        // Skirmishers of 100 men each stay within an eighth of the stacking.
        const int men = c.flags & UnitFlag::Skirmishers ? 100 : 500;
        // Two skirmisher units make 200 men, below the limit of 250 (an eighth of 2000). With 500
        // each they would be dropped for their number, and the case would no longer show the
        // effect of the order.
        Put("1er Ligne", home.x, home.y, c.flags).strength = men;
        Put("2e Ligne", home.x, home.y, c.flags).strength = men;
        if (c.cavalry)
            PutExactly("1er Cuirassiers", home.x, home.y, c.cavalry);
        // Just 40 defenders, so that the odds favour the attack throughout and a refusal comes
        // from the order, the terrain or the objective.
        Put("Foot Regiment", front.x, front.y, 0, Direction::Down).strength = 40;
        EXPECT_EQ(StepAt(home, c.kind) != "", c.melee) << c.what;
        if (!c.melee) {
            EXPECT_TRUE(NoMeleeRemains()) << c.what;
        }
    }
}

// ---- Charges ----

TEST_F(AIMeleeStep, OnlyChargingMountedCavalryCharges)
{
    struct Case {
        const char* what;
        unsigned flags;
        const char* report;
    };
    const Case cases[] = {
        {"charging", UnitFlag::Travel | UnitFlag::Charging,
         "Charge attack by\n    Col. Premier\n    1er Cuirassiers\nagainst defenders at (3, 2)"},
        {"mounted, not charging", UnitFlag::Travel,
         "Melee attack by\n    Col. Premier\n    1er Cuirassiers\nagainst defenders at (3, 2)"},
        {"dismounted", UnitFlag::Charging,
         "Melee attack by\n    Col. Premier\n    1er Cuirassiers\nagainst defenders at (3, 2)"},
    };
    for (const Case& c : cases) {
        Stack(home.x, home.y).Clear();
        Stack(front.x, front.y).Clear();
        Put("Col. Premier", home.x, home.y);
        // PutExactly takes the flags as given. Put would not do for the last case: in the risk
        // tests below, Put with Charging alone yields a mounted charge, whereas here the regiment
        // has to stay dismounted.
        PutExactly("1er Cuirassiers", home.x, home.y, c.flags).movementUsed = 2;
        Put("Foot Regiment", front.x, front.y, 0, Direction::Down).strength = 100;
        // The seed moves on with each draw, so an unchanged seed after the step shows that no dice
        // were thrown.
        const int seed = _randomSC.Seed();
        EXPECT_EQ(StepAt(home), c.report) << c.what;
        // Nobody went beyond the allowance: nothing was rolled.
        EXPECT_EQ(_randomSC.Seed(), seed) << c.what;
    }
}

TEST_F(AIMeleeStep, ARiskRollAbortsTheHexAndItsUnitsAreWithdrawn)
{
    // 1er Cuirassiers (quality 5) two points beyond its allowance: a risk of 25 + 30 + 30.
    const HexPos flank = Next(front, Direction::DownRight);
    // The two rolls stand on either side of the risk of 85: a roll equal to the risk still aborts,
    // one above it goes through.
    struct Case {
        int roll;
        const char* report;
        int attackers;
    };
    const Case cases[] = {
        {85, "Charge attack by\n    2e Cuirassiers\nagainst defenders at (3, 2)", 300},
        {86, "Charge attack by\n    2e Cuirassiers\n    Col. Premier\n    1er Cuirassiers\nagainst defenders at (3, 2)",
         600},
    };
    for (const Case& c : cases) {
        for (HexPos hex : {home, front, flank})
            Stack(hex.x, hex.y).Clear();
        Put("Col. Premier", home.x, home.y);
        Put("1er Cuirassiers", home.x, home.y, UnitFlag::Charging).movementUsed = Allowance() + 2;
        // Well within its allowance, so this regiment rolls nothing and the prepared roll is left
        // for the one at home.
        Put("2e Cuirassiers", flank.x, flank.y, UnitFlag::Charging, Direction::UpLeft).movementUsed = 2;
        Put("Foot Regiment", front.x, front.y, 0, Direction::Down);
        // Fixes just the next draw, so it has to come right before the step. The roll is turned
        // into the middle of its hundredth, 85 into 0.845, which keeps rounding from tipping it
        // into a neighbouring value.
        NextRoll(c.roll);
        EXPECT_EQ(StepAt(home), c.report) << c.roll;
        // An abort takes the whole hex out, the colonel included, while the flank hex keeps its
        // charge.
        EXPECT_EQ(Committed(home), c.roll > 85) << c.roll;
        EXPECT_TRUE(Committed(flank)) << c.roll;
        // 300 men from the flank alone, 600 with both regiments; the colonel adds none.
        EXPECT_EQ(engine._melee.attackerActual, c.attackers) << c.roll;
    }
}

TEST_F(AIMeleeStep, AnAbortedHexAloneLeavesNoMelee)
{
    struct Case {
        const char* what;
        int beyond;
        bool hedge;
        bool rolled;
    };
    const Case cases[] = {
        // A risk of 25 + 75 + 30: every roll aborts, first the charge, then the melee.
        {"far beyond the allowance", 5, false, true},
        // Across a hedge the charge and the melee abort without a roll.
        {"beyond the allowance across a hedge", 1, true, false},
    };
    for (const Case& c : cases) {
        Stack(home.x, home.y).Clear();
        Stack(front.x, front.y).Clear();
        // A hedge belongs to the map and survives the clearing of the stacks, so it is removed
        // before each case and set again where wanted.
        engine.ClearHexside(home.x, home.y, Direction::Up, HexsideLayer::Hedge);
        if (c.hedge)
            engine.SetHexside(home.x, home.y, Direction::Up, HexsideLayer::Hedge);
        Put("Col. Premier", home.x, home.y);
        // With the hedge, one point beyond would be a risk of 25 + 15 + 30 = 70, which a roll
        // could pass. The hedge has to stop the attack by itself, before any roll.
        Put("1er Cuirassiers", home.x, home.y, UnitFlag::Charging).movementUsed = Allowance() + c.beyond;
        Put("Foot Regiment", front.x, front.y, 0, Direction::Down).strength = 100;
        const int seed = _randomSC.Seed();
        EXPECT_EQ(StepAt(home), "") << c.what;
        EXPECT_TRUE(NoMeleeRemains()) << c.what;
        // Whether dice were thrown is read from the seed, as the empty report is the same in both
        // cases.
        EXPECT_EQ(_randomSC.Seed() != seed, c.rolled) << c.what;
    }
}

TEST_F(AIMeleeStep, ChargeRiskGrowsWithQualityExtraMovementFatigueAndDefence)
{
    struct Case {
        const char* name;
        int fatigue;
        bool defending;
        int extra;
        int risk;
    };
    // The sums are written out by their parts: five times the quality, 15 for each extra point, 10
    // for each step of fatigue, a fixed 30, and 25 when defending. With a maximum fatigue of 1000,
    // 500 counts as one step and 900 as two. The last case comes to 135: the risk is not capped at
    // 100.
    const Case cases[] = {
        {"1er Cuirassiers", 0, false, 1, 5 * 5 + 15 + 30},
        {"2e Cuirassiers", 0, false, 2, 5 * 3 + 30 + 30},
        {"2e Cuirassiers", 0, true, 2, 5 * 3 + 30 + 30 + 25},
        {"2e Cuirassiers", 500, false, 1, 5 * 3 + 15 + 10 * 1 + 30},
        {"2e Cuirassiers", 900, true, 3, 5 * 3 + 45 + 10 * 2 + 30 + 25},
    };
    for (const Case& c : cases) {
        // A loose unit state, never put on the map: the risk follows from the unit and the two
        // arguments.
        UnitState unit(ItemNamed(c.name));
        unit.fatigue = c.fatigue;
        EXPECT_EQ(engine.ChargeRisk(unit, c.defending, c.extra), c.risk) << c.name << " " << c.fatigue;
    }
}

// ---- Weights and odds ----

TEST_F(AIMeleeStep, DefenderStrengthCountsMenAndCrewedGuns)
{
    struct Case {
        const char* name;
        unsigned flags;
        int strength;
    };
    // A disordered regiment counts two thirds in whole numbers: 2 * 550 / 3 = 366. A crewed
    // battery counts 6 * 8 = 48, an uncrewed one nothing, like leaders and wagons.
    const Case cases[] = {
        {"Foot Regiment", 0, 550},  {"Foot Regiment", UnitFlag::Disordered, 2 * 550 / 3},
        {"Foot Battery", 0, 6 * 8}, {"Foot Battery", UnitFlag::Uncrewed, 0},
        {"Col. Test", 0, 0},        {"Supply Wagon", 0, 0},
    };
    int sum = 0;
    for (const Case& c : cases) {
        Stack(front.x, front.y).Clear();
        Put(c.name, front.x, front.y, c.flags);
        EXPECT_EQ(engine.DefenderStrength(front.x, front.y), c.strength) << c.name << " " << c.flags;
        sum += c.strength;
    }
    // The same units once more, now in one hex: 550 + 366 + 48 = 964. Rounding is done for each
    // unit before adding, and neither the leader nor the wagon changes the total.
    Stack(front.x, front.y).Clear();
    for (const Case& c : cases)
        Put(c.name, front.x, front.y, c.flags);
    EXPECT_EQ(engine.DefenderStrength(front.x, front.y), sum);
}

TEST_F(AIMeleeStep, MeleesOfSkirmishersAloneAreDroppedOverAnEighthOfTheStacking)
{
    // The battery at home cannot melee; the skirmishers around the target may.
    const HexPos left = Next(front, Direction::DownLeft);
    const HexPos right = Next(front, Direction::DownRight);
    struct Case {
        int leftMen;
        int rightMen;
        unsigned rightFlags;
        bool melee;
    };
    // Max Stacking 2000: an eighth is 250.
    const Case cases[] = {
        {150, 0, 0, true},
        {150, 100, UnitFlag::Skirmishers, true},
        {150, 101, UnitFlag::Skirmishers, false},
        {150, 200, 0, true},
    };
    for (const Case& c : cases) {
        for (HexPos hex : {home, front, left, right})
            Stack(hex.x, hex.y).Clear();
        // The order covers home alone, so the step starts from a stack that cannot join and still
        // has to find the attackers in the hexes around the target.
        Put("Batterie a pied", home.x, home.y);
        Put("1er Ligne", left.x, left.y, UnitFlag::Skirmishers, Direction::UpRight).strength = c.leftMen;
        // The two stacks are added up: 150 + 100 = 250 is still allowed, 251 is not. In the last
        // case 150 + 200 goes through because the second unit is formed, and the limit is for
        // skirmishers alone.
        if (c.rightMen)
            Put("2e Ligne", right.x, right.y, c.rightFlags, Direction::UpLeft).strength = c.rightMen;
        Put("Foot Regiment", front.x, front.y, 0, Direction::Down).strength = 50;
        EXPECT_EQ(StepAt(home) != "", c.melee) << c.rightMen << " " << c.rightFlags;
        if (!c.melee) {
            EXPECT_TRUE(NoMeleeRemains());
        }
    }
}

TEST_F(AIMeleeStep, AStackWithGunsTakesNoPartInAMelee)
{
    Put("1er Ligne", home.x, home.y);
    Put("2e Ligne", home.x, home.y);
    // The battery is what makes the difference: the same two lines against the same 100 defenders
    // do attack in the case "alone" of the hesitation test below.
    Put("Batterie a cheval", home.x, home.y, UnitFlag::Travel);
    Put("Foot Regiment", front.x, front.y, 0, Direction::Down).strength = 100;
    EXPECT_EQ(StepAt(home), "");
    EXPECT_TRUE(NoMeleeRemains());
}

TEST_F(AIMeleeStep, ASkirmisherTargetTakesNoMoreHexesOnceOverwhelmed)
{
    // The hex above the target comes first around it, home (below it) fourth. Toward a hex
    // of skirmishers alone the stack goes with horse at hand.
    const HexPos above = Next(front, Direction::Up);
    struct Case {
        int defenders;
        const char* report;
    };
    const Case cases[] = {
        {130, "Melee attack by\n    2e Ligne\nagainst defenders at (3, 2)"},
        {140, "Melee attack by\n    2e Ligne\n    1er Ligne\n    1er Cuirassiers\nagainst defenders at (3, 2)"},
    };
    for (const Case& c : cases) {
        for (HexPos hex : {home, front, above})
            Stack(hex.x, hex.y).Clear();
        Put("1er Ligne", home.x, home.y);
        Put("1er Cuirassiers", home.x, home.y);
        Put("2e Ligne", above.x, above.y, 0, Direction::Down);
        Put("Foot Regiment", front.x, front.y, UnitFlag::Skirmishers, Direction::Down).strength = c.defenders;
        // Checked first because the cases hang on a narrow gap, 130 against 140 men; they mean
        // something only if the engine counts the skirmishers in full.
        ASSERT_EQ(engine.HexStackStrength(front.x, front.y), c.defenders);
        // Against 130 the stack above is enough, and the search ends before it reaches home,
        // although the step began there. Against 140 it goes on and the horse at home joins too.
        EXPECT_EQ(StepAt(home), c.report) << c.defenders;
    }
}

TEST_F(AIMeleeStep, AStackThatCanFireHoldsBackFromHesitantMelees)
{
    const HexPos away = Next(home, Direction::Down);
    // Touches home and front at once, so a friend there supports the attack; one at away touches
    // home alone.
    const HexPos beside = Next(home, Direction::UpRight);
    struct Case {
        const char* what;
        // A friendly stack: none, away from the target, or beside both.
        HexPos friendAt;
        bool breastworks;
        bool hedge;
        bool melee;
        bool fort = false;
    };
    const Case cases[] = {
        {"alone", HexPos(-1, -1), false, false, true},
        {"friends near but none at the target", away, false, false, false},
        {"a friend also touches the target", beside, false, false, true},
        {"over its own breastworks", HexPos(-1, -1), true, false, false},
        {"across a hedge", HexPos(-1, -1), false, true, false},
        {"behind its own fort", HexPos(-1, -1), false, false, false, true},
    };
    // The table runs twice, with and without the means to fire, since the reasons to hold back
    // count just for a stack that could shoot instead.
    for (bool outOfAmmunition : {false, true})
        for (const Case& c : cases) {
            for (HexPos hex : {home, front, away, beside})
                Stack(hex.x, hex.y).Clear();
            // An empty direction set takes away the breastworks of the case before.
            engine.SetBreastworks(home.x, home.y, DirectionSet(c.breastworks ? Direction::Up : 0));
            for (HexsideLayer layer : {HexsideLayer::Hedge, HexsideLayer::Fort})
                engine.ClearHexside(home.x, home.y, Direction::Up, layer);
            if (c.hedge)
                engine.SetHexside(home.x, home.y, Direction::Up, HexsideLayer::Hedge);
            if (c.fort)
                engine.SetHexside(home.x, home.y, Direction::Up, HexsideLayer::Fort);
            // The enumerator is converted to unsigned by hand so that both branches of the
            // conditional have the same type.
            const unsigned flags = outOfAmmunition ? unsigned{UnitFlag::OutOfAmmunition} : 0u;
            Put("1er Ligne", home.x, home.y, flags);
            Put("2e Ligne", home.x, home.y, flags);
            if (c.friendAt != HexPos(-1, -1))
                Put("3e Ligne", c.friendAt.x, c.friendAt.y);
            Put("Foot Regiment", front.x, front.y, 0, Direction::Down).strength = 100;
            // A stack that cannot fire melees whatever holds it back.
            EXPECT_EQ(StepAt(home) != "", c.melee || outOfAmmunition) << c.what << " " << outOfAmmunition;
        }
}

TEST_F(AIMeleeStep, TheOddsDecideUnlessNothingDefends)
{
    struct Case {
        const char* what;
        const char* attacker;
        int men;
        unsigned flags;
        const char* defender;
        unsigned defenderFlags;
        bool melee;
    };
    // The two cases of 700 men differ in FoughtThisTurn alone, which shows that an empty
    // ammunition pouch is not enough to accept a disadvantage. The case of 600 against 550 shows
    // that a small lead in men does not make an even fight.
    const Case cases[] = {
        {"a line against a stronger one", "2e Ligne", 400, 0, "Foot Regiment", 0, false},
        {"a line against an uncrewed battery", "2e Ligne", 400, 0, "Foot Battery", UnitFlag::Uncrewed, true},
        // The predicted losses are a slight advantage of the defender.
        {"a stack that can fire asks for an even fight", "1er Ligne", 600, 0, "Foot Regiment", 0, false},
        {"one that cannot fire, and fought already, takes a slight disadvantage", "1er Ligne", 700,
         UnitFlag::OutOfAmmunition | UnitFlag::FoughtThisTurn, "Foot Regiment", 0, true},
        {"one that cannot fire and has not fought does not", "1er Ligne", 700, UnitFlag::OutOfAmmunition,
         "Foot Regiment", 0, false},
    };
    for (const Case& c : cases) {
        Stack(home.x, home.y).Clear();
        Stack(front.x, front.y).Clear();
        // The strength is set after Put, in place of the one from the order of battle, so the odds
        // depend on the case and not on that text.
        Put(c.attacker, home.x, home.y, c.flags).strength = c.men;
        Put(c.defender, front.x, front.y, c.defenderFlags, Direction::Down);
        EXPECT_EQ(StepAt(home) != "", c.melee) << c.what;
        if (!c.melee) {
            EXPECT_TRUE(NoMeleeRemains()) << c.what;
        }
    }
}

TEST_F(AIMeleeStep, SkirmishersBesideASquareNeedAStrongAdvantage)
{
    struct Case {
        int defenders;
        bool melee;
    };
    // 200 skirmishers against 40 men are five to one and go; against 100 they are two to one and
    // stay.
    const Case cases[] = {{40, true}, {100, false}};
    for (const Case& c : cases) {
        Stack(home.x, home.y).Clear();
        Stack(front.x, front.y).Clear();
        Put("1er Ligne", home.x, home.y, UnitFlag::Square);
        Put("2e Ligne", home.x, home.y, UnitFlag::Skirmishers).strength = 200;
        Put("Foot Regiment", front.x, front.y, 0, Direction::Down).strength = c.defenders;
        // The square is missing from the report even when the attack goes ahead: it holds its hex
        // and the skirmishers fight alone.
        EXPECT_EQ(StepAt(home), c.melee ? "Melee attack by\n    2e Ligne\nagainst defenders at (3, 2)" : "")
            << c.defenders;
    }
}

TEST_F(AIMeleeStep, ADefenceGoesForSkirmishersOnlyAtAClearAdvantage)
{
    // 1er Ligne against 300 skirmishers has a slight advantage, against 250 a clear one.
    struct Case {
        int kind;
        int skirmishers;
        bool melee;
    };
    // The first two cases have the same odds and differ in the order, the last two have the same
    // order and differ in the odds, so both conditions are seen apart.
    const Case cases[] = {
        {AIOrderKind::NoOrder, 300, true},
        {AIOrderKind::Defend, 300, false},
        {AIOrderKind::Defend, 250, true},
    };
    for (const Case& c : cases) {
        Stack(home.x, home.y).Clear();
        Stack(front.x, front.y).Clear();
        Put("1er Ligne", home.x, home.y);
        Put("Foot Regiment", front.x, front.y, UnitFlag::Skirmishers, Direction::Down).strength = c.skirmishers;
        EXPECT_EQ(StepAt(home, c.kind) != "", c.melee) << c.kind << " " << c.skirmishers;
    }
}

TEST_F(AIMeleeStep, AMeleeTheRulesWouldNotResolveIsNotSetUp)
{
    // The hex has seen a melee this phase; an uncrewed battery is all that is left there.
    Put("1er Ligne", home.x, home.y);
    Put("Foot Battery", front.x, front.y, UnitFlag::Uncrewed, Direction::Down);
    // Without this mark the attack would be expected: nothing defends an uncrewed battery, and the
    // odds test shows a line going for one. The mark is thus the one thing that stops it.
    engine.MarkMeleed(front.x, front.y);
    EXPECT_EQ(StepAt(home), "");
    // The refusal has to come before anything is committed, or be undone in full; otherwise the
    // line would stay flagged for a melee that never takes place.
    EXPECT_TRUE(NoMeleeRemains());
}

} // namespace
