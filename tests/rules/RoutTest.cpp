// Tests of the Rout layer: disorder checks, charge disorder, rally, fatigue recovery, rout
// checks spreading from hex to hex with their stragglers, and the flight of routed units.
// The clock is pinned, so every seeded roll and every whole report is the same each run.
#include "ForcesView.h"
#include "LowerRulesView.h"
#include "RulesBattle.h"

#include "GameClock.h"
#include "GameMath.h"
#include "HexGeometry.h"
#include "MovementTable.h"
#include "OptionalRule.h"
#include "RandomGlobals.h"
#include "RecordTraits.h"
#include "Rout.h"
#include "RoutView.h"

#include <chrono>

namespace {

using rulesbattle::RulesBattle;

// 8 January 2025: week 2.
GameClock::TimePoint PinnedMoment() { return GameClock::TimePoint(std::chrono::seconds(1736337600)); }

// Morale 0 for a quality-4 unit: enfiladed (-2), disordered (-1), exhausted (-2).
constexpr unsigned Shaken = UnitFlag::Enfiladed | UnitFlag::Disordered;
// An absolute fatigue that has its meaning against the maximum of 1000 set in SetUp; change the
// two together.
constexpr int Exhausted = 600;

using RoutEngine = RoutView<LowerRulesView<Rout>>;

// Fixture of the rout tests. It does not call the base SetUp but builds the map from its own width
// and height, so a derived fixture can choose another size in its constructor, which runs before
// SetUp.
class RoutTest : public RulesBattle<RoutEngine> {
public:
    void SetUp() override
    {
        // The clock is pinned before the engine is built or rolls anything, because the seeded
        // rolls depend on it.
        GameClock::SetSource(PinnedMoment);
        Build(width, height);
        rulesbattle::SetMovementBattle(engine);
        engine._parameters._maxFatigue = 1000;
        engine._turn = 3;
    }

    // Places a unit whose morale is so low that its rout check fails whatever the die shows, so
    // the tests of failure need no fixed seed. The reference is to the record in the hex, so a
    // test can still change its strength or fatigue.
    UnitState& Broken(const std::string& name, int x, int y, unsigned flags = 0)
    {
        UnitState& record = Put(name, x, y, Shaken | flags);
        record.fatigue = Exhausted;
        return record;
    }

    // Runs the phase with a fresh report and returns a copy of the text, which outlives the local
    // report.
    std::string RoutPhase()
    {
        XCString report;
        engine.RoutPhase(report, hexes);
        return report.Text();
    }

    // Receives the changed hexes of the phase rules. Tests read it after a single call to see
    // which hexes were reported.
    XCList<HexPos> hexes;
    int width = 7;
    int height = 7;
};

TEST_F(RoutTest, CountLinesAreLeftOutWhenNoUnitWasChecked)
{
    // The number of units checked decides, not the number of successes: 0 out of 0 gives no line,
    // 0 out of 3 does.
    EXPECT_STREQ(RoutEngine::CountLine(0, " units rallied out of ", 0).Text(), "");
    EXPECT_STREQ(RoutEngine::CountLine(0, " units rallied out of ", 3).Text(),
                 "***** 0 units rallied out of 3 units checked *****\n");
}

TEST_F(RoutTest, RoutCheckOutcomes)
{
    // One row is one unit put through a single check. The flags are added to those of a new
    // record, and flagsAfter lists bits that must be set, while other bits go untested.
    struct Case {
        const char* what;
        const char* name;
        unsigned flags;
        int fatigue;
        int strength; // 0 keeps the item's
        bool fails;
        unsigned flagsAfter; // bits that must be set afterwards
        int strengthAfter;
    };
    // Quality 5 with a leader in the hex gives morale 6: no roll of 6 fails it.
    const Case cases[] = {
        {"steady unit passes and is disordered", "1er Cuirassiers", 0, 0, 0, false,
         UnitFlag::RoutChecked | UnitFlag::Disordered, 300},
        {"routed unit that passes loses nothing", "1er Cuirassiers", UnitFlag::Routed, 0, 0, false,
         UnitFlag::RoutChecked | UnitFlag::Routed, 300},
        {"a unit checked this turn passes without a roll", "1er Ligne", Shaken | UnitFlag::RoutChecked, Exhausted, 0,
         false, UnitFlag::RoutChecked, 600},
        {"an unlimbered gun never fails", "Batterie a pied", Shaken, Exhausted, 0, false, UnitFlag::RoutChecked, 8},
        {"a broken unit fails and is marked", "1er Ligne", Shaken, Exhausted, 0, true,
         UnitFlag::RoutChecked | UnitFlag::RoutCheckFailed, 600},
        {"a routed unit that fails keeps one strength", "1er Ligne", Shaken | UnitFlag::Routed, Exhausted, 10, true,
         UnitFlag::RoutCheckFailed | UnitFlag::Routed, 1},
    };
    for (const Case& c : cases) {
        // The rows share one hex, so the units of the row before are removed first.
        Stack(2, 2).Clear();
        Put("Col. Premier", 2, 2);
        // Building the word from a new record and writing it after placement gives the unit
        // exactly these flags, whatever placing it in the hex did to them.
        UnitState& unit = PutExactly(c.name, 2, 2, UnitState(ItemNamed(c.name)).flags | c.flags);
        unit.fatigue = c.fatigue;
        if (c.strength)
            unit.strength = c.strength;
        // The leader was placed first and is the top of the stack. His going takes away the morale
        // he lends and moves the unit from position 2 to 1, which the lookup below allows for.
        if (c.fails) // no leader for the broken ones
            Stack(2, 2).Remove(Stack(2, 2).First());
        UnitState& checked = At(2, 2, c.fails ? 1 : 2);
        // The result is true when the unit fails, not when it passes.
        EXPECT_EQ(engine.RoutCheck(checked, 2, 2, 0, 1), c.fails) << c.what;
        EXPECT_EQ(checked.flags & c.flagsAfter, c.flagsAfter) << c.what;
        EXPECT_EQ(checked.strength, c.strengthAfter) << c.what;
    }
    // The routed unit's nine stragglers went to the casualty totals.
    EXPECT_EQ(engine._losses[LossInfantry][0], 9);
}

TEST_F(RoutTest, ASkirmisherThatFailsSpreadsTheRoutOnlyToSkirmishersOfItsSide)
{
    // (3, 3): a broken skirmisher fails; beside it in the hex a broken formed unit that was
    // not marked; around it a skirmisher and a formed unit of the side and an enemy skirmisher.
    Broken("1er Ligne", 3, 3, UnitFlag::MoraleCheck | UnitFlag::Skirmishers);
    Broken("Voltigeurs", 3, 3);
    Broken("2e Ligne", 3, 2, UnitFlag::Skirmishers);
    Broken("3e Ligne", 4, 3);
    Broken("Foot Regiment", 2, 3, UnitFlag::Skirmishers);
    // Two units checked means that the formed units and the enemy skirmisher were passed over, not
    // that they passed a check. The list follows the map scan, so (3, 2) comes before (3, 3)
    // although the rout began at (3, 3).
    EXPECT_EQ(RoutPhase(),
              "***** 2 units routed out of 2 units checked *****\n"
              "2e Ligne at (3, 2)\n"
              "1er Ligne at (3, 3)\n");
    EXPECT_TRUE(At(3, 3, 1).flags & UnitFlag::Routed);
    // Position 2 is the Voltigeurs unit, placed second: a formed unit is spared even in the hex
    // where the rout began.
    EXPECT_FALSE(At(3, 3, 2).flags & UnitFlag::Routed);
    EXPECT_TRUE(At(3, 2, 1).flags & UnitFlag::Routed);
    EXPECT_FALSE(At(4, 3, 1).flags & UnitFlag::Routed);
    EXPECT_FALSE(At(2, 3, 1).flags & UnitFlag::Routed);
    // Every mark of the checks is gone, the enfiladed marks too.
    for (HexPos hex : {HexPos(3, 3), HexPos(3, 2), HexPos(4, 3), HexPos(2, 3)})
        EXPECT_EQ(At(hex.x, hex.y, 1).flags &
                      (UnitFlag::RoutChecked | UnitFlag::RoutCheckFailed | UnitFlag::MoraleCheck | UnitFlag::Enfiladed),
                  0u)
            << hex.x << ", " << hex.y;
}

TEST_F(RoutTest, AFormedUnitThatFailsSpreadsTheRoutToEveryUnitNextToIt)
{
    // The same marked unit as in the test before but without the skirmisher flag, which is what
    // lets its failure reach formed units.
    Broken("1er Ligne", 3, 3, UnitFlag::MoraleCheck);
    Broken("3e Ligne", 4, 3);
    Broken("4e Ligne", 5, 3); // two hexes away: reached only through the 3e Ligne's failure
    const std::string report = RoutPhase();
    // The chain runs from (3, 3) to (4, 3) to (5, 3). The last unit carries no mark and is not
    // next to the first, so counting it proves that a failed neighbour spreads the rout in its
    // turn.
    EXPECT_EQ(report,
              "***** 3 units routed out of 3 units checked *****\n"
              "1er Ligne at (3, 3)\n"
              "3e Ligne at (4, 3)\n"
              "4e Ligne at (5, 3)\n");
}

TEST_F(RoutTest, TheNinthStragglerIsOthersAndNoLineFollows)
{
    // All eleven are marked and broken, so each fails by itself and the length of the list does
    // not hang on the spreading.
    for (int i = 0; i < 11; ++i)
        Broken("1er Ligne", 3, 3, UnitFlag::MoraleCheck | UnitFlag::Skirmishers);
    const std::string report = RoutPhase();
    std::string expected = "***** 11 units routed out of 11 units checked *****\n";
    for (int i = 0; i < 8; ++i)
        expected += "1er Ligne at (3, 3)\n";
    // Eight units are named and a single closing line stands for the other three, while the count
    // above still gives all eleven.
    expected += "and others...\n";
    EXPECT_EQ(report, expected);
}

TEST_F(RoutTest, ARoutedUnitThatFailsAgainLosesStragglers)
{
    // A unit that is already routed is checked again when marked, and its failure counts in the
    // total like a first rout.
    UnitState& unit = Broken("1er Ligne", 3, 3, UnitFlag::MoraleCheck | UnitFlag::Routed);
    unit.strength = 10;
    EXPECT_EQ(RoutPhase(),
              "***** 1 units routed out of 1 units checked *****\n"
              "1er Ligne at (3, 3) [lost stragglers]\n");
    // Nine of the ten men straggle and one stays, so the unit is not wiped out by its own flight.
    EXPECT_EQ(At(3, 3, 1).strength, 1);
}

TEST_F(RoutTest, RallyReportPinnedAndARalliedUnitIsNotCheckedAgainThisTurn)
{
    // The order of placement matters here: the rolls come from one pinned sequence, so a unit
    // added or moved can change which of them rallies.
    Put("1er Ligne", 1, 1, UnitFlag::Routed);
    Put("2e Ligne", 1, 1, UnitFlag::Routed);
    Put("3e Ligne", 5, 5, UnitFlag::Routed);
    // A leader in the hex does not guarantee the rally: with these rolls the 3e Ligne stays routed
    // beside him.
    Put("Gen. Second", 5, 5);
    Put("4e Ligne", 3, 3, UnitFlag::Routed);
    Put("Foot Regiment", 0, 5, UnitFlag::Routed); // the other side's
    XCString report;
    engine.Rally(report, hexes);
    // Four checked are the French units; the routed British regiment is left out.
    EXPECT_STREQ(report.Text(), "***** 1 units rallied out of 4 units checked *****\n");
    // The four states are compared as one list, so a failure shows the whole pattern of who
    // rallied.
    const std::vector<bool> routed = {Record::IsRouted(At(1, 1, 1)), Record::IsRouted(At(1, 1, 2)),
                                      Record::IsRouted(At(5, 5, 1)), Record::IsRouted(At(3, 3, 1))};
    EXPECT_EQ(routed, (std::vector<bool>{false, true, true, true}));
    // A rallied unit is disordered and cannot be checked for rout this turn.
    UnitState& rallied = At(1, 1, 1);
    EXPECT_TRUE(rallied.flags & UnitFlag::Disordered);
    // Together with the disorder from the rally, these marks and the fatigue make the unit as
    // broken as those of Broken, which fail their check. It passes here because it has already had
    // its turn.
    rallied.flags |= UnitFlag::MoraleCheck | UnitFlag::Enfiladed;
    rallied.fatigue = Exhausted;
    EXPECT_FALSE(engine.RoutCheck(rallied, 1, 1, 0, 1));
    // The hexes of the three units that stayed routed are not reported as changed.
    ASSERT_EQ(hexes.Count(), 1);
    EXPECT_EQ(hexes.First()->_item, HexPos(1, 1));
}

TEST_F(RoutTest, TheMarksOfTheTurnAreClearedEvenWhenNoUnitWasChecked)
{
    // Neither unit has the morale check mark, so no check starts and the report stays empty. The
    // leftovers of earlier checks must go all the same, on both sides of the battle.
    Put("1er Ligne", 1, 1, UnitFlag::RoutChecked | UnitFlag::Enfiladed);
    Put("Foot Regiment", 4, 4, UnitFlag::RoutChecked | UnitFlag::RoutCheckFailed);
    EXPECT_EQ(RoutPhase(), "");
    EXPECT_EQ(At(1, 1, 1).flags & (UnitFlag::RoutChecked | UnitFlag::Enfiladed), 0u);
    EXPECT_EQ(At(4, 4, 1).flags & (UnitFlag::RoutChecked | UnitFlag::RoutCheckFailed), 0u);
}

TEST_F(RoutTest, AFixedUnitInAnEnemyZoneIsFreedByTheRally)
{
    Put("1er Ligne", 3, 3, UnitFlag::Fixed);
    Put("2e Ligne", 0, 0, UnitFlag::Fixed);
    // The regiment faces down, toward (3, 3), so that hex lies in its zone. The default facing
    // would turn it away.
    Put("Foot Regiment", 3, 2, 0, Direction::Down);
    XCString report;
    engine.Rally(report, hexes);
    // No unit is routed, so no rally count is written, yet the fixed unit is still freed.
    EXPECT_STREQ(report.Text(), "");
    EXPECT_FALSE(At(3, 3, 1).flags & UnitFlag::Fixed);
    // The unit in the far corner is outside the zone and keeps its mark.
    EXPECT_TRUE(At(0, 0, 1).flags & UnitFlag::Fixed);
}

TEST_F(RoutTest, DisorderChecksOfMarkedUnits)
{
    Broken("1er Ligne", 1, 1, UnitFlag::MoraleCheck);
    // The disorder that Broken sets is taken off so that the check has something to change; the
    // higher fatigue on the next line keeps the morale at 0 without it.
    At(1, 1, 1).flags &= ~UnitFlag::Disordered;
    At(1, 1, 1).fatigue = 1000; // exhausted: morale 4 - 2 - 2 = 0
    Put("Batterie a pied", 2, 2, UnitFlag::MoraleCheck | UnitFlag::Enfiladed);
    Put("1er Cuirassiers", 3, 3, UnitFlag::MoraleCheck);
    Put("Col. Premier", 3, 3);
    Broken("Foot Regiment", 5, 5, UnitFlag::MoraleCheck); // the other side's
    engine._phase = OffensiveFirePhase;
    XCString report;
    engine.DisorderChecks(report, hexes);
    // The three checked are the marked French units. The British one is not counted and keeps its
    // mark, as the last flag test shows.
    EXPECT_STREQ(report.Text(), "***** 1 units disordered out of 3 units checked *****\n");
    EXPECT_TRUE(At(1, 1, 1).flags & UnitFlag::Disordered);
    EXPECT_FALSE(At(2, 2, 1).flags & UnitFlag::Disordered) << "a fresh gun is never disordered";
    EXPECT_FALSE(At(3, 3, 1).flags & UnitFlag::Disordered) << "morale 6 never fails";
    EXPECT_EQ(At(1, 1, 1).flags & UnitFlag::MoraleCheck, 0u);
    EXPECT_NE(At(5, 5, 1).flags & UnitFlag::MoraleCheck, 0u);
    // Passing a check clears the mark but does not put the hex on the changed list; the newly
    // disordered unit does.
    ASSERT_EQ(hexes.Count(), 1);
    EXPECT_EQ(hexes.First()->_item, HexPos(1, 1));
}

TEST_F(RoutTest, UnitsThatChargedAreDisorderedWhenTheirSideHasMoved)
{
    // Side 1 is now to move, so it is the French charge that is over. The British cavalry is still
    // to have its own.
    engine._side = 1;
    Put("1er Cuirassiers", 1, 1, UnitFlag::Charging);
    Put("Horse Regiment", 4, 4, UnitFlag::Charging);
    engine.DisorderMarkedUnits(hexes);
    // Masking with both bits tests two things at once: the charge mark is gone and disorder has
    // taken its place.
    EXPECT_EQ(At(1, 1, 1).flags & (UnitFlag::Charging | UnitFlag::Disordered), UnitFlag::Disordered);
    EXPECT_EQ(At(4, 4, 1).flags & (UnitFlag::Charging | UnitFlag::Disordered), UnitFlag::Charging);
}

TEST_F(RoutTest, FatigueRecoveryPinnedWithItsDraws)
{
    engine._parameters._dayRecovery = 99;
    // The seed is set right before the recovery so that its draws start from a known point.
    _randomSC.SetSeed(12345);
    Put("1er Ligne", 1, 1).fatigue = 20;                   // recovers all
    Put("2e Ligne", 1, 1).fatigue = 900;                   // recovers part
    Put("3e Ligne", 2, 2, UnitFlag::Active).fatigue = 100; // active: skipped, then no longer active
    Put("4e Ligne", 3, 3, UnitFlag::Routed).fatigue = 100; // routed: skipped
    Put("Foot Regiment", 4, 4).fatigue = 100;              // the other side's
    XCString report;
    engine.RecoverFatigue(report, hexes);
    // The active, the routed and the British unit are not among the two checked; the one that
    // recovered in part counts as checked but not as fully recovered.
    EXPECT_STREQ(report.Text(), "***** 1 units recovered all fatigue out of 2 units checked *****\n");
    EXPECT_EQ(At(1, 1, 1).fatigue, 0);
    EXPECT_LT(At(1, 1, 2).fatigue, 900);
    // The exact amount is left open: between 1 and 200 points, so from 900 the fatigue ends at 700
    // to 899.
    EXPECT_GE(At(1, 1, 2).fatigue, 900 - 200);
    EXPECT_EQ(At(2, 2, 1).fatigue, 100);
    // Activity costs the unit this recovery and is then cleared, so it does not hold back the next
    // one.
    EXPECT_EQ(At(2, 2, 1).flags & UnitFlag::Active, 0u);
    EXPECT_EQ(At(3, 3, 1).fatigue, 100);
    EXPECT_EQ(At(4, 4, 1).fatigue, 100);
}

// Fixture for the flight of routed units. The map is narrow and twelve rows deep, so a unit
// starting in row 1 with the enemy above it has room to run its full six hexes without meeting the
// edge.
class RoutFlightTest : public RoutTest {
public:
    RoutFlightTest()
    {
        width = 5;
        height = 12;
    }
    void SeenEverywhere()
    {
        // This is the grid of what side 1 sees. The whole map is filled, so a French unit stays in
        // sight wherever its flight takes it.
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y)
                engine._spotted[1][x][y] = 1;
    }
    // The hex where the unit of that name stands.
    HexPos Where(const std::string& name)
    {
        // Scans column by column and gives the first match, so a name should stand on the map
        // once; without a match the result is (-1, -1).
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y)
                for (auto* node = Stack(x, y).First(); node; node = node->_next)
                    if (node->_item.DisplayName() == name.c_str())
                        return HexPos(x, y);
        return HexPos(-1, -1);
    }
    int Distance(HexPos a, HexPos b) { return HexDistance(a.x, a.y, b.x, b.y); }

    XCList<HexPos> first;
    XCList<HexPos> second;
};

TEST_F(RoutFlightTest, AnUnseenRoutedUnitFleesThreeHexesAndASeenOneUpToSix)
{
    Put("Foot Regiment", 2, 0, 0, Direction::Down);
    Put("1er Ligne", 2, 1, UnitFlag::Routed);
    // Both lists are output of the call, and the counts below hold for the two alike.
    engine.EndOfTurn(first, second);
    const HexPos unseen = Where("1er Ligne");
    EXPECT_EQ(Distance(unseen, HexPos(2, 1)), 3);
    // Two entries for a flight of three steps: the list does not grow with the length of the path.
    EXPECT_EQ(first.Count(), 2);
    EXPECT_EQ(second.Count(), 2);
    EXPECT_EQ(At(unseen.x, unseen.y, 1).movementUsed, 3) << "half the allowance of 6";

    // The unit that fled is removed so that Where finds the new one. A new record is also needed
    // because a unit that has used movement does not flee.
    Stack(unseen.x, unseen.y).Clear();
    Put("1er Ligne", 2, 1, UnitFlag::Routed);
    SeenEverywhere();
    engine.EndOfTurn(first, second);
    const HexPos seen = Where("1er Ligne");
    // The distance is measured straight from the start and a path may bend, so the test gives a
    // range: beyond the unseen three, within the allowance of six.
    EXPECT_GT(Distance(seen, HexPos(2, 1)), 3);
    EXPECT_LE(Distance(seen, HexPos(2, 1)), 6);
}

TEST_F(RoutFlightTest, ARoutedUnitThatMovedDoesNotFleeAndOneWithNoEnemyNearStays)
{
    Put("Foot Regiment", 2, 0, 0, Direction::Down);
    // Spent movement is the one difference from the unit that fled in the test before, so it alone
    // keeps this one next to the enemy.
    Put("1er Ligne", 2, 1, UnitFlag::Routed).movementUsed = 2;
    Put("2e Ligne", 2, 11, UnitFlag::Routed | UnitFlag::Fixed);
    engine.EndOfTurn(first, second);
    EXPECT_EQ(Where("1er Ligne"), HexPos(2, 1));
    EXPECT_EQ(Where("2e Ligne"), HexPos(2, 11));
    EXPECT_EQ(At(2, 11, 1).movementUsed, 0) << "no step taken";
    // The unit took no step, but the end of the turn still lifts its fixed mark.
    EXPECT_EQ(At(2, 11, 1).flags & UnitFlag::Fixed, 0u);
}

TEST_F(RoutFlightTest, LeadersLeftWithoutFightingUnitsFleeWithTheUnit)
{
    Put("Foot Regiment", 2, 0, 0, Direction::Down);
    Put("1er Ligne", 2, 1, UnitFlag::Routed);
    Put("Col. Premier", 2, 1);
    engine.EndOfTurn(first, second);
    const HexPos hex = Where("1er Ligne");
    // Without this the next line would also hold if nobody had moved.
    EXPECT_FALSE(hex == HexPos(2, 1));
    EXPECT_EQ(Where("Col. Premier"), hex);
}

} // namespace
