// An outsider without the password against a host on loopback: floods of silent connections
// from many addresses leave a genuine joiner its slot, silent connections are cut after the
// first-frame limit, guessed passwords wait longer after each wrong one from the same
// address while other addresses join at once, a joiner is told why it was turned away, and a
// storm of refusals costs the log a line and a summary. Other machines are other loopback
// addresses (127.0.0.2 and up).
#include "Logging.h"
#include "NetTestSupport.h"
#include "RawPeer.h"
#include "TempHome.h"
#include "XCPeer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using peerwire::RefusalReason;

std::string Address(int machine) { return "127.0.0." + std::to_string(machine); }

// The lines of the error log that mention the text.
int LogLinesWith(const std::string& text)
{
    std::istringstream log(TempHome::ReadFile(LogFilePath(LogFile::Error)));
    int count = 0;
    for (std::string line; std::getline(log, line);)
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

class FloodOnLoopback : public testing::Test {
protected:
    // A host with these settings; its refusals are collected.
    XCPeer& StartHost(const PeerSettings& settings)
    {
        _recorder.reset();
        _refusals.clear();
        _host = std::make_unique<XCPeer>(settings);
        _recorder = std::make_unique<EventRecorder>(*_host);
        _host->SetPlayerName("Ann");
        _host->SetPassword("musket");
        EXPECT_TRUE(_host->Host("Vellmoor"));
        QObject::connect(_host.get(), &XCPeer::refused, [this](const QString& text) { _refusals << text; });
        return *_host;
    }
    QString HostText() const { return QString("127.0.0.1:%1").arg(_host->ListenPort()); }
    int RefusalsWith(const QString& part) const { return static_cast<int>(_refusals.filter(part).size()); }
    // Waits until the host told of count refusals with the text.
    testing::AssertionResult Refused(const QString& part, int count = 1)
    {
        if (WaitFor([&] { return RefusalsWith(part) >= count; }) && RefusalsWith(part) == count)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << RefusalsWith(part) << " of them among: " << _refusals.join("; ").left(2000).toStdString();
    }

    // One try with a password from a machine: the refusal the host answered, or nothing when
    // it accepted.
    std::optional<peerwire::Message> Try(int machine, const std::string& password)
    {
        RawPeer raw;
        EXPECT_TRUE(raw.Open(_host->ListenPort(), Address(machine).c_str()));
        if (raw.Authenticate(password, peerwire::Purpose::Join))
            return std::nullopt;
        EXPECT_TRUE(raw.Refusal().has_value()) << "no refusal frame";
        return raw.Refusal();
    }

    std::unique_ptr<XCPeer> _host;
    std::unique_ptr<EventRecorder> _recorder;
    QStringList _refusals;
};

TEST_F(FloodOnLoopback, SilentConnectionsFromManyAddressesLeaveAGenuineJoinerItsSlot)
{
    const PeerSettings settings = LoopbackSettings();
    StartHost(settings);
    // Eight machines, each opening more connections than its share, all of them silent.
    std::vector<std::unique_ptr<RawPeer>> flood;
    for (int machine = 2; machine < 10; ++machine)
        for (int i = 0; i < 6; ++i) {
            flood.push_back(std::make_unique<RawPeer>());
            ASSERT_TRUE(flood.back()->Open(_host->ListenPort(), Address(machine).c_str()));
        }
    const auto open = [&] {
        return std::count_if(flood.begin(), flood.end(), [](const auto& raw) { return raw->Connected(); });
    };
    ASSERT_TRUE(WaitFor([&] { return open() <= settings.maxPendingConnections; }));
    EXPECT_TRUE(WaitFor([&] { return RefusalsWith("too many handshakes from one address") > 0; }));
    EXPECT_TRUE(WaitFor([&] { return RefusalsWith("made room for a connection from another address") > 0; }));

    // The slots are full of silent connections; the genuine joiner takes one of them.
    XCPeer caller(settings);
    caller.SetPlayerName("Bob");
    caller.SetPassword("musket");
    ASSERT_TRUE(caller.FindHosts(HostText())) << caller.LastError().toStdString();
    ASSERT_TRUE(caller.Connect()) << caller.LastError().toStdString();
    EXPECT_EQ(caller.LocalPlayerId(), 2u);
    EXPECT_TRUE(WaitFor([&] { return _recorder->Count("joined 2 Bob") == 1; }));
    EXPECT_LE(open(), settings.maxPendingConnections);
}

TEST_F(FloodOnLoopback, AConnectionIsCutWithoutItsFirstFrameAndWithoutItsProofInTime)
{
    PeerSettings settings = LoopbackSettings();
    settings.firstFrameMs = 300;
    settings.handshakeMs = 1500;
    StartHost(settings);
    RawPeer silent;
    ASSERT_TRUE(silent.Open(_host->ListenPort(), "127.0.0.2"));
    RawPeer greeted;
    ASSERT_TRUE(greeted.Open(_host->ListenPort(), "127.0.0.3"));
    peerwire::Message hello = peerwire::Typed(peerwire::Type::Hello);
    hello.applicationId = peerwire::ApplicationId;
    hello.version = peerwire::ProtocolVersion;
    hello.purpose = peerwire::Purpose::Join;
    greeted.SendPlain(hello);
    const auto challenge = greeted.Receive();
    ASSERT_TRUE(challenge.has_value());
    EXPECT_EQ(challenge->type, peerwire::Type::Challenge);
    EXPECT_TRUE(silent.WaitClosed());
    EXPECT_TRUE(greeted.WaitClosed());
    EXPECT_TRUE(Refused("Refused a connection from 127.0.0.2: no first frame in time"));
    EXPECT_TRUE(Refused("Refused a connection from 127.0.0.3: handshake timed out"));
}

// Each wrong proof of a machine doubles its wait, up to the longest; while it waits its
// connections are turned away before any proof is looked at (as many of them as a slow
// machine manages to make), other machines join at once, and the right password after the
// wait starts it afresh.
TEST_F(FloodOnLoopback, GuessesWaitLongerAfterEachWrongOneOfTheSameAddress)
{
    PeerSettings settings = LoopbackSettings();
    settings.firstWaitMs = 500;
    settings.longestWaitMs = 2000;
    StartHost(settings);
    const std::uint32_t waits[] = {500, 1000, 2000, 2000};
    QElapsedTimer clock;
    clock.start();
    qint64 lastStart = 0;
    for (std::size_t k = 0; k < std::size(waits); ++k) {
        // Tries as fast as the host answers, a bounded number of times, until one is looked at.
        std::optional<peerwire::Message> refusal;
        qint64 start = 0;
        for (int attempt = 0; attempt < 5000; ++attempt) {
            start = clock.elapsed();
            refusal = Try(2, "guess");
            ASSERT_TRUE(refusal.has_value());
            if (refusal->reason == RefusalReason::WrongPassword)
                break;
            ASSERT_EQ(refusal->reason, RefusalReason::Waiting);
            ASSERT_GT(k, 0u); // no wait before the first wrong proof
            EXPECT_GT(refusal->waitMs, 0u);
            EXPECT_LE(refusal->waitMs, waits[k - 1]);
        }
        ASSERT_EQ(refusal->reason, RefusalReason::WrongPassword);
        EXPECT_EQ(refusal->waitMs, waits[k]);
        // From the start of one proof that was looked at to the answer to the next one lies
        // at least the wait that the first earned, however slow the machine.
        if (k > 0) {
            EXPECT_GE(clock.elapsed() - lastStart, waits[k - 1]);
        }
        lastStart = start;
        // Another machine is not held up.
        RawPeer other;
        ASSERT_TRUE(other.Open(_host->ListenPort(), "127.0.0.3"));
        EXPECT_TRUE(other.Authenticate("musket", peerwire::Purpose::Join));
    }
    // The right password after the wait is let in, and the next wrong one waits the first wait.
    std::optional<peerwire::Message> right = Try(2, "musket");
    for (int attempt = 0; right && attempt < 5000; ++attempt) {
        ASSERT_EQ(right->reason, RefusalReason::Waiting);
        right = Try(2, "musket");
    }
    EXPECT_FALSE(right.has_value());
    const auto afresh = Try(2, "guess");
    ASSERT_TRUE(afresh.has_value());
    EXPECT_EQ(afresh->reason, RefusalReason::WrongPassword);
    EXPECT_EQ(afresh->waitMs, waits[0]);
}

// A storm of refused tries writes one line when it starts and, when the session ends, one
// summary with their number; the host is told of each one.
TEST_F(FloodOnLoopback, AStormOfRefusalsCostsTheLogALineAndASummary)
{
    PeerSettings settings = LoopbackSettings();
    settings.firstWaitMs = 60000;
    StartHost(settings);
    const int before = LogLinesWith("Network: refused 127.0.0.4");
    const int tries = 300;
    for (int i = 0; i < tries; ++i)
        ASSERT_TRUE(Try(4, "guess").has_value());
    ASSERT_TRUE(Refused("Refused a connection from 127.0.0.4", tries));
    EXPECT_EQ(RefusalsWith("127.0.0.4: wrong session password"), 1);
    EXPECT_EQ(RefusalsWith("127.0.0.4: waiting after wrong passwords"), tries - 1);
    EXPECT_EQ(LogLinesWith("Network: refused 127.0.0.4: wrong session password"), 1);
    EXPECT_EQ(LogLinesWith("Network: refused 127.0.0.4"), before + 1);
    _host->Close();
    const std::string more = "Network: refused 127.0.0.4 " + std::to_string(tries - 1) + " more times in ";
    EXPECT_EQ(LogLinesWith(more), 1);
    EXPECT_EQ(LogLinesWith(" s: waiting after wrong passwords " + std::to_string(tries - 1)), 1);
    EXPECT_EQ(LogLinesWith("Network: refused 127.0.0.4"), before + 2);
}

// What a joiner that the host turned away is told.
TEST_F(FloodOnLoopback, AJoinerTurnedAwayIsToldWhy)
{
    PeerSettings settings = LoopbackSettings();
    settings.firstWaitMs = 60000;
    StartHost(settings);
    XCPeer caller(settings);
    caller.SetPassword("guess");
    ASSERT_TRUE(caller.FindHosts(HostText()));
    EXPECT_FALSE(caller.Connect());
    EXPECT_EQ(caller.LastError().toStdString(), "The host refused the session password");
    // At once again: the host does not look at the proof before the wait is over.
    caller.SetPassword("musket");
    EXPECT_FALSE(caller.FindHosts(HostText()));
    EXPECT_TRUE(caller.HostRefused());
    EXPECT_EQ(caller.LastError().toStdString(),
              "After wrong passwords the host waits 60 s before it takes another try from this computer");

    // A silent connection holds the only slot of a machine: the next one finds no room.
    PeerSettings busy = LoopbackSettings();
    busy.maxPendingPerAddress = 1;
    StartHost(busy);
    RawPeer silent;
    ASSERT_TRUE(silent.Open(_host->ListenPort()));
    XCPeer other(busy);
    other.SetPassword("musket");
    ASSERT_TRUE(WaitFor([&] { return !other.FindHosts(HostText()); }));
    EXPECT_TRUE(other.HostRefused());
    EXPECT_EQ(other.LastError().toStdString(),
              "The host has no room for another connection now: try again in a moment");
}

} // namespace
