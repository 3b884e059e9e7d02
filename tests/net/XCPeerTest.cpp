// The TCP transport with two to four peers on loopback in one process: finding hosts, joins
// and their order, ordered broadcast, large and directed messages, host migration, silence
// and shutdown.
#include "NetTestSupport.h"
#include "XCPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// Peers and recorders are kept in step: index i in one list belongs to index i in the other. When
// StartHost comes first and the joins follow one by one, index 0 is the host and the peer at index
// i has the player id i + 1, so Recorder(2) listens to player 3.
class XCPeerSession : public testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }

    XCPeer& AddPeer(const QString& name, const QString& password = "musket")
    {
        // The peer takes _settings as they are at this moment, so a test that wants others changes
        // them before it adds its first peer. Holding peers by pointer keeps the returned
        // references good when the list grows.
        _peers.push_back(std::make_unique<XCPeer>(_settings));
        XCPeer& peer = *_peers.back();
        // Attached before the peer hosts or joins, so that its first events are recorded too.
        _recorders.push_back(std::make_unique<EventRecorder>(peer));
        peer.SetPlayerName(name);
        peer.SetPassword(password);
        return peer;
    }
    EventRecorder& Recorder(std::size_t index) { return *_recorders.at(index); }

    XCPeer& StartHost()
    {
        XCPeer& host = AddPeer("Ann");
        EXPECT_TRUE(host.Host("Vellmoor"));
        return host;
    }
    // Names the port of the first peer, so it fits only while that one is the host; the migration
    // test builds the address of the new host itself.
    QString HostText() const { return QString("127.0.0.1:%1").arg(_peers.front()->ListenPort()); }

    // A joiner, connected; waits until every peer has seen it join.
    XCPeer& Join(const QString& name, const QString& password = "musket")
    {
        XCPeer& peer = AddPeer(name, password);
        EXPECT_TRUE(peer.FindHosts(HostText()));
        EXPECT_TRUE(peer.Connect()) << peer.LastError().toStdString();
        const std::string joined = "joined " + std::to_string(peer.LocalPlayerId()) + " " + name.toStdString();
        // The bound i + 1 < size leaves out the last recorder. It belongs to the joiner, which is
        // never told of its own join and would keep this waiting until the time-out.
        WaitFor([&] {
            for (std::size_t i = 0; i + 1 < _recorders.size(); ++i)
                if (Recorder(i).Count(joined) == 0)
                    return false;
            return true;
        });
        return peer;
    }

    // Every peer sends a marker to every other and waits until all have arrived: whatever a
    // peer sent before has arrived too (each connection keeps its order).
    void Fence()
    {
        // Markers of earlier calls stay in the recorders, so the wait below looks for growth over
        // these counts. That lets a test call Fence more than once.
        std::vector<std::size_t> before;
        for (std::size_t i = 0; i < _peers.size(); ++i)
            before.push_back(Fences(i));
        for (const auto& peer : _peers)
            ASSERT_TRUE(peer->Send(PeerTransport::AllPlayers, "fence"));
        // A peer gets a marker from all but itself: with three peers, two more than before. A
        // failed ASSERT leaves only this function, and the test that called it runs on.
        ASSERT_TRUE(WaitFor([&] {
            for (std::size_t i = 0; i < _peers.size(); ++i)
                if (Fences(i) < before[i] + _peers.size() - 1)
                    return false;
            return true;
        }));
    }
    // Tests compare this with the number of all messages a peer got; when the two are equal after
    // a Fence, nothing but markers reached it.
    std::size_t Fences(std::size_t peer) { return Received(peer, "fence"); }
    std::size_t Received(std::size_t peer, const QByteArray& message)
    {
        const auto& messages = Recorder(peer).Messages();
        return static_cast<std::size_t>(
            std::count_if(messages.begin(), messages.end(), [&](const auto& m) { return m.message == message; }));
    }
    // The events of a peer that are no messages.
    std::vector<std::string> PlayerEvents(std::size_t peer)
    {
        std::vector<std::string> events;
        // rfind with position 0 looks at the start of the text alone, so a player name that
        // contains "message " is not taken for a message.
        for (const std::string& event : Recorder(peer).Events())
            if (event.rfind("message ", 0) != 0)
                events.push_back(event);
        return events;
    }

    PeerSettings _settings = LoopbackSettings();
    // The recorders are declared after the peers they listen to and so are destroyed before them.
    std::vector<std::unique_ptr<XCPeer>> _peers;
    std::vector<std::unique_ptr<EventRecorder>> _recorders;
};

TEST_F(XCPeerSession, AnAddressWithoutHostGivesAnEmptyListAndNoConnection)
{
    XCPeer& peer = AddPeer("Ann");
    // An address where nothing listens is no failure: FindHosts answers true with an empty list,
    // and the error comes from Connect.
    ASSERT_TRUE(peer.FindHosts(QString("127.0.0.1:%1").arg(UnusedPort())));
    EXPECT_TRUE(peer.HostList().empty());
    EXPECT_FALSE(peer.Connect());
    EXPECT_FALSE(peer.LastError().isEmpty());
}

TEST_F(XCPeerSession, AHostAnsweringEveryProbeIsListedOnce)
{
    const XCPeer& host = StartHost();
    EXPECT_EQ(host.LocalPlayerId(), 1u);
    EXPECT_TRUE(host.IsHost());
    XCPeer& caller = AddPeer("Bob");
    ASSERT_TRUE(caller.FindHosts(HostText()));
    ASSERT_EQ(caller.HostList().size(), 1u);
    EXPECT_EQ(caller.HostList().front().sessionName, "Vellmoor");
    EXPECT_EQ(caller.HostList().front().port, host.ListenPort());
}

TEST_F(XCPeerSession, EveryPeerSeesEachOtherPlayerJoinOnceAndNeverItself)
{
    StartHost();
    const XCPeer& bob = Join("Bob");
    // A name outside ASCII shows whether the text survives the way to the other peers.
    const XCPeer& zoe = Join(QString::fromUtf8("Zoë"));
    const XCPeer& kai = Join("Kai");
    EXPECT_EQ(bob.LocalPlayerId(), 2u);
    EXPECT_EQ(zoe.LocalPlayerId(), 3u);
    EXPECT_EQ(kai.LocalPlayerId(), 4u);
    // Without the fence, a count of 0 or 1 might only mean that a second event was still under
    // way.
    Fence();
    const std::vector<std::string> names = {"1 Ann", "2 Bob", "3 Zoë", "4 Kai"};
    for (std::size_t peer = 0; peer < names.size(); ++peer) {
        for (std::size_t other = 0; other < names.size(); ++other)
            EXPECT_EQ(Recorder(peer).Count("joined " + names[other]), peer == other ? 0 : 1)
                << "peer " << peer << " about " << names[other];
        // Three joins and nothing else: no player is reported twice and none as having left.
        EXPECT_EQ(PlayerEvents(peer).size(), 3u);
    }
}

TEST_F(XCPeerSession, AJoinedEventComesBeforeTheFirstMessageOfThatPlayer)
{
    StartHost();
    Join("Bob");
    // Uses AddPeer and not Join, since Join waits until the others have seen the newcomer. Here
    // the message has to follow right on Connect, so that it could overtake the "joined" event.
    XCPeer& zoe = AddPeer("Zoe");
    ASSERT_TRUE(zoe.FindHosts(HostText()));
    ASSERT_TRUE(zoe.Connect());
    ASSERT_TRUE(zoe.Send(PeerTransport::AllPlayers, "e3 1 Zoe"));
    ASSERT_TRUE(WaitFor([&] { return Recorder(0).Count("message 3") == 1 && Recorder(1).Count("message 3") == 1; }));
    for (std::size_t peer = 0; peer < 2; ++peer) {
        const int joined = Recorder(peer).IndexOf("joined 3 Zoe");
        // An event that was not found must stop the test here: a negative index would pass the
        // comparison below.
        ASSERT_GE(joined, 0);
        EXPECT_LT(joined, Recorder(peer).IndexOf("message 3"));
    }
}

TEST_F(XCPeerSession, ABroadcastReachesEveryOtherPeerInOrderAndNeverTheSender)
{
    StartHost();
    XCPeer& bob = Join("Bob");
    Join("Zoe");
    const int count = 200;
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(bob.Send(PeerTransport::AllPlayers, QByteArray("x") + QByteArray::number(i)));
    ASSERT_TRUE(
        WaitFor([&] { return Recorder(0).Messages().size() == count && Recorder(2).Messages().size() == count; }));
    // Message i has to be exactly "x" and i, so a lost, doubled or swapped message shows at the
    // first place where the order breaks.
    for (std::size_t peer : {0u, 2u})
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(Recorder(peer).Messages()[i].sender, 2u);
            EXPECT_EQ(Recorder(peer).Messages()[i].message, QByteArray("x") + QByteArray::number(i));
        }
    // Bob's own broadcasts would have come back to him before the markers, so after the fence his
    // recorder may hold markers alone.
    Fence();
    EXPECT_EQ(Recorder(1).Messages().size(), Fences(1));
}

TEST_F(XCPeerSession, AFiveMegabyteMessageArrivesByteIdentical)
{
    QByteArray large(5 * 1024 * 1024, '\0');
    // Bytes 0, 1 and 2 become 0, 221 and 187 (7919 >> 3 is 989, less 3 * 256). Bits 3 to 10 of the
    // product are kept, so the pattern repeats after 2048 bytes and data moved by less no longer
    // matches. The product grows to about 41.5 billion and needs a 64-bit qsizetype.
    char* bytes = large.data();
    for (qsizetype i = 0; i < large.size(); ++i)
        bytes[i] = static_cast<char>((i * 7919) >> 3);
    StartHost();
    Join("Bob");
    ASSERT_TRUE(_peers[0]->Send(2, large));
    ASSERT_TRUE(WaitFor([&] { return !Recorder(1).Messages().empty(); }));
    EXPECT_EQ(Recorder(1).Messages().front().sender, 1u);
    EXPECT_TRUE(Recorder(1).Messages().front().message == large);
}

TEST_F(XCPeerSession, ADirectedMessageReachesOnlyItsTarget)
{
    StartHost();
    Join("Bob");
    Join("Zoe");
    // 3 is Zoe's player id, while her recorder has index 2.
    ASSERT_TRUE(_peers[0]->Send(3, "d1 3 Zoe"));
    // No player has the id 9, and Send says so at once by its answer.
    EXPECT_FALSE(_peers[0]->Send(9, "nobody"));
    ASSERT_TRUE(WaitFor([&] { return Recorder(2).Messages().size() == 1; }));
    // Gives a stray copy to Bob the time to arrive; after that he may hold nothing but markers.
    Fence();
    EXPECT_EQ(Recorder(1).Messages().size(), Fences(1));
    EXPECT_EQ(Recorder(2).Messages().front().message, "d1 3 Zoe");
}

TEST_F(XCPeerSession, WhenTheHostLeavesTheOldestRemainingPeerHostsNext)
{
    StartHost();
    XCPeer& bob = Join("Bob");
    XCPeer& zoe = Join("Zoe");
    _peers[0]->Close();
    // Both name player 2 as the new host, but the word after the id tells each its own part:
    // "host" for Bob, "caller" for Zoe.
    ASSERT_TRUE(WaitFor(
        [&] { return Recorder(1).Count("migrated 2 host") == 1 && Recorder(2).Count("migrated 2 caller") == 1; }));
    // Both must hear that Ann left before they hear who follows her.
    for (std::size_t peer : {1u, 2u}) {
        const int left = Recorder(peer).IndexOf("left 1 Ann");
        ASSERT_GE(left, 0);
        EXPECT_LT(left, Recorder(peer).IndexOf(peer == 1 ? "migrated 2 host" : "migrated 2 caller"));
    }
    EXPECT_TRUE(bob.IsHost());
    EXPECT_FALSE(zoe.IsHost());
    EXPECT_EQ(zoe.HostPlayerId(), 2u);
    // The new host takes the next joiner, who meets the rest of the session too.
    XCPeer& kai = AddPeer("Kai");
    // HostText would still name Ann, who has closed.
    ASSERT_TRUE(kai.FindHosts(QString("127.0.0.1:%1").arg(bob.ListenPort())));
    ASSERT_TRUE(kai.Connect()) << kai.LastError().toStdString();
    // The numbering goes on after the change of host: Ann's id 1 is free but not given out again.
    EXPECT_EQ(kai.LocalPlayerId(), 4u);
    EXPECT_TRUE(
        WaitFor([&] { return Recorder(2).Count("joined 4 Kai") == 1 && Recorder(3).Count("joined 3 Zoe") == 1; }));
}

TEST_F(XCPeerSession, NothingIsSignalledAfterClose)
{
    StartHost();
    XCPeer& bob = Join("Bob");
    for (int i = 0; i < 20; ++i)
        _peers[0]->Send(2, "m");
    // Some of them may wait undelivered in Bob's queue when it closes.
    WaitFor([&] { return !Recorder(1).Messages().empty(); });
    // The count is taken directly before Close, so whatever Bob's recorder gains after it counts
    // as a signal too many.
    const std::size_t seen = Recorder(1).Events().size();
    bob.Close();
    _peers[0]->Send(PeerTransport::AllPlayers, "late");
    // Waiting for the host to notice the loss leaves time for a late signal to show up at Bob
    // before the counts are compared.
    ASSERT_TRUE(WaitFor([&] { return Recorder(0).Count("left 2 Bob") == 1; }));
    EXPECT_EQ(Recorder(1).Events().size(), seen);
    EXPECT_FALSE(bob.Send(PeerTransport::AllPlayers, "after"));
}

TEST_F(XCPeerSession, AStallOfThisComputerDoesNotLosePeersThatKeptSendingKeepAlives)
{
    // Has to come before StartHost, as peers get the settings when they are made.
    _settings.timeoutMs = 1000;
    StartHost();
    Join("Bob");
    // The loop stands still longer than the time-out, as during a long load.
    std::this_thread::sleep_for(std::chrono::milliseconds(_settings.timeoutMs + 500));
    // Each side reads the other's word after the stall: neither dropped the other before
    // reading what waited, and each has heard the other since.
    ASSERT_TRUE(_peers[1]->Send(1, "j2"));
    ASSERT_TRUE(_peers[0]->Send(2, "k1"));
    EXPECT_TRUE(WaitFor([&] { return Recorder(0).Count("message 2") == 1 && Recorder(1).Count("message 1") == 1; }));
    // Looked at only after both messages have arrived, so that the peers have had their chance to
    // drop each other.
    EXPECT_EQ(Recorder(0).Count("left 2 Bob"), 0);
    EXPECT_EQ(Recorder(1).Count("left 1 Ann"), 0);
}

} // namespace
