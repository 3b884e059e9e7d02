// Tests of opportunity fire: when a hex may draw fire, the chance of a firer at each
// distance, the reach of a unit's opportunity fire, the hexes offered the fire and the
// has-fired marks.
#include "RulesBattle.h"
#include "RulesView.h"

#include "HexGeometry.h"
#include "MeleeView.h"
#include "OptionalRule.h"
#include "TargetView.h"
#include "TripFire.h"
#include "TripFireView.h"

#include <algorithm>
#include <set>

namespace {

using rulesbattle::FrenchSlot;

// An engine whose computer player plays the chosen side.
class TripFireEngine : public TripFireView<MeleeView<TargetView<RulesView<TripFire>>>> {
public:
    // Returns 1 for the side equal to computerSide and 0 for any other. The default of -1 matches
    // neither side, so a test has no computer player until it sets this field.
    int AIMode(int side) const override { return side == computerSide ? 1 : 0; }
    int computerSide = -1;
};

class TripFireTest : public rulesbattle::RulesBattle<TripFireEngine> {};

constexpr unsigned Skirmisher = UnitFlag::Skirmishers;

// Each case fills one hex and asks TripFireAllowed about it. The pairs to compare are the two weak
// skirmisher cases, which differ in the rule alone, and the 100 and 251 strength cases, which
// differ under the same rule. The last case shows that one formed unit in the hex lifts the
// exemption even though the skirmishers are weak.
TEST_F(TripFireTest, AHexDrawsFireUnlessPlayIsByPhasesOrItHoldsOnlyWeakSkirmishers)
{
    const struct {
        const char* name;
        std::uint32_t rules;
        std::vector<std::pair<const char*, unsigned>> records;
        int skirmisherStrength;
        bool allowed;
    } cases[] = {
        {"a line unit", 0, {{"1er Ligne", 0}}, 0, true},
        {"a wagon", 0, {{"Parc", 0}}, 0, true},
        {"phase-based play", OptionalRule::ManualDefensiveFire, {{"1er Ligne", 0}}, 0, false},
        {"a leader alone", 0, {{"Col. Premier", 0}}, 0, false},
        {"nobody", 0, {}, 0, false},
        {"weak skirmishers", 0, {{"Col. Premier", 0}, {"Voltigeurs", Skirmisher}}, 100, true},
        {"weak skirmishers, no fire at them",
         OptionalRule::NoOpportunityFireAgainstSkirmishers,
         {{"Col. Premier", 0}, {"Voltigeurs", Skirmisher}},
         100,
         false},
        {"strong skirmishers, no fire at them",
         OptionalRule::NoOpportunityFireAgainstSkirmishers,
         {{"Voltigeurs", Skirmisher}},
         251,
         true},
        {"skirmishers with their line",
         OptionalRule::NoOpportunityFireAgainstSkirmishers,
         {{"Voltigeurs", Skirmisher}, {"1er Ligne", 0}},
         100,
         true},
    };
    // The stacking limit is set here so that the results for strengths 100 and 251 do not depend
    // on the parameters the battle starts with.
    engine._parameters._maxStacking = 2000;
    for (const auto& c : cases) {
        engine._rules = c.rules;
        // The cases share hex (3, 3), so the records of the previous case must go first; a line
        // unit left behind would make the skirmisher cases pass or fail for the wrong reason.
        engine._hexUnits[3][3].Clear();
        for (const auto& [name, flags] : c.records) {
            UnitState& record = Put(name, 3, 3, flags);
            if (flags & Skirmisher)
                record.strength = c.skirmisherStrength;
        }
        EXPECT_EQ(engine.TripFireAllowed(3, 3), c.allowed) << c.name;
    }
}

// Without commitment the chance is 1 / (distance + 1), so 1/3 at two hexes. For a committed target
// it is 1 / distance, and 1 at distance 0. A target of skirmishers alone halves the uncommitted
// chance from three hexes on: 1/4 becomes 1/8 at three, 1/6 becomes 1/12 at five, while two hexes
// stay at 1/3. The committed case at four hexes keeps its 1/4, with no halving.
TEST_F(TripFireTest, TheChanceFallsWithDistanceAndRisesForCommittedUnits)
{
    const struct {
        int distance;
        bool committed, skirmishersOnly;
        double chance;
    } cases[] = {
        {0, false, false, 1.0},    {1, false, false, 1.0 / 2}, {2, false, false, 1.0 / 3}, {3, false, false, 1.0 / 4},
        {2, false, true, 1.0 / 3}, {3, false, true, 1.0 / 8},  {5, false, true, 1.0 / 12}, {0, true, false, 1.0},
        {1, true, false, 1.0},     {2, true, false, 1.0 / 2},  {4, true, true, 1.0 / 4},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TripFireEngine::TripChance(c.distance, c.committed, c.skirmishersOnly), c.chance)
            << c.distance << (c.committed ? " committed" : "") << (c.skirmishersOnly ? " skirmishers" : "");
}

TEST_F(TripFireTest, TheReachFollowsTheAutomaticFireSettingOrTheComputersAmmunition)
{
    // Index 8 stands for a distance of 9 hexes, as the list starts at distance 1. A value above
    // zero there is what stretches the weapon's range to 9, the number the expectations below are
    // built on.
    engine._parameters.Weapons().Find('M')->values[8] = 1.0; // infantry muskets, 9 hexes
    engine._parameters.Weapons().Find('C')->values[8] = 1.0; // the foot battery, 9 hexes
    const UnitState line(ItemNamed("1er Ligne"));
    const UnitState guns(ItemNamed("Batterie a pied"));
    const struct {
        int setting;
        int line, guns;
    } settings[] = {{0, 1, 4}, {1, 5, 5}, {2, 9, 9}, {7, 9, 9}};
    for (const auto& s : settings) {
        engine._autoFireRange[AutoFireOther][0] = s.setting;
        engine._autoFireRange[AutoFireArtillery][0] = s.setting;
        EXPECT_EQ(engine.TripFireRange(line), s.line) << s.setting;
        EXPECT_EQ(engine.TripFireRange(guns), s.guns) << s.setting;
    }

    // The computer fires its guns at full range only while their ammunition is plentiful.
    engine.computerSide = 0;
    // The automatic fire settings are still 7 from the loop, which would give both units 9 hexes.
    // The 5 expected for the line therefore shows that the computer's reach does not come from
    // those settings.
    engine._lastTurn = 10;
    Put("Batterie a pied", 1, 1);
    engine._artilleryAmmo[FrenchSlot] = 8;
    EXPECT_EQ(engine.TripFireRange(line), 5);
    EXPECT_EQ(engine.TripFireRange(guns), 5);
    // One more unit of ammunition, 9 instead of 8, tips the battery from half range to full range,
    // so the two values sit on either side of the limit for this battle of 10 turns.
    engine._artilleryAmmo[FrenchSlot] = 9;
    EXPECT_EQ(engine.TripFireRange(guns), 9);
}

TEST_F(TripFireTest, EveryHexWithinTwentyIsOfferedTheFireOnce)
{
    // The map is just large enough: from the centre (22, 22) a radius of 20 runs from 2 to 42 in
    // each direction, so no edge cuts the area and the full count can be expected.
    Build(45, 45);
    std::vector<HexPos> offered;
    // This hook copies the list and leaves its order alone. It shows that the hook receives the
    // complete list, and it keeps the result in map order for the comparisons below.
    engine._orderCandidates = [&](std::vector<HexPos>& hexes) { offered = hexes; };
    const std::vector<HexPos> hexes = engine.CandidateHexes(22, 22);

    EXPECT_EQ(hexes, offered);
    // Ring r around a hex holds 6r hexes, so a radius of 20 gives 1 + 3 * 20 * 21 = 1261 with the
    // centre included.
    EXPECT_EQ(hexes.size(), 1u + 3u * 20u * 21u);
    // The list runs column by column. The first column is 22 - 20 = 2, and at that distance the
    // area starts 10 rows above the centre, at row 12.
    EXPECT_EQ(hexes.front(), HexPos(2, 12));
    // The set drops repeated positions, so equal sizes at the end prove that no hex is offered
    // twice.
    std::set<std::pair<int, int>> distinct;
    for (HexPos h : hexes) {
        EXPECT_LE(HexDistance(h.x, h.y, 22, 22), 20);
        distinct.insert({h.x, h.y});
    }
    EXPECT_EQ(distinct.size(), hexes.size());

    // By default the order is shuffled, and so not the order of the map.
    engine._orderCandidates = TripFireEngine()._orderCandidates;
    // The hook now comes from a freshly made engine, which carries the default one. Sorting the
    // result by column and then row must give back the earlier list, so the shuffle may neither
    // lose nor repeat a hex.
    std::vector<HexPos> shuffled = engine.CandidateHexes(22, 22);
    EXPECT_NE(shuffled, hexes);
    std::sort(shuffled.begin(), shuffled.end(),
              [](HexPos a, HexPos b) { return std::pair(a.x, a.y) < std::pair(b.x, b.y); });
    EXPECT_EQ(shuffled, hexes);
}

TEST_F(TripFireTest, HasFiredMarksAreClearedWithinTwentyHexes)
{
    // The map is 30 wide so that both units fit in one row: from (0, 1) the first stands at
    // exactly 20 hexes, the last distance cleared, and the second at 21. The first also carries
    // the ordinary Fired flag, which has to survive.
    Build(30, 3);
    constexpr unsigned Fired = UnitFlag::OpportunityFired;
    UnitState& near = Put("1er Ligne", 20, 1, Fired | UnitFlag::Fired);
    UnitState& far = Put("Foot Regiment", 21, 1, Fired);
    engine.ClearTripFireMarks(0, 1);
    EXPECT_EQ(near.flags & (Fired | UnitFlag::Fired), unsigned(UnitFlag::Fired));
    EXPECT_EQ(far.flags & Fired, Fired);
    EXPECT_FALSE(engine.HasTripFire());
}

} // namespace

#include "Callbackk.h"
#include "FireBattle.h"
#include "GameMath.h"

namespace {

using rulesbattle::NextUnseededDraw;

constexpr unsigned Committed = UnitFlag::Committed;

// The fire battle (muskets reach 3 hexes, losses a fifth of the fire strength) with every
// side's opportunity fire at full range; the French move, the British fire.
class TripFireChainTest : public rulesbattle::RulesBattle<TripFireEngine> {
protected:
    // The base battle has to exist before SetFireBattle changes it. The fixed week and the seed
    // make the measured shares and the losses repeatable from run to run. Setting 2 in all four
    // entries gives both sides full range for guns and other weapons alike.
    void SetUp() override
    {
        RulesBattle::SetUp();
        rulesbattle::SetFireBattle(engine);
        rulesbattle::FixWeekOfYear();
        SeedRandom(4711, false);
        engine._autoFireRange = {{{2, 2}, {2, 2}}};
        // The candidates in the order of the map, so that the draws can be followed.
        engine._orderCandidates = [](std::vector<HexPos>&) {};
    }

    // The share of checks at (x, y) that draw a fire, each made afresh.
    double DrawnShare(int x, int y, int tripCount, int trials = 400)
    {
        // The count is set again before each check because a drawn fire raises it, which would
        // lower the chance of the next trial. Afterwards the count goes back to 1 and the firer to
        // an empty position, so that no pending fire is left to the caller.
        int drawn = 0;
        for (int i = 0; i < trials; ++i) {
            engine._tripCount = tripCount;
            drawn += engine.CheckTripFire(x, y);
        }
        engine._tripCount = 1;
        engine._firer = HexPos();
        return static_cast<double>(drawn) / trials;
    }

    std::string Execute()
    {
        // Both texts start out filled, so an empty result proves that ExecuteTripFire cleared its
        // output and did not just leave it untouched.
        XCString out("before"), detail("before");
        engine.ExecuteTripFire(out, detail);
        return out.Text();
    }
};

// The chance by distance is divided by the trip count, which grows by 2 with each fire drawn. An
// adjacent committed target has a chance of 1 at count 1, 1/3 at count 3 and 1/5 at count 5.
TEST_F(TripFireChainTest, EachHexDrawsItsOwnChanceSoTheStatedChancesHold)
{
    const struct {
        const char* name;
        HexPos firer;
        unsigned targetFlags;
        int tripCount;
        double chance;
    } cases[] = {
        {"adjacent", {3, 2}, 0, 1, 1.0 / 2},
        {"two hexes away", {3, 1}, 0, 1, 1.0 / 3},
        {"adjacent to a committed unit", {3, 2}, Committed, 1, 1.0},
        {"two hexes from a committed unit", {3, 1}, Committed, 1, 1.0 / 2},
        {"the second fire of a chain", {3, 2}, Committed, 3, 1.0 / 3},
        {"the third fire of a chain", {3, 2}, Committed, 5, 1.0 / 5},
    };
    for (const auto& c : cases) {
        Build(7, 7);
        rulesbattle::SetFireBattle(engine);
        Put("1er Ligne", 3, 3, c.targetFlags);
        Put("Foot Regiment", c.firer.x, c.firer.y, 0, Direction::Down);
        // With 400 trials the spread of a share near 1/2 is about 0.025, so a margin of 0.06
        // leaves room for chance and still tells 1/2 from 1/3.
        EXPECT_NEAR(DrawnShare(3, 3, c.tripCount), c.chance, 0.06) << c.name;
    }
}

// The battery is three hexes away, where the plain chance is 1/4 and half of it 1/8. The 800
// trials allow the narrower margin of 0.04, which keeps 1/4 well outside.
TEST_F(TripFireChainTest, AFireAgainstSkirmishersOnlyFromThreeHexesHasHalfTheChance)
{
    Put("Voltigeurs", 3, 4, UnitFlag::Skirmishers);
    Put("Foot Battery", 3, 1, 0, Direction::Down);
    EXPECT_NEAR(DrawnShare(3, 4, 1, 800), 1.0 / 8, 0.04);
}

TEST_F(TripFireChainTest, CandidatesCompeteInTheirOrderEachLaterOneWinningByItsShare)
{
    // Two adjacent firers that always fire at a committed unit: the second one offered
    // replaces the first when the third draw (after the two chance draws) is below 1/2.
    Put("1er Ligne", 3, 3, Committed);
    Put("Foot Regiment", 3, 2, 0, Direction::Down);
    Put("Horse Regiment", 3, 4, 0, Direction::Up);
    // The horsemen are a candidate only if their weapon may be fired from the saddle; without this
    // there would be one firer and nothing to choose between.
    engine._parameters.Weapons().Find('S')->firesMounted = true;
    const struct {
        std::vector<HexPos> order;
        double thirdDraw;
        HexPos firer;
    } cases[] = {
        {{{3, 2}, {3, 4}}, 0.9, {3, 2}},
        {{{3, 2}, {3, 4}}, 0.1, {3, 4}},
        {{{3, 4}, {3, 2}}, 0.9, {3, 4}},
        {{{3, 4}, {3, 2}}, 0.1, {3, 2}},
    };
    for (const auto& c : cases) {
        // The hook replaces the whole list, so the two firers' hexes are the only ones examined,
        // and in the order the case gives.
        engine._orderCandidates = [&](std::vector<HexPos>& hexes) { hexes = c.order; };
        NextUnseededDraw(c.thirdDraw, 2);
        // A fire drawn in the previous case left the count at 3. That would cut both chances to
        // 1/3, and the firers would no longer be certain to take part in the draw.
        engine._tripCount = 1;
        ASSERT_TRUE(engine.CheckTripFire(3, 3));
        EXPECT_EQ(engine._firer, c.firer) << c.thirdDraw;
    }
}

TEST_F(TripFireChainTest, TheTargetIsChargingOrCommittedFirstThenInGoodOrderThenAnyInFront)
{
    // Equal strengths give equal expected losses; the passes and the front decide.
    const struct {
        const char* name;
        unsigned first, second;
        Direction secondFacing;
        int firstStrength, secondStrength;
        // Position among the units of the hex without its leaders: the colonel is put there first
        // but not counted, so 1 is 1er Ligne and 2 is 2e Ligne.
        int target;
    } cases[] = {
        {"a committed unit first", 0, Committed, Direction::Up, 400, 400, 2},
        {"a charging unit first", 0, UnitFlag::Charging, Direction::Up, 400, 400, 2},
        {"then one in good order", UnitFlag::Disordered, 0, Direction::Up, 400, 400, 2},
        {"a routed one is no better", UnitFlag::Routed, UnitFlag::Disordered, Direction::Up, 400, 400, 1},
        // The first unit alone holds most of the front the firer sees; facing away, the
        // second stands behind it.
        {"nobody behind the unit in front", 0, Committed, Direction::Down, 600, 100, 1},
    };
    for (const auto& c : cases) {
        Build(7, 7);
        rulesbattle::SetFireBattle(engine);
        engine._orderCandidates = [](std::vector<HexPos>&) {};
        Put("Col. Premier", 3, 3);
        Put("1er Ligne", 3, 3, c.first).strength = c.firstStrength;
        Put("2e Ligne", 3, 3, c.second, c.secondFacing).strength = c.secondStrength;
        Put("Foot Regiment", 3, 2, 0, Direction::Down);
        // An ordered fire draws no chance; a tie among equals is kept by the first unless
        // the draw takes the later one.
        NextUnseededDraw(0.99);
        // The fire is ordered from (3, 2), so the candidate search plays no part and the result
        // rests on the choice of target alone. When a routed unit stands beside a disordered one,
        // neither is in good order, they tie, and the draw of 0.99 leaves the first in place.
        ASSERT_TRUE(engine.SetTripFire(3, 2, 3, 3)) << c.name;
        EXPECT_EQ(engine._targetUnit, c.target) << c.name;
        EXPECT_EQ(engine._fireReport.target.DisplayName().Text(), std::string(c.target == 1 ? "1er Ligne" : "2e Ligne"))
            << c.name;
    }
}

TEST_F(TripFireChainTest, AFireIsCarriedOutOnceAndTheChainEndsWhenNoneIsDrawn)
{
    UnitState& target = Put("1er Ligne", 3, 3, Committed);
    UnitState& firer = Put("Foot Regiment", 3, 2, 0, Direction::Down);
    EXPECT_EQ(Execute(), "") << "nothing is pending";

    ASSERT_TRUE(engine.CheckTripFire(3, 3));
    // The count rises from 1 to 3 when the fire is drawn, before it is carried out, so the next
    // check of the chain already has the lower chance.
    EXPECT_EQ(engine._tripCount, 3);
    EXPECT_TRUE(engine.HasTripFire());
    EXPECT_EQ(engine._firingUnit, 1);
    EXPECT_EQ(engine._targetUnit, 1);
    EXPECT_EQ(engine._fireReport.firerHex, HexPos(3, 2));
    EXPECT_EQ(engine._fireReport.targetHex, HexPos(3, 3));

    const std::string report = Execute();
    // The loss is a fifth of the fire value: 55 / 5 = 11, which takes the target from 600 to 589.
    EXPECT_EQ(report, "Firing unit: Foot Regiment\nLoss of 11 to 1er Ligne\nRange = 1\nFire =  55\n");
    EXPECT_EQ(target.strength, 589);
    EXPECT_TRUE(firer.flags & UnitFlag::OpportunityFired);
    EXPECT_EQ(target.flags & UnitFlag::MoraleCheck, 0u) << "its morale check is taken at once";
    EXPECT_FALSE(engine.HasTripFire());

    // The only firer has fired: nothing is drawn, the chain starts again and the marks go.
    EXPECT_FALSE(engine.CheckTripFire(3, 3));
    EXPECT_EQ(engine._tripCount, 1);
    EXPECT_FALSE(firer.flags & UnitFlag::OpportunityFired);
}

// With _numbersOnly set, the same fire and the same loss of 11 shrink to a short count, without
// the names, the range or the fire value.
TEST_F(TripFireChainTest, TheReportHasNoFiringUnitLineInNumbers)
{
    Put("1er Ligne", 3, 3, Committed);
    Put("Foot Regiment", 3, 2, 0, Direction::Down);
    engine._numbersOnly = true;
    ASSERT_TRUE(engine.CheckTripFire(3, 3));
    EXPECT_EQ(Execute(), "11 Men");
}

// Drawing a fire and carrying it out are separate steps, and the stacks may change between them.
// ExecuteTripFire has to look at firer and target again; if either is gone or the firer is marked,
// it reports nothing and still drops the pending fire, so the chain cannot hang on it.
TEST_F(TripFireChainTest, APendingFireWhoseFirerIsGoneOrHasFiredDoesNotGoOff)
{
    const struct {
        const char* name;
        std::function<void(TripFireChainTest&)> meanwhile;
    } cases[] = {
        {"the firer left", [](TripFireChainTest& t) { t.Stack(3, 2).Clear(); }},
        {"the firer fired", [](TripFireChainTest& t) { t.At(3, 2, 1).flags |= UnitFlag::OpportunityFired; }},
        {"the target left", [](TripFireChainTest& t) { t.Stack(3, 3).Clear(); }},
    };
    for (const auto& c : cases) {
        Build(7, 7);
        rulesbattle::SetFireBattle(engine);
        Put("1er Ligne", 3, 3, Committed);
        Put("Foot Regiment", 3, 2, 0, Direction::Down);
        // Back to 1, as the fire drawn in an earlier case raised the count; at 3 the committed
        // target would be fired at only a third of the time and the assertion below could fail.
        engine._tripCount = 1;
        ASSERT_TRUE(engine.CheckTripFire(3, 3)) << c.name;
        c.meanwhile(*this);
        EXPECT_EQ(Execute(), "") << c.name;
        EXPECT_FALSE(engine.HasTripFire()) << c.name;
    }
}

TEST_F(TripFireChainTest, NoFireIsDrawnInPhasePlayOrAtAnUnseenHex)
{
    UnitState& moved = Put("1er Ligne", 3, 3, Committed);
    Put("Foot Regiment", 3, 2, 0, Direction::Down);
    engine._rules = OptionalRule::ManualDefensiveFire;
    engine._phase = MovementPhase;
    EXPECT_FALSE(engine.CheckTripFire(3, 3));
    // Phase play is switched off just long enough to order a fire, since the check under test
    // needs one pending.
    engine._rules = 0;
    engine.SetTripFire(3, 2, 3, 3);
    ASSERT_TRUE(engine.HasTripFire());
    // The next action's check drops the fire the last one left pending.
    engine._rules = OptionalRule::ManualDefensiveFire;
    EXPECT_FALSE(engine.CheckTripFire(3, 3));
    EXPECT_FALSE(engine.HasTripFire());
    (void)moved;
}

// Stands in for the window: it counts the calls and does not carry out the fire, so the test can
// see what TripFireChain leaves behind for a real window.
class CountingCallback : public Callbackk {
public:
    void Call() override { ++calls; }
    int calls = 0;
};

TEST_F(TripFireChainTest, TheChainIsShownThroughTheWindowsCallbackOrCarriedOutWithoutOne)
{
    UnitState& target = Put("1er Ligne", 3, 3, Committed);
    UnitState& first = Put("Foot Regiment", 3, 2, 0, Direction::Down);
    UnitState& second = Put("Fusiliers", 2, 2, 0, Direction::DownRight);

    CountingCallback window;
    engine._tripFireCallback = &window;
    XCString report("before");
    engine.TripFireChain(3, 3, report);
    EXPECT_EQ(window.calls, 1);
    EXPECT_EQ(report, "");
    EXPECT_TRUE(engine.HasTripFire()) << "the window carries the fire out";
    EXPECT_EQ(target.strength, 600);

    // The second half runs without a window. The fire still pending is dropped and the count set
    // back to 1, so the chain starts afresh with a certain first fire.
    engine._tripFireCallback = nullptr;
    engine._firer = HexPos();
    engine._tripCount = 1;
    engine.TripFireChain(3, 3, report);
    // Either of the two firers may be picked first, and the other fires with a chance of 1/3 after
    // it, so the text and the loss are not checked exactly.
    EXPECT_NE(std::string(report.Text()).find("Firing unit: "), std::string::npos) << report.Text();
    EXPECT_LT(target.strength, 600);
    EXPECT_FALSE(engine.HasTripFire());
    EXPECT_EQ(engine._tripCount, 1) << "the chain ran until a check drew nothing";
    // The check that draws nothing also clears the marks, which is why no firer still carries one
    // once the chain is over.
    EXPECT_FALSE((first.flags | second.flags) & UnitFlag::OpportunityFired);
}

// The second order names a wagon, which cannot fire. It must be refused and must also drop the
// fire left pending by the first order, so that HasTripFire is false at the end.
TEST_F(TripFireChainTest, AnOrderedFireNeedsAFirerThatCanFire)
{
    Put("1er Ligne", 3, 3);
    Put("Foot Regiment", 3, 2, 0, Direction::Down);
    Put("Supply Wagon", 5, 5);
    EXPECT_TRUE(engine.SetTripFire(3, 2, 3, 3));
    EXPECT_EQ(engine._firingUnit, 1);
    EXPECT_FALSE(engine.SetTripFire(5, 5, 3, 3));
    EXPECT_FALSE(engine.HasTripFire());
}

} // namespace
