// The turn-start processing of the schedules: reinforcements with their chance, bonus and
// arrival hexes, releases and fixings, withdrawals with their announcements, the release
// of units fixed until spotted, the clearing of the hex state, and the numbers listed for
// the other player.
#include "BattleBuilder.h"
#include "DateView.h"
#include "Forces.h"
#include "ForcesView.h"
#include "GameMath.h"
#include "Item.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// An engine whose side computerSide is played by the computer.
class ScheduleEngine : public ForcesView<Forces> {
public:
    // Two sides exist here, 0 and 1, so the -1 below makes this false for both until a test picks
    // a side.
    bool IsComputerSide(int side) const override { return side == computerSide; }
    int computerSide = -1;
};

// Eleven French brigades of one unit each ("1" to "11", units "n.1"), the French supply
// ("12"), a British brigade ("13", unit "13.1").
std::string OrderOfBattleText()
{
    std::string text = "2\n";
    // Brigade n becomes path "n" and its single unit "n.1". With the supply as "12", the British
    // brigade after it gets "13".
    for (int n = 1; n <= 11; ++n)
        text += "French B Brigade " + std::to_string(n) + "\n\tBegin\n\tU 500 4 I M 0 1 Ligne " + std::to_string(n) +
                "\n\tEnd\n";
    text += "French S 500 0 Parc\nBritish B Line Brigade\n\tBegin\n\tU 550 4 T M 0 3 Foot Regiment\n\tEnd\n";
    return text;
}

const Date Now(1805, 4, 10, 9, 0);

class ScheduleTest : public battlebuilder::BattleBuilder<ScheduleEngine> {
protected:
    ScheduleTest() : BattleBuilder(OrderOfBattleText()) {}

    void SetUp() override
    {
        Build(6, 4);
        // Assigns only the Date part of the engine, so the battle's clock becomes Now while the
        // map and the order of battle from Build stay as they are.
        static_cast<Date&>(forces) = Now;
        // Side 0 is the French one, so entries for organisation 13 are the other side's in every
        // test that keeps this setting.
        forces._side = 0;
        forces._phase = MovementPhase;
    }

    Item* Path(const std::string& path) const { return forces.Oob().FindByPath(path.c_str()); }

    // Assigning the flags replaces those the constructor derives from the item, so a placed unit
    // has exactly the given flags. The reference is to the record on the map, which lets a test
    // watch its flags change.
    UnitState& Place(const std::string& path, int x, int y, unsigned flags = 0)
    {
        UnitState unit(Path(path));
        unit.flags = flags;
        return Put(x, y, unit);
    }

    // The reference points into the schedule's own node, so a test can follow the bonus, but it is
    // good only while the entry stays in the list.
    Reinforcement& Schedule(const std::string& unitPath, HexPos hex, const Date& arrival, int chance)
    {
        Reinforcement reinforcement;
        reinforcement.group.units.Append(UnitState(Path(unitPath)));
        reinforcement.group.hex = hex;
        reinforcement.arrival = arrival;
        reinforcement.chance = chance;
        return forces._schedule.Append(reinforcement)->_item;
    }

    Withdrawal& Withdraw(const std::string& path, const Date& date, int chance)
    {
        return forces._withdrawals.Append(Withdrawal{date, chance, Path(path)})->_item;
    }

    // Without a date the release is due at Now; a test of one not yet due passes a later date.
    Release& AddRelease(const std::string& path, int chance, std::uint32_t flags, const Date& date = Now)
    {
        return forces._releases.Append(Release{date, chance, Path(path), flags})->_item;
    }

    // Runs the whole turn start. The text is new for each call, while the number lists and changed
    // hexes belong to the fixture and go in as the last call left them.
    std::string TurnStart()
    {
        XCString text;
        forces.TurnStartReport(text, reinforcementNumbers, releaseNumbers, withdrawalNumbers, changedHexes);
        return text.Text();
    }

    // Runs the withdrawals step alone, so its text comes without the reports of the other steps.
    std::string Withdrawals()
    {
        XCString text;
        forces.Withdrawals(text, withdrawalNumbers, changedHexes);
        return text.Text();
    }

    // Seeds the global RandomSC with a seed whose first count rolls of 1 to 100 all pass wanted.
    static void SeedRollsWhere(int count, const std::function<bool(int)>& wanted)
    {
        // The seeds are tried upwards from 1, so the same condition picks the same seed in every
        // run.
        for (int seed = 1; seed < 100000; ++seed) {
            SeedRandom(seed, false);
            bool all = true;
            for (int n = 0; n < count && all; ++n)
                all = wanted(DieRoll(100, false));
            if (all) {
                // The trial rolls have used up the start of the sequence. Seeding again makes the
                // next roll of the tested code the first one checked.
                SeedRandom(seed, false);
                return;
            }
        }
        // FAIL returns from this helper only; the calling test is marked as failed but runs on.
        FAIL() << "no seed gives such rolls";
    }

    // Negative hours give a past date: from 9:00, -1 gives 8:00 and 5 gives 14:00 on the same day.
    static Date HoursFromNow(int hours)
    {
        TestDate date = TestDate(Now.Year(), Now.Month(), Now.Day(), Now.Hour(), Now.Minute());
        date.AddMinutes(hours * 60);
        return date;
    }

    bool HasChanged(int x, int y) const
    {
        for (const auto* node = changedHexes.First(); node; node = node->_next)
            if (node->_item == HexPos(x, y))
                return true;
        return false;
    }

    ScheduleEngine& forces = engine;
    XCList<ReinforcementNumber> reinforcementNumbers;
    XCList<int> releaseNumbers;
    XCList<int> withdrawalNumbers;
    XCList<HexPos> changedHexes;
};

TEST_F(ScheduleTest, PhasesOtherThanMovementReportAndChangeNothing)
{
    Schedule("1.1", HexPos(5, 3), Now, 100);
    AddRelease("1", 100, 0);
    Withdraw("2", Now, 100);
    Place("2.1", 1, 1);
    forces._hexState.At(1, 1) = HexStateBits::KnownOccupied;
    // Everything above is due with chance 100, so only the phase can hold it back. A single phase
    // let through would empty a list or remove unit 2.1.
    for (const int phase : {DefensiveFirePhase, OffensiveFirePhase, MeleePhase}) {
        forces._phase = phase;
        EXPECT_EQ(TurnStart(), "");
    }
    EXPECT_EQ(forces._schedule.Count(), 1);
    EXPECT_EQ(forces._releases.Count(), 1);
    EXPECT_EQ(forces._hexUnits.At(1, 1).Count(), 1);
    EXPECT_EQ(forces._hexState.At(1, 1), HexStateBits::KnownOccupied);
    // Counts cannot be negative, so a sum of zero means that each list is empty.
    EXPECT_EQ(reinforcementNumbers.Count() + releaseNumbers.Count() + withdrawalNumbers.Count(), 0);
    EXPECT_EQ(changedHexes.Count(), 0);
}

TEST_F(ScheduleTest, DueReinforcementsOfTheSideToMoveArriveNumberedByTheirPositionAtThatMoment)
{
    Schedule("13.1", HexPos(0, 0), Now, 100);             // the other side's
    Schedule("1.1", HexPos(5, 3), Now, 100);              // number 2
    Schedule("2.1", HexPos(5, 2), HoursFromNow(1), 100);  // not yet due
    Schedule("3.1", HexPos(5, 1), HoursFromNow(-1), 100); // number 3, after the removal of the first
    EXPECT_EQ(TurnStart(), "***** Reinforcements have arrived *****\n");
    // The schedule starts as 13.1, 1.1, 2.1, 3.1. Removing 1.1 at position 2 moves 3.1 from 4 to
    // 3, so the numbers fit only when the removals are repeated in this order. Item counts from 1.
    ASSERT_EQ(reinforcementNumbers.Count(), 2);
    EXPECT_EQ(reinforcementNumbers.Item(1)->_item.number, 2);
    EXPECT_EQ(reinforcementNumbers.Item(1)->_item.hex, HexPos(5, 3));
    EXPECT_EQ(reinforcementNumbers.Item(2)->_item.number, 3);
    EXPECT_EQ(reinforcementNumbers.Item(2)->_item.hex, HexPos(5, 1));
    // The arrived groups wait in the list of their own side, in the order in which they arrived;
    // the other side's list stays empty.
    ASSERT_EQ(forces._arrivals[0].Count(), 2);
    EXPECT_EQ(forces._arrivals[0].First()->_item.hex, HexPos(5, 3));
    EXPECT_EQ(forces._arrivals[1].Count(), 0);
    // Left are the other side's 13.1 and the 2.1 that is due in an hour.
    EXPECT_EQ(forces._schedule.Count(), 2);
}

TEST_F(ScheduleTest, AReinforcementOfChanceZeroGainsOneBonusForEachFailedTurnUpToTen)
{
    Reinforcement& reinforcement = Schedule("1.1", HexPos(5, 3), Now, 0);
    // Chance 0 plus the largest bonus of 10 lets a roll of at most 10 succeed. Twelve rolls above
    // 10 therefore fail on every turn, and the entry stays in the schedule for the checks of its
    // bonus.
    SeedRollsWhere(12, [](int roll) { return roll > 10; });
    for (int turn = 1; turn <= 12; ++turn) {
        XCString text;
        forces.ReinforcementArrivals(text, reinforcementNumbers);
        EXPECT_EQ(text, "");
        // Turns 1 to 10 expect bonuses 1 to 10; turns 11 and 12 still expect 10.
        EXPECT_EQ(reinforcement.bonus, std::min(turn, 10)) << turn;
    }
    EXPECT_EQ(reinforcementNumbers.Count(), 0);
}

TEST_F(ScheduleTest, TheArrivalHexIsTheFirstEntryWhoseRunningSumReachesTheRoll)
{
    // The entries below add up to 40 and then 60. A roll of 41 misses the first sum and reaches
    // the second, while 61 passes both and falls back to the group's own hex (5, 3).
    Reinforcement& reinforcement = Schedule("1.1", HexPos(5, 3), Now, 100);
    reinforcement.entries.Append(ReinforcementEntry{HexPos(5, 0), 40});
    reinforcement.entries.Append(ReinforcementEntry{HexPos(5, 2), 20});
    struct Case {
        int low;
        int high;
        HexPos hex;
    };
    for (const Case& c : {Case{1, 40, HexPos(5, 0)}, Case{41, 60, HexPos(5, 2)}, Case{61, 100, HexPos(5, 3)}}) {
        // One roll is enough to control, since the choice of the hex takes the first roll after
        // the seeding.
        SeedRollsWhere(1, [&c](int roll) { return roll >= c.low && roll <= c.high; });
        EXPECT_EQ(forces.ChooseArrivalHex(reinforcement), c.hex) << c.low << " to " << c.high;
    }
    // Without entries there is no sum to reach, so the group's own hex is expected whatever the
    // roll; no seed is needed.
    reinforcement.entries.Clear();
    EXPECT_EQ(forces.ChooseArrivalHex(reinforcement), HexPos(5, 3));
}

TEST_F(ScheduleTest, WithdrawalsDueWithinADayNameNineAndThenOneLineForTheRest)
{
    for (int n = 1; n <= 11; ++n)
        Withdraw(std::to_string(n), HoursFromNow(5), 100);
    // At 25 hours this one lies outside the 24-hour window, and the next belongs to the other
    // side. Neither may appear in the text.
    Withdraw("12", HoursFromNow(25), 100);
    Withdraw("13", HoursFromNow(5), 100);
    std::string expected;
    for (int n = 1; n <= 9; ++n)
        expected += "*** Withdrawal in 5 hours for ***\n    Brigade " + std::to_string(n) + "\n";
    // Brigades 10 and 11 share this single line, however many are left after the ninth.
    expected += "*** Other withdrawals within 24 hours ***\n";
    EXPECT_EQ(Withdrawals(), expected);
    EXPECT_EQ(withdrawalNumbers.Count(), 0);
}

TEST_F(ScheduleTest, PendingWithdrawalsNameNineAndThenOneLineForTheRest)
{
    // A roll of 1 to 100 cannot pass a chance of 0, so all eleven are due but stay pending. Unlike
    // the announcements by the hour, they share one heading.
    for (int n = 1; n <= 11; ++n)
        Withdraw(std::to_string(n), Now, 0);
    std::string expected = "*** Withdrawal is pending for ***\n";
    for (int n = 1; n <= 9; ++n)
        expected += "    Brigade " + std::to_string(n) + "\n";
    expected += "*** Other withdrawals pending ***\n";
    EXPECT_EQ(Withdrawals(), expected);
}

TEST_F(ScheduleTest, AWithdrawalRemovesTheUnitsAndStaysWithChanceHundred)
{
    // The entries are listed as coming, pending, withdrawn, while the text expects pending,
    // coming, withdrawn: the report is grouped by kind and does not follow the list.
    Withdraw("3", HoursFromNow(2), 100);
    Withdraw("2", Now, 0);
    Withdraw("1", Now, 100);
    Place("1.1", 1, 1);
    // A second record of the same unit, isolated, must stay on the map while the one at (1, 1)
    // goes. The British unit in that hex stays too, which leaves one record in each hex.
    Place("1.1", 2, 2, UnitFlag::Isolated);
    Place("13.1", 1, 1);
    EXPECT_EQ(Withdrawals(),
              "*** Withdrawal is pending for ***\n    Brigade 2\n"
              "*** Withdrawal in 2 hours for ***\n    Brigade 3\n"
              "*** Units that have been withdrawn ***\n    Brigade 1\n");
    ASSERT_EQ(withdrawalNumbers.Count(), 1);
    // The number is the position in the list. The carried out withdrawal is not removed, so the
    // count below is still 3 and later positions do not shift.
    EXPECT_EQ(withdrawalNumbers.First()->_item, 3);
    EXPECT_EQ(forces._withdrawals.Count(), 3);
    EXPECT_EQ(forces._hexUnits.At(1, 1).Count(), 1);
    EXPECT_EQ(forces._hexUnits.At(2, 2).Count(), 1);
    EXPECT_TRUE(HasChanged(1, 1));
    EXPECT_FALSE(HasChanged(2, 2));
}

TEST_F(ScheduleTest, ADueWithdrawalWhoseUnitsAreAllIsolatedIsNeitherWithdrawnNorPending)
{
    Withdrawal& withdrawal = Withdraw("1", Now, 50);
    Place("1.1", 1, 1, UnitFlag::Isolated);
    // The roll passes the chance of 50, so it is the isolation and not the dice that keeps the
    // unit on the map.
    SeedRollsWhere(1, [](int roll) { return roll <= 50; });
    EXPECT_EQ(Withdrawals(), "");
    // The chance is left at 50; an attempt that found only isolated units does not alter the
    // entry.
    EXPECT_EQ(withdrawal.chance, 50);
    EXPECT_EQ(withdrawalNumbers.Count(), 0);
    EXPECT_EQ(forces._hexUnits.At(1, 1).Count(), 1);
}

TEST_F(ScheduleTest, DueReleasesReleaseOrFixTheirOrganisations)
{
    AddRelease("13", 100, 0);                 // the other side's
    AddRelease("1", 100, ReleaseFlag::Fix);   // number 2
    AddRelease("2", 100, 0);                  // number 2 after the removal of the one before
    AddRelease("3", 100, 0, HoursFromNow(1)); // not yet due
    // The unit to be fixed starts free and the one to be released starts fixed, so both flags have
    // to change for the checks to pass.
    UnitState& fixedOne = Place("1.1", 1, 1);
    UnitState& releasedOne = Place("2.1", 2, 2, UnitFlag::Fixed);
    XCString text;
    forces.ReleaseUnits(text, releaseNumbers, changedHexes);
    // The released are reported before the fixed, although the fixing stands first in the list.
    EXPECT_EQ(text,
              "***** Units that have been released *****\n    Brigade 2\n"
              "***** Units that have been fixed *****\n    Brigade 1\n");
    ASSERT_EQ(releaseNumbers.Count(), 2);
    EXPECT_EQ(releaseNumbers.Item(1)->_item, 2);
    EXPECT_EQ(releaseNumbers.Item(2)->_item, 2);
    EXPECT_NE(fixedOne.flags & UnitFlag::Fixed, 0u);
    EXPECT_EQ(releasedOne.flags & UnitFlag::Fixed, 0u);
    EXPECT_TRUE(HasChanged(1, 1));
    EXPECT_TRUE(HasChanged(2, 2));
    // The other side's release and the one due in an hour remain.
    EXPECT_EQ(forces._releases.Count(), 2);
}

TEST_F(ScheduleTest, AComputerSideReleasesWhenItsSelectedScriptHasADueEntryForTheOrganisation)
{
    struct Case {
        int computerSide;
        Date entryDate;
        bool released;
    };
    // The release has chance 0, so only the script can bring it about. It takes both a computer
    // side to move and an entry that is due; each of the last two cases lacks one of these.
    for (const Case& c : {Case{0, Now, true}, Case{0, HoursFromNow(1), false}, Case{-1, Now, false}}) {
        // A case that releases nothing leaves its entry behind, which would spoil the counts of
        // the next one.
        forces._releases.Clear();
        releaseNumbers.Clear();
        AddRelease("1", 0, 0);
        forces.computerSide = c.computerSide;
        // Drops the entry of the case before, so that the script holds just the one appended next.
        forces.ClearSelectedAIScript();
        forces.SelectedAIScript()->entries.Append(AIScriptEntry{Path("1"), c.entryDate, HexPos(1, 1), 3, 1});
        XCString text;
        forces.ReleaseUnits(text, releaseNumbers, changedHexes);
        EXPECT_EQ(releaseNumbers.Count(), c.released ? 1 : 0) << c.computerSide;
        EXPECT_EQ(forces._releases.Count(), c.released ? 0 : 1) << c.computerSide;
    }
}

TEST_F(ScheduleTest, UnitsFixedUntilSpottedAreReleasedWhereTheEnemySeesThemAtLevelOne)
{
    const unsigned fixedUntilSpotted = UnitFlag::FixedUntilSpotted | UnitFlag::Fixed;
    UnitState& seen = Place("1.1", 1, 1, fixedUntilSpotted);
    UnitState& contact = Place("2.1", 2, 2, fixedUntilSpotted);
    UnitState& enemy = Place("13.1", 4, 1, fixedUntilSpotted);
    // The first index is the side that sees. The British see 1.1 at level 1, which releases it,
    // and 2.1 at level 2, which does not.
    forces._spotted[1].At(1, 1) = 1;
    forces._spotted[1].At(2, 2) = 2;
    // The French see 13.1 at level 1 as well, yet it stays fixed because its side is not the one
    // to move.
    forces._spotted[0].At(4, 1) = 1;
    XCString text;
    forces.ReleaseSpottedFixedUnits(text, changedHexes);
    // This release is silent: the player gets a changed hex but no line of text.
    EXPECT_EQ(text, "");
    EXPECT_EQ(seen.flags & fixedUntilSpotted, 0u);
    EXPECT_EQ(contact.flags & fixedUntilSpotted, fixedUntilSpotted);
    EXPECT_EQ(enemy.flags & fixedUntilSpotted, fixedUntilSpotted);
    ASSERT_EQ(changedHexes.Count(), 1);
    EXPECT_EQ(changedHexes.First()->_item, HexPos(1, 1));
}

TEST_F(ScheduleTest, TheTurnStartClearsEveryHexStateAndListsTheKnownOccupiedHexes)
{
    // The extra low bits show that the whole value is cleared, not just the flag. Of the three
    // hexes only this one has KnownOccupied, so only it is listed as changed.
    forces._hexState.At(1, 1) = HexStateBits::KnownOccupied | 5;
    forces._hexState.At(2, 2) = HexStateBits::Meleed;
    forces._hexState.At(3, 3) = 7;
    EXPECT_EQ(TurnStart(), "");
    ASSERT_EQ(changedHexes.Count(), 1);
    EXPECT_EQ(changedHexes.First()->_item, HexPos(1, 1));
    for (const HexPos hex : {HexPos(1, 1), HexPos(2, 2), HexPos(3, 3)})
        EXPECT_EQ(forces._hexState.At(hex.x, hex.y), 0);
}

TEST_F(ScheduleTest, ReleasingAnOrganisationTakesTheFirstReleaseThatContainsTheItem)
{
    AddRelease("2", 0, 0);
    AddRelease("1", 0, ReleaseFlag::Fix);
    AddRelease("1", 0, 0);
    UnitState& unit = Place("1.1", 1, 1, UnitFlag::Fixed);
    XCString text;
    // No release contains 3.1, so the text stays empty and the list keeps its three entries.
    forces.ReleaseOrganisation(text, Path("3.1"), releaseNumbers, changedHexes);
    EXPECT_EQ(text, "");
    // Entry 1 is for another brigade, so entry 2 is taken. Its chance of 0 and its Fix flag do not
    // matter here: the unit is released, not fixed.
    forces.ReleaseOrganisation(text, Path("1.1"), releaseNumbers, changedHexes);
    EXPECT_EQ(text, "***** Units that have been released *****\n    Brigade 1\n");
    ASSERT_EQ(releaseNumbers.Count(), 1);
    EXPECT_EQ(releaseNumbers.First()->_item, 2);
    EXPECT_EQ(forces._releases.Count(), 2);
    // The former third entry, the one without Fix, has moved up to position 2, which shows that
    // the second was removed.
    EXPECT_EQ(forces._releases.Item(2)->_item.flags, 0u);
    EXPECT_EQ(unit.flags & UnitFlag::Fixed, 0u);
    EXPECT_TRUE(HasChanged(1, 1));
}

} // namespace
