// Tests of the linked list: the back-pointer links after every kind of change,
// positions, walks that remove nodes, deep copies and ownership of the items.
#include "LiveCounted.h"
#include "XCList.h"
#include "XCString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TextList = XCList<XCString>;
using Node = TextList::Node;

// Follows _next from the first node until it is null. _back plays no part, since the first node's
// _back leads to the last one and would close a ring. The texts are copied out, so the result
// stays valid when the list changes.
std::vector<std::string> Items(const TextList& list)
{
    std::vector<std::string> items;
    for (const Node* node = list.First(); node; node = node->_next)
        items.emplace_back(node->_item.Text());
    return items;
}

// The first node points back to the last, every other node to the one before.
void ExpectLinked(const TextList& list)
{
    const Node* first = list.First();
    if (!first)
        return;
    // Each node after the first is compared with its predecessor, and the node the walk ends on is
    // the last one, to which the first must point back. In a one-node list the loop does not run
    // and previous is still first, so that node must point to itself.
    const Node* previous = first;
    for (const Node* node = first->_next; node; node = node->_next) {
        EXPECT_EQ(node->_back, previous);
        previous = node;
    }
    EXPECT_EQ(first->_back, previous);
}

TextList MakeList(std::initializer_list<const char*> texts)
{
    TextList list;
    for (const char* text : texts)
        list.Append(text);
    return list;
}

TEST(XCListTest, AppendToEmptyMakesANodePointingBackToItself)
{
    TextList list;
    Node* node = list.Append("a");
    EXPECT_EQ(list.First(), node);
    EXPECT_EQ(node->_back, node);
    EXPECT_EQ(node->_next, nullptr);
    EXPECT_EQ(list.Item(0), node);
    EXPECT_EQ(list.Item(1), node);
    EXPECT_EQ(list.Count(), 1);
}

// Position 0 is the last node and 1 the first, counting up from there; a position past the end
// gives null and a negative one gives the first node. IndexOf counts from 1 and keeps 0 for a node
// that is not in the list.
TEST(XCListTest, PositionsOfThreeNodes)
{
    TextList list;
    Node* a = list.Append("a");
    Node* b = list.Append("b");
    Node* c = list.Append("c");
    EXPECT_EQ(list.Item(0), c);
    EXPECT_EQ(list.Item(1), a);
    EXPECT_EQ(list.Item(2), b);
    EXPECT_EQ(list.Item(3), c);
    EXPECT_EQ(list.Item(4), nullptr);
    EXPECT_EQ(list.Item(-5), a);
    EXPECT_EQ(list.IndexOf(a), 1);
    EXPECT_EQ(list.IndexOf(c), 3);
    EXPECT_EQ(list.IndexOf(nullptr), 0);
    EXPECT_EQ(list.First()->_back, c);
    EXPECT_EQ(list.Count(), 3);
    ExpectLinked(list);

    // This node holds an equal text but belongs to another list. A match by text would answer 1;
    // the expected 0 shows that nodes are told apart by identity.
    TextList other = MakeList({"a"});
    EXPECT_EQ(list.IndexOf(other.First()), 0);
}

TEST(XCListTest, AnEmptyListHasNoNodeAtAnyPosition)
{
    const TextList list;
    for (int n : {-1, 0, 1, 2})
        EXPECT_EQ(list.Item(n), nullptr) << n;
    EXPECT_EQ(list.Count(), 0);
}

TEST(XCListTest, PrependKeepsTheLastNode)
{
    TextList list;
    Node* only = list.Append("b");
    Node* first = list.Prepend("a");
    EXPECT_EQ(list.First(), first);
    // The new first node has to take over the pointer to the last node, which here is the old
    // first node itself.
    EXPECT_EQ(first->_back, only);
    EXPECT_EQ(list.Item(0), only);
    list.Prepend("0");
    EXPECT_EQ(Items(list), (std::vector<std::string>{"0", "a", "b"}));
    ExpectLinked(list);

    TextList empty;
    Node* node = empty.Prepend("x");
    EXPECT_EQ(node->_back, node);
    EXPECT_EQ(empty.First(), node);
}

TEST(XCListTest, InsertBeforeEachPosition)
{
    struct Case {
        int before; // position of the node to insert before, 0 for none
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, {"a", "b", "c", "x"}},
        {1, {"x", "a", "b", "c"}},
        {2, {"a", "x", "b", "c"}},
        {3, {"a", "b", "x", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        TextList list = MakeList({"a", "b", "c"});
        // Null means "insert at the end", so the new node lands at position 4. Passing Item(0)
        // instead would name the last node and give a, b, x, c.
        Node* before = c.before ? list.Item(c.before) : nullptr;
        Node* inserted = list.InsertBefore(before, "x");
        EXPECT_EQ(Items(list), c.expected);
        EXPECT_EQ(list.IndexOf(inserted), c.before ? c.before : 4);
        ExpectLinked(list);
    }
}

TEST(XCListTest, RemoveEachPosition)
{
    struct Case {
        int position;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {1, {"b", "c"}},
        {2, {"a", "c"}},
        {3, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        TextList list = MakeList({"a", "b", "c"});
        list.Remove(list.Item(c.position));
        EXPECT_EQ(Items(list), c.expected);
        // Two nodes remain, so position 2 is the last one. Removing position 3 must move the first
        // node's back pointer to "b", and removing position 1 must hand that pointer on to the new
        // first node.
        EXPECT_EQ(list.First()->_back, list.Item(2));
        ExpectLinked(list);
    }
}

TEST(XCListTest, RemovingTheOnlyNodeEmptiesTheList)
{
    TextList list = MakeList({"a"});
    list.Remove(list.First());
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Count(), 0);
    list.Append("b");
    EXPECT_EQ(Items(list), std::vector<std::string>{"b"});
    ExpectLinked(list);
}

TEST(XCListTest, AWalkMayRemoveEveryNodeItReturns)
{
    TextList list = MakeList({"a", "b", "c", "d"});
    std::vector<std::string> visited;
    TextList::Iterator walk(list);
    // The walk must fetch the following node before it hands one out, because Remove destroys the
    // node just returned and its _next can no longer be read.
    while (Node* node = walk.Next()) {
        visited.emplace_back(node->_item.Text());
        list.Remove(node);
        ExpectLinked(list);
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(list.First(), nullptr);
}

TEST(XCListTest, AConstWalkVisitsTheNodesInOrder)
{
    const TextList list = MakeList({"a", "b"});
    TextList::ConstIterator walk(list);
    EXPECT_EQ(walk.Next(), list.Item(1));
    EXPECT_EQ(walk.Next(), list.Item(2));
    EXPECT_EQ(walk.Next(), nullptr);
    // A finished walk stays finished: asking again gives null and does not start over at the first
    // node.
    EXPECT_EQ(walk.Next(), nullptr);
}

TEST(XCListTest, CopyAndAssignmentAreDeep)
{
    TextList source = MakeList({"a", "b"});
    TextList copied(source);
    TextList assigned = MakeList({"old"});
    assigned = source;
    // The two changes hit different ends: First() is "a" and Item(0) is the last node, "b". The
    // source must show neither change.
    copied.First()->_item += "!";
    assigned.Item(0)->_item = "z";
    EXPECT_EQ(Items(source), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Items(copied), (std::vector<std::string>{"a!", "b"}));
    EXPECT_EQ(Items(assigned), (std::vector<std::string>{"a", "z"}));
    // This compares pointers, not characters: both first items read "a", so they differ only if
    // each list owns its own buffer.
    EXPECT_NE(source.First()->_item.Text(), assigned.First()->_item.Text());
    ExpectLinked(copied);
    ExpectLinked(assigned);
}

TEST(XCListTest, SelfAssignmentAndSelfAppend)
{
    TextList list = MakeList({"a", "b"});
    const TextList& same = list;
    // Source and target are the same list here, so clearing the target before copying would leave
    // nothing to copy.
    list = same;
    EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b"}));
    // The nodes being appended lengthen the very list being read. The copying must stop at the old
    // last node, giving four items from two; a walk to the current end would never finish.
    list.AppendAll(list);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b", "a", "b"}));
    ExpectLinked(list);
}

TEST(XCListTest, NestedListsCopyEveryLevel)
{
    XCList<TextList> outer;
    outer.Append(MakeList({"a", "b"}));
    XCList<TextList> copied(outer);
    // The item is itself a list, so copying the outer node has to copy the inner nodes too. Shared
    // inner nodes would make "c" show up in the source as well.
    copied.First()->_item.Append("c");
    EXPECT_EQ(Items(outer.First()->_item), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Items(copied.First()->_item), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(XCListTest, TheListDestroysEachItemOnce)
{
    // The counter is shared by all users of LiveCounted, so the numbers below mean something only
    // if it starts at 0.
    ASSERT_EQ(LiveCounted::live, 0);
    {
        XCList<LiveCounted> list;
        for (int value = 1; value <= 4; ++value)
            list.Append(LiveCounted(value));
        // The temporaries passed to Append are gone at the end of their statements, which leaves
        // one live item per node.
        EXPECT_EQ(LiveCounted::live, 4);
        list.Remove(list.Item(2));
        EXPECT_EQ(LiveCounted::live, 3);
        // Three items are left after the removal, and the copy adds three of its own: 6. Clearing
        // the copy brings the count back to 3 without touching the source.
        XCList<LiveCounted> copied(list);
        EXPECT_EQ(LiveCounted::live, 6);
        copied.Clear();
        EXPECT_EQ(LiveCounted::live, 3);
        EXPECT_EQ(copied.First(), nullptr);
    }
    EXPECT_EQ(LiveCounted::live, 0);
}

} // namespace
