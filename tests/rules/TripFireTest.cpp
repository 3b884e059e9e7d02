// Tests of opportunity fire: when a hex may draw fire, the chance of a firer at each
// distance, the reach of a unit's opportunity fire, the hexes offered the fire and the
// has-fired marks.
#include "RulesBattle.h"

#include "HexGeometry.h"
#include "OptionalRule.h"
#include "TripFire.h"

#include <algorithm>
#include <set>

namespace {

using rulesbattle::FrenchSlot;

// An engine whose computer player plays the chosen side.
class TripFireEngine : public TripFire {
public:
    int AIMode(int side) const override { return side == computerSide ? 1 : 0; }
    int computerSide = -1;
};

class TripFireTest : public rulesbattle::RulesBattle<TripFireEngine> { };

constexpr unsigned Skirmisher = UnitFlag::Skirmishers;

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
        {"weak skirmishers, no fire at them", OptionalRule::NoOpportunityFireAgainstSkirmishers,
            {{"Col. Premier", 0}, {"Voltigeurs", Skirmisher}}, 100, false},
        {"strong skirmishers, no fire at them", OptionalRule::NoOpportunityFireAgainstSkirmishers,
            {{"Voltigeurs", Skirmisher}}, 251, true},
        {"skirmishers with their line", OptionalRule::NoOpportunityFireAgainstSkirmishers,
            {{"Voltigeurs", Skirmisher}, {"1er Ligne", 0}}, 100, true},
    };
    engine._parameters._maxStacking = 2000;
    for (const auto& c : cases) {
        engine._rules = c.rules;
        engine._hexUnits[3][3].Clear();
        for (const auto& [name, flags] : c.records) {
            UnitState& record = Put(name, 3, 3, flags);
            if (flags & Skirmisher)
                record.strength = c.skirmisherStrength;
        }
        EXPECT_EQ(engine.TripFireAllowed(3, 3), c.allowed) << c.name;
    }
}

TEST_F(TripFireTest, TheChanceFallsWithDistanceAndRisesForCommittedUnits)
{
    const struct {
        int distance;
        bool committed, skirmishersOnly;
        double chance;
    } cases[] = {
        {0, false, false, 1.0}, {1, false, false, 1.0 / 2}, {2, false, false, 1.0 / 3}, {3, false, false, 1.0 / 4},
        {2, false, true, 1.0 / 3}, {3, false, true, 1.0 / 8}, {5, false, true, 1.0 / 12}, {0, true, false, 1.0},
        {1, true, false, 1.0}, {2, true, false, 1.0 / 2}, {4, true, true, 1.0 / 4},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TripFire::TripChance(c.distance, c.committed, c.skirmishersOnly), c.chance)
            << c.distance << (c.committed ? " committed" : "") << (c.skirmishersOnly ? " skirmishers" : "");
}

TEST_F(TripFireTest, TheReachFollowsTheAutomaticFireSettingOrTheComputersAmmunition)
{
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
    engine._lastTurn = 10;
    Put("Batterie a pied", 1, 1);
    engine._artilleryAmmo[FrenchSlot] = 8;
    EXPECT_EQ(engine.TripFireRange(line), 5);
    EXPECT_EQ(engine.TripFireRange(guns), 5);
    engine._artilleryAmmo[FrenchSlot] = 9;
    EXPECT_EQ(engine.TripFireRange(guns), 9);
}

TEST_F(TripFireTest, EveryHexWithinTwentyIsOfferedTheFireOnce)
{
    Build(45, 45);
    std::vector<HexPos> offered;
    engine._orderCandidates = [&](std::vector<HexPos>& hexes) { offered = hexes; };
    const std::vector<HexPos> hexes = engine.CandidateHexes(22, 22);

    EXPECT_EQ(hexes, offered);
    EXPECT_EQ(hexes.size(), 1u + 3u * 20u * 21u);
    EXPECT_EQ(hexes.front(), HexPos(2, 12));
    std::set<std::pair<int, int>> distinct;
    for (HexPos h : hexes) {
        EXPECT_LE(HexDistance(h.x, h.y, 22, 22), 20);
        distinct.insert({h.x, h.y});
    }
    EXPECT_EQ(distinct.size(), hexes.size());

    // By default the order is shuffled, and so not the order of the map.
    engine._orderCandidates = TripFireEngine()._orderCandidates;
    std::vector<HexPos> shuffled = engine.CandidateHexes(22, 22);
    EXPECT_NE(shuffled, hexes);
    std::sort(shuffled.begin(), shuffled.end(), [](HexPos a, HexPos b) { return std::pair(a.x, a.y) < std::pair(b.x, b.y); });
    EXPECT_EQ(shuffled, hexes);
}

TEST_F(TripFireTest, HasFiredMarksAreClearedWithinTwentyHexes)
{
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
