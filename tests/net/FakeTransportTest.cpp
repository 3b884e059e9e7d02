// The in-process transport keeps the TCP transport's promises: join events on every side and
// before messages, no loop-back, directed sends, the oldest member hosting next, the password,
// and silence after Close.
#include "FakeTransport.h"
#include "NetTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Recorder(i) belongs to the i-th transport that Add made, whether or not that one ever got into
// the session, so its index is not always the player id less one.
class FakeNetwork : public testing::Test {
protected:
    FakeNetwork() { EnsureApplication(); }

    FakeTransport& Add(const QString& name, const QString& password = "musket")
    {
        _transports.push_back(std::make_unique<FakeTransport>(_session));
        // The recorder exists before the transport hosts or connects, so it can catch the first
        // join event as well.
        _recorders.push_back(std::make_unique<EventRecorder>(*_transports.back()));
        _transports.back()->SetPlayerName(name);
        _transports.back()->SetPassword(password);
        return *_transports.back();
    }
    FakeTransport& Joined(const QString& name)
    {
        FakeTransport& transport = Add(name);
        EXPECT_TRUE(transport.FindHosts("anywhere"));
        EXPECT_TRUE(transport.Connect());
        return transport;
    }
    EventRecorder& Recorder(std::size_t i) { return *_recorders.at(i); }

    FakeSession _session;
    std::vector<std::unique_ptr<FakeTransport>> _transports;
    // Members are destroyed in reverse order, so the recorders go before the transports they refer
    // to, and those before the session.
    std::vector<std::unique_ptr<EventRecorder>> _recorders;
};

TEST_F(FakeNetwork, JoinsMessagesAndMigrationComeInTheTransportsOrder)
{
    // Ids follow the order of joining: Ann is 1, Bob 2 and Zoe 3, so here Recorder(i) belongs to
    // player i + 1.
    FakeTransport& host = Add("Ann");
    ASSERT_TRUE(host.Host("Vellmoor"));
    FakeTransport& bob = Joined("Bob");
    FakeTransport& zoe = Joined("Zoe");
    ASSERT_TRUE(zoe.Send(PeerTransport::AllPlayers, "e3 1 Zoe"));
    ASSERT_TRUE(host.Send(3, "d1 3 Zoe"));
    EXPECT_FALSE(host.Send(9, "nobody"));
    ASSERT_TRUE(WaitFor([&] {
        return Recorder(0).Events().size() == 3 && Recorder(1).Events().size() == 3 && Recorder(2).Events().size() == 3;
    }));
    EXPECT_EQ(Recorder(0).Events(), (std::vector<std::string>{"joined 2 Bob", "joined 3 Zoe", "message 3"}));
    EXPECT_EQ(Recorder(1).Events(), (std::vector<std::string>{"joined 1 Ann", "joined 3 Zoe", "message 3"}));
    EXPECT_EQ(Recorder(2).Events(), (std::vector<std::string>{"joined 1 Ann", "joined 2 Bob", "message 1"}));
    host.Close();
    // The host's leaving adds two events to the three already recorded, first "left 1 Ann" and
    // then the migration to player 2.
    ASSERT_TRUE(WaitFor([&] { return Recorder(1).Events().size() == 5 && Recorder(2).Events().size() == 5; }));
    EXPECT_EQ(Recorder(1).Events().back(), "migrated 2 host");
    EXPECT_EQ(Recorder(1).Events()[3], "left 1 Ann");
    EXPECT_EQ(Recorder(2).Events().back(), "migrated 2 caller");
    EXPECT_TRUE(bob.IsHost());
    EXPECT_EQ(zoe.HostPlayerId(), 2u);
}

TEST_F(FakeNetwork, AWrongPasswordIsRefusedAndNothingArrivesAfterClose)
{
    FakeTransport& host = Add("Ann");
    ASSERT_TRUE(host.Host("Vellmoor"));
    FakeTransport& eve = Add("Eve", "pistol");
    ASSERT_TRUE(eve.FindHosts("anywhere"));
    // The refused caller uses up no id: Bob still becomes player 2, though his recorder is the
    // third one, at index 2.
    EXPECT_FALSE(eve.Connect());
    FakeTransport& bob = Joined("Bob");
    host.Send(2, "A5");
    bob.Close();
    ASSERT_TRUE(WaitFor([&] { return Recorder(0).Events().size() == 2; }));
    // Bob closed before his join event for Ann and the host's message were handed out, so both are
    // dropped.
    EXPECT_TRUE(Recorder(2).Events().empty());
    EXPECT_EQ(Recorder(0).Events(), (std::vector<std::string>{"joined 2 Bob", "left 2 Bob"}));
}

} // namespace
