// Tests of the resolution of fire on the fire battle, whose losses are a fifth of the fire
// strength: whole reports in both forms, eliminations with their leaders, pass-through fire
// of artillery, guns lost in whole numbers, fire at leaders alone and at bridges, the
// ammunition rolls, and that the seeded losses repeat while the unseeded draws may not.
#include "FireBattle.h"

#include "HexGeometry.h"
#include "OptionalRule.h"
#include "RandomGlobals.h"

#include <functional>

namespace {

using rulesbattle::FireEngine;
using rulesbattle::NextUnseededDraw;

// Puts units into two hexes, fires, and compares the report text, strengths, flags, booked losses
// and casualty lists with numbers worked out by hand. FireAll gathers the stack positions and
// hands them to Fire, which calls the engine and leaves its side results in the fixture; the hex
// coordinates are shared, so a test moves them before it places units. Losses come from a seeded
// roll, made constant by equal limits in SetFireBattle. Other chances take unseeded draws, which
// NextUnseededDraw sets just before the call it steers, so a draw added to the engine ahead of
// these shifts the expected results.
class FireResolutionTest : public rulesbattle::RulesBattle<FireEngine> {
public:
    void SetUp() override
    {
        RulesBattle::SetUp();
        // Comes after the base set-up so that its table values are the ones that stand.
        rulesbattle::SetFireBattle(engine);
        rulesbattle::FixWeekOfYear();
        SeedRandom(4711, false);
    }

    // Fires every unit of the firer hex at the n-th non-leader of the target hex.
    std::string FireAll(int n = 1)
    {
        // Positions count from 1 and include leaders, unlike n, which counts the non-leaders of
        // the target hex.
        std::vector<int> positions;
        for (int p = 1; p <= Stack(fx, fy).Count(); ++p)
            positions.push_back(p);
        return Fire(positions, n);
    }
    std::string Fire(std::vector<int> positions, int n = 1)
    {
        // Both texts start filled, so a test that expects an empty one proves that the engine
        // cleared it, even when it refuses the fire.
        XCString report("before");
        XCString ammunition("before");
        fired =
            engine.Fire(report, fx, fy, tx, ty, positions.data(), static_cast<int>(positions.size()), n, ammunition);
        ammunitionText = ammunition.Text();
        return report.Text();
    }

    // Both hexes lie in one column with a hex between them, which gives range 2 unless a test
    // changes a row.
    int fx = 3, fy = 3, tx = 3, ty = 1;
    bool fired = false;
    std::string ammunitionText;
};

TEST_F(FireResolutionTest, OneLineAtTwoHexes)
{
    UnitState& firer = Put("1er Ligne", fx, fy);
    UnitState& target = Put("Foot Regiment", tx, ty, UnitFlag::Fixed, Direction::Down);
    // 600 men x 0.05 for muskets at range 2 is a fire of 30, and a fifth of that is 6 men, so 550
    // falls to 544.
    EXPECT_EQ(FireAll(), "Loss of 6 to target unit\nRange = 2\nFire =  30\n");
    EXPECT_TRUE(fired);
    EXPECT_EQ(ammunitionText, "");
    EXPECT_EQ(target.strength, 544);
    EXPECT_TRUE(target.flags & UnitFlag::FoughtThisTurn);
    EXPECT_FALSE(target.flags & UnitFlag::Fixed) << "an enemy fired at is no longer fixed";
    EXPECT_FALSE(target.flags & UnitFlag::Enfiladed);
    EXPECT_TRUE(firer.flags & UnitFlag::Fired);
    // The second index is the side that lost the men, here the British side 1.
    EXPECT_EQ(engine._losses[LossInfantry][1], 6);
    EXPECT_STREQ(engine._fireReport.firer.DisplayName().Text(), "1er Ligne");
    EXPECT_STREQ(engine._fireReport.target.DisplayName().Text(), "Foot Regiment");
    EXPECT_EQ(engine._fireReport.target.strength, 550) << "the target as it was fired at";
}

TEST_F(FireResolutionTest, ReportsOfTypicalFires)
{
    struct Case {
        const char* what;
        std::function<void(FireResolutionTest&)> setUp;
        const char* report;
        const char* numeric;
    };
    // Adjacent muskets fire 600 x 0.1 = 60 for 12 men. A line and guns add up to 30 + 50 = 80, so
    // 16 men. The flank bonus of 50 percent turns 30 into 45, so 9 men. The unit of 5 men loses 5
    // and not 6, because a loss is cut at the strength. A fire of 500 costs 100 men, which are 2
    // guns. Wagons take 60 where a line takes 30.
    const Case cases[] = {
        {"adjacent fire names the target",
         [](FireResolutionTest& t) {
             t.ty = 2;
             t.Put("1er Ligne", t.fx, t.fy);
             t.Put("Foot Regiment", t.tx, t.ty, 0, Direction::Down);
         },
         "Loss of 12 to Foot Regiment\nRange = 1\nFire =  60\n", "12 Men"},
        {"a line and the guns behind it",
         [](FireResolutionTest& t) {
             t.Put("1er Ligne", t.fx, t.fy);
             t.Put("Batterie a pied", t.fx, t.fy);
             t.Put("Foot Regiment", t.tx, t.ty, 0, Direction::Down);
         },
         "Loss of 16 to target unit\nRange = 2\nFire =  30 50\n", "16 Men"},
        {"a fire from its flank",
         [](FireResolutionTest& t) {
             t.engine._parameters._enfiladedFire = 50;
             t.Put("1er Ligne", t.fx, t.fy);
             t.Put("Foot Regiment", t.tx, t.ty, 0, Direction::Up);
         },
         "Loss of 9 to target unit\nRange = 2\nFire =  45\n", "9 Men"},
        {"leaders fire nothing",
         [](FireResolutionTest& t) {
             t.Put("Col. Premier", t.fx, t.fy);
             t.Put("Foot Regiment", t.tx, t.ty, 0, Direction::Down);
         },
         "Fire had no effect\nRange = 2\nFire = \n", "No Effect"},
        {"a unit wiped out with its colonel",
         [](FireResolutionTest& t) {
             t.Put("1er Ligne", t.fx, t.fy);
             t.Put("Col. Test", t.tx, t.ty);
             t.Put("Foot Regiment", t.tx, t.ty, 0, Direction::Down).strength = 5;
         },
         "Loss of 5 to target unit\n*** Target unit was eliminated ***\nKilled: Col. Test\nRange = 2\nFire =  30\n",
         "5 Men, Leader casualty"},
        {"guns lost by the gun",
         [](FireResolutionTest& t) {
             rulesbattle::SetWeapon(t.engine._parameters, 'C', {1.25, 1.25, 1.25});
             t.Put("Batterie a pied", t.fx, t.fy);
             t.Put("Foot Battery", t.tx, t.ty, 0, Direction::Down);
         },
         "Loss of 2 to target unit\nRange = 2\nFire =  500\n", "2 Guns"},
        {"wagons",
         [](FireResolutionTest& t) {
             t.Put("1er Ligne", t.fx, t.fy);
             t.Put("Supply Wagon", t.tx, t.ty);
         },
         "Loss of 12 to target unit\nRange = 2\nFire =  60\n", "12 Supplies"},
    };
    for (const bool numeric : {false, true})
        for (const Case& c : cases) {
            Stack(fx, fy).Clear();
            Stack(tx, ty).Clear();
            Stack(3, 2).Clear();
            // The first case moves the target row to 2, and without this the later cases would
            // keep that range.
            fx = 3, fy = 3, tx = 3, ty = 1;
            // Restores the cannon values that the case with lost guns overwrites.
            rulesbattle::SetFireBattle(engine);
            // SetFireBattle does not touch the flank bonus, so it is put back separately.
            engine._parameters._enfiladedFire = 0;
            engine._numbersOnly = numeric;
            c.setUp(*this);
            EXPECT_EQ(FireAll(), numeric ? c.numeric : c.report) << c.what;
        }
}

TEST_F(FireResolutionTest, MusketsTireGunsTheyCannotSilence)
{
    Put("1er Ligne", fx, fy);
    UnitState& guns = Put("Foot Battery", tx, ty, 0, Direction::Down);
    // 6 men lost are no gun unless the draw of the remainder (the third) says so.
    NextUnseededDraw(0.9, 2);
    EXPECT_EQ(FireAll(), "Fire increased fatigue of target unit\nRange = 2\nFire =  30\n");
    EXPECT_EQ(guns.strength, 6);
    EXPECT_GE(guns.fatigue, 12) << "at least twice the loss";
    EXPECT_TRUE(guns.flags & UnitFlag::FoughtThisTurn);
    engine._numbersOnly = true;
    NextUnseededDraw(0.9, 2);
    // The line still carries Fired from the first fire. Fire does not turn a unit down for that,
    // so the flag needs no clearing here.
    EXPECT_EQ(FireAll(), "Fatigue");
    NextUnseededDraw(0.01, 2);
    EXPECT_EQ(FireAll(), "1 Gun");
    EXPECT_EQ(guns.strength, 5);
}

TEST_F(FireResolutionTest, AnEliminatedUnitLeavesTheHexAndCountsAsLost)
{
    Put("1er Ligne", fx, fy);
    Put("Col. Test", tx, ty);
    Put("Foot Regiment", tx, ty, 0, Direction::Down).strength = 5;
    // With both chances at 0 the colonel is still killed, so his death follows from the loss of
    // the last unit in his hex and not from these two values.
    engine._parameters._fireWound[rulesbattle::BritishSlot] = 0;
    engine._parameters._fireKill[rulesbattle::BritishSlot] = 0;
    FireAll();
    EXPECT_EQ(Stack(tx, ty).Count(), 0);
    ASSERT_EQ(engine._eliminated.Count(), 1);
    EXPECT_STREQ(engine._eliminated.First()->_item.DisplayName().Text(), "Foot Regiment");
    // A fire of 30 would cost 6 men, but just the 5 who were there are booked.
    EXPECT_EQ(engine._losses[LossInfantry][1], 5);
    ASSERT_EQ(engine._leaderCasualties.Count(), 1);
    EXPECT_EQ(engine._leaderCasualties.First()->_item.fate, 0) << "killed";
    EXPECT_EQ(engine._leaderCasualties.First()->_item.hex, HexPos(tx, ty));
}

TEST_F(FireResolutionTest, ARemnantIsLostWithTheUnit)
{
    Put("1er Ligne", fx, fy);
    UnitState& target = Put("Foot Regiment", tx, ty, 0, Direction::Down);
    // 12 - 6 leaves 6 men. A draw of 0.7 removes them too, while 0.5 further down spares them. The
    // report names the 6 men of the fire in both cases; the difference is in the elimination line
    // and the booked losses.
    target.strength = 12;
    // The third unseeded draw of the fire (after the advantage and the fatigue) decides.
    NextUnseededDraw(0.7, 2);
    EXPECT_EQ(FireAll(), "Loss of 6 to target unit\n*** Target unit was eliminated ***\nRange = 2\nFire =  30\n");
    EXPECT_EQ(engine._losses[LossInfantry][1], 12) << "the remnant counts as lost";
    Stack(tx, ty).Clear();
    UnitState& survivor = Put("Foot Regiment", tx, ty, 0, Direction::Down);
    survivor.strength = 12;
    NextUnseededDraw(0.5, 2);
    engine._fireReport.ClearUnits();
    EXPECT_EQ(FireAll(), "Loss of 6 to target unit\nRange = 2\nFire =  30\n");
    EXPECT_EQ(survivor.strength, 6);
}

TEST_F(FireResolutionTest, ArtilleryPassesThroughToTheUnitsBehindTheFront)
{
    // The guns are British, so their side has to be the one to move.
    engine._side = 1;
    fy = 5;
    ty = 3;
    Put("Foot Battery", fx, fy);
    UnitState& front = Put("1er Ligne", tx, ty, 0, Direction::Down);
    UnitState& second = Put("2e Ligne", tx, ty, 0, Direction::Down);
    UnitState& behind = Put("3e Ligne", tx, ty, 0, Direction::Down);
    // 6 guns x 0.5 x the artillery value of 50 make 150, which costs the front 30 men. The unit
    // behind takes half of it, 75, for 15 men, and has a report of its own after the first.
    EXPECT_EQ(FireAll(),
              "Loss of 30 to target unit\nRange = 2\nFire =  150\n"
              "Loss of 15 to target unit\nRange = 2\nFire =  75\n");
    EXPECT_EQ(front.strength, 570);
    EXPECT_EQ(second.strength, 400) << "a unit with a share of the front is not passed through";
    EXPECT_EQ(behind.strength, 485) << "behind the front: half the fire";
    // Both parts are booked together, 30 + 15, under the French side 0.
    EXPECT_EQ(engine._losses[LossInfantry][0], 45);
}

TEST_F(FireResolutionTest, PassThroughInNumbersAndAfterAnElimination)
{
    engine._side = 1;
    engine._numbersOnly = true;
    fy = 5;
    ty = 3;
    Put("Foot Battery", fx, fy);
    // With 7 men they cannot survive a loss of 30, so the chosen target is gone before the fire
    // passes on.
    Put("Voltigeurs", tx, ty, UnitFlag::Skirmishers, Direction::Down).strength = 7;
    Put("1er Ligne", tx, ty, 0, Direction::Down);
    Put("2e Ligne", tx, ty, 0, Direction::Down);
    UnitState& behind = Put("3e Ligne", tx, ty, 0, Direction::Down);
    // The chosen skirmishers fall; the hex is looked at again and the unit behind the front,
    // now first in the list, still takes its fire.
    EXPECT_EQ(FireAll(), "7 Men, 15 Men");
    EXPECT_EQ(Stack(tx, ty).Count(), 3);
    EXPECT_EQ(behind.strength, 485);
    // The line that moves up to the first place has a share of the front and is not hit.
    EXPECT_EQ(At(tx, ty, 1).strength, 600);
}

TEST_F(FireResolutionTest, WhoArtilleryFirePassesThrough)
{
    struct Case {
        const char* what;
        const char* unit;
        unsigned flags;
        bool behindTheFront;
        bool columnRule;
        bool chosen;
        bool passed;
    };
    // Being chosen matters for skirmishers and lines. A line that is not chosen is passed through
    // when it stands behind the front, and columns and squares in the tested rows when the
    // optional rule is on. Cavalry counts like a line when dismounted. Mounted cavalry and guns
    // stay out even where position, rule and choice are all in favour.
    const Case cases[] = {
        {"chosen skirmishers", "Voltigeurs", UnitFlag::Skirmishers, false, false, true, true},
        {"other skirmishers", "Voltigeurs", UnitFlag::Skirmishers, true, false, false, false},
        {"a column", "3e Ligne", UnitFlag::Travel, false, false, true, false},
        {"a column under the column rule", "3e Ligne", UnitFlag::Travel, false, true, false, true},
        {"a square under the column rule", "3e Ligne", UnitFlag::Square, false, true, false, true},
        {"a chosen line", "3e Ligne", 0, false, false, true, true},
        {"a line in front", "3e Ligne", 0, false, false, false, false},
        {"a line behind the front", "3e Ligne", 0, true, false, false, true},
        {"dismounted cavalry behind the front", "1er Cuirassiers", 0, true, false, false, true},
        {"mounted cavalry", "1er Cuirassiers", UnitFlag::Travel, true, true, true, false},
        {"guns", "Batterie a cheval", 0, true, true, true, false},
    };
    for (const Case& c : cases) {
        Stack(tx, ty).Clear();
        // Two lines placed first take up the front, so the unit under test ends up behind it.
        if (c.behindTheFront) {
            Put("1er Ligne", tx, ty);
            Put("2e Ligne", tx, ty);
        }
        UnitState& unit = Put(c.unit, tx, ty);
        // Replaces the flags that Put gave the unit, so that the row alone decides its formation.
        unit.flags = c.flags;
        engine._rules = c.columnRule ? OptionalRule::ColumnPassThroughFire : 0;
        EXPECT_EQ(engine.IsPassThroughTarget(unit, tx, ty, c.chosen), c.passed) << c.what;
    }
}

TEST_F(FireResolutionTest, AnEliminatedUnitPassesItsFatigueOn)
{
    struct Case {
        const char* what;
        const char* eliminated;
        unsigned eliminatedFlags;
        const char* neighbour;
        unsigned neighbourFlags;
        bool passed;
    };
    // The formation of both units counts. A fallen line affects cavalry and limbered guns but not
    // unlimbered ones; fallen skirmishers affect other skirmishers but not a line.
    const Case cases[] = {
        {"a line to cavalry", "Foot Regiment", 0, "Horse Regiment", 0, true},
        {"skirmishers to skirmishers", "Voltigeurs", UnitFlag::Skirmishers, "Foot Regiment", UnitFlag::Skirmishers,
         true},
        {"skirmishers to a line", "Voltigeurs", UnitFlag::Skirmishers, "Foot Regiment", 0, false},
        {"a line to unlimbered guns", "Foot Regiment", 0, "Foot Battery", 0, false},
        {"a line to limbered guns", "Foot Regiment", 0, "Foot Battery", UnitFlag::Travel, true},
    };
    for (const Case& c : cases) {
        Stack(fx, fy).Clear();
        Stack(tx, ty).Clear();
        Put("1er Ligne", fx, fy);
        UnitState& lost = Put(c.eliminated, tx, ty, 0, Direction::Down);
        lost.flags = c.eliminatedFlags;
        // With one man left, the 6 men lost to this fire are certain to remove the unit.
        lost.strength = 1;
        UnitState& neighbour = Put(c.neighbour, tx, ty);
        neighbour.flags = c.neighbourFlags;
        // Starts from 0, so that a fatigue above 0 afterwards can come from this fire alone.
        neighbour.fatigue = 0;
        FireAll();
        // Stops the test if the weak unit survived, since the neighbour's values would then say
        // nothing about passing fatigue on.
        ASSERT_EQ(Stack(tx, ty).Count(), 1) << c.what;
        EXPECT_EQ(neighbour.fatigue > 0, c.passed) << c.what;
        EXPECT_EQ((neighbour.flags & UnitFlag::MoraleCheck) != 0, c.passed) << c.what;
    }
}

TEST_F(FireResolutionTest, FireUntilTheHexIsEmptyBooksEveryManLost)
{
    // Real dice, artillery passing through a stack of weak units with their leader: after
    // every fire the men booked as lost are the men gone from the hex.
    engine._parameters._fireLow = 40.0;
    engine._parameters._fireHigh = 400.0;
    engine._side = 1;
    fy = 5;
    ty = 3;
    Put("Foot Battery", fx, fy);
    Put("Horse Regiment", fx, fy, 0);
    // Put may set a formation of its own; without flags the cavalry is dismounted.
    At(fx, fy, 2).flags = 0;
    Put("Col. Premier", tx, ty);
    Put("Voltigeurs", tx, ty, UnitFlag::Skirmishers, Direction::Down).strength = 30;
    Put("1er Ligne", tx, ty, 0, Direction::Down).strength = 60;
    Put("2e Ligne", tx, ty, 0, Direction::Down).strength = 40;
    Put("3e Ligne", tx, ty, 0, Direction::Down).strength = 90;
    // Walks the list anew at each call, because fires take units out of it. Leaders are skipped,
    // since their strength is not men.
    const auto menInHex = [&] {
        int men = 0;
        for (auto* node = Stack(tx, ty).First(); node; node = node->_next)
            if (node->_item.item->Kind() == KindUnit)
                men += node->_item.strength;
        return men;
    };
    const int start = menInHex();
    int fires = 0;
    // The bound of 200 ends the loop if fires stop having an effect, and the check after the loop
    // then reports the units that are left.
    while (engine.CountUnits(tx, ty) > 0 && fires < 200) {
        // Gives the firers their fire back, as a new turn would.
        for (auto* node = Stack(fx, fy).First(); node; node = node->_next)
            node->_item.flags &= ~UnitFlag::Fired;
        const std::string report = FireAll();
        ASSERT_TRUE(fired) << report;
        ASSERT_FALSE(report.empty());
        ++fires;
        // The invariant of the whole resolution: 30 + 60 + 40 + 90 = 220 men at the start, less
        // those still there, must equal the men booked, remnants and passed-through losses
        // included.
        ASSERT_EQ(engine._losses[LossInfantry][0], start - menInHex()) << "after fire " << fires << ": " << report;
        for (auto* node = Stack(tx, ty).First(); node; node = node->_next)
            ASSERT_GT(node->_item.strength, 0) << "no unit stays on the map at 0";
    }
    EXPECT_EQ(engine.CountUnits(tx, ty), 0);
    // The four units are listed here; the colonel is not one of them.
    EXPECT_EQ(engine._eliminated.Count(), 4);
}

TEST_F(FireResolutionTest, FireAtLeadersAlone)
{
    Put("1er Ligne", fx, fy);
    Put("Col. Test", tx, ty);
    engine._parameters._fireWound[rulesbattle::BritishSlot] = 100;
    // A draw of 0 falls below a positive chance, so the leader check succeeds and the wound chance
    // of 100 settles his fate.
    NextUnseededDraw(0.0);
    EXPECT_EQ(FireAll(), "Fire caused check for leader loss\nWounded: Col. Test\nRange = 2\nFire =  30\n");
    EXPECT_EQ(Stack(tx, ty).Count(), 0) << "the wounded leader leaves the hex";
    ASSERT_EQ(engine._leaderCasualties.Count(), 1);
    EXPECT_EQ(engine._leaderCasualties.First()->_item.fate, 1) << "wounded";
    // Leaders alone are no target unit, so the record of the fire stays without one.
    EXPECT_FALSE(engine._fireReport.target.item);

    Put("Col. Test", tx, ty);
    // A draw close to 1 fails the leader check, and nobody is hit.
    NextUnseededDraw(0.99);
    At(fx, fy, 1).flags &= ~UnitFlag::Fired;
    EXPECT_EQ(FireAll(), "Fire had no effect\nRange = 2\nFire =  30\n");
    EXPECT_EQ(Stack(tx, ty).Count(), 1);
    EXPECT_TRUE(At(fx, fy, 1).flags & UnitFlag::Fired) << "the firers spent their fire";
}

TEST_F(FireResolutionTest, FireAtLeadersInNumbers)
{
    engine._numbersOnly = true;
    Put("1er Ligne", fx, fy);
    Put("Col. Test", tx, ty);
    NextUnseededDraw(0.0);
    EXPECT_EQ(FireAll(), "No Effect") << "the leaders rolled and nobody was hit";
    engine._parameters._fireKill[rulesbattle::BritishSlot] = 100;
    NextUnseededDraw(0.0);
    // This short form ends with a line break, unlike the plain numbers of the other results.
    EXPECT_EQ(FireAll(), "Killed: Col. Test\n");
}

TEST_F(FireResolutionTest, ATargetNumberBeyondTheHexIsRefused)
{
    Put("1er Ligne", fx, fy);
    Put("Col. Test", tx, ty);
    Put("Foot Regiment", tx, ty, 0, Direction::Down);
    const std::string before = Written();
    // The colonel is not counted, so 1 is the single valid number here although the hex holds two
    // entries.
    for (int n : {0, 2, -1}) {
        EXPECT_EQ(Fire({1}, n), "") << n;
        EXPECT_FALSE(fired) << n;
        EXPECT_STREQ(engine.FireRefusal().Text(), "Target unit is not in target hex");
    }
    // The state before and after must be the same text, so a refused fire may not spend the
    // firer's shot or its ammunition.
    EXPECT_EQ(Written(), before);
}

TEST_F(FireResolutionTest, ARepeatedOrUnknownPositionFiresOnce)
{
    Put("1er Ligne", fx, fy);
    Put("Foot Regiment", tx, ty, 0, Direction::Down);
    // Position 1 is given twice and 7 and -3 do not exist. If the repeat counted, the fire line
    // would show 30 twice.
    EXPECT_EQ(Fire({1, 1, 7, -3}), "Loss of 6 to target unit\nRange = 2\nFire =  30\n");
}

TEST_F(FireResolutionTest, FireAtABridge)
{
    // No units stand in the target hex, so the fire goes against the bridge itself.
    engine._bridges[tx][ty] = Bridge{DirectionSet(Direction::Up), 30};
    Put("Batterie a pied", fx, fy);
    Put("1er Ligne", fx, fy);
    // 200 / 5 would be 40, but the bridge has a capacity of 30 and the loss stops there.
    EXPECT_EQ(FireAll(), "Loss of 30 to target bridge\nRange = 2\nFire =  200\n")
        << "only guns count, up to the capacity";
    EXPECT_EQ(engine._bridges[tx][ty].capacity, 0);
    EXPECT_EQ(engine._artilleryAmmo[rulesbattle::FrenchSlot], 99);

    engine._bridges[tx][ty].capacity = 100;
    engine._numbersOnly = true;
    EXPECT_EQ(Fire({2}), "No Effect") << "muskets do not harm a bridge";
    EXPECT_EQ(Fire({1}), "40");
    // With a capacity of 100 the full loss counts: 100 - 40 = 60.
    EXPECT_EQ(engine._bridges[tx][ty].capacity, 60);
}

TEST_F(FireResolutionTest, HiddenUnitsAreFiredAtAsABridge)
{
    Put("1er Ligne", fx, fy);
    UnitState& hidden = Put("Foot Regiment", tx, ty, 0, Direction::Down);
    engine.hidden.insert({tx, ty});
    // The hidden regiment does not make the hex a unit target, and with no bridge there either the
    // fire line stays empty.
    EXPECT_EQ(FireAll(), "Fire had no effect\nRange = 2\nFire = \n");
    EXPECT_EQ(hidden.strength, 550);
    // The first index is the side that looks, here the firing side 0. Full spotting outweighs the
    // hidden set of the test engine.
    engine._spotted[0][tx][ty] = 2;
    EXPECT_EQ(FireAll(), "Loss of 6 to target unit\nRange = 2\nFire =  30\n") << "a fully spotted hex is a target";
}

TEST_F(FireResolutionTest, AmmunitionRolls)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, unsigned>> firers;
        int turn;
        int side; // the side to move
        const char* text;
        unsigned firstFlags; // of the first firer afterwards, without Fired and Active
    };
    // Lines begin to roll in turn 5, while isolated guns do so from turn 1. Low ammunition becomes
    // out of ammunition, and the text counts the two kinds on separate lines with singular and
    // plural. The flags in the last column include what Put sets by itself, such as Travel for a
    // leader.
    const Case cases[] = {
        {"a line runs low", {{"1er Ligne", 0}}, 5, 0, "1 firing unit with low ammunition\n", UnitFlag::LowAmmunition},
        {"a low line runs out",
         {{"1er Ligne", UnitFlag::LowAmmunition}},
         5,
         0,
         "1 firing unit out of ammunition\n",
         UnitFlag::OutOfAmmunition},
        {"two lines",
         {{"1er Ligne", 0}, {"2e Ligne", 0}},
         5,
         0,
         "2 firing units with low ammunition\n",
         UnitFlag::LowAmmunition},
        {"low and out",
         {{"1er Ligne", 0}, {"2e Ligne", UnitFlag::LowAmmunition}, {"3e Ligne", UnitFlag::LowAmmunition}},
         5,
         0,
         "1 firing unit with low ammunition\n2 firing units out of ammunition\n",
         UnitFlag::LowAmmunition},
        // A unit already out of ammunition stays so, is not made low again and is not counted.
        {"out stays out", {{"1er Ligne", UnitFlag::OutOfAmmunition}}, 5, 0, "", UnitFlag::OutOfAmmunition},
        {"no roll in the first turns", {{"1er Ligne", 0}}, 4, 0, "", 0},
        {"defensive fire rolls double", {{"1er Ligne", 0}}, 5, 1, "", 0},
        {"guns roll only when isolated", {{"Batterie a pied", 0}}, 5, 0, "", 0},
        {"isolated guns roll from the first turn",
         {{"Batterie a pied", UnitFlag::Isolated}},
         1,
         0,
         "1 firing unit with low ammunition\n",
         UnitFlag::Isolated | UnitFlag::LowAmmunition},
        {"leaders spend nothing", {{"Col. Premier", 0}}, 5, 0, "", UnitFlag::Travel},
    };
    ParameterData& p = engine._parameters;
    // One in one makes the roll of the side to move certain, so the expected texts do not hang on
    // the dice.
    p._ammoLossDenominator = 1;
    p._infantryAmmoLoss[rulesbattle::FrenchSlot] = 1;
    p._artilleryAmmoLoss[rulesbattle::FrenchSlot] = 1;
    for (const Case& c : cases) {
        Stack(fx, fy).Clear();
        std::vector<int> positions;
        for (const auto& [name, flags] : c.firers) {
            Put(name, fx, fy).flags |= flags;
            // The size before the push plus 1 gives the place of the unit just added.
            positions.push_back(static_cast<int>(positions.size()) + 1);
        }
        engine._turn = c.turn;
        engine._side = c.side;
        EXPECT_EQ(engine.ExpendAmmunition(fx, fy, positions.data(), static_cast<int>(positions.size())), c.text)
            << c.what;
        const unsigned spent = UnitFlag::Fired | UnitFlag::Active;
        // Fired and Active are masked out and the rest is compared exactly. A low line that runs
        // out must therefore lose LowAmmunition as it gains OutOfAmmunition.
        EXPECT_EQ(At(fx, fy, 1).flags & ~spent, c.firstFlags) << c.what;
    }
}

TEST_F(FireResolutionTest, ArtilleryAmmunitionOfTheNation)
{
    Put("Batterie a pied", fx, fy);
    int positions[] = {1};
    // The French side 0 is to move, so its guns take one from the stock of 100 without a draw.
    engine.ExpendAmmunition(fx, fy, positions, 1);
    EXPECT_EQ(engine._artilleryAmmo[rulesbattle::FrenchSlot], 99) << "the side to move always pays";
    engine._side = 1;
    // With the other side to move the same guns are defenders: 0.6 spares the stock and 0.4 takes
    // one, on either side of a half.
    NextUnseededDraw(0.6);
    engine.ExpendAmmunition(fx, fy, positions, 1);
    EXPECT_EQ(engine._artilleryAmmo[rulesbattle::FrenchSlot], 99) << "defensive guns pay half the time";
    NextUnseededDraw(0.4);
    engine.ExpendAmmunition(fx, fy, positions, 1);
    EXPECT_EQ(engine._artilleryAmmo[rulesbattle::FrenchSlot], 98);
}

TEST_F(FireResolutionTest, ShipsLoseAmmunitionOnceInAHundredFires)
{
    engine._side = 1;
    UnitState& ship = Put("HMS Example", fx, fy);
    int positions[] = {1};
    NextUnseededDraw(0.5);
    EXPECT_EQ(engine.ExpendAmmunition(fx, fy, positions, 1), "");
    EXPECT_TRUE(ship.flags & UnitFlag::Fired);
    // 0.005 lies below one in a hundred, while 0.5 above does not. The ship still counts as having
    // fired in both cases.
    NextUnseededDraw(0.005);
    EXPECT_EQ(engine.ExpendAmmunition(fx, fy, positions, 1), "Ship with loss of ammunition\n");
    EXPECT_TRUE(ship.flags & UnitFlag::LowAmmunition);
}

TEST_F(FireResolutionTest, TheFireAtAFlankMarksTheTarget)
{
    engine._parameters._enfiladedFire = 50;
    Put("Voltigeurs", fx, fy, UnitFlag::Skirmishers);
    // The regiment faces away from the firers below it, so the fire comes from behind its front.
    UnitState& target = Put("Foot Regiment", tx, ty, 0, Direction::Up);
    FireAll();
    EXPECT_FALSE(target.flags & UnitFlag::Enfiladed) << "skirmishers never enfilade";
    // Removes the skirmishers, so that the second fire is the line's alone and the mark can be
    // laid to it.
    Stack(fx, fy).Clear();
    Put("1er Ligne", fx, fy);
    FireAll();
    EXPECT_TRUE(target.flags & UnitFlag::Enfiladed);
}

TEST_F(FireResolutionTest, LossesAreSeededByFirersPlacesTurnAndPhase)
{
    ParameterData& p = engine._parameters;
    // Unequal limits let the roll show: a fire of 60 can now cost from 6 to 18 men.
    p._fireLow = 100.0;
    p._fireHigh = 300.0;
    ty = 2;
    const UnitState& firer = Put("1er Ligne", fx, fy);
    UnitState& target = Put("Foot Regiment", tx, ty, 0, Direction::Down);
    // Copies and not references, because the fire changes both units and the repeat must start
    // from exactly the same state.
    const UnitState firerBefore = firer;
    const UnitState targetBefore = target;
    // Rebuilds the seed as the engine does, from the firer, the target hex, turn, phase and a salt
    // of the firer's hex and the target's name. A change to the engine's formula has to be made
    // here as well.
    const std::uint32_t salt = 1 + static_cast<std::uint32_t>(PackPair(fx, fy)) + HashName("Foot Regiment");
    SeedRandom(static_cast<int>(UnitEventSeed(firer, tx, ty, 5, MovementPhase, static_cast<int>(salt))), true);
    const int expected = p.FireLoss(60, false);
    const std::string report = FireAll();
    EXPECT_EQ(report, "Loss of " + std::to_string(expected) + " to Foot Regiment\nRange = 1\nFire =  60\n");

    // The same fire again, other unseeded draws: the same loss.
    At(fx, fy, 1) = firerBefore;
    At(tx, ty, 1) = targetBefore;
    // Shifts the unseeded draws, to show that the loss does not depend on them.
    SeedRandom(99, false);
    EXPECT_EQ(FireAll(), report);

    // Another turn, another roll (on these values the loss differs).
    At(fx, fy, 1) = firerBefore;
    At(tx, ty, 1) = targetBefore;
    // The turn is part of the seed. Two seeds could still give the same loss, so new limits or
    // units may need another turn number here.
    engine._turn = 6;
    EXPECT_NE(FireAll(), report);
}

TEST_F(FireResolutionTest, OptionalFireResultsAverageTwoRolls)
{
    ParameterData& p = engine._parameters;
    p._fireLow = 4.0;
    p._fireHigh = 200.0;
    engine._fireSeed = 12345;
    SeedRandom(12345, true);
    const int first = p.FireLoss(500, false);
    // The second roll is seeded with the complement of the fire seed, so the pair repeats as
    // surely as a single roll.
    SeedRandom(~12345, true);
    const int second = p.FireLoss(500, false);
    // Were both rolls equal, their average would equal the first roll and the last check would
    // prove nothing.
    ASSERT_NE(first, second);
    EXPECT_EQ(engine.LossRoll(500), first);
    engine._rules |= OptionalRule::OptionalFireResults;
    // Whole-number division drops the half of an odd sum.
    EXPECT_EQ(engine.LossRoll(500), (first + second) / 2);
}

TEST_F(FireResolutionTest, UnseededChances)
{
    struct Case {
        double draw;
        bool heavy;   // HeavyLossCheck(25, 100): 25 / (25 + 25)
        bool leaders; // LeaderCheck(100): 100 / 200
        int divided;  // RandomDivide(30, 50): 0, and 1 when draw x 50 < 30
    };
    // The first two chances are both one half, so they turn between 0.49 and 0.55. For the
    // division 0.55 x 50 = 27.5 is below 30 and gives 1, while 0.61 x 50 = 30.5 gives 0.
    const Case cases[] = {
        {0.0, true, true, 1}, {0.49, true, true, 1}, {0.55, false, false, 1}, {0.61, false, false, 0}};
    for (const Case& c : cases) {
        // Set again before each call, since a call uses up the draw.
        NextUnseededDraw(c.draw);
        EXPECT_EQ(engine.HeavyLossCheck(25, 100), c.heavy) << c.draw;
        NextUnseededDraw(c.draw);
        EXPECT_EQ(engine.LeaderCheck(100), c.leaders) << c.draw;
        NextUnseededDraw(c.draw);
        EXPECT_EQ(engine.RandomDivide(30, 50), c.divided) << c.draw;
    }
    NextUnseededDraw(0.3);
    // The chance is 10 / 210, about 0.05, and the draw of 0.3 lies above it.
    EXPECT_FALSE(engine.HeavyLossCheck(10, 2000)) << "10 / (200 + 10)";
    EXPECT_FALSE(engine.LeaderCheck(0));
    // 100 / 50 leaves no remainder, so the draw cannot add to the 2.
    EXPECT_EQ(engine.RandomDivide(100, 50), 2);
    EXPECT_EQ(engine.RandomDivide(7, 0), 7) << "no men per gun: every man is a gun";
}

TEST_F(FireResolutionTest, LossTexts)
{
    struct Case {
        const char* name;
        int amount;
        const char* text;
    };
    // The word follows the kind of unit: men for a line, guns for batteries and ships, supplies
    // for wagons. An amount of 1 takes the singular.
    const Case cases[] = {{"1er Ligne", 1, "1 Man"},    {"1er Ligne", 7, "7 Men"}, {"Batterie a pied", 1, "1 Gun"},
                          {"HMS Example", 3, "3 Guns"}, {"Parc", 1, "1 Supply"},   {"Parc", 12, "12 Supplies"}};
    for (const Case& c : cases)
        EXPECT_EQ(FireEngine::LossText(UnitState(ItemNamed(c.name)), c.amount), c.text);
}

TEST_F(FireResolutionTest, SkirmishersTurnToTheTarget)
{
    struct Case {
        Direction facing, d1, d2, turned;
    };
    // The rows fit a facing that covers its own direction and the next one clockwise, with both
    // target directions to be covered. UpLeft already covers Up and stays, while UpRight does not
    // and turns back to Up. From Up toward Down the first facing that covers it clockwise is
    // DownRight. A unit without a facing gets none.
    const Case cases[] = {
        {Direction::Up, Direction::Up, Direction::Up, Direction::Up},
        {Direction::UpRight, Direction::Up, Direction::Up, Direction::Up},
        {Direction::UpLeft, Direction::Up, Direction::Up, Direction::UpLeft},
        {Direction::Up, Direction::Down, Direction::Down, Direction::DownRight},
        {Direction::Down, Direction::UpLeft, Direction::Up, Direction::UpLeft},
        {Direction::None, Direction::Up, Direction::Up, Direction::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FireEngine::TurnTowards(c.facing, c.d1, c.d2), c.turned) << c.facing.Name().Text();

    UnitState& skirmishers = Put("Voltigeurs", fx, fy, UnitFlag::Skirmishers, Direction::Down);
    UnitState& line = Put("1er Ligne", fx, fy, 0, Direction::Down);
    int positions[] = {1, 2};
    // From a hex to itself there is no direction to turn to, so the facing must stay as it is.
    engine.TurnSkirmishersToTarget(positions, 2, fx, fy, fx, fy);
    EXPECT_EQ(skirmishers.facing, Direction::Down) << "not toward its own hex";
    engine.TurnSkirmishersToTarget(positions, 2, fx, fy, tx, ty);
    Direction d1, d2;
    DirectionsTowards(fx, fy, tx, ty, d1, d2);
    // Compared with the function tested above and then with the arc itself, so the turn has to
    // bring the target into the field of fire.
    EXPECT_EQ(skirmishers.facing, FireEngine::TurnTowards(Direction::Down, d1, d2));
    EXPECT_TRUE(IsInArc(fx, fy, skirmishers.facing, tx, ty));
    // The line was among the positions too, but without the skirmisher flag it keeps its facing.
    EXPECT_EQ(line.facing, Direction::Down);
}

TEST_F(FireResolutionTest, FireRecordScatterAndRandomTarget)
{
    Put("Col. Premier", fx, fy);
    Put("1er Ligne", fx, fy);
    Put("Col. Test", tx, ty);
    Put("Foot Regiment", tx, ty);
    Put("Horse Regiment", tx, ty);
    int positions[] = {1, 2};
    // The colonel at position 1 is passed over, so the line at position 2 is recorded as the
    // firer. The target number 2 counts non-leaders, which makes it the cavalry.
    engine.SetFireReport(positions, 2, fx, fy, tx, ty, 2);
    EXPECT_EQ(engine._fireReport.firerHex, HexPos(fx, fy));
    EXPECT_EQ(engine._fireReport.targetHex, HexPos(tx, ty));
    EXPECT_STREQ(engine._fireReport.firer.DisplayName().Text(), "1er Ligne");
    EXPECT_STREQ(engine._fireReport.target.DisplayName().Text(), "Horse Regiment");
    // Position 1 alone is a leader and there is no third non-leader. Both records must be emptied,
    // not left with the units of the call before.
    engine.SetFireReport(positions, 1, fx, fy, tx, ty, 3);
    EXPECT_FALSE(engine._fireReport.firer.item);
    EXPECT_FALSE(engine._fireReport.target.item);

    std::set<std::string> chosen;
    // Forty picks make it all but certain that both units turn up, and a leader among them would
    // make the sets differ.
    for (int i = 0; i < 40; ++i)
        chosen.insert(engine.RandomCombatUnit(tx, ty)->DisplayName().Text());
    EXPECT_EQ(chosen, (std::set<std::string>{"Foot Regiment", "Horse Regiment"}));
    EXPECT_EQ(engine.RandomCombatUnit(fx, fy + 1), nullptr);
    Stack(tx, ty).Clear();
    Put("Col. Test", tx, ty);
    EXPECT_EQ(engine.RandomCombatUnit(tx, ty), nullptr);

    for (int i = 0; i < 40; ++i) {
        // The hex is changed in place, so each round starts again at the corner, where many
        // neighbours are off the map.
        HexPos corner(0, 0);
        engine.ScatterHex(corner);
        EXPECT_TRUE(engine.IsOnMap(corner.x, corner.y));
        EXPECT_LE(HexDistance(0, 0, corner.x, corner.y), 2);
    }
}

} // namespace
