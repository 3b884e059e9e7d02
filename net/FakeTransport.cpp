// The in-process transport: joins, departures, migrations and messages queued per receiver.
#include "FakeTransport.h"

// Connects transports within one process through the member table of a shared FakeSession. An
// event for a member is put in that member's own queue, and a zero-delay timer has Flush run it
// from the event loop, so signals are emitted after the call that caused them has returned. Host,
// or FindHosts followed by Connect, gives a non-zero _id, which marks membership until Close. The
// session is held by reference and must outlive its transports.
FakeTransport::FakeTransport(FakeSession& session, QObject* parent) : PeerTransport(parent), _session(session)
{
    _delivery.setSingleShot(true);
    connect(&_delivery, &QTimer::timeout, this, &FakeTransport::Flush);
}

// Leaving the session takes this pointer out of the member table before it dangles.
FakeTransport::~FakeTransport() { Close(); }

void FakeTransport::Queue(std::function<void()> event)
{
    _queue.push_back(std::move(event));
    _delivery.start(0);
}

void FakeTransport::Flush()
{
    // _id is tested on each turn because a handler may call Close. The event is popped before it
    // runs, so the handler may also queue more or clear the queue.
    while (!_queue.empty() && _id != 0) {
        const std::function<void()> event = std::move(_queue.front());
        _queue.pop_front();
        event();
    }
}

bool FakeTransport::Host(const QString&)
{
    Close();
    if (_session.HasHost()) {
        _lastError = "A session is already hosted";
        return false;
    }
    // Joiners are compared with this copy, so a later SetPassword on the host does not change what
    // they must give.
    _hostPassword = _password;
    _id = _session.Add(this);
    return true;
}

bool FakeTransport::FindHosts(const QString&)
{
    _found = _session.HasHost();
    return true;
}

bool FakeTransport::Connect()
{
    _hostRefused = false;
    if (!_found || !_session.HasHost()) {
        _lastError = "No session was found to join";
        return false;
    }
    FakeTransport* host = _session._members.at(_session.HostId());
    if (!host->_hostPassword.isEmpty() && host->_hostPassword != _password) {
        _lastError = "The host refused the session password";
        _hostRefused = true;
        host->Queue([host] { emit host->refused("Refused a connection: wrong session password"); });
        return false;
    }
    // Copied before Add, so the joiner is not told of itself. If 1 and 2 are present and 3 joins,
    // both hear of 3, and 3 hears of 1, then 2.
    const std::map<std::uint32_t, FakeTransport*> others = _session._members;
    _id = _session.Add(this);
    const PlayerId id = _id;
    const QString name = _name;
    for (const auto& [otherId, other] : others) {
        other->Queue([other, id, name] { emit other->playerJoined(id, name); });
        const QString otherName = other->_name;
        const PlayerId joined = otherId;
        Queue([this, joined, otherName] { emit playerJoined(joined, otherName); });
    }
    return true;
}

bool FakeTransport::Send(PlayerId target, const QByteArray& message)
{
    if (_id == 0) {
        _lastError = "Not in a network session";
        return false;
    }
    _sent.push_back({target, message});
    const PlayerId sender = _id;
    // A message to all succeeds even when nobody else is there; one to the sender's own id finds
    // no receiver and fails.
    bool delivered = target == AllPlayers;
    for (const auto& [id, member] : _session._members) {
        if (id == _id || (target != AllPlayers && id != target))
            continue;
        member->Queue([member, sender, message] { emit member->messageReceived(sender, message); });
        delivered = true;
    }
    if (!delivered)
        _lastError = QString("No player %1 in the session").arg(target);
    return delivered;
}

void FakeTransport::Close()
{
    if (_id == 0)
        return;
    const PlayerId id = _id;
    const QString name = _name;
    // Must be read before Remove, which passes the host id on. When host 1 leaves 2 and 3 behind,
    // both get playerLeft first, then hostMigrated with 2.
    const bool wasHost = IsHost();
    _session.Remove(id);
    _id = 0;
    _queue.clear();
    _delivery.stop();
    for (const auto& [otherId, other] : _session._members) {
        other->Queue([other, id, name] { emit other->playerLeft(id, name); });
        if (wasHost) {
            const PlayerId next = _session.HostId();
            other->Queue([other, next] { emit other->hostMigrated(next, other->_id == next); });
        }
    }
}
