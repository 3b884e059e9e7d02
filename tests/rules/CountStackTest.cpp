// Tests of the counting half of the Count layer: unit sizes, counter points and stack
// strengths, strength sums, fire shares and the front of a stack, zones of control, the
// threat of enemy units, morale, the rally value of leaders and the automatic-fire
// threshold.
#include "CountView.h"
#include "LowerRulesView.h"
#include "RulesBattle.h"

#include "Count.h"
#include "OptionalRule.h"

#include <set>
#include <vector>

namespace {

using rulesbattle::FrenchSlot;

// An engine whose computer player plays the chosen side and that hides the chosen hexes.
class CountEngine : public CountView<LowerRulesView<Count>> {
public:
    // With the default of -1 no side matches, so both sides are played by people until a test sets
    // computerSide to 0 or 1.
    int AIMode(int side) const override { return side == computerSide ? 1 : 0; }
    // The set can only hide more: a hex that Count itself does not show stays unshown even when it
    // is absent from the set.
    bool UnitsShown(int x, int y) const override { return Count::UnitsShown(x, y) && !hidden.count({x, y}); }

    int computerSide = -1;
    std::set<std::pair<int, int>> hidden;
};

class CountStackTest : public rulesbattle::RulesBattle<CountEngine> {
protected:
    void SetUp() override
    {
        RulesBattle::SetUp();
        ParameterData& p = engine._parameters;
        // Index 0 is the limit for two-rank infantry, 1 for three-rank infantry and 2 for guns.
        // Each limit is also the strength that fills the hundred points of a hex's fire, so
        // changing one shifts the expected shares below as well as the size tests.
        p._extendedLineValue = {600, 900, 8};
        p._maxStacking = 2000;
        p._columnFire = AllNations(5);
        // The engine is itself a Date, so assigning through the base reference replaces its clock
        // and nothing else. Noon lies between the dawn and dusk hours set below, so tests run by
        // day unless they move the clock.
        static_cast<Date&>(engine) = Date(1809, 5, 21, 12, 0);
        p._dawnHour = 6;
        p._duskHour = 20;
    }

    // Fills both vectors with 99 first, so an entry that FireShares fails to write shows up in the
    // comparison instead of passing as a zero.
    void Shares(int x, int y, std::vector<int>& shares, std::vector<double>& multipliers)
    {
        shares.assign(3, 99);
        multipliers.assign(3, 99.0);
        engine.FireShares(shares, multipliers, x, y);
    }
};

TEST_F(CountStackTest, UnitSizes)
{
    UnitState twoRank(ItemNamed("2e Ligne"));
    UnitState line(ItemNamed("1er Ligne"));
    UnitState guns(ItemNamed("Batterie a pied"));
    EXPECT_TRUE(engine.IsSmallUnit(twoRank));
    EXPECT_FALSE(engine.IsOversizedLine(twoRank));
    EXPECT_FALSE(engine.CanExtendLine(twoRank));
    // One man over the limit of 600. The same unit at its initial 400 was small and could not
    // extend, so this pins the upper edge of the two-rank class.
    twoRank.strength = 601;
    EXPECT_TRUE(engine.IsOversizedLine(twoRank));
    // Asks again through the Units base, where the answer must be the same as on the engine
    // itself.
    EXPECT_TRUE(static_cast<Units&>(engine).IsOversizedLine(twoRank));
    EXPECT_TRUE(engine.CanExtendLine(twoRank));
    EXPECT_FALSE(engine.IsSmallUnit(twoRank));
    // 600 men in three ranks are measured against 900, not 600, which makes this unit moderate
    // while a two-rank unit of 601 is already oversized.
    EXPECT_FALSE(engine.IsOversizedLine(line));
    EXPECT_TRUE(engine.IsModerateUnit(line));
    EXPECT_FALSE(engine.IsLargeUnit(line));
    line.strength = 901;
    EXPECT_TRUE(engine.IsLargeUnit(line));
    EXPECT_TRUE(engine.CanExtendLine(line));
    EXPECT_FALSE(engine.CanExtendLine(guns));
    guns.strength = 9;
    EXPECT_TRUE(engine.CanExtendLine(guns));
}

TEST_F(CountStackTest, CounterPointsAndStackStrength)
{
    Put("Col. Premier", 1, 1);
    Put("1er Ligne", 1, 1);
    Put("1er Cuirassiers", 1, 1);
    Put("Batterie a pied", 1, 1);
    Put("Parc", 1, 1);
    Put("HMS Example", 1, 1);
    // The terms follow the order of the Put calls: the leader costs no points, infantry 1, cavalry
    // and guns 4 each, wagon and ship 1 each.
    EXPECT_EQ(engine.HexCounterPoints(1, 1), 0 + 1 + 4 + 4 + 1 + 1);
    // Stacking weighs a trooper as 3 men and a gun as 125, giving 600 + 900 + 1000 = 2500. Leader,
    // wagon and ship add nothing.
    EXPECT_EQ(engine.HexStackStrength(1, 1), 600 + 300 * 3 + 8 * 125);
    // Positions in a selection count from 1. Here 1 is the leader and 3 the cavalry; the repeated
    // 3 counts once and 9, past the end of the stack, is ignored, which leaves 4 points, 300 * 3 =
    // 900 strength and one non-leader.
    const int some[] = {1, 3, 3, 9};
    EXPECT_EQ(engine.SelectionCounterPoints(1, 1, some, 4), 4);
    EXPECT_EQ(engine.SelectionStackStrength(1, 1, some, 4), 900);
    EXPECT_EQ(engine.NonLeaderCount(1, 1), 5);
    EXPECT_EQ(engine.SelectionNonLeaderCount(1, 1, some, 4), 1);
}

TEST_F(CountStackTest, StrengthSums)
{
    Put("Col. Premier", 2, 2);
    Put("1er Ligne", 2, 2, UnitFlag::Fired);
    Put("2e Ligne", 2, 2, UnitFlag::Routed);
    PutExactly("1er Cuirassiers", 2, 2, UnitFlag::Fired, Direction::Down); // on foot
    Put("1er Cuirassiers", 2, 2, UnitFlag::Travel | UnitFlag::Disordered, Direction::Down);
    Put("1er Cuirassiers", 2, 2, UnitFlag::Travel, Direction::Down).strength = 120;
    Put("Batterie a pied", 2, 2, UnitFlag::Fired);
    Put("Batterie a cheval", 2, 2, UnitFlag::Travel | UnitFlag::Uncrewed);
    Put("Voltigeurs", 2, 2, UnitFlag::Skirmishers | UnitFlag::Fired).strength = 57;

    // The flag chooses between men and guns; the two are never mixed in this sum. Routed,
    // disordered and skirmishing units still count here.
    EXPECT_EQ(engine.HexStrength(2, 2, false), 600 + 400 + 300 + 300 + 120 + 57);
    EXPECT_EQ(engine.HexStrength(2, 2, true), 8 + 6);
    EXPECT_EQ(engine.HexArtilleryStrength(2, 2), 14);
    // In combat strength a gun is worth 50 men, against 125 for stacking. The 8 guns of the foot
    // battery add 400, while the uncrewed battery adds nothing.
    EXPECT_EQ(engine.HexCombatStrength(2, 2), 600 + 400 + 300 + 300 + 120 + 57 + 8 * 50);
    // Cavalry on foot joins the line at three quarters of its strength, 300 * 3 / 4 = 225. Mounted
    // cavalry and guns stay out of the line.
    EXPECT_EQ(engine.HexLineStrength(2, 2), 600 + 400 + 57 + 225);
    EXPECT_EQ(engine.SkirmisherStrength(2, 2), 57);
    EXPECT_EQ(engine.HexCavalryStrength(2, 2, true), 420);
    EXPECT_EQ(engine.HexCavalryStrength(2, 2, false), 120);
    // Just the 120 troopers qualify: the first regiment is on foot and the second, though mounted
    // and facing Down, is disordered. Asking for another facing gives 0.
    EXPECT_EQ(engine.HexMountedCavalryStrength(2, 2, Direction::Down), 120);
    EXPECT_EQ(engine.HexMountedCavalryStrength(2, 2, Direction::Up), 0);
    // Fired cavalry on foot counts man for man here, without the factor 3 of stacking, while guns
    // keep their 125. The flag adds the 57 skirmishers that fired.
    EXPECT_EQ(engine.FiredStrength(2, 2, false), 600 + 300 + 8 * 125);
    EXPECT_EQ(engine.FiredStrength(2, 2, true), 600 + 300 + 8 * 125 + 57);
    EXPECT_EQ(engine.HexFightingUnitCount(2, 2), 5);
    // Leader, 1er Ligne and foot battery: 0 + 600 + 8. Men and guns are added as plain numbers,
    // with no weight for the guns.
    const int selection[] = {1, 2, 7};
    EXPECT_EQ(engine.SelectionUnitStrength(2, 2, selection, 3), 608);
    EXPECT_EQ(engine.SelectionArtilleryStrength(2, 2, selection, 3), 8);

    bool limbered = false;
    // The limbered argument is an output written on each call: it goes in false and comes back
    // true for the guns, then goes in true and comes back false for the men.
    EXPECT_EQ(engine.DisplayStrength(2, 2, false, limbered, true), 8);
    EXPECT_TRUE(limbered);
    // Each unit is rounded before the sum, so 120 appears as 100 and 57 as 50. Rounding the total
    // of 1777 instead would show 1000.
    EXPECT_EQ(engine.DisplayStrength(2, 2, false, limbered, false), 600 + 400 + 300 + 300 + 100 + 50);
    EXPECT_FALSE(limbered);
}

// Only the leading digit of a strength survives, cut down and not rounded to nearest: 99 shows 90
// and 2999 shows 2000. Below 10 men the display is 1, even for an empty unit, so a unit on the map
// never shows as zero.
TEST_F(CountStackTest, DisplayStrengthRoundsEachUnit)
{
    for (const auto& [strength, shown] : std::vector<std::pair<int, int>>{
             {0, 1}, {9, 1}, {10, 10}, {99, 90}, {100, 100}, {999, 900}, {1000, 1000}, {2999, 2000}}) {
        Stack(3, 3).Clear();
        Put("1er Ligne", 3, 3).strength = strength;
        // Starts as true to prove nothing by itself; the call needs a variable to write to.
        bool limbered = true;
        EXPECT_EQ(engine.DisplayStrength(3, 3, false, limbered, false), shown) << strength;
    }
}

TEST_F(CountStackTest, FireSharesOfALineAndATwoRankLineFillTheHundredPoints)
{
    Put("1er Ligne", 3, 3);
    Put("2e Ligne", 3, 3);
    Put("3e Ligne", 3, 3);
    std::vector<int> shares;
    std::vector<double> multipliers;
    Shares(3, 3, shares, multipliers);
    // 600 men: 10 steps of 6.67 points; 400 in two ranks: a gap of 5, then 4 steps before 100.
    EXPECT_EQ(shares, (std::vector<int>{67, 27, 0}));
    EXPECT_NEAR(multipliers[0], 600.0, 1e-5);
    // Each man of a two-rank unit counts 1.5 times, so 160 men give 240. The men left outside the
    // hundred points add nothing.
    EXPECT_NEAR(multipliers[1], 4 * 1.5 * 40.0, 1e-5);
    EXPECT_EQ(multipliers[2], 0.0);
}

TEST_F(CountStackTest, FireSharesOfLeadersWagonsGunsAndCavalry)
{
    Put("Col. Premier", 1, 1);
    Put("Parc", 1, 1);
    std::vector<int> shares;
    std::vector<double> multipliers;
    // The vectors come in empty here and are reused for stacks of other sizes further down, so
    // FireShares must set their length as well as their contents.
    engine.FireShares(shares, multipliers, 1, 1);
    EXPECT_EQ(shares, (std::vector<int>{0, 0}));
    // A multiplier of -1 marks units that take no part in fire at all. It differs from 0, which a
    // fighting unit gets when it has no room or cannot fire.
    EXPECT_EQ(multipliers, (std::vector<double>{-1.0, -1.0}));
    EXPECT_EQ(engine.FrontLineIndex(1, 0, 1, 1), 0);

    Put("Batterie a pied", 4, 4);
    Put("Batterie a cheval", 4, 4, UnitFlag::Travel);
    engine.FireShares(shares, multipliers, 4, 4);
    // Eight guns against a limit of 8 take the whole hundred points. The limbered battery behind
    // gets neither share nor multiplier.
    EXPECT_EQ(shares, (std::vector<int>{100, 0}));
    EXPECT_EQ(multipliers, (std::vector<double>{8.0, 0.0}));

    // 300 mounted troopers: 100 steps of 3 / 6 points; their weapon does not fire mounted.
    Put("1er Cuirassiers", 5, 5, UnitFlag::Travel);
    engine.FireShares(shares, multipliers, 5, 5);
    EXPECT_EQ(shares, std::vector<int>{50});
    EXPECT_EQ(multipliers, std::vector<double>{0.0});
    // The share of 50 was already taken while the weapon could not fire mounted; the flag changes
    // only the multiplier, from 0 to half of the 300 men.
    engine._parameters.Weapons().Find('S')->firesMounted = true;
    engine.FireShares(shares, multipliers, 5, 5);
    EXPECT_NEAR(multipliers[0], 150.0, 1e-4);
}

// With a gap between each pair of skirmishers the running total would be 98.33 after the third,
// and the line unit behind would get nothing. Treating skirmishers of the same item as one body
// leaves it room for one step.
TEST_F(CountStackTest, SkirmishersOfOneItemLeaveNoGapsBetweenThem)
{
    Put("1er Ligne", 3, 3);
    for (int i = 0; i < 3; ++i)
        Put("Voltigeurs", 3, 3, UnitFlag::Skirmishers).strength = 50;
    Put("3e Ligne", 3, 3);
    std::vector<int> shares;
    std::vector<double> multipliers;
    engine.FireShares(shares, multipliers, 3, 3);
    // 66.7, a gap of 5, three skirmishers of 5.56 each, a gap of 5 and one step of the last.
    EXPECT_EQ(shares, (std::vector<int>{67, 6, 6, 6, 6}));
    EXPECT_NEAR(multipliers[1], 50.0, 1e-5);
    EXPECT_NEAR(multipliers[4], 50.0, 1e-5);

    // Alone in their hex, skirmishers within the budget fire without taking points.
    Stack(3, 3).Clear();
    Put("Voltigeurs", 3, 3, UnitFlag::Skirmishers).strength = 50;
    // A share of 0 does not mean silence here: the multiplier is 50 * 0.75 = 37.5. Code that looks
    // for units able to fire must therefore not judge by the share alone.
    engine.FireShares(shares, multipliers, 3, 3);
    EXPECT_EQ(shares, std::vector<int>{0});
    EXPECT_NEAR(multipliers[0], 37.5, 1e-5);
}

TEST_F(CountStackTest, TableDefaultsGiveNoShareInsteadOfDividingByZero)
{
    // These values serve as divisors when strength is turned into points. At zero each arm must
    // come out with share 0 and multiplier 0 and no infinite or undefined number.
    engine._parameters._extendedLineValue = {0, 0, 0};
    Put("1er Ligne", 3, 3);
    PutExactly("1er Cuirassiers", 3, 3, 0); // on foot
    Put("Batterie a pied", 3, 3);
    std::vector<int> shares;
    std::vector<double> multipliers;
    engine.FireShares(shares, multipliers, 3, 3);
    EXPECT_EQ(shares, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(multipliers, (std::vector<double>{0.0, 0.0, 0.0}));
    int positions[] = {1, 2};
    int count = 2;
    // Returns true because the selection ends up empty; count is reduced in place to match.
    EXPECT_TRUE(engine.DropUnitsWithoutFireShare(positions, count, 3, 3));
    EXPECT_EQ(count, 0);
}

TEST_F(CountStackTest, TheFrontIsTheLastPositionPastTwoThirds)
{
    Put("Col. Premier", 3, 3);
    Put("1er Ligne", 3, 3);
    UnitState& second = Put("2e Ligne", 3, 3);
    Put("3e Ligne", 3, 3);
    // (3, 1) lies ahead of units facing Up.
    EXPECT_EQ(engine.FrontLineIndex(3, 1, 3, 3), 3);
    EXPECT_EQ(engine.FrontUnitPosition(3, 1, 3, 3), 2);
    second.facing = Direction::Down;
    // Turned away, the second unit no longer qualifies and the front falls back to the 1er Ligne,
    // whose 66.67 points just pass the limit of 66.
    EXPECT_EQ(engine.FrontLineIndex(3, 1, 3, 3), 2);
    EXPECT_EQ(engine.FrontUnitPosition(3, 1, 3, 3), 1);
    // Toward a hex behind them nothing passes 66: every non-leader counts as in front.
    EXPECT_EQ(engine.FrontLineIndex(3, 6, 3, 3), 0);
    EXPECT_EQ(engine.FrontUnitPosition(3, 6, 3, 3), 3);

    // The leader passes this test although his share is 0, while the 3e Ligne, which found no
    // room, fails it. A leader in a selection is thus not dropped below.
    EXPECT_TRUE(engine.HasFireShare(At(3, 3, 1), 3, 3));
    EXPECT_TRUE(engine.HasFireShare(At(3, 3, 3), 3, 3));
    EXPECT_FALSE(engine.HasFireShare(At(3, 3, 4), 3, 3));
    // Both entries for position 4 go, and the survivors move to the start of the array in their
    // old order. The result is false because something is left, even though units were dropped.
    int positions[] = {4, 1, 2, 4};
    int count = 4;
    EXPECT_FALSE(engine.DropUnitsWithoutFireShare(positions, count, 3, 3));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(positions[0], 1);
    EXPECT_EQ(positions[1], 2);
}

TEST_F(CountStackTest, WhoScreensTheFire)
{
    const UnitState line(ItemNamed("1er Ligne"));
    UnitState small(ItemNamed("1er Ligne"));
    small.strength = 250;
    UnitState guns(ItemNamed("Batterie a pied"));
    // The units are not placed on the map: the answer comes from the unit and the two hexes passed
    // in. Strength decides too, on separate scales: 250 men and 5 guns are too few where 600 men
    // and 8 guns screen.
    EXPECT_TRUE(engine.ScreensFire(line, 3, 1, 3, 3));
    EXPECT_FALSE(engine.ScreensFire(line, 3, 6, 3, 3));
    EXPECT_FALSE(engine.ScreensFire(small, 3, 1, 3, 3));
    EXPECT_TRUE(engine.ScreensFire(guns, 3, 1, 3, 3));
    guns.strength = 5;
    EXPECT_FALSE(engine.ScreensFire(guns, 3, 1, 3, 3));
}

TEST_F(CountStackTest, ZonesOfControl)
{
    const HexPos below = Next(3, 3, Direction::Down);
    UnitState& enemy = Put("Foot Regiment", below.x, below.y, 0, Direction::Up);
    // The last argument is the side that suffers the zone, not the one that exerts it, so the same
    // enemy gives no zone against side 1.
    EXPECT_TRUE(engine.InEnemyZoc(3, 3, 0));
    EXPECT_FALSE(engine.InEnemyZoc(3, 3, 1));
    // 24 and 25 straddle the smallest strength that exerts a zone.
    enemy.strength = 24;
    EXPECT_FALSE(engine.InEnemyZoc(3, 3, 0));
    enemy.strength = 25;
    enemy.facing = Direction::DownLeft; // Up is not among its front hexsides
    EXPECT_FALSE(engine.InEnemyZoc(3, 3, 0));
    enemy.facing = Direction::UpLeft; // Up is the hexside clockwise of Up-Left
    EXPECT_TRUE(engine.InEnemyZoc(3, 3, 0));
    enemy.facing = Direction::Down;
    // A square has no front, so it exerts its zone upward even while facing Down. It stays in
    // square for the rest of the test, which the checks below depend on.
    enemy.flags |= UnitFlag::Square;
    EXPECT_TRUE(engine.InEnemyZoc(3, 3, 0));
    engine._side = 0;
    // A side of -1 stands for the engine's current side, hence the assignment just above.
    EXPECT_TRUE(engine.InEnemyZoc(3, 3, -1));

    // Hiding the hex changes only the known zone; the real one remains. A seen level of 2 for side
    // 0 then makes the unit known again although its hex is still hidden.
    engine.hidden.insert({below.x, below.y});
    EXPECT_TRUE(engine.InEnemyZoc(3, 3, 0));
    EXPECT_FALSE(engine.InKnownEnemyZoc(3, 3, 0));
    engine.SetSeenLevel(0, below.x, below.y, 2);
    EXPECT_TRUE(engine.InKnownEnemyZoc(3, 3, 0));

    // A High hexside between the two hexes stops the zone, whatever the unit behind it.
    engine.SetHexside(3, 3, Direction::Down, HexsideLayer::High);
    EXPECT_FALSE(engine.InEnemyZoc(3, 3, 0));
}

// A memo keeps each hex's answers for each enemy side and for known units apart, holds them
// while any memo is open, and the next memo sees the units as they are then.
TEST_F(CountStackTest, AZoneMemoKeepsItsAnswersUntilTheLastMemoCloses)
{
    const HexPos below = Next(3, 3, Direction::Down);
    UnitState& enemy = Put("Foot Regiment", below.x, below.y, 0, Direction::Up);
    engine.hidden.insert({below.x, below.y});
    const auto answers = [&] {
        return std::vector<bool>{engine.InEnemyZoc(3, 3, 0), engine.InEnemyZoc(3, 3, 1),
                                 engine.InKnownEnemyZoc(3, 3, 0), engine.InKnownEnemyZoc(3, 3, 1)};
    };
    const std::vector<bool> inZone{true, false, false, false};
    const std::vector<bool> outside{false, false, false, false};
    {
        const CountEngine::ZocMemo outer(engine);
        // This call must come before the enemy turns: it stores the answers that the inner memo is
        // then expected to repeat. The two known-zone entries are false because the enemy's hex is
        // hidden.
        EXPECT_EQ(answers(), inZone);
        {
            const CountEngine::ZocMemo inner(engine);
            enemy.facing = Direction::DownLeft; // no longer facing the hex
            EXPECT_EQ(answers(), inZone);
        }
        // Closing the inner memo must not discard what the outer one still relies on. Code that
        // moves or turns units under an open memo therefore goes on reading the old zones.
        EXPECT_EQ(answers(), inZone);
    }
    EXPECT_EQ(answers(), outside);
    const CountEngine::ZocMemo next(engine);
    // Fills the new memo before the enemy turns back. Without this call the answers would first be
    // worked out after the turn and would show the zone again.
    EXPECT_EQ(answers(), outside);
    enemy.facing = Direction::Up;
    EXPECT_EQ(answers(), outside);
}

TEST_F(CountStackTest, WhoExertsAZone)
{
    // name, flags, exerts toward Up
    const std::vector<std::tuple<const char*, unsigned, bool>> cases = {
        {"Foot Regiment", 0, true},
        {"Foot Regiment", UnitFlag::Routed, false},
        {"Foot Regiment", UnitFlag::Skirmishers, false},
        {"HMS Example", 0, false},
        {"Foot Battery", 0, false}, // 6 guns are fewer than 25
        {"Col. Test", 0, false},
    };
    for (const auto& [name, flags, exerts] : cases) {
        UnitState unit(ItemNamed(name));
        unit.flags = flags;
        // Each unit faces the tested hexside, so a false result comes from its kind, flags or
        // strength and never from its facing.
        unit.facing = Direction::Up;
        EXPECT_EQ(CountView<Count>::ExertsZocToward(unit, Direction::Up), exerts) << name << " " << flags;
    }
}

// Distance is passed separately from the hexes, which stay fixed so that facing never spoils a
// case. Uncharged cavalry weighs 3, 2 or 1 per hundred men as distance grows, foot 2 then 1, and
// guns 2 then 1 apiece. Divisions round down: 550 men at distance 2 give 5. A charge at distance 1
// lifts the cavalry from 9 to 72 and silences the other arms.
TEST_F(CountStackTest, ThreatOfEachArm)
{
    UnitState cavalry(ItemNamed("Horse Regiment"));
    cavalry.flags |= UnitFlag::Travel;
    UnitState guns(ItemNamed("Foot Battery"));
    UnitState foot(ItemNamed("Foot Regiment"));
    // The enemy at (3, 5) faces Up toward (3, 3) and (3, 4).
    // unit, distance, charge, threat
    const std::vector<std::tuple<const UnitState*, int, bool, int>> cases = {
        {&cavalry, 1, true, 72}, {&cavalry, 1, false, 9}, {&cavalry, 2, true, 9}, {&cavalry, 4, false, 6},
        {&cavalry, 6, false, 3}, {&cavalry, 7, false, 0}, {&guns, 2, false, 12},  {&guns, 4, false, 6},
        {&guns, 5, false, 0},    {&guns, 1, true, 0},     {&foot, 1, false, 11},  {&foot, 2, false, 5},
        {&foot, 3, false, 0},    {&foot, 1, true, 0},
    };
    for (const auto& [unit, distance, charge, threat] : cases)
        EXPECT_EQ(engine.UnitThreat(*unit, 3, 5, 3, 3, distance, charge), threat)
            << unit->item->Name().Text() << " at " << distance << (charge ? " charging" : "");
}

TEST_F(CountStackTest, WhoCanThreaten)
{
    UnitState foot(ItemNamed("Foot Regiment"));
    UnitState guns(ItemNamed("Foot Battery"));
    EXPECT_TRUE(engine.CanThreaten(foot, 3, 5, 3, 3));
    foot.flags = UnitFlag::Disordered;
    EXPECT_FALSE(engine.CanThreaten(foot, 3, 5, 3, 3));
    foot.flags = 0;
    foot.facing = Direction::Down;
    EXPECT_FALSE(engine.CanThreaten(foot, 3, 5, 3, 3));
    // The facing is still Down; only the square makes the difference, since it threatens in each
    // direction.
    foot.flags = UnitFlag::Square;
    EXPECT_TRUE(engine.CanThreaten(foot, 3, 5, 3, 3));
    // A hedge on the side of (3, 3) facing the enemy covers it from foot, not from guns.
    foot.flags = 0;
    foot.facing = Direction::Up;
    engine.SetHexside(3, 3, Direction::Down, HexsideLayer::Hedge);
    EXPECT_FALSE(engine.CanThreaten(foot, 3, 5, 3, 3));
    EXPECT_TRUE(engine.CanThreaten(guns, 3, 5, 3, 3));
}

TEST_F(CountStackTest, EnemyThreatSumsTheShownEnemyWithinSixHexes)
{
    Put("Foot Regiment", 3, 4);
    Put("Foot Battery", 3, 5);
    Put("Horse Regiment", 3, 6, UnitFlag::Travel);
    Put("3e Ligne", 4, 3); // a friend
    // 2 x 550 / 100, 2 x 6, 2 x 300 / 100 at distances 1, 2 and 3.
    EXPECT_EQ(engine.EnemyThreat(3, 3, 0, false), 11 + 12 + 6);
    // Charging, only the cavalry threatens: at distance 3 as without charge.
    EXPECT_EQ(engine.EnemyThreat(3, 3, 0, true), 6);
    // The battery's 12 points vanish with its hex, so the sum rests on what the side can see and
    // not on what is there.
    engine.hidden.insert({3, 5});
    EXPECT_EQ(engine.EnemyThreat(3, 3, 0, false), 11 + 6);
    // For side 1 the three units below are its own, and the 3e Ligne at (4, 3) adds nothing from
    // where it stands.
    EXPECT_EQ(engine.EnemyThreat(3, 3, 1, false), 0);
}

// The percentages fit 100 * threat / (threat + 25 * morale), rounded up: morale 2 against 7 is 700
// / 57 = 12.3, shown as 13. No threat gives 0 even at morale 0, where the formula would divide
// zero by zero.
TEST_F(CountStackTest, ThreatCheckChance)
{
    // morale, threat, percent
    for (const auto& [morale, threat, percent] : std::vector<std::tuple<int, int, int>>{
             {0, 0, 0}, {4, 0, 0}, {0, 10, 100}, {4, 100, 50}, {3, 25, 25}, {1, 100, 80}, {2, 7, 13}})
        EXPECT_EQ(CountView<Count>::ThreatPercent(morale, threat), percent) << morale << " against " << threat;
    UnitState& unit = Put("1er Ligne", 3, 3);
    Put("Foot Regiment", 3, 4);
    // Ties the chance to its two inputs: the unit's morale of 4 and the enemy threat of 11 from
    // the regiment next door.
    EXPECT_EQ(engine.ThreatCheckChance(unit, 3, 3, 0), CountView<Count>::ThreatPercent(4, 11));
}

TEST_F(CountStackTest, MoraleModifiers)
{
    UnitState& unit = Put("1er Ligne", 3, 3);
    EXPECT_EQ(engine.MoraleValue(unit, 3, 3, false), 4);
    Put("Col. Premier", 3, 3);
    EXPECT_EQ(engine.MoraleValue(unit, 3, 3, false), 5);
    unit.flags |= UnitFlag::LowAmmunition;
    unit.fatigue = 300;
    // From 5 with the leader present, low ammunition and 300 fatigue take one each.
    EXPECT_EQ(engine.MoraleValue(unit, 3, 3, false), 3);
    unit.flags |= UnitFlag::Enfiladed | UnitFlag::Disordered;
    EXPECT_EQ(engine.MoraleValue(unit, 3, 3, false), 0);
    // Clears the earlier penalties so that the drop from 5 to 3 comes from the hour alone, with
    // the leader still in the hex.
    unit.flags = 0;
    unit.fatigue = 0;
    static_cast<Date&>(engine) = Date(1809, 5, 21, 23, 0);
    EXPECT_EQ(engine.MoraleValue(unit, 3, 3, false), 3);

    // Quality 4 at night, exhausted and disordered would be -1: it stays 0.
    UnitState& tired = Put("1er Ligne", 5, 5, UnitFlag::Disordered);
    tired.fatigue = 700;
    engine._parameters._extendedLineValue[0] = 600;
    EXPECT_EQ(engine.MoraleValue(tired, 5, 5, false), 0);

    static_cast<Date&>(engine) = Date(1809, 5, 21, 12, 0);
    UnitState& fanatic = Put("4e Ligne", 1, 1);
    EXPECT_EQ(engine.MoraleValue(fanatic, 1, 1, false), 3);
    EXPECT_EQ(engine.MoraleValue(fanatic, 1, 1, true), 5);
    // Skirmishers are never fanatical.
    fanatic.flags |= UnitFlag::Skirmishers;
    // The fanatic bonus of 2 is lost and skirmishing costs one more, so the value falls below the
    // plain 3.
    EXPECT_EQ(engine.MoraleValue(fanatic, 1, 1, true), 2);
}

TEST_F(CountStackTest, FlankAndMixedOrganisationRules)
{
    UnitState& unit = Put("1er Ligne", 3, 3, 0, Direction::Up);
    const HexPos left = Next(3, 3, Direction::UpLeft);
    const HexPos right = Next(3, 3, Direction::DownRight);
    Put("2e Ligne", left.x, left.y);
    Put("3e Ligne", right.x, right.y);
    // Both side hexes must be held. Coverage is reported whether or not the optional rule is on;
    // only the morale bonus depends on the rule.
    EXPECT_TRUE(engine.FlankCovered(unit, 3, 3));
    EXPECT_EQ(engine.MoraleValue(unit, 3, 3, false), 4);
    engine._rules = OptionalRule::FlankMoraleModifier;
    EXPECT_EQ(engine.MoraleValue(unit, 3, 3, false), 5);
    Stack(right.x, right.y).Clear();
    // Skirmishers do not cover a flank, so the right side is open although the hex is occupied.
    Put("Voltigeurs", right.x, right.y, UnitFlag::Skirmishers);
    EXPECT_FALSE(engine.FlankCovered(unit, 3, 3));

    // The assignment replaces the flank rule, so the final 3 is the unit's 4 less the penalty
    // alone. The first two regiments together are not mixed; the third makes them so. The
    // reference to the first must stay valid while others join its stack.
    engine._rules = OptionalRule::MixedOrganizationPenalty;
    Put("2e Ligne", 3, 3);
    EXPECT_FALSE(engine.MixedOrganization(3, 3, unit));
    Put("3e Ligne", 3, 3);
    EXPECT_TRUE(engine.MixedOrganization(3, 3, unit));
    EXPECT_EQ(engine.MoraleValue(unit, 3, 3, false), 3);
}

TEST_F(CountStackTest, RallyValueOfLeadersNearby)
{
    UnitState& unit = Put("1er Ligne", 3, 3);
    EXPECT_EQ(engine.LeaderRatingNear(unit, 3, 3), 4);
    static_cast<Date&>(engine) = Date(1809, 5, 21, 23, 0);
    EXPECT_EQ(engine.LeaderRatingNear(unit, 3, 3), 2);
    static_cast<Date&>(engine) = Date(1809, 5, 21, 12, 0);

    // The brigadier (leadership 3) is no better than the unit: he adds 1.
    Put("Col. Premier", 3, 3);
    EXPECT_EQ(engine.LeaderRatingNear(unit, 3, 3), 5);
    // A division general next door does not count; the corps general does, and is no better.
    Stack(3, 3).Clear();
    // Clearing the stack removed the unit the old reference named, so a fresh one is taken.
    UnitState& alone = Put("1er Ligne", 3, 3);
    const HexPos n = Next(3, 3, Direction::Up);
    Put("Gen. Premier", n.x, n.y);
    EXPECT_EQ(engine.LeaderRatingNear(alone, 3, 3), 4);
    Put("Gen. Corps", n.x, n.y);
    EXPECT_EQ(engine.LeaderRatingNear(alone, 3, 3), 5);
    static_cast<Date&>(engine) = Date(1809, 5, 21, 23, 0);
    // The same 2 as for a unit with no leader near: by night the generals next door add nothing.
    EXPECT_EQ(engine.LeaderRatingNear(alone, 3, 3), 2);
}

TEST_F(CountStackTest, AutomaticFireThreshold)
{
    UnitState line(ItemNamed("1er Ligne"));
    UnitState guns(ItemNamed("Batterie a pied"));
    EXPECT_EQ(engine.AutoFireThreshold(line), 1);
    engine.computerSide = 0;
    engine._lastTurn = 10;
    // Consistent with one point for each 50 men, 600 / 50 = 12. At 49 men the division gives 0,
    // and the result is held at 1.
    EXPECT_EQ(engine.AutoFireThreshold(line), 12);
    line.strength = 49;
    EXPECT_EQ(engine.AutoFireThreshold(line), 1);
    line.flags |= UnitFlag::Detached;
    // Back to full strength, so that the 1 below comes from being detached under this rule and not
    // from the size, which alone would give 12.
    line.strength = 600;
    engine._rules = OptionalRule::NoDetachedMelee;
    EXPECT_EQ(engine.AutoFireThreshold(line), 1);
    EXPECT_EQ(engine.AutoFireThreshold(guns), 8);
    // With ammunition enough for every gun in range for the turns left, guns always fire.
    Put("Batterie a pied", 1, 1);
    // 9 and 8 lie on either side of the need of the single battery on the map. That need depends
    // on _lastTurn, set to 10 above, so changing either one moves the limit.
    engine._artilleryAmmo[FrenchSlot] = 9;
    EXPECT_TRUE(engine.ArtilleryAmmoPlentiful(guns));
    EXPECT_EQ(engine.AutoFireThreshold(guns), 1);
    engine._artilleryAmmo[FrenchSlot] = 8;
    EXPECT_FALSE(engine.ArtilleryAmmoPlentiful(guns));
}

TEST_F(CountStackTest, WeaponRangesAndFire)
{
    auto& values = engine._parameters.Weapons().Find('M')->values;
    values[0] = 2.0;
    values[2] = 1.0;
    // Index 0 holds range 1, so the furthest entry with a value, index 2, means range 3. A weapon
    // without values has range 0.
    EXPECT_EQ(engine.MaxWeaponRange('M'), 3);
    EXPECT_EQ(engine.MaxWeaponRange('S'), 0);
    Put("Col. Premier", 2, 2);
    EXPECT_TRUE(engine.HexCannotFire(2, 2));
    UnitState& line = Put("1er Ligne", 2, 2);
    EXPECT_FALSE(engine.HexCannotFire(2, 2));
    line.flags |= UnitFlag::OutOfAmmunition;
    EXPECT_TRUE(engine.HexCannotFire(2, 2));

    Put("Batterie a pied", 1, 1);
    Put("Batterie a pied", 1, 2, UnitFlag::Travel);
    Put("Batterie a cheval", 1, 3);
    Put("Foot Battery", 1, 4);
    EXPECT_EQ(engine.ArtilleryInRangeCount(UnitState(ItemNamed("Batterie a pied"))), 2);
}

TEST_F(CountStackTest, HexAndSelectionTests)
{
    Put("Col. Premier", 3, 3);
    UnitState& column = Put("1er Ligne", 3, 3, UnitFlag::Travel);
    UnitState& line = Put("2e Ligne", 3, 3);
    UnitState& third = Put("3e Ligne", 3, 3, UnitFlag::FoughtThisTurn);
    EXPECT_TRUE(engine.IsFrontOfStack(column, 3, 3));
    // The column ahead does not deny the 2e Ligne the front, but the 2e Ligne denies it to the 3e.
    EXPECT_TRUE(engine.IsFrontOfStack(line, 3, 3));
    EXPECT_FALSE(engine.IsFrontOfStack(third, 3, 3));
    EXPECT_TRUE(CountView<Count>::IsInfantryColumn(column));
    EXPECT_FALSE(CountView<Count>::IsInfantryColumn(line));
    EXPECT_TRUE(engine.HasEngagedUnit(3, 3, nullptr));
    // Only the 3e Ligne has fought. It belongs to the 2e Brigade, so asking for the 1re finds
    // nobody, while a null organisation accepts any unit.
    EXPECT_TRUE(engine.HasEngagedUnit(3, 3, ItemNamed("2e Brigade")));
    EXPECT_FALSE(engine.HasEngagedUnit(3, 3, ItemNamed("1re Brigade")));

    const int lineOnly[] = {3};
    const int bothLines[] = {3, 4};
    const int columnOnly[] = {2};
    // A unit in line needs the other line unit of the hex selected with it; the column may be left
    // out, and may also be selected alone.
    EXPECT_FALSE(engine.SameHexSelectionComplete(3, 3, lineOnly, 1));
    EXPECT_TRUE(engine.SameHexSelectionComplete(3, 3, bothLines, 2));
    EXPECT_TRUE(engine.SameHexSelectionComplete(3, 3, columnOnly, 1));
    engine._side = 0;
    EXPECT_EQ(engine.NationOfSideInSelection(3, 3, lineOnly, 1), FrenchSlot);
    engine._side = 1;
    EXPECT_EQ(engine.NationOfSideInSelection(3, 3, lineOnly, 1), -1);
    EXPECT_FALSE(engine.HasShip(3, 3));
    Put("HMS Example", 0, 0);
    EXPECT_TRUE(engine.HasShip(0, 0));
}

TEST_F(CountStackTest, SkirmishersStayNearTheirParent)
{
    Put("1er Ligne", 1, 1);
    UnitState& skirmishers = Put("1er Ligne", 5, 1, UnitFlag::Skirmishers);
    UnitState& light = Put("Voltigeurs", 6, 6, UnitFlag::Skirmishers);
    EXPECT_EQ(engine.DistanceToParentUnit(skirmishers, 5, 1), 4);
    EXPECT_FALSE(engine.SkirmisherNearParent(skirmishers, 5, 1));
    // The hex passed in is what counts, not where the unit stands: from (4, 1) the parent is 3
    // hexes away and near enough, from (5, 1) it is 4 and too far.
    EXPECT_TRUE(engine.SkirmisherNearParent(skirmishers, 4, 1));
    // No parent of this unit is on the map, and it then counts as near.
    EXPECT_TRUE(engine.SkirmisherNearParent(light, 6, 6));
    EXPECT_TRUE(engine.HexHoldsParentOf(skirmishers, 1, 1));
    // The skirmishers share their item with the parent, yet their own hex does not pass as the
    // parent's.
    EXPECT_FALSE(engine.HexHoldsParentOf(skirmishers, 5, 1));
}

TEST_F(CountStackTest, EnemyNearAndSheltered)
{
    Put("Foot Regiment", 3, 2, UnitFlag::Skirmishers);
    // Enemy skirmishers next door are no combat units; the mounted regiment below is, until a gate
    // hexside shuts it off.
    EXPECT_FALSE(engine.EnemyCombatUnitsNear(3, 3, 0));
    Put("Horse Regiment", 3, 4, UnitFlag::Travel);
    EXPECT_TRUE(engine.EnemyCombatUnitsNear(3, 3, 0));
    EXPECT_TRUE(engine.AdjacentToSide(3, 3, 1));
    EXPECT_FALSE(engine.AdjacentToSide(3, 3, 0));
    engine.SetHexside(3, 3, Direction::Down, HexsideLayer::Gate);
    EXPECT_FALSE(engine.EnemyCombatUnitsNear(3, 3, 0));
    engine.ClearHexside(3, 3, Direction::Down, HexsideLayer::Gate);

    UnitState& guns = Put("Batterie a pied", 3, 3);
    Put("1er Ligne", 3, 3, UnitFlag::Square);
    // Guns in a hex with a friendly square shelter in it and give up their fire: eight guns that
    // would otherwise take the hundred points get share 0 and multiplier 0.
    EXPECT_TRUE(engine.ShelteredInSquare(guns, 3, 3));
    std::vector<int> shares;
    std::vector<double> multipliers;
    engine.FireShares(shares, multipliers, 3, 3);
    EXPECT_EQ(shares[0], 0);
    EXPECT_EQ(multipliers[0], 0.0);
}

// The squareMatters argument only decides whether a square is refused. Routed units and guns are
// refused either way in these cases, and cavalry on foot turns like infantry.
TEST_F(CountStackTest, FacingChangesInLine)
{
    // name, flags, squareMatters, can
    const std::vector<std::tuple<const char*, unsigned, bool, bool>> cases = {
        {"1er Ligne", 0, true, true},
        {"1er Ligne", UnitFlag::Travel, true, false},
        {"1er Ligne", UnitFlag::Square, true, false},
        {"1er Ligne", UnitFlag::Square, false, true},
        {"1er Ligne", UnitFlag::Routed, false, false},
        {"1er Cuirassiers", 0, true, true},
        {"Batterie a pied", 0, true, false},
    };
    for (const auto& [name, flags, squareMatters, can] : cases) {
        UnitState unit(ItemNamed(name));
        unit.flags = flags;
        EXPECT_EQ(CountView<Count>::CanChangeFacingInLine(unit, squareMatters), can) << name << " " << flags;
    }
}

} // namespace
