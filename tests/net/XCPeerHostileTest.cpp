// A hostile peer against a host on loopback: a wrong password, forged senders, replayed,
// altered, oversized and truncated frames and malformed fields are each refused and logged,
// nothing of them is delivered, and the session goes on. Floods of connections and guessed
// passwords are in XCPeerFloodTest.cpp.
#include "NetTestSupport.h"
#include "RawPeer.h"
#include "XCPeer.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace {

using peerwire::Message;
using peerwire::Type;

// Fills in whatever sender and target the test names and checks neither, so the same helper makes
// genuine frames (with the id that Join answered) and forged ones.
Message Data(std::uint32_t sender, std::uint32_t target, const std::string& text)
{
    Message data;
    data.type = Type::Data;
    data.id = sender;
    data.target = target;
    data.payload.assign(text.begin(), text.end());
    return data;
}

// The host and its recorder live as long as one test. _recorder is built from _host, so _host has
// to stay declared before it.
class HostileOnLoopback : public testing::Test {
protected:
    HostileOnLoopback()
    {
        EnsureApplication();
        _host.SetPlayerName("Ann");
        _host.SetPassword("musket");
        EXPECT_TRUE(_host.Host("Vellmoor"));
        // Refusals queue up in the order the host reports them; RefusedWith takes them off the
        // front.
        QObject::connect(&_host, &XCPeer::refused, [this](const QString& reason) { _refusals.push_back(reason); });
    }

    // Waits until the host refused one more time, and looks at what it said.
    bool RefusedWith(const std::string& part)
    {
        if (!WaitFor([&] { return _refusals.size() > 0; }))
            return false;
        // Taking the text off the queue makes calls in a row look at successive refusals. A wrong
        // text fails the expectation but still answers true; false means that no refusal came in
        // time.
        const QString reason = _refusals.takeFirst();
        EXPECT_TRUE(reason.contains(QString::fromStdString(part))) << reason.toStdString();
        return true;
    }
    bool NothingDelivered() const { return _recorder.Messages().empty(); }

    XCPeer _host{LoopbackSettings()};
    EventRecorder _recorder{_host};
    QStringList _refusals;
    RawPeer _raw;
};

TEST_F(HostileOnLoopback, AWrongPasswordGetsNoAcceptanceAndNoPlayerList)
{
    ASSERT_TRUE(_raw.Open(_host.ListenPort()));
    EXPECT_FALSE(_raw.Authenticate("pistol", peerwire::Purpose::Join));
    ASSERT_TRUE(_raw.Refusal().has_value());
    EXPECT_EQ(_raw.Refusal()->reason, peerwire::RefusalReason::WrongPassword);
    // This is the first wrong proof from this address, so the wait is firstWaitMs itself, not yet
    // doubled.
    EXPECT_EQ(_raw.Refusal()->waitMs, static_cast<std::uint32_t>(LoopbackSettings().firstWaitMs));
    EXPECT_TRUE(RefusedWith("wrong session password"));
    EXPECT_TRUE(_raw.WaitClosed());
    // Not even a "joined" event may show for a peer that failed the proof.
    EXPECT_TRUE(_recorder.Events().empty());
}

TEST_F(HostileOnLoopback, AJoinerWithTheWrongPasswordCannotConnectAndIsToldWhy)
{
    XCPeer caller(LoopbackSettings());
    caller.SetPassword("pistol");
    // Finding the host works with the wrong password too; it is Connect that fails on it.
    ASSERT_TRUE(caller.FindHosts(QString("127.0.0.1:%1").arg(_host.ListenPort())));
    EXPECT_FALSE(caller.Connect());
    EXPECT_EQ(caller.LocalPlayerId(), 0u);
    EXPECT_TRUE(caller.HostRefused());
    EXPECT_EQ(caller.LastError().toStdString(), "The host refused the session password");
    EXPECT_TRUE(RefusedWith("Refused a connection from 127.0.0.1: wrong session password"));
    // The next one to join is the first player after the host: the refused one never had an id.
    RawPeer other;
    ASSERT_TRUE(other.Open(_host.ListenPort(), "127.0.0.3"));
    EXPECT_EQ(other.Join("musket", "Mallory"), 2u);
    ASSERT_TRUE(WaitFor([&] { return !_recorder.Events().empty(); }));
    EXPECT_EQ(_recorder.Events().front(), "joined 2 Mallory");
}

TEST_F(HostileOnLoopback, MessagesWithAForgedSenderOrAnotherTargetAreRefused)
{
    struct Case {
        std::uint32_t sender; // 0: the raw peer's own id
        std::uint32_t target;
        const char* reason;
    };
    // 1 is the host's own id and 7 belongs to nobody here. The last case sends under the peer's
    // true id, so that the target 9 is the one thing wrong with it.
    const Case cases[] = {{1, 0, "forged sender"}, {7, 0, "forged sender"}, {0, 9, "addressed to another player"}};
    for (const Case& c : cases) {
        // A refusal closes the connection, so each case needs a peer that has joined afresh.
        RawPeer raw;
        ASSERT_TRUE(raw.Open(_host.ListenPort()));
        const std::uint32_t id = raw.Join("musket", "Mallory");
        ASSERT_NE(id, 0u);
        raw.SendSealed(Data(c.sender == 0 ? id : c.sender, c.target, "g3 4 0"));
        EXPECT_TRUE(RefusedWith(c.reason));
        EXPECT_TRUE(raw.WaitClosed());
    }
    EXPECT_TRUE(NothingDelivered());
}

TEST_F(HostileOnLoopback, AReplayedFrameIsRefusedAfterTheGenuineOneArrived)
{
    ASSERT_TRUE(_raw.Open(_host.ListenPort()));
    const std::uint32_t id = _raw.Join("musket", "Mallory");
    // SendSealed answers the bytes it sent. Sending them again unchanged repeats the sequence
    // number under a seal that is still genuine, so the refusal can come only from the replay
    // check.
    const std::vector<std::uint8_t> frame = _raw.SendSealed(Data(id, 0, "p"));
    ASSERT_TRUE(WaitFor([&] { return _recorder.Messages().size() == 1; }));
    _raw.SendRaw(frame);
    // The refusal is queued after anything the connection delivered before it.
    EXPECT_TRUE(RefusedWith("replayed"));
    EXPECT_EQ(_recorder.Messages().size(), 1u);
}

TEST_F(HostileOnLoopback, ForgedAndAlteredFramesAreRefused)
{
    // Sealed under a key the session never made.
    ASSERT_TRUE(_raw.Open(_host.ListenPort()));
    const std::uint32_t id = _raw.Join("musket", "Mallory");
    LinkCipher forger(std::array<std::uint8_t, LinkCipher::KeyLength>{});
    forger.Seal({}); // the forger's frame carries the sequence number the host expects next
    _raw.SendRaw(FrameReader::Frame(forger.Seal(peerwire::Encode(Data(id, 0, "y1 0")))));
    EXPECT_TRUE(RefusedWith("forged or altered"));

    // A genuine frame, then the next one with one bit of its ciphertext flipped.
    RawPeer second;
    ASSERT_TRUE(second.Open(_host.ListenPort()));
    const std::uint32_t secondId = second.Join("musket", "Eve");
    second.SendSealed(Data(secondId, 0, "A5"));
    ASSERT_TRUE(WaitFor([&] { return _recorder.Messages().size() == 1; }));
    // Seal answers the complete frame without sending it, which leaves room to alter it first. It
    // also uses up the next sequence number, so the frame arrives in its proper turn.
    std::vector<std::uint8_t> altered = second.Seal(Data(secondId, 0, "A6"));
    // The index steps over the length header and the sequence number to the first byte of
    // ciphertext. A change further forward would damage the length or the sequence number and test
    // another check.
    altered[FrameReader::HeaderLength + LinkCipher::SequenceLength] ^= 0x40;
    second.SendRaw(altered);
    EXPECT_TRUE(RefusedWith("forged or altered"));
    // The one message is the genuine "A5".
    EXPECT_EQ(_recorder.Messages().size(), 1u);
}

TEST_F(HostileOnLoopback, OversizedAndTruncatedFramesAreRefused)
{
    ASSERT_TRUE(_raw.Open(_host.ListenPort()));
    // The first four bytes are the length, highest byte first: 0xFFFFFFF0 announces 4294967280
    // bytes.
    _raw.SendRaw({0xFF, 0xFF, 0xFF, 0xF0, 1, 2, 3});
    EXPECT_TRUE(RefusedWith("oversized"));

    RawPeer member;
    ASSERT_TRUE(member.Open(_host.ListenPort()));
    ASSERT_NE(member.Join("musket", "Mallory"), 0u);
    // The same check for a peer that has already joined. No body follows the header, so the
    // announced length alone has to bring the refusal.
    member.SendRaw({0x7F, 0x00, 0x00, 0x00});
    EXPECT_TRUE(RefusedWith("oversized"));

    // Held by pointer so that the test can end the connection at a moment of its choosing.
    auto cut = std::make_unique<RawPeer>();
    ASSERT_TRUE(cut->Open(_host.ListenPort()));
    // Announces 0x40 = 64 bytes and delivers four of them.
    cut->SendRaw({0x00, 0x00, 0x00, 0x40, 1, 2, 3, 4});
    cut.reset(); // the connection ends in the middle of the frame
    EXPECT_TRUE(RefusedWith("truncated"));
    EXPECT_TRUE(NothingDelivered());
}

TEST_F(HostileOnLoopback, MalformedOrForeignFieldsAreRefused)
{
    struct Case {
        std::vector<std::uint8_t> body;
        const char* reason;
    };
    // Has the right version but leaves the application id at its default; oldVersion below has the
    // right id and the wrong version. Either one must be enough for a refusal.
    Message foreign;
    foreign.type = Type::Hello;
    foreign.version = peerwire::ProtocolVersion;
    Message oldVersion = foreign;
    oldVersion.applicationId = peerwire::ApplicationId;
    oldVersion.version = 99;
    std::vector<std::uint8_t> badPurpose = peerwire::Encode(oldVersion);
    // Overwrites one byte of the encoded frame at a fixed offset, which has to move along if the
    // layout that Encode writes changes. The frame also carries version 99, yet "malformed" is
    // expected: decoding fails before the version is compared.
    badPurpose[19] = 7;
    // The last case is a well-formed Data frame that comes before any handshake, so it is refused
    // for its place and not for its content.
    const Case cases[] = {
        {peerwire::Encode(foreign), "not a peer of this program"},
        {peerwire::Encode(oldVersion), "not a peer of this program"},
        {badPurpose, "malformed"},
        {{0x63, 1, 2}, "malformed"},
        {peerwire::Encode(Data(1, 0, "x")), "unexpected frame"},
    };
    for (const Case& c : cases) {
        RawPeer raw;
        ASSERT_TRUE(raw.Open(_host.ListenPort()));
        raw.SendRaw(FrameReader::Frame(c.body));
        EXPECT_TRUE(RefusedWith(c.reason));
        EXPECT_TRUE(raw.WaitClosed());
    }
    EXPECT_TRUE(_recorder.Events().empty());
}

TEST_F(HostileOnLoopback, AMemberThatFallsSilentIsLostAfterTheTimeOut)
{
    PeerSettings settings = LoopbackSettings();
    // The shorter time-out has to be in the settings the host is built with, so the test runs a
    // host of its own beside the fixture's. It must stay below the time that WaitFor allows, or
    // the last wait gives up too early.
    settings.timeoutMs = 1000;
    XCPeer host(settings);
    EventRecorder recorder(host);
    host.SetPassword("musket");
    ASSERT_TRUE(host.Host("Vellmoor"));
    ASSERT_TRUE(_raw.Open(host.ListenPort()));
    const std::uint32_t id = _raw.Join("musket", "Mallory");
    // Seeing the join first makes sure that the later "left" is the loss of a member and not a
    // handshake that failed.
    ASSERT_TRUE(WaitFor([&] { return recorder.Count("joined " + std::to_string(id) + " Mallory") == 1; }));
    EXPECT_TRUE(WaitFor([&] { return recorder.Count("left " + std::to_string(id) + " Mallory") == 1; }));
}

} // namespace
