// What the network tests share: the Qt application of the test process, waiting on its event
// loop with a bound, the transport settings for loopback, and a recorder of transport events.
#pragma once

#include "PeerSettings.h"
#include "PeerTransport.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <string>
#include <vector>

// Makes the application object on first use.
void EnsureApplication();
// Runs the event loop until done answers true or the time is up; answers done's last answer.
// The bound is generous: it only stops a test that would hang.
bool WaitFor(const std::function<bool()>& done, int milliseconds = 30000);
// Settings for peers on 127.0.0.1 with system-chosen ports and limits that hold under load.
PeerSettings LoopbackSettings();
// A port that nothing listens on at the moment.
quint16 UnusedPort();

// Every event of one transport, in order, as texts such as "joined 2 Bob", "left 1 Ann",
// "migrated 2 host", "message 3" (messages also kept whole).
class EventRecorder {
public:
    explicit EventRecorder(PeerTransport& transport);
    const std::vector<std::string>& Events() const { return _events; }
    int Count(const std::string& event) const;
    // Position of the first event equal to text, or -1.
    int IndexOf(const std::string& event) const;
    struct Received {
        std::uint32_t sender;
        QByteArray message;
    };
    const std::vector<Received>& Messages() const { return _messages; }

private:
    std::vector<std::string> _events;
    std::vector<Received> _messages;
};
