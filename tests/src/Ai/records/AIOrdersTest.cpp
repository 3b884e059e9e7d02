// Tests of the order container: groups made on first use, the orders' areas and leaders,
// the refresh from the groups, the working order and the text of a side's list.
#include "AIOrders.h"

#include "RecordsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Gives the tests an empty order container beside the records' order of battle and map, with
// helpers that show a side's list as plain names or numbers.
class Orders : public airecords::Records {
protected:
    // The order has an empty area and no leader, so whatever a test later finds there was put in
    // by the container. A sequence of 0 means not numbered.
    AIOrder OrderOf(const std::string& name, int sequence = 0)
    {
        AIOrder order(Named(name), AIOrderKind::Attack, 10, 5, HexBox{}, UnitState(), -1, -1, 0);
        order.sequence = sequence;
        return order;
    }

    // Walks the list from its head, so the names come in the order in which the side's orders are
    // worked.
    std::vector<std::string> NamesOf(int side) const
    {
        std::vector<std::string> names;
        for (const auto* node = orders.Orders(side).First(); node; node = node->_next)
            names.push_back(node->_item.item ? node->_item.item->Name().Text() : "(none)");
        return names;
    }

    std::vector<int> Sequences(int side) const
    {
        std::vector<int> numbers;
        for (const auto* node = orders.Orders(side).First(); node; node = node->_next)
            numbers.push_back(node->_item.sequence);
        return numbers;
    }

    // A unit record of the named item with the given strength, routed when asked.
    UnitState Unit(const std::string& name, int strength, bool routed = false)
    {
        UnitState record = Piece(name, routed ? UnitFlag::Routed | UnitFlag::Fixed : UnitFlag::Fixed);
        // Set after Piece has filled the record, so this strength replaces the item's own. Fixed
        // and unfatigued, the piece is fully effective, or not at all when routed.
        record.strength = strength;
        return record;
    }

    AIOrders orders;
};

using Names = std::vector<std::string>;

// How a group comes about decides what it holds. One made by AddUnit starts with its own piece
// alone; one made by Group absorbs the groups of the formations below it that exist by then.
TEST_F(Orders, AGroupMadeOnFirstUseTakesInTheGroupsBelowIt)
{
    orders.AddUnit(Piece("Line One"), 2, 2, false);
    orders.AddUnit(Piece("Hussars Two"), 6, 4, false);
    orders.AddUnit(Piece("Gen. Alpha"), 4, 1, false);
    // Pieces went to their formations' groups, none taking in another.
    ASSERT_EQ(orders.Groups().Count(), 3);
    // The general's AddUnit has already made this group, so Group merely finds it and absorbs
    // nothing: the subordinate strength stays 0 despite the two brigades.
    AIGroup* division = orders.Group(Named("Division Alpha"));
    EXPECT_EQ(division->subStrength, 0);
    EXPECT_EQ(division->leader.item, Named("Gen. Alpha"));

    // With the groups dropped and no general added, the division has no group until it is asked
    // for, and the pointer must be fetched anew.
    orders.ClearGroups();
    orders.AddUnit(Piece("Line One"), 2, 2, false);
    orders.AddUnit(Piece("Hussars Two"), 6, 4, false);
    orders.AddUnit(Piece("Foot Regiment"), 9, 9, false);
    division = orders.Group(Named("Division Alpha"));
    EXPECT_EQ(orders.Groups().Count(), 4);
    EXPECT_EQ(division->strength, 0);
    // 600 from the line and 300 from the hussars. The foot regiment belongs elsewhere; its hex (9,
    // 9) would also pull the centre away from ((2 + 6) / 2, (2 + 4) / 2) = (4, 3).
    EXPECT_EQ(division->subStrength, 900);
    EXPECT_EQ(division->Centre(), HexPos(4, 3));
    // The same group the next time, not a new one.
    EXPECT_EQ(orders.Group(Named("Division Alpha")), division);
    EXPECT_EQ(orders.Groups().Count(), 4);
}

// Append is told the side, while Replace and ReplaceFront find it from the order's item. An item
// keeps one order at a time: the replacing calls take out the old one before they put in the new.
TEST_F(Orders, AreStoredInTheListOfTheirItemsSide)
{
    orders.Append(OrderOf("Brigade One"), 0);
    orders.Append(OrderOf("Line Brigade"), 1);
    orders.Append(OrderOf("Brigade Two"), 0);
    // The address is compared, not the contents: FindOrder hands out the stored order itself, so
    // changes to the list's order show through the pointer.
    EXPECT_EQ(orders.FindOrder(Named("Line Brigade")), &orders.Orders(1).First()->_item);
    EXPECT_EQ(orders.FindOrder(Named("Division Alpha")), nullptr);
    EXPECT_EQ(orders.FindOrder(nullptr), nullptr);

    AIOrder changed = OrderOf("Brigade One");
    changed.kind = AIOrderKind::Defend;
    // The replaced order does not keep its place but goes to the end.
    orders.Replace(changed);
    EXPECT_EQ(NamesOf(0), (Names{"Brigade Two", "Brigade One"}));
    EXPECT_EQ(orders.FindOrder(Named("Brigade One"))->kind, AIOrderKind::Defend);
    // The division had no order yet, so this call simply inserts one; the next moves the brigade's
    // ahead of it.
    orders.ReplaceFront(OrderOf("Division Alpha"));
    orders.ReplaceFront(OrderOf("Brigade One"));
    EXPECT_EQ(NamesOf(0), (Names{"Brigade One", "Division Alpha", "Brigade Two"}));
    EXPECT_EQ(orders.FindOrder(Named("Brigade One"))->kind, AIOrderKind::Attack);
    EXPECT_EQ(NamesOf(1), (Names{"Line Brigade"}));
    // An order without an item has no side to go to.
    orders.Replace(AIOrder());
    EXPECT_EQ(orders.Orders(0).Count() + orders.Orders(1).Count(), 4);

    AIOrder own;
    XCList<AIOrder> subordinates;
    // The division's own order goes to the first result and those of its brigades to the list, in
    // the order they have in the side's list.
    orders.CollectSubOrders(Named("Division Alpha"), own, subordinates);
    EXPECT_EQ(own.item, Named("Division Alpha"));
    ASSERT_EQ(subordinates.Count(), 2);
    EXPECT_EQ(subordinates.First()->_item.item, Named("Brigade One"));
    EXPECT_EQ(subordinates.First()->_next->_item.item, Named("Brigade Two"));

    orders.ClearSide(0);
    EXPECT_EQ(orders.Orders(0).Count(), 0);
    EXPECT_EQ(orders.Orders(1).Count(), 1);
    // Adds a group so that Clear is seen to drop groups as well as orders; ClearSide touches one
    // side's orders.
    orders.AddUnit(Piece("Line One"), 1, 1, false);
    orders.Clear();
    EXPECT_EQ(orders.Orders(1).Count(), 0);
    EXPECT_EQ(orders.Groups().Count(), 0);
}

// RecordUnit works on the order of the piece's formation directly, without groups, and makes no
// order where there is none.
TEST_F(Orders, RecordingAPieceWidensItsFormationsAreaAndTakesItsCommander)
{
    orders.Append(OrderOf("Brigade One"), 0);
    orders.RecordUnit(Piece("Line One"), 3, 4);
    orders.RecordUnit(Piece("Battery One"), 6, 2);
    // This leader does not command. His hex widens the area, raising the maximum y from 4 to 5,
    // but he is not taken as the order's leader.
    orders.RecordUnit(Piece("Maj. Spare"), 5, 5);
    orders.RecordUnit(Piece("Hussars Two"), 15, 10); // its brigade has no order
    const AIOrder* order = orders.FindOrder(Named("Brigade One"));
    EXPECT_EQ(order->area, (HexBox{3, 6, 2, 5}));
    EXPECT_EQ(order->leader.item, nullptr);
    orders.RecordUnit(Piece("Col. One"), 4, 3);
    EXPECT_EQ(order->leader.item, Named("Col. One"));
    EXPECT_EQ(order->leaderHex, HexPos(4, 3));
    EXPECT_EQ(orders.Orders(0).Count(), 1);

    // Clearing the areas leaves the leaders in place, so areas can be gathered afresh without
    // losing who commands.
    orders.ClearAreas(0);
    EXPECT_TRUE(order->area.IsEmpty());
    EXPECT_EQ(order->leader.item, Named("Col. One"));
}

// A formation is weak when its effective strength is below 0.66 of its full strength, lower groups
// included. The division is judged by both brigades together, while the first brigade has the
// unrouted line alone.
TEST_F(Orders, RefreshMarksWeakFormationsFromTheirWholeStrength)
{
    // With 65 and 35 the effective share is 65 / 100. The rows with a whole strength of 0 tell two
    // cases apart: nothing at all is not weak, whereas 0 effective out of 10 is.
    const struct {
        int whole, routed;
        bool weak;
    } cases[] = {
        {65, 35, true},  // 0.65
        {66, 34, false}, // 0.66 is not below
        {0, 0, false},   // no strength at all
        {0, 10, true},
    };
    for (const auto& c : cases) {
        orders.Clear();
        orders.Append(OrderOf("Division Alpha"), 0);
        orders.Append(OrderOf("Brigade One"), 0);
        // Both flags are set beforehand to show that the refresh rebuilds them: Crossing must go,
        // and Weak stays only where the strength calls for it.
        for (auto* node = orders.Orders(0).First(); node; node = node->_next)
            node->_item.flags = AIOrderFlag::Weak | AIOrderFlag::Crossing;
        // A strength of 0 adds no piece at all, so in the third row the brigade's group holds its
        // leader alone.
        if (c.whole)
            orders.AddUnit(Unit("Line One", c.whole), 2, 2, false);
        if (c.routed)
            orders.AddUnit(Unit("Hussars Two", c.routed, true), 4, 2, false);
        orders.AddUnit(Piece("Col. One"), 1, 3, false);
        orders.RefreshSide(0);
        const AIOrder* division = orders.FindOrder(Named("Division Alpha"));
        EXPECT_EQ(division->flags, c.weak ? AIOrderFlag::Weak : 0u) << c.whole << "/" << c.routed;
        const AIOrder* brigade = orders.FindOrder(Named("Brigade One"));
        EXPECT_EQ(brigade->flags, 0u) << c.whole << "/" << c.routed;
        EXPECT_EQ(brigade->leader.item, Named("Col. One"));
        EXPECT_EQ(brigade->leaderHex, HexPos(1, 3));
        // The division's group was made by the refresh and has no leader on the map.
        EXPECT_EQ(division->leader.item, nullptr);
        EXPECT_EQ(division->leaderHex, HexPos(-1, -1));
    }
}

// The general's piece makes the division's group before the second brigade has one, so nothing was
// absorbed on creation and the refresh has to do the rolling up.
TEST_F(Orders, RefreshRollsEveryGroupUpOnceWhateverTheListOrder)
{
    // Groups made brigade first, then the division, then the army-less top: each unit
    // counts once in every group above it.
    orders.AddUnit(Unit("Line One", 600), 2, 2, false);
    orders.AddUnit(Piece("Gen. Alpha"), 3, 3, false);
    orders.AddUnit(Unit("Hussars Two", 300, true), 8, 5, false);
    orders.Append(OrderOf("Division Alpha"), 0);
    orders.RefreshSide(0);
    const AIGroup* division = orders.Group(Named("Division Alpha"));
    // Own and subordinate totals are added because together they give the whole formation: 600 +
    // 300 in strength, but 600 effective, as the hussars are routed.
    EXPECT_EQ(division->strength + division->subStrength, 900);
    EXPECT_EQ(division->effective + division->subEffective, 600);
    EXPECT_EQ(division->count, 2);
    // (2 + 8) / 2 and (2 + 5) / 2, truncated. The general at (3, 3) is left out of the centre as
    // he is out of the count.
    EXPECT_EQ(division->Centre(), HexPos(5, 3));
    EXPECT_EQ(orders.FindOrder(Named("Division Alpha"))->leader.item, Named("Gen. Alpha"));
    EXPECT_EQ(orders.FindOrder(Named("Division Alpha"))->leaderHex, HexPos(3, 3));
}

// 0 means unnumbered and ranks after any number. The comparison is unsigned, so -1 becomes the
// largest number and does not come before 5.
TEST(AIOrdersSequence, NumberedOrdersComeFirstInAscendingUnsignedOrder)
{
    const auto order = [](int sequence) {
        AIOrder made;
        made.sequence = sequence;
        return made;
    };
    // Equal numbers, two zeros among them, are not less either way round; sorting relies on such a
    // strict order.
    const struct {
        int a, b;
        bool less;
    } cases[] = {
        {1, 0, true}, {0, 1, false}, {0, 0, false}, {1, 3, true}, {3, 1, false}, {2, 2, false}, {-1, 5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AIOrders::SequenceLess(order(c.a), order(c.b)), c.less) << c.a << " < " << c.b;
}

// The sort has to be stable: the orders numbered 0 compare as equal, and their places in the list
// are the only thing that ranks them.
TEST_F(Orders, SortingPutsNumberedOrdersFirstAndKeepsTheOthersInOrder)
{
    orders.Append(OrderOf("Division Alpha", 3), 0);
    orders.Append(OrderOf("Brigade One"), 0);
    orders.Append(OrderOf("Brigade Two", 1), 0);
    orders.Append(OrderOf("Gen. Alpha"), 0);
    orders.SortSide(0);
    EXPECT_EQ(Sequences(0), (std::vector<int>{1, 3, 0, 0}));
    EXPECT_EQ(NamesOf(0), (Names{"Brigade Two", "Division Alpha", "Brigade One", "Gen. Alpha"}));

    // Without any numbers the sort must leave the list as it stands.
    orders.ClearSide(0);
    orders.Append(OrderOf("Gen. Alpha"), 0);
    orders.Append(OrderOf("Brigade One"), 0);
    orders.SortSide(0);
    EXPECT_EQ(NamesOf(0), (Names{"Gen. Alpha", "Brigade One"}));
}

// The lines carry no sequence numbers, so the order must survive through their position: the list
// is written in working order, with 2 and 4 before the unnumbered one.
TEST_F(Orders, ASidesListWrittenAndReadBackIsWorkedInTheSameOrder)
{
    orders.Append(OrderOf("Brigade One"), 0);
    orders.Append(OrderOf("Division Alpha", 4), 0);
    orders.Append(OrderOf("Brigade Two", 2), 0);
    orders.Append(OrderOf("Line Brigade", 1), 1);
    std::ostringstream out;
    orders.WriteSide(out, 0, oob);
    orders.WriteSide(out, 1, oob);
    const std::string text = out.str();
    EXPECT_EQ(text.substr(0, 2), "3\n");
    // Four lines for side 0, its count and three orders, and two for side 1.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);

    AIOrders read;
    std::istringstream in(text);
    std::string why;
    // Both sides come from one stream, so the first read must stop right after its own three
    // orders for the second to find its count.
    ASSERT_TRUE(read.ReadSide(in, 0, oob, true, map, why)) << why;
    ASSERT_TRUE(read.ReadSide(in, 1, oob, true, map, why)) << why;
    // The helpers look at the fixture's container, so what was read is swapped into it.
    std::swap(orders, read);
    EXPECT_EQ(NamesOf(0), (Names{"Brigade Two", "Division Alpha", "Brigade One"}));
    // Sequence numbers are not saved: the file's order is the working order.
    EXPECT_EQ(Sequences(0), (std::vector<int>{0, 0, 0}));
    // Sorting again changes nothing, since the numbers are now all 0 and equal orders keep their
    // places.
    orders.SortSide(0);
    EXPECT_EQ(NamesOf(0), (Names{"Brigade Two", "Division Alpha", "Brigade One"}));
    // What was read writes the same text again.
    std::ostringstream again;
    orders.WriteSide(again, 0, oob);
    orders.WriteSide(again, 1, oob);
    EXPECT_EQ(again.str(), text);
}

// A list is taken over whole or not at all: the orders already read before a fault are dropped,
// and the old list stays.
TEST_F(Orders, ASidesListThatCannotBeUsedIsRefusedAndTheListKept)
{
    AIOrders written;
    written.Append(OrderOf("Brigade One"), 0);
    written.Append(OrderOf("Line Brigade"), 1);
    std::ostringstream side0, side1;
    written.WriteSide(side0, 0, oob);
    written.WriteSide(side1, 1, oob);
    // Cuts off the count line "1\n", leaving the bare order line to be put behind other counts.
    const std::string line0 = side0.str().substr(2);
    const std::string line1 = side1.str().substr(2);
    // Faults within an order are reported with its place, counted from 1, and the side. The side 1
    // line is sound in itself and is refused only because its item belongs to the other list.
    // Counts of -1 and 100001 lie just outside the limits.
    const struct {
        std::string text;
        std::string why;
    } cases[] = {
        {"", "the file ends before the orders of side 0"},
        {"x\n", "the order count of side 0 is damaged"},
        {"-1\n", "the order count of side 0 is -1; it must lie in 0..100000"},
        {"100001\n", "the order count of side 0 is 100001; it must lie in 0..100000"},
        {"2\n" + line0, "order 2 of 2 of side 0: the order line is missing"},
        {"1\n" + line1, "order 1 of 1 of side 0: its item belongs to side 1"},
        {"2\n" + line0 + "9.9 3", "order 2 of 2 of side 0: the order's item path \"9.9\" names no item"},
    };
    for (const auto& c : cases) {
        orders.Clear();
        orders.Append(OrderOf("Brigade Two"), 0);
        std::istringstream in(c.text);
        std::string why;
        EXPECT_FALSE(orders.ReadSide(in, 0, oob, true, map, why)) << c.text;
        // The stream must be left failed even where extraction went well, as with the order of the
        // wrong side or a count out of range.
        EXPECT_TRUE(in.fail()) << c.text;
        EXPECT_EQ(why, c.why) << c.text;
        EXPECT_EQ(NamesOf(0), (Names{"Brigade Two"})) << c.text;
    }
}

} // namespace
