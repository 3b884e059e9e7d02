// Tests of leader casualties and replacement: who takes over a fallen commander's
// formation, the report lines, the anonymous colonel, and the elimination of units.
#include "LowerRulesView.h"
#include "RulesBattle.h"

#include "ForcesView.h"
#include "Replace.h"

namespace {

using rulesbattle::BritishSlot;
using rulesbattle::FrenchSlot;

// Puts units and leaders on a small map, lets a leader fall and asks the engine to fill the vacant
// command. The outcome is read from the report text, the flags and order of the units in the hex,
// and the list of changed hexes. Fallen leaders wait in the engine's casualty list, so a test can
// report twice and see what was dealt with and what is still pending. The last two tests check
// what is booked when units are eliminated.
class ReplaceTest : public rulesbattle::RulesBattle<ReplaceLayerView<Replace>> {
protected:
    // The leader falls at the hex: booked and taken off the map.
    void Falls(const std::string& name, int x, int y)
    {
        // The record is made from the named item, not fetched from a hex, so a leader can fall
        // without having been put on the map.
        UnitState leader(ItemNamed(name));
        engine.AddCasualty(leader, x, y, 0);
    }

    std::string Report(int side = 0)
    {
        XCString report;
        // The list of changed hexes belongs to the fixture and is not emptied here, so it can
        // gather hexes over several reports.
        engine.ReplaceLeaders(report, changed, side);
        return report.Text();
    }

    std::vector<HexPos> Changed()
    {
        std::vector<HexPos> hexes;
        for (auto* node = changed.First(); node; node = node->_next)
            hexes.push_back(node->_item);
        return hexes;
    }

    // Counts from 1, as the list does: Casualty(1) is the first leader booked.
    const LeaderCasualty& Casualty(int n) { return engine._leaderCasualties.Item(n)->_item; }

    XCList<HexPos> changed;
};

constexpr unsigned TookCommand = UnitFlag::Travel | UnitFlag::ActingHigher;

TEST_F(ReplaceTest, ASecondLeaderOfTheBrigadeTakesCommand)
{
    UnitState& second = Put("Maj. Second", 4, 4);
    Put("1er Ligne", 4, 4);
    Falls("Col. Premier", 1, 1);

    EXPECT_EQ(Report(),
              "***** Leaders that have been replaced *****\n"
              "Col. Premier with Maj. Second at (4, 4)\n");
    EXPECT_EQ(second.flags & TookCommand, TookCommand);
    EXPECT_TRUE(second.IsCommandingLeader());
    EXPECT_EQ(Names(4, 4), (std::vector<std::string>{"Maj. Second", "1er Ligne"}));
    EXPECT_EQ(Changed(), std::vector<HexPos>{HexPos(4, 4)});
    // The flag marks the casualty as dealt with, though it stays in the list. That is why the
    // second report is empty.
    EXPECT_TRUE(Casualty(1).flag);
    // Processed once only.
    EXPECT_EQ(Report(), "");
}

TEST_F(ReplaceTest, ABrigadeWithoutLeaderGetsAnAnonymousColonelWithItsNearestUnit)
{
    Put("3e Ligne", 5, 5);
    Put("3e Ligne", 3, 2, 0, Direction::DownLeft);
    Put("Parc", 3, 2, 0, Direction::Down);
    Put("3e Ligne", 2, 1); // as near as (3, 2), and first in the scan
    Falls("Col. Deux", 2, 2);

    EXPECT_EQ(Report(),
              "***** Leaders that have been replaced *****\n"
              "Col. Deux with Col. Anonymous at (2, 1)\n");
    const UnitState& colonel = At(2, 1, 1);
    // The colonel reuses the fallen leader's item, and the anonymous flag is what changes the name
    // shown.
    EXPECT_EQ(colonel.item, ItemNamed("Col. Deux"));
    EXPECT_EQ(colonel.flags & (UnitFlag::AnonymousLeader | UnitFlag::Travel),
              unsigned(UnitFlag::AnonymousLeader | UnitFlag::Travel));
    EXPECT_EQ(colonel.DisplayName(), "Col. Anonymous");
}

TEST_F(ReplaceTest, TheColonelTakesTheFacingOfTheLastRecordOfTheHex)
{
    Put("3e Ligne", 3, 3, 0, Direction::DownLeft);
    Put("Parc", 3, 3, 0, Direction::Down);
    Falls("Col. Deux", 3, 4);
    Report();
    EXPECT_EQ(Names(3, 3), (std::vector<std::string>{"Col. Anonymous", "3e Ligne", "Parc"}));
    // The two units face differently on purpose: the colonel goes to the top of the stack but
    // faces down like Parc, the last record, not down-left like the first.
    EXPECT_EQ(At(3, 3, 1).facing, Direction(Direction::Down));
}

TEST_F(ReplaceTest, ABrigadeWithNoUnitLeftIsNotReplacedAndTriedAgainLater)
{
    // This unit is of another brigade, so it cannot supply a colonel for Col. Deux.
    Put("1er Ligne", 3, 3);
    Falls("Col. Deux", 3, 4);
    EXPECT_EQ(Report(), "");
    // The casualty stays unmarked, so the next report takes it up again once a unit of the brigade
    // has arrived.
    EXPECT_FALSE(Casualty(1).flag);
    EXPECT_TRUE(Changed().empty());
    Put("3e Ligne", 6, 6);
    EXPECT_EQ(Report(),
              "***** Leaders that have been replaced *****\n"
              "Col. Deux with Col. Anonymous at (6, 6)\n");
}

TEST_F(ReplaceTest, AFallenCorpsCommanderIsReplacedByTheBestDivisionCommanderWhoseCommandIsFilled)
{
    UnitState& premier = Put("Gen. Premier", 1, 1);
    UnitState& second = Put("Gen. Second", 5, 5, UnitFlag::Detached);
    Put("Col. Deux", 5, 4);
    Put("3e Ligne", 5, 3);
    Falls("Gen. Corps", 3, 3);

    // Each promotion leaves a post that the same call fills, down to the brigade, where only 3e
    // Ligne is left and an anonymous colonel appears.
    EXPECT_EQ(Report(),
              "***** Leaders that have been replaced *****\n"
              "Gen. Corps with Gen. Second at (5, 5)\n"
              "Gen. Second with Col. Deux at (5, 4)\n"
              "Col. Deux with Col. Anonymous at (5, 3)\n");
    // The mask includes Detached, so this also proves that the flag is cleared when he takes the
    // higher command.
    EXPECT_EQ(second.flags & (TookCommand | UnitFlag::Detached), TookCommand);
    EXPECT_EQ(second.Formation(), ItemNamed("Ier Corps"));
    EXPECT_EQ(premier.flags & UnitFlag::ActingHigher, 0u);
    // The hexes are listed in the order of the promotions, from the corps downward.
    EXPECT_EQ(Changed(), (std::vector<HexPos>{HexPos(5, 5), HexPos(5, 4), HexPos(5, 3)}));
}

TEST_F(ReplaceTest, AnonymousLeadersAreNeverPromoted)
{
    Put("Gen. Premier", 1, 1);
    // He was the one promoted in the test before, and the anonymous flag alone now passes the post
    // to Gen. Premier.
    Put("Gen. Second", 5, 5, UnitFlag::AnonymousLeader);
    Put("Col. Premier", 1, 2);
    Put("1er Ligne", 1, 3);
    Falls("Gen. Corps", 3, 3);
    EXPECT_EQ(Report(),
              "***** Leaders that have been replaced *****\n"
              "Gen. Corps with Gen. Premier at (1, 1)\n"
              "Gen. Premier with Col. Premier at (1, 2)\n"
              "Col. Premier with Col. Anonymous at (1, 3)\n");
}

TEST_F(ReplaceTest, OnlyTheSidesCommandersAreReplacedAndOldFilesDropThem)
{
    Put("Maj. Second", 4, 4);
    Put("Foot Regiment", 2, 2);
    Falls("Col. Test", 2, 3);    // British
    Falls("Col. Premier", 1, 1); // French
    Falls("Maj. Second", 1, 1);  // no commander
    // With this version a replaced leader leaves the list instead of only being marked: the count
    // goes from 3 to 2 and then to 1.
    engine._version = 1;
    engine._side = 0;
    // Called with -1 while side 0 is the engine's side, the report replaces the French commander
    // and leaves the British one waiting.
    EXPECT_EQ(Report(-1),
              "***** Leaders that have been replaced *****\n"
              "Col. Premier with Maj. Second at (4, 4)\n");
    ASSERT_EQ(engine._leaderCasualties.Count(), 2);
    EXPECT_EQ(Casualty(1).unit.item, ItemNamed("Col. Test"));
    EXPECT_EQ(Casualty(2).unit.item, ItemNamed("Maj. Second"));
    EXPECT_EQ(Report(1),
              "***** Leaders that have been replaced *****\n"
              "Col. Test with Col. Anonymous at (2, 2)\n");
    // Maj. Second remains, since he held no command that could be filled.
    EXPECT_EQ(engine._leaderCasualties.Count(), 1);
}

TEST_F(ReplaceTest, EliminatingAHexBooksUnitsAndLeaders)
{
    Put("Foot Regiment", 2, 2);
    Put("Col. Test", 2, 2);
    Put("Foot Battery", 2, 2);
    Put("Supply Wagon", 2, 2);
    engine.EliminateHex(2, 2);

    EXPECT_EQ(Stack(2, 2).First(), nullptr);
    ASSERT_EQ(engine._eliminated.Count(), 2);
    EXPECT_EQ(engine._eliminated.Item(1)->_item.item, ItemNamed("Foot Regiment"));
    EXPECT_EQ(engine._eliminated.Item(2)->_item.item, ItemNamed("Foot Battery"));
    // The regiment loses 550 and the battery 6. The wagon and the leader add nothing, and the
    // wagon is not listed as eliminated either.
    EXPECT_EQ(engine.HexLosses(2, 2, BritishSlot), 550 + 6);
    ASSERT_EQ(engine._leaderCasualties.Count(), 1);
    EXPECT_EQ(Casualty(1).unit.item, ItemNamed("Col. Test"));
    EXPECT_EQ(Casualty(1).hex, HexPos(2, 2));
    EXPECT_EQ(Casualty(1).fate, 0);
}

TEST_F(ReplaceTest, EliminatingASelectionBooksItsUnitsOnly)
{
    Put("1er Ligne", 1, 1);
    Put("Col. Premier", 1, 1);
    Put("2e Ligne", 1, 1);
    // Positions count from 1 in stack order, so these are Col. Premier and 2e Ligne.
    const int positions[] = {2, 3};
    engine.EliminateSelection(1, 1, positions, 2);
    EXPECT_EQ(Names(1, 1), std::vector<std::string>{"1er Ligne"});
    ASSERT_EQ(engine._eliminated.Count(), 1);
    EXPECT_EQ(engine._eliminated.Item(1)->_item.item, ItemNamed("2e Ligne"));
    EXPECT_EQ(engine.HexLosses(1, 1, FrenchSlot), 400);
    // The selected leader leaves the hex but is not booked as a casualty, unlike a leader in a hex
    // that is eliminated whole.
    EXPECT_EQ(engine._leaderCasualties.Count(), 0);
}

} // namespace
