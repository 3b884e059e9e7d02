// Tests of the queue: first in, first out, the head and tail through emptying and
// refilling, popping an empty queue, and ownership of the items.
#include "LiveCounted.h"
#include "XCQueue.h"
#include "XCString.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(XCQueueTest, PopsInTheOrderOfPushing)
{
    XCQueue<int> queue;
    EXPECT_TRUE(queue.IsEmpty());
    for (int item : {1, 2, 3})
        queue.Push(item);
    for (int item : {1, 2, 3}) {
        EXPECT_FALSE(queue.IsEmpty());
        EXPECT_EQ(queue.Pop(), item);
    }
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(XCQueueTest, RefillsAfterPoppingTheOnlyItem)
{
    // A tail left behind by the last pop would be written through on the next
    // push (the sanitizer reports that).
    XCQueue<XCString> queue;
    queue.Push("a");
    EXPECT_TRUE(queue.Pop() == "a");
    EXPECT_TRUE(queue.IsEmpty());
    queue.Push("b");
    queue.Push("c");
    EXPECT_TRUE(queue.Pop() == "b");
    EXPECT_TRUE(queue.Pop() == "c");
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(XCQueueTest, PoppingAnEmptyQueueThrowsAndLeavesItUsable)
{
    XCQueue<int> queue;
    EXPECT_THROW(queue.Pop(), std::logic_error);
    queue.Push(7);
    EXPECT_EQ(queue.Pop(), 7);
    EXPECT_THROW(queue.Pop(), std::logic_error);
}

TEST(XCQueueTest, ClearAndDestructionFreeEveryItem)
{
    ASSERT_EQ(LiveCounted::live, 0);
    {
        XCQueue<LiveCounted> queue;
        for (int value = 1; value <= 3; ++value)
            queue.Push(LiveCounted(value));
        EXPECT_EQ(LiveCounted::live, 3);
        queue.Clear();
        EXPECT_EQ(LiveCounted::live, 0);
        EXPECT_TRUE(queue.IsEmpty());
        queue.Push(LiveCounted(4));
        queue.Push(LiveCounted(5));
        EXPECT_EQ(queue.Pop().value, 4);
        EXPECT_EQ(LiveCounted::live, 1);
    }
    EXPECT_EQ(LiveCounted::live, 0);
}

} // namespace
