// Tests of the computer opponent's order: its scan direction, its targets and its line
// text, read back whole and refused when damaged.
#include "AIOrder.h"

#include "RecordsFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

namespace {

using airecords::Records;

// The expected codes add up from three parts: 1 when x grows, 2 when y grows and 4 when |dx| is at
// least |dy|. From (0, 0) to (3, 1) all three apply, giving 7; from (5, 5) to (5, 9) y alone grows
// and is the longer axis, which leaves 2. A step of no length still gives 4.
TEST(AIOrderDirection, FollowsTheSignsAndTheLongerAxisOfTheStep)
{
    // In the last row both differences have the size 2^32 - 1, which a 32-bit int cannot hold.
    // They are equal in size, so the tie goes to x: 1 + 4 = 5.
    const struct {
        int fromX, fromY, toX, toY, code;
    } cases[] = {
        {5, 5, 5, 5, 4},                         // the same hex
        {5, 5, 7, 5, 5},                         // east
        {5, 5, 5, 9, 2},                         // south
        {5, 5, 3, 1, 0},                         // north-west, y the longer axis
        {0, 0, 3, 1, 7},                         // east-south-east
        {4, 4, 1, 7, 6},                         // |dx| == |dy| counts as x the longer axis
        {-1, -1, 3, 1, 7},                       // from the centre of an empty box
        {INT_MIN, INT_MAX, INT_MAX, INT_MIN, 5}, // no overflow at the extremes
    };
    for (const auto& c : cases)
        EXPECT_EQ(AIOrder::DirectionCode(c.fromX, c.fromY, c.toX, c.toY), c.code)
            << "(" << c.fromX << ", " << c.fromY << ") -> (" << c.toX << ", " << c.toY << ")";
}

// NoOrder is a valid kind yet neither an attack nor a defence, so a caller may not take "not an
// attack" to mean "defends".
TEST(AIOrderKinds, TellAttacksFromDefences)
{
    // The last two rows lie just outside the valid range 0 to 4. Both tests must answer false
    // there, so an open-ended comparison would not do: 5 lies above the attack kinds and -1 below
    // the defence kinds.
    const struct {
        int kind;
        bool attack, defend, valid;
    } cases[] = {
        {AIOrderKind::DefendExtreme, false, true, true},
        {AIOrderKind::Defend, false, true, true},
        {AIOrderKind::NoOrder, false, false, true},
        {AIOrderKind::Attack, true, false, true},
        {AIOrderKind::AttackExtreme, true, false, true},
        {-1, false, false, false},
        {5, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AIOrderKind::IsAttack(c.kind), c.attack) << c.kind;
        EXPECT_EQ(AIOrderKind::IsDefend(c.kind), c.defend) << c.kind;
        EXPECT_EQ(AIOrderKind::IsValid(c.kind), c.valid) << c.kind;
    }
}

// The direction is derived from the area's centre to the objective, both on construction and in
// SetTarget. The leader's hex plays no part in it: from the leader at (5, 5) to (6, 2) the code
// would be 1, not the 0 expected below.
TEST_F(Records, AnOrderFacesItsObjectiveFromItsAreaCentre)
{
    const AIOrder none;
    EXPECT_EQ(none.item, nullptr);
    EXPECT_EQ(none.kind, AIOrderKind::NoOrder);
    EXPECT_EQ(none.objective, HexPos(-1, -1));
    EXPECT_TRUE(none.area.IsEmpty());
    EXPECT_EQ(none.leader.item, nullptr);
    EXPECT_EQ(none.leaderHex, HexPos(-1, -1));
    // A default order holds a plain 0 here, not a derived code; a step from (-1, -1) to itself
    // would give 4.
    EXPECT_EQ(none.direction, 0);
    EXPECT_EQ(none.flags, 0u);
    EXPECT_EQ(none.sequence, 0);

    // An empty area faces from (-1, -1).
    const AIOrder fromNowhere(Named("Brigade One"), AIOrderKind::Attack, 3, 1, HexBox{}, UnitState(), -1, -1, 0);
    EXPECT_EQ(fromNowhere.direction, 7);

    // The box runs from 4 to 8 on both axes, so its centre is (4 + 8) / 2 = 6 each way. The
    // objective (6, 2) has the same x and a smaller y, and none of the three parts of the code
    // applies.
    AIOrder order(Named("Brigade One"), AIOrderKind::Defend, 6, 2, HexBox{4, 8, 4, 8}, Piece("Col. One"), 5, 5,
                  AIOrderFlag::Weak);
    EXPECT_EQ(order.AreaCentre(), HexPos(6, 6));
    EXPECT_EQ(order.direction, 0);
    EXPECT_EQ(order.leader.item, Named("Col. One"));
    EXPECT_EQ(order.flags, AIOrderFlag::Weak);
    EXPECT_EQ(order.sequence, 0);

    // A new target must turn the order as well: from (6, 6) to (9, 6) x grows and is the longer
    // axis, so 1 + 4 = 5. The old 0 would still face the former objective.
    order.SetTarget(AIOrderKind::AttackExtreme, 9, 6, 3);
    EXPECT_EQ(order.kind, AIOrderKind::AttackExtreme);
    EXPECT_EQ(order.objective, HexPos(9, 6));
    EXPECT_EQ(order.direction, 5);
    EXPECT_EQ(order.sequence, 3);

    // Record and hex change together, so the hex cannot be left over from the former leader.
    order.SetLeader(Piece("Col. Two"), 1, 2);
    EXPECT_EQ(order.leader.item, Named("Col. Two"));
    EXPECT_EQ(order.leaderHex, HexPos(1, 2));
}

class OrderText : public Records {
protected:
    // The order of battle is needed because items are written as their paths in it, not by name.
    static std::string Written(const AIOrder& order, const OrderOfBattle& oob)
    {
        std::ostringstream out;
        order.Write(out, oob);
        return out.str();
    }

    // The fields are set away from their defaults so that one lost in writing or reading shows.
    // The direction follows from the rest: the area's centre is (13 / 2, 9 / 2) = (6, 4),
    // truncated, and the objective (17, 3) gives 5.
    AIOrder Sample()
    {
        UnitState leader = Piece("Col. One", UnitFlag::Travel | UnitFlag::MarchMark, 120);
        leader.flags2 = UnitFlag2::MovedByComputer;
        AIOrder order(Named("Brigade One"), AIOrderKind::Attack, 17, 3, HexBox{4, 9, 2, 7}, leader, 6, 5,
                      AIOrderFlag::Weak | AIOrderFlag::Crossing);
        order.sequence = 7;
        return order;
    }

    // Reads text as an order line of a version-14 file.
    bool ReadText(const std::string& text, AIOrder& order, std::string& why, bool secondFlags = true)
    {
        // The result and the stream's state must agree. A value that extracts well but is refused,
        // such as kind 5, therefore has to leave the stream failed too, and a caller may test
        // either.
        std::istringstream in(text);
        const bool read = order.Read(in, oob, secondFlags, map, why);
        EXPECT_EQ(read, !in.fail()) << text;
        return read;
    }
};

TEST_F(OrderText, IsOneLineOfTwentyValuesThatReadsBackWhole)
{
    // The twenty values are the item's path, the kind, two for the objective, four for the area as
    // minimum and maximum x then minimum and maximum y, eight for the leader record, the
    // direction, two for the leader's hex and the flags.
    const AIOrder order = Sample();
    const std::string text = Written(order, oob);
    // The sequence number is not part of the line.
    EXPECT_EQ(text, oob.PathOf(Named("Brigade One")).Text() + std::string(" 3 17 3 4 9 2 7 ") +
                        oob.PathOf(Named("Col. One")).Text() + " 1 1 2 120 0 67371008 4 5 6 5 3");

    AIOrder read;
    std::string why;
    ASSERT_TRUE(ReadText(text + "\n", read, why)) << why;
    EXPECT_EQ(read.item, order.item);
    EXPECT_EQ(read.kind, order.kind);
    EXPECT_EQ(read.objective, order.objective);
    EXPECT_EQ(read.area, order.area);
    EXPECT_EQ(read.leader.item, order.leader.item);
    EXPECT_EQ(read.leader.fatigue, 120);
    EXPECT_EQ(read.leader.flags, order.leader.flags);
    EXPECT_EQ(read.leader.flags2, order.leader.flags2);
    EXPECT_EQ(read.direction, order.direction);
    EXPECT_EQ(read.leaderHex, order.leaderHex);
    EXPECT_EQ(read.flags, order.flags);
    EXPECT_EQ(read.sequence, 0);
    // Writing the read order again also covers the parts of the leader record that are not
    // compared one by one above.
    EXPECT_EQ(Written(read, oob), text);
}

TEST_F(OrderText, ReadsLinesOfOlderLeaderRecords)
{
    const std::string brigade = oob.PathOf(Named("Brigade Two")).Text();
    AIOrder read;
    std::string why;
    // A leader path of 0 stands for no leader. The -1 values pass as no objective, no area and no
    // leader hex, although they lie off the map.
    ASSERT_TRUE(ReadText(brigade + " 1 -1 -1 -1 -1 -1 -1 0 1 1 0 0 0 0 0 4 -1 -1 1", read, why)) << why;
    EXPECT_EQ(read.item, Named("Brigade Two"));
    EXPECT_EQ(read.leader.item, nullptr);
    EXPECT_EQ(read.flags, AIOrderFlag::Weak);
    EXPECT_EQ(read.sequence, 0);
    // Before version 14 the leader record has no second flag word.
    ASSERT_TRUE(ReadText(brigade + " 0 2 2 1 3 1 3 0 1 1 0 0 0 0 6 -1 -1 2", read, why, false)) << why;
    EXPECT_EQ(read.kind, AIOrderKind::DefendExtreme);
    // The direction is taken from the line, not derived again: the area's centre and the objective
    // are both (2, 2), which would give 4.
    EXPECT_EQ(read.direction, 6);
    EXPECT_EQ(read.flags, AIOrderFlag::Crossing);
}

// Reading has to check the whole line before it changes the order, since a fault may come as late
// as the last value.
TEST_F(OrderText, RefusesEveryDamagedOrOutOfRangeValueAndKeepsTheOrder)
{
    const std::string brigade = oob.PathOf(Named("Brigade One")).Text();
    const std::string division = oob.PathOf(Named("Division Alpha")).Text();
    const std::string leader = oob.PathOf(Named("Col. One")).Text();
    // A leader record without a leader: the path 0 and seven more values, with the second flag
    // word last.
    const std::string empty = " 0 1 1 0 0 0 0 0 ";
    // kind objective area, then the leader record, then direction leader hex and flags.
    const auto line = [&](const std::string& head, const std::string& record, const std::string& tail) {
        return brigade + " " + head + record + tail;
    };
    // The first fault along the line is the one reported: "9.9 3 1 1" is also too short, but its
    // path is named. An objective of -1 passes as a pair only, so (-1, 0) is off the map. The
    // flags 4294967296 are 2^32, one more than 32 bits hold, and count as damaged, while 4 is
    // readable but unknown.
    const struct {
        std::string text;
        std::string why;
    } cases[] = {
        {"", "the order line is missing"},
        {"9.9 3 1 1", "the order's item path \"9.9\" names no item"},
        {"0 3 1 1 -1 -1 -1 -1" + empty + "4 -1 -1 0", "the order's item path \"0\" names no item"},
        {std::string(256, '1') + " 3", "the order's item path is longer than 255 characters"},
        {line("3 1 1 -1 -1 -1", "", ""), "the order's kind, objective or area is damaged"},
        {line("x 1 1 -1 -1 -1 -1", empty, "4 -1 -1 0"), "the order's kind, objective or area is damaged"},
        {line("5 1 1 -1 -1 -1 -1", empty, "4 -1 -1 0"), "the order kind 5 is out of range (0 to 4)"},
        {line("-1 1 1 -1 -1 -1 -1", empty, "4 -1 -1 0"), "the order kind -1 is out of range (0 to 4)"},
        {line("3 20 1 -1 -1 -1 -1", empty, "4 -1 -1 0"), "the objective (20, 1) is off the 20 x 12 map"},
        {line("3 -1 0 -1 -1 -1 -1", empty, "4 -1 -1 0"), "the objective (-1, 0) is off the 20 x 12 map"},
        {line("3 1 1 5 4 0 0", empty, "4 -1 -1 0"), "the box 5 4 0 0 has a minimum above its maximum"},
        {line("3 1 1 0 4 0 12", empty, "4 -1 -1 0"), "the box 0 4 0 12 is not inside the 20 x 12 map"},
        {line("3 1 1 -1 -1 -1 -1", " " + leader + " 3 1 0 0 0 0 0 ", "4 -1 -1 0"),
         "the order's leader record is damaged"},
        {line("3 1 1 -1 -1 -1 -1", " " + division + " 1 1 0 0 0 0 0 ", "4 -1 -1 0"),
         "the order's leader record is damaged"},
        {line("3 1 1 -1 -1 -1 -1", empty, "8 -1 -1 0"), "the direction 8 is out of range (0 to 7)"},
        {line("3 1 1 -1 -1 -1 -1", empty, "-1 -1 -1 0"), "the direction -1 is out of range (0 to 7)"},
        {line("3 1 1 -1 -1 -1 -1", empty, "4 0 12 0"), "the leader hex (0, 12) is off the 20 x 12 map"},
        {line("3 1 1 -1 -1 -1 -1", empty, "4 -1 -1 4"), "the order's flags 4 hold an unknown bit"},
        {line("3 1 1 -1 -1 -1 -1", empty, "4 -1 -1 -1"), "the order's direction, leader hex or flags are damaged"},
        {line("3 1 1 -1 -1 -1 -1", empty, "4 -1 -1 4294967296"),
         "the order's direction, leader hex or flags are damaged"},
        {line("3 1 1 -1 -1 -1 -1", empty, "4 -1"), "the order's direction, leader hex or flags are damaged"},
    };
    for (const auto& c : cases) {
        // Starting from a filled order makes a partial overwrite visible, which a default one
        // could hide.
        AIOrder order = Sample();
        std::string why;
        EXPECT_FALSE(ReadText(c.text, order, why)) << c.text;
        EXPECT_EQ(why, c.why) << c.text;
        EXPECT_EQ(Written(order, oob), Written(Sample(), oob)) << c.text;
    }
}

} // namespace
