// The handshake between its two ends without a network: the genuine one keys both ends with
// matching keys, and each way it can go wrong ends it with its reason.
#include "PeerHandshake.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

namespace {

using peerwire::Message;
using peerwire::Purpose;
using peerwire::Type;
using Outcome = PeerHandshake::Outcome;

struct Side {
    Side(PeerHandshake::End end, Purpose purpose, const std::string& password, bool hosting)
        : handshake(end, purpose), password(password), hosting(hosting)
    {
    }
    PeerHandshake::Session Session() { return {key, password, instance, hosting, name}; }

    PeerHandshake handshake;
    SessionKey key;
    std::string password;
    SessionKey::Instance instance{4, 2};
    bool hosting;
    std::string name = "Vellmoor";
    std::optional<PeerHandshake::Keys> keys;
};

struct Played {
    std::vector<Outcome> outcomes;
    std::string why; // of the last step
};

// Plays the two ends against each other, each frame changed on its way, until one of them
// stops.
Played Play(Side& calling, Side& accepting, const std::function<void(Message&)>& change = {})
{
    Played played;
    std::deque<Message> toAccepting, toCalling;
    for (const Message& hello : calling.handshake.Start().send)
        toAccepting.push_back(hello);
    while (!toAccepting.empty() || !toCalling.empty()) {
        const bool forAccepting = !toAccepting.empty();
        Side& side = forAccepting ? accepting : calling;
        Message message = forAccepting ? toAccepting.front() : toCalling.front();
        (forAccepting ? toAccepting : toCalling).pop_front();
        if (change)
            change(message);
        const PeerHandshake::Step step = side.handshake.Receive(message, side.Session());
        played.outcomes.push_back(step.outcome);
        played.why = step.why;
        if (step.keys)
            side.keys = step.keys;
        for (const Message& reply : step.send)
            (forAccepting ? toCalling : toAccepting).push_back(reply);
        if (step.outcome != Outcome::Continue && step.outcome != Outcome::Keyed &&
            step.outcome != Outcome::ProbeAnswered)
            break;
    }
    return played;
}

TEST(PeerHandshake, TheGenuineJoinKeysBothEndsWithMatchingKeys)
{
    Side host(PeerHandshake::End::Accepting, Purpose::Probe, "musket", true);
    ASSERT_TRUE(host.key.Derive("musket", SessionKey::Salt{9}));
    Side joiner(PeerHandshake::End::Calling, Purpose::Join, "musket", false);
    EXPECT_EQ(Play(joiner, host).outcomes,
              (std::vector<Outcome>{Outcome::Continue, Outcome::Continue, Outcome::Keyed, Outcome::Keyed}));
    ASSERT_TRUE(host.keys && joiner.keys);
    EXPECT_EQ(host.keys->send, joiner.keys->receive);
    EXPECT_EQ(host.keys->receive, joiner.keys->send);
    EXPECT_NE(host.keys->send, host.keys->receive);
    EXPECT_EQ(host.handshake.LinkPurpose(), Purpose::Join);
    EXPECT_EQ(joiner.key.SessionSalt(), host.key.SessionSalt()); // learnt from the challenge
}

TEST(PeerHandshake, EachWayAHandshakeGoesWrongEndsItWithItsReason)
{
    struct Case {
        const char* name;
        Purpose purpose;
        const char* joinerPassword;
        bool hosting;
        std::function<void(Message&)> change;
        std::vector<Outcome> outcomes;
        const char* why;
    };
    const auto refusalFor = [](Type type) {
        return [type](Message& message) {
            if (message.type == type) {
                message = peerwire::Typed(Type::Refused);
                message.reason = peerwire::RefusalReason::Busy;
            }
        };
    };
    const Case cases[] = {
        {"wrong password",
         Purpose::Join,
         "pistol",
         true,
         {},
         {Outcome::Continue, Outcome::Continue, Outcome::WrongPassword},
         "wrong session password"},
        {"host without the password",
         Purpose::Join,
         "musket",
         true,
         [](Message& m) {
             if (m.type == Type::Accepted)
                 m.proof[0] ^= 1;
         },
         {Outcome::Continue, Outcome::Continue, Outcome::Keyed, Outcome::Refused},
         "the host did not prove the session password"},
        {"foreign program",
         Purpose::Join,
         "musket",
         true,
         [](Message& m) { m.applicationId[3] ^= 1; },
         {Outcome::Refused},
         "not a peer of this program or of this version"},
        {"another session",
         Purpose::Join,
         "musket",
         true,
         [](Message& m) { m.instance[0] ^= 1; },
         {Outcome::Continue, Outcome::Refused},
         "challenge of another session"},
        {"join asked of a member",
         Purpose::Join,
         "musket",
         false,
         {},
         {Outcome::Refused},
         "join asked of a peer that does not host"},
        {"probe of a member", Purpose::Probe, "musket", false, {}, {Outcome::Quiet}, ""},
        {"turned away at the challenge",
         Purpose::Join,
         "musket",
         true,
         refusalFor(Type::Challenge),
         {Outcome::Continue, Outcome::TurnedAway},
         ""},
        {"turned away at the acceptance",
         Purpose::Join,
         "musket",
         true,
         refusalFor(Type::Accepted),
         {Outcome::Continue, Outcome::Continue, Outcome::Keyed, Outcome::TurnedAway},
         ""},
        {"a refusal sent to the host",
         Purpose::Join,
         "musket",
         true,
         refusalFor(Type::Hello),
         {Outcome::Refused},
         "unexpected frame before the hello"},
        {"a mesh of another salt",
         Purpose::Mesh,
         "musket",
         true,
         {},
         {Outcome::Continue, Outcome::Refused},
         "challenge with another session's salt"},
    };
    for (const Case& c : cases) {
        Side host(PeerHandshake::End::Accepting, Purpose::Probe, "musket", c.hosting);
        ASSERT_TRUE(host.key.Derive("musket", SessionKey::Salt{9}));
        Side joiner(PeerHandshake::End::Calling, c.purpose, c.joinerPassword, false);
        const Played played = Play(joiner, host, c.change);
        EXPECT_EQ(played.outcomes, c.outcomes) << c.name;
        EXPECT_EQ(played.why, c.why) << c.name;
        const bool hostStopped = host.handshake.CurrentStage() == PeerHandshake::Stage::Closed;
        const bool joinerStopped = joiner.handshake.CurrentStage() == PeerHandshake::Stage::Closed;
        EXPECT_TRUE(hostStopped || joinerStopped) << c.name;
        EXPECT_FALSE(hostStopped && joinerStopped) << c.name;
    }
}

} // namespace
