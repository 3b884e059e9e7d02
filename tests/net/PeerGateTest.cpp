// The gate of the handshakes on a clock of the test's own: the share of the slots per address,
// who gives way when they run short, the first-frame and handshake limits, and the wait that
// doubles with each wrong proof of an address, forgotten after a right one or a long quiet.
#include "PeerGate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using peerwire::RefusalReason;

PeerGate::Limits Small()
{
    PeerGate::Limits limits;
    limits.pending = 4;
    limits.pendingPerAddress = 2;
    limits.firstFrameMs = 100;
    limits.handshakeMs = 500;
    limits.firstWaitMs = 1000;
    limits.longestWaitMs = 8000;
    limits.forgetMs = 60000;
    limits.addresses = 3;
    return limits;
}

TEST(PeerGate, AnAddressGetsItsShareAndANewcomerTakesASlotFromTheBusiest)
{
    PeerGate gate(Small());
    EXPECT_TRUE(gate.Open(1, "a", 0).admitted);
    EXPECT_TRUE(gate.Open(2, "a", 1).admitted);
    const PeerGate::Admission third = gate.Open(3, "a", 2);
    EXPECT_FALSE(third.admitted);
    EXPECT_EQ(third.reason, RefusalReason::Busy);
    EXPECT_EQ(third.why, "too many handshakes from one address");
    EXPECT_TRUE(gate.Open(4, "b", 3).admitted);
    gate.Heard(4);
    EXPECT_TRUE(gate.Open(5, "b", 4).admitted);
    // Full: "c" takes the place of the oldest silent connection of a busiest address.
    const PeerGate::Admission c = gate.Open(6, "c", 5);
    EXPECT_TRUE(c.admitted);
    ASSERT_TRUE(c.evicted.has_value());
    EXPECT_EQ(*c.evicted, 1u);
    EXPECT_EQ(c.why, "made room for a connection from another address");
    // "b" spoke first on its oldest: its silent one goes for "d".
    EXPECT_EQ(*gate.Open(7, "d", 6).evicted, 5u);
    // Every address holds one slot now: a second from "c" finds no one busier to give way.
    const PeerGate::Admission again = gate.Open(8, "c", 7);
    EXPECT_FALSE(again.admitted);
    EXPECT_EQ(again.why, "too many connections still in their handshake");
    EXPECT_EQ(gate.Pending(), 4);
    gate.Close(2);
    EXPECT_TRUE(gate.Open(9, "c", 8).admitted);
    EXPECT_EQ(gate.PendingFrom("c"), 2);
}

TEST(PeerGate, ASilentConnectionRunsOutAtTheFirstFrameLimitAndAnyAtTheHandshakeLimit)
{
    PeerGate gate(Small());
    gate.Open(1, "a", 0);
    gate.Open(2, "b", 0);
    gate.Heard(2);
    EXPECT_TRUE(gate.Expired(100).empty());
    EXPECT_EQ(gate.Overdue(101), (std::vector<PeerGate::Handle>{1}));
    const auto first = gate.Expired(101);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].handle, 1u);
    EXPECT_EQ(first[0].why, "no first frame in time");
    EXPECT_TRUE(gate.Expired(101).empty()); // each once
    // This computer stood still: the time lost does not count.
    gate.Forgive(400);
    EXPECT_TRUE(gate.Expired(800).empty());
    const auto second = gate.Expired(901);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].why, "handshake timed out");
    EXPECT_EQ(gate.Pending(), 0);
}

TEST(PeerGate, TheWaitDoublesWithEachWrongProofUpToTheLongest)
{
    const PeerGate gate(Small());
    const std::pair<int, std::int64_t> cases[] = {{0, 0},    {1, 1000}, {2, 2000}, {3, 4000},
                                                  {4, 8000}, {5, 8000}, {60, 8000}};
    for (const auto& [wrong, wait] : cases)
        EXPECT_EQ(gate.WaitAfter(wrong), wait) << wrong;
}

TEST(PeerGate, AWaitingAddressIsTurnedAwayUntilItsWaitIsOverAndOthersAreNot)
{
    PeerGate gate(Small());
    EXPECT_EQ(gate.WrongProof("a", 1000), 1000);
    const PeerGate::Admission waiting = gate.Open(1, "a", 1400);
    EXPECT_FALSE(waiting.admitted);
    EXPECT_EQ(waiting.reason, RefusalReason::Waiting);
    EXPECT_EQ(waiting.waitMs, 600);
    EXPECT_EQ(waiting.why, "waiting after wrong passwords");
    EXPECT_TRUE(gate.Open(2, "b", 1400).admitted);
    EXPECT_TRUE(gate.Open(3, "a", 2000).admitted);
    EXPECT_EQ(gate.WrongProof("a", 2000), 2000);
    EXPECT_EQ(gate.WaitLeft("a", 3999), 1);
    // A right proof starts the address afresh.
    gate.Proved("a");
    EXPECT_EQ(gate.WaitLeft("a", 2001), 0);
    EXPECT_EQ(gate.WrongProof("a", 2001), 1000);
    // So does a long quiet.
    EXPECT_EQ(gate.WrongProof("a", 2002), 2000);
    EXPECT_EQ(gate.WrongProof("a", 2002 + 60001), 1000);
}

TEST(PeerGate, TheWaitsOfTheOldestAddressesGoWhenTooManyAreKept)
{
    PeerGate gate(Small());
    gate.WrongProof("a", 0);
    gate.WrongProof("b", 10);
    gate.WrongProof("c", 20);
    gate.WrongProof("d", 30); // the table holds three: "a" goes
    EXPECT_EQ(gate.WaitLeft("a", 40), 0);
    EXPECT_EQ(gate.WaitLeft("b", 40), 970);
    EXPECT_EQ(gate.WaitLeft("d", 40), 990);
}

} // namespace
