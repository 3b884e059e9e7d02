// The unit state record: construction, its small changes, the command tests of
// leaders, its one-line form with the values a damaged line may hold, and the seed of
// its events.
#include "UnitState.h"

#include "../Base/OobTestSupport.h"
#include "GameClock.h"
#include "GameMath.h"
#include "Item.h"
#include "OrderOfBattle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace {

class UnitStateTest : public testing::Test {
protected:
    // Read returns an error text, empty on success. A failed ASSERT in SetUp keeps the test body
    // from running on a half-read order of battle.
    void SetUp() override { ASSERT_EQ(oobtest::Read(oob, oobtest::FixtureText("demo.oob")), ""); }
    Item* At(const char* path) { return oob.FindByPath(path); }
    // Replaces the flags the constructor sets, so Record("1.1") lacks the Travel flag that a newly
    // constructed leader has.
    UnitState Record(const char* path, unsigned flags = 0)
    {
        UnitState unit(At(path));
        unit.flags = flags;
        return unit;
    }
    // With secondWord false the line is read in its shorter form, which ends after the first word
    // of flags.
    bool ReadLine(UnitState& unit, const std::string& line, bool secondWord = true)
    {
        std::istringstream in(line);
        return unit.Read(in, oob, secondWord);
    }
    std::string Written(const UnitState& unit)
    {
        std::ostringstream out;
        unit.Write(out, oob);
        return out.str();
    }
    // Each test gets a fixture of its own and so a freshly read order of battle. The records point
    // to its items, which is why the tests can compare item pointers.
    OrderOfBattle oob;
};

TEST_F(UnitStateTest, ConstructionTakesTheItemsStrengthAndFormation)
{
    const UnitState empty;
    EXPECT_EQ(empty.item, nullptr);
    EXPECT_EQ(empty.facing, Direction(Direction::Up));
    EXPECT_EQ(empty.position, Direction(Direction::Up));
    EXPECT_EQ(empty.strength + empty.fatigue + empty.movementUsed, 0);
    EXPECT_EQ(empty.flags | empty.flags2, 0u);
    struct Case {
        const char* path;
        int strength;
        unsigned flags;
    };
    // Leader, supply and cavalry start with Travel; infantry, artillery and ships start without
    // it, horse artillery included.
    for (const Case& c : {Case{"1.1", 4, UnitFlag::Travel},     // leader
                          Case{"2", 500, UnitFlag::Travel},     // supply
                          Case{"1.3.2", 300, UnitFlag::Travel}, // cavalry
                          Case{"1.2.2.2.2", 600, 0},            // infantry
                          Case{"1.2.4", 6, 0},                  // horse artillery
                          Case{"3.3", 24, 0}}) {                // ship
        const UnitState unit(At(c.path));
        EXPECT_EQ(unit.item, At(c.path));
        EXPECT_EQ(unit.strength, c.strength) << c.path;
        EXPECT_EQ(unit.flags, c.flags) << c.path;
        EXPECT_EQ(unit.flags2, 0u);
    }
}

TEST_F(UnitStateTest, TurnsAndFormationChanges)
{
    // The facing goes from Up to UpRight, about to DownLeft, then back through Down to DownRight.
    UnitState unit = Record("1.2.2.2.2");
    unit.TurnClockwise();
    EXPECT_EQ(unit.facing, Direction(Direction::UpRight));
    unit.AboutFace();
    EXPECT_EQ(unit.facing, Direction(Direction::DownLeft));
    unit.TurnCounterClockwise();
    unit.TurnCounterClockwise();
    EXPECT_EQ(unit.facing, Direction(Direction::DownRight));

    // Changing the formation from a square sets Travel and drops both Square and Charging;
    // disorder is kept.
    unit.flags = UnitFlag::Square | UnitFlag::Charging | UnitFlag::Disordered;
    unit.ToggleFormation();
    EXPECT_EQ(unit.flags, UnitFlag::Travel | UnitFlag::Disordered);
    // Forming square clears Travel, and leaving it does not bring Travel back, so the unit ends
    // with neither flag.
    unit.ToggleSquare();
    EXPECT_EQ(unit.flags, UnitFlag::Square | UnitFlag::Disordered);
    unit.ToggleSquare();
    EXPECT_EQ(unit.flags, UnitFlag::Disordered);
}

TEST_F(UnitStateTest, MarkChangedRemembersOnlyAChangeFromGoodOrder)
{
    struct Case {
        unsigned flags, flags2;
        bool mark;
        unsigned flags2After;
    };
    // A mark is set only when the unit was in good order before. On a unit already disordered,
    // marking leaves SelfDisordered as it was, set or not. Without the mark the bit is cleared,
    // while other bits such as Moving stay.
    for (const Case& c : {Case{0, 0, true, UnitFlag2::SelfDisordered}, Case{UnitFlag::Disordered, 0, true, 0},
                          Case{UnitFlag::Disordered, UnitFlag2::SelfDisordered, true, UnitFlag2::SelfDisordered},
                          Case{0, UnitFlag2::SelfDisordered | UnitFlag2::Moving, false, UnitFlag2::Moving},
                          Case{UnitFlag::Disordered, UnitFlag2::SelfDisordered, false, 0}}) {
        UnitState unit = Record("1.2.2.2.2", c.flags);
        unit.flags2 = c.flags2;
        unit.MarkChanged(c.mark);
        // The unit ends up disordered in every case, whatever the mark.
        EXPECT_EQ(unit.flags, c.flags | UnitFlag::Disordered);
        EXPECT_EQ(unit.flags2, c.flags2After) << c.flags << " " << c.flags2 << " " << c.mark;
    }
}

TEST_F(UnitStateTest, NamesQualityAndKinds)
{
    // A record without an item still answers, with the name "None" and quality 1.
    EXPECT_EQ(UnitState().DisplayName(), "None");
    EXPECT_EQ(UnitState().Quality(), 1);
    EXPECT_EQ(Record("1.1").DisplayName(), "Gen. Exemple");
    EXPECT_EQ(Record("1.1").Quality(), 3);
    // The flag hides the leader's own name and lowers his quality from 3 to 1. On the infantry
    // unit below it changes nothing, as the name applies to leaders only.
    EXPECT_EQ(Record("1.1", UnitFlag::AnonymousLeader).DisplayName(), "Col. Anonymous");
    EXPECT_EQ(Record("1.1", UnitFlag::AnonymousLeader).Quality(), 1);
    EXPECT_EQ(Record("1.2.2.2.2", UnitFlag::AnonymousLeader).DisplayName(), "1er Ligne");

    EXPECT_TRUE(Record("1.2.2.3.2").IsFanatical());
    // The same unit loses its fanaticism while it is deployed as skirmishers.
    EXPECT_FALSE(Record("1.2.2.3.2", UnitFlag::Skirmishers).IsFanatical());
    EXPECT_FALSE(Record("1.2.2.3.3").IsFanatical());
    EXPECT_TRUE(Record("1.2.2.2.2").IsFormedInfantry());
    for (unsigned flag : {UnitFlag::Routed, UnitFlag::Travel, UnitFlag::Skirmishers})
        EXPECT_FALSE(Record("1.2.2.2.2", flag).IsFormedInfantry()) << flag;
    // A square still counts as formed, unlike a column, skirmishers or a routed unit.
    EXPECT_TRUE(Record("1.2.2.2.2", UnitFlag::Square).IsFormedInfantry());
    EXPECT_FALSE(Record("1.3.2", 0).IsFormedInfantry());
    EXPECT_FALSE(UnitState().IsFormedInfantry());
}

TEST_F(UnitStateTest, FormationOfALeaderActingHigher)
{
    EXPECT_EQ(Record("1.2.2.1").Formation(), At("1.2.2"));
    // Acting higher moves the formation up by one level, from 1.2.2 to its parent 1.2.
    EXPECT_EQ(Record("1.2.2.1", UnitFlag::ActingHigher).Formation(), At("1.2"));
    // The army's leader has no higher formation to act for.
    EXPECT_EQ(Record("1.1", UnitFlag::ActingHigher).Formation(), At("1"));
    // Only a commander acts higher.
    EXPECT_EQ(Record("1.2.2.2.2", UnitFlag::ActingHigher).Formation(), At("1.2.2.2"));
    // A supply directly under the top level is its own formation.
    EXPECT_EQ(Record("2").Formation(), At("2"));
    EXPECT_EQ(UnitState().Formation(), nullptr);
}

TEST_F(UnitStateTest, CommandTestsOfLeaders)
{
    const UnitState colonel = Record("1.2.2.2.1");
    const UnitState general = Record("1.2.2.1");
    const UnitState chief = Record("1.1");
    const Item* line = At("1.2.2.2.2");
    EXPECT_TRUE(colonel.IsCommandingLeader());
    EXPECT_TRUE(colonel.IsDirectCommanderOf(line));
    EXPECT_FALSE(general.IsDirectCommanderOf(line));
    // Superior means strictly above the direct commander: the brigade's own colonel is not one,
    // the general and the chief are.
    EXPECT_FALSE(colonel.IsSuperiorOf(line));
    EXPECT_TRUE(general.IsSuperiorOf(line));
    EXPECT_TRUE(chief.IsSuperiorOf(line));
    EXPECT_TRUE(general.CommandsParentOf(At("1.2.2.2")));
    EXPECT_FALSE(colonel.CommandsParentOf(At("1.2.2.2")));
    EXPECT_FALSE(general.CommandsParentOf(nullptr));
    // A leader is not the superior of the formation he leads himself.
    EXPECT_FALSE(chief.IsSuperiorOf(At("1")));
    // Pieces that are no commanding leaders command nothing.
    EXPECT_FALSE(Record("1.2.2.2.2").IsCommandingLeader());
    EXPECT_FALSE(Record("1.2.2.2.2").IsDirectCommanderOf(line));
    EXPECT_FALSE(UnitState().IsSuperiorOf(line));

    // A leader who is not its brigade's first child commands only when marked.
    OrderOfBattle led;
    // Here the line unit is 1.1 and the leader 1.2, so he is not the first child.
    ASSERT_EQ(oobtest::Read(led, oobtest::TwoNations("\tU 500 4 I M 0 1 Line\n\tL 2 2 0 Col. Late\n")), "");
    UnitState late(led.FindByPath("1.2"));
    EXPECT_FALSE(late.IsCommandingLeader());
    late.flags = UnitFlag::AnonymousLeader;
    EXPECT_TRUE(late.IsCommandingLeader());
    EXPECT_TRUE(late.IsDirectCommanderOf(led.FindByPath("1.1")));
}

struct StrengthCase {
    const char* line;
    int strength;
};

TEST_F(UnitStateTest, ReadStrengthRules)
{
    // A strength of 0 stands for the item's full strength. A leader's 9 is taken although his item
    // has 4, while infantry above its full 600 is cut to 600. Without an item the number is taken
    // as it stands.
    for (const StrengthCase& c :
         {StrengthCase{"1.1 1 1 0 0 0 0 0", 4}, StrengthCase{"1.1 1 1 9 0 0 0 0", 9},
          StrengthCase{"1.2.2.2.2 1 1 0 0 0 0 0", 600}, StrengthCase{"1.2.2.2.2 1 1 9999 0 0 0 0", 600},
          StrengthCase{"1.2.2.2.2 1 1 300 0 0 0 0", 300}, StrengthCase{"0 1 1 50 0 0 0 0", 50}}) {
        UnitState unit;
        ASSERT_TRUE(ReadLine(unit, c.line)) << c.line;
        EXPECT_EQ(unit.strength, c.strength) << c.line;
    }
}

TEST_F(UnitStateTest, LineRoundTrip)
{
    UnitState unit = Record("1.2.2.3.2", UnitFlag::CarriesBoats | UnitFlag::Committed | UnitFlag::Routed);
    unit.facing = Direction::DownLeft;
    unit.position = Direction::UpLeft;
    unit.strength = 450;
    unit.fatigue = 12;
    unit.movementUsed = 3;
    unit.flags2 = UnitFlag2::SelfDisordered;
    const std::string line = Written(unit);
    // The fields are path, facing, position, strength, fatigue, movement used and the two flag
    // words. Directions are written as single bits: DownLeft is 16 and UpLeft 32. The first flag
    // word is 2^31 + 1, from the two flags that are kept.
    EXPECT_EQ(line, "1.2.2.3.2 16 32 450 12 3 2147483649 8");
    UnitState back;
    ASSERT_TRUE(ReadLine(back, line));
    EXPECT_EQ(back.item, unit.item);
    EXPECT_EQ(back.facing, unit.facing);
    EXPECT_EQ(back.position, unit.position);
    EXPECT_EQ(back.strength, 450);
    EXPECT_EQ(back.fatigue, 12);
    EXPECT_EQ(back.movementUsed, 3);
    // Committed was set before writing but is left out of the line, so it does not come back.
    EXPECT_EQ(back.flags, UnitFlag::CarriesBoats | UnitFlag::Routed);
    EXPECT_EQ(back.flags2, UnitFlag2::SelfDisordered);
    EXPECT_EQ(Written(UnitState()), "0 1 1 0 0 0 0 0");
}

TEST_F(UnitStateTest, ReadPathsAndSecondWord)
{
    UnitState unit;
    // A path to an organisation is refused, whereas one that names nothing is accepted and gives a
    // record without an item.
    EXPECT_FALSE(ReadLine(unit, "1.2.2.2 1 1 0 0 0 0 0")); // a brigade
    ASSERT_TRUE(ReadLine(unit, "0 1 1 0 0 0 0 0"));
    EXPECT_EQ(unit.item, nullptr);
    ASSERT_TRUE(ReadLine(unit, "9.9 1 1 0 0 0 0 0")); // names nothing
    EXPECT_EQ(unit.item, nullptr);

    // In the shorter form 16 is the only flag word. The 5 after it must stay in the stream, since
    // it belongs to whatever is read next.
    std::istringstream in("1.1 2 4 3 0 0 16 5 rest");
    UnitState older;
    ASSERT_TRUE(older.Read(in, oob, false));
    EXPECT_EQ(older.flags, 16u);
    EXPECT_EQ(older.flags2, 0u);
    int next = 0;
    EXPECT_TRUE(ReadIntRef(in, next));
    EXPECT_EQ(next, 5);

    // A path of 255 characters is taken (a leaf ignores the rest of it); one more is refused.
    std::string path = "1";
    // The length grows from 1 by two at a time, so 127 additions of ".1" give exactly 255
    // characters.
    while (path.size() < 255)
        path += path.size() == 254 ? "1" : ".1";
    ASSERT_EQ(path.size(), 255u);
    ASSERT_TRUE(ReadLine(unit, path + " 1 1 0 0 0 0 0"));
    EXPECT_EQ(unit.item, At("1.1"));
    // The first 1 joins the path and makes it 256 characters long; the seven numbers after it are
    // complete, so only the length is at fault.
    EXPECT_FALSE(ReadLine(unit, path + "1 1 1 0 0 0 0 0"));
}

TEST_F(UnitStateTest, DamagedLinesAreRefused)
{
    UnitState unit;
    // 64, the bit after the six hexsides, is accepted and read as Up. Next to it, 128 is refused.
    ASSERT_TRUE(ReadLine(unit, "1.1 64 64 0 0 0 0 0"));
    EXPECT_EQ(unit.facing, Direction(Direction::Up));
    EXPECT_EQ(unit.position, Direction(Direction::Up));
    // The lines fail on a direction of 0, of two bits (3), too large or negative; on flags outside
    // 32 bits or not a number; on missing fields; and on a strength that overflows or is negative,
    // with or without an item.
    for (const char* line : {"1.1 0 1 0 0 0 0 0", "1.1 1 3 0 0 0 0 0", "1.1 128 1 0 0 0 0 0", "1.1 -1 1 0 0 0 0 0",
                             "1.1 1 1 0 0 0 4294967296 0", "1.1 1 1 0 0 0 -1 0", "1.1 1 1 0 0 0 0 x", "1.1 1 1 0 0", "",
                             "1.1 1 1 99999999999 0 0 0 0", "1.2.2.2.2 1 1 -5 0 0 0 0", "0 1 1 -5 0 0 0 0"})
        EXPECT_FALSE(ReadLine(unit, line)) << line;
    // The largest 32-bit value is still taken; one more is among the refused lines above.
    ASSERT_TRUE(ReadLine(unit, "1.1 1 1 0 0 0 4294967295 0"));
    EXPECT_EQ(unit.flags, 4294967295u);
}

GameClock::TimePoint Moment(long long seconds) { return GameClock::TimePoint(std::chrono::seconds(seconds)); }

TEST_F(UnitStateTest, EventSeedIsTheSumOfItsParts)
{
    // The seed depends on the week of the clock, so a fixed time is needed to compare it with a
    // constant.
    GameClock::SetSource([] { return Moment(1736337600); }); // 8 January 2025, week 2
    UnitState none;
    none.flags = UnitFlag::MoraleCheck;
    EXPECT_EQ(UnitEventSeed(none, 3, 7, 2, 1, 5), 2089991152u);
    // Both pairs are swapped here, 3 and 7 as well as 2 and 1, and the seed stays the same.
    EXPECT_EQ(UnitEventSeed(none, 7, 3, 1, 2, 5), 2089991152u); // pairs are packed in either order

    const UnitState unit = Record("1.2.2.2.2");
    const std::uint32_t weekTwo = UnitEventSeed(unit, 4, 6, 3, 1, 0);
    EXPECT_EQ(UnitEventSeed(unit, 4, 6, 3, 1, 0), weekTwo);
    // Changing only the last argument, or below only the item, must change the seed.
    EXPECT_NE(UnitEventSeed(unit, 4, 6, 3, 1, 1), weekTwo);
    EXPECT_NE(UnitEventSeed(Record("1.2.2.2.3"), 4, 6, 3, 1, 0), weekTwo);
    // Exactly 604800 seconds, or seven days, later. The seed grows by just 1, so the week enters
    // it as a plain summand.
    GameClock::SetSource([] { return Moment(1736942400); }); // 15 January 2025, week 3
    EXPECT_EQ(UnitEventSeed(unit, 4, 6, 3, 1, 0), weekTwo + 1);
    // The source is shared by the whole program; left in place, the fixed time would reach later
    // tests. The checks above are EXPECTs, so this line is reached even when one of them fails.
    GameClock::SetSource({});
}

} // namespace
