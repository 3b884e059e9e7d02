// The network tests' application, waits, loopback settings and event recorder.
#include "NetTestSupport.h"

#include "EventLoopWait.h"

#include <QCoreApplication>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QCoreApplication* application = nullptr;

class ApplicationEnvironment : public testing::Environment {
public:
    void TearDown() override
    {
        delete application;
        application = nullptr;
    }
};

[[maybe_unused]] testing::Environment* const registered = testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "vellmoor_net_tests";
    static char* argv[] = {name, nullptr};
    if (application == nullptr)
        application = new QCoreApplication(argc, argv);
}

bool WaitFor(const std::function<bool()>& done, int milliseconds)
{
    EnsureApplication();
    return RunEventsUntil(done, milliseconds);
}

PeerSettings LoopbackSettings()
{
    EnsureApplication(); // before the first transport of a fixture is made
    PeerSettings settings;
    settings.port = 0;
    settings.loopbackOnly = true;
    settings.keepAliveMs = 50;
    // Every limit holds on a small machine with every core busy: the waits of the tests end
    // when their condition holds, not when a limit runs out. A test of a limit sets its own.
    settings.timeoutMs = 15000;
    settings.firstFrameMs = 15000;
    settings.handshakeMs = 15000;
    settings.probeMs = 15000; // FindHosts returns at the fourth answer or when nobody listens
    settings.connectMs = 30000;
    return settings;
}

quint16 UnusedPort()
{
    EnsureApplication();
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

EventRecorder::EventRecorder(PeerTransport& transport)
{
    QObject::connect(&transport, &PeerTransport::playerJoined, [this](std::uint32_t id, const QString& name) {
        _events.push_back("joined " + std::to_string(id) + " " + name.toStdString());
    });
    QObject::connect(&transport, &PeerTransport::playerLeft, [this](std::uint32_t id, const QString& name) {
        _events.push_back("left " + std::to_string(id) + " " + name.toStdString());
    });
    QObject::connect(&transport, &PeerTransport::hostMigrated, [this](std::uint32_t id, bool isHost) {
        _events.push_back("migrated " + std::to_string(id) + (isHost ? " host" : " caller"));
    });
    QObject::connect(&transport, &PeerTransport::messageReceived,
                     [this](std::uint32_t sender, const QByteArray& message) {
                         _events.push_back("message " + std::to_string(sender));
                         _messages.push_back({sender, message});
                     });
}

int EventRecorder::Count(const std::string& event) const
{
    return static_cast<int>(std::count(_events.begin(), _events.end(), event));
}

int EventRecorder::IndexOf(const std::string& event) const
{
    const auto found = std::find(_events.begin(), _events.end(), event);
    return found == _events.end() ? -1 : static_cast<int>(found - _events.begin());
}
