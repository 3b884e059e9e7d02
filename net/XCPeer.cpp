// The TCP peer transport: the session, listening and calling, the gate and the handshake of
// each connection, keep-alives and time-outs, and the queued delivery of events.
#include "XCPeer.h"

#include "EventLoopWait.h"
#include "Logging.h"
#include "PeerText.h"

#include <QHostInfo>

#include <openssl/crypto.h>

#include <algorithm>

using peerwire::Message;
using peerwire::Purpose;
using peerwire::RefusalReason;
using peerwire::Type;
using peerwire::Typed;

namespace {

Message RefusalFrame(RefusalReason reason, std::int64_t waitMs)
{
    Message refusal = Typed(Type::Refused);
    refusal.reason = reason;
    // A negative wait goes out as 0 and one too long for the 32-bit field as 4294967295; a bare
    // cast would wrap both to a misleading number.
    refusal.waitMs = static_cast<std::uint32_t>(std::clamp<std::int64_t>(waitMs, 0, 0xFFFFFFFF));
    return refusal;
}

// Where the gate counts a connection from: its IPv4 address, or the /64 network of an IPv6
// one, since one machine or home usually holds a whole /64.
QString GateAddress(const QHostAddress& address)
{
    // An IPv4 caller on a dual-stack socket can show up as an IPv4-mapped IPv6 address. Its first
    // eight bytes are zero, so without this test such callers would be counted as one /64 network.
    bool isV4 = false;
    address.toIPv4Address(&isV4);
    if (isV4 || address.protocol() != QAbstractSocket::IPv6Protocol)
        return AddressText(address);
    Q_IPV6ADDR network = address.toIPv6Address();
    std::fill(std::begin(network.c) + 8, std::end(network.c), quint8{0});
    return QHostAddress(network).toString() + "/64";
}

PeerGate::Limits GateLimits(const PeerSettings& settings)
{
    PeerGate::Limits limits;
    limits.pending = settings.maxPendingConnections;
    limits.pendingPerAddress = settings.maxPendingPerAddress;
    limits.firstFrameMs = settings.firstFrameMs;
    limits.handshakeMs = settings.handshakeMs;
    limits.firstWaitMs = settings.firstWaitMs;
    limits.longestWaitMs = settings.longestWaitMs;
    return limits;
}

// What the joiner is told when the host turned it away.
QString TurnedAwayText(const Message& refusal)
{
    switch (refusal.reason) {
    case RefusalReason::WrongPassword: return "The host refused the session password";
    case RefusalReason::Waiting:
        // Rounded up to whole seconds, so the player is not told to come back too early: 1 ms
        // reads as 1 s, 1500 ms as 2 s.
        return QString("After wrong passwords the host waits %1 s before it takes another try from this computer")
            .arg((refusal.waitMs + 999) / 1000);
    case RefusalReason::Busy: break;
    }
    return "The host has no room for another connection now: try again in a moment";
}

} // namespace

XCPeer::XCPeer(const PeerSettings& settings, QObject* parent)
    : PeerTransport(parent), _settings(settings), _gate(GateLimits(settings))
{
    // Now() counts from here. Close does not restart the clock, so times stay in order across
    // sessions.
    _clock.start();
    connect(&_server, &QTcpServer::newConnection, this, &XCPeer::OnNewConnection);
    // Twice per keep-alive period, but within 10 to 500 ms: a keep-alive of 600 ms ticks each 300
    // ms, one of 3000 ms each 500 ms.
    _tick.setInterval(std::clamp(_settings.keepAliveMs / 2, 10, 500));
    connect(&_tick, &QTimer::timeout, this, &XCPeer::Tick);
    // Started with 0 ms, it fires on the next turn of the event loop, so a listener's slot does
    // not run inside the socket handler that queued the event.
    _delivery.setSingleShot(true);
    connect(&_delivery, &QTimer::timeout, this, &XCPeer::Deliver);
}

XCPeer::~XCPeer() { Close(); }

// The cut counts UTF-16 units, not bytes: 79 accented letters of two bytes each still give 158
// bytes of UTF-8.
void XCPeer::SetPlayerName(const QString& name) { _name = Utf8(name.left(79)); }

void XCPeer::SetPassword(const QString& password)
{
    // The old password is wiped before the assignment, which could otherwise free or shorten the
    // buffer with the old bytes still in it.
    OPENSSL_cleanse(_password.data(), _password.size());
    _password = Utf8(password);
}

quint16 XCPeer::ListenPort() const { return _server.isListening() ? _server.serverPort() : 0; }

void XCPeer::Log(const std::string& text)
{
    logit_text(LogErrorAndEngine, false, SeverityWarning, 0, __FILE__, __LINE__, __func__, "Network: " + text);
}

void XCPeer::Fail(const QString& text)
{
    // Only records and logs the failure. Undoing what was already started is left to the caller,
    // which returns false itself.
    _lastError = text;
    Log(Utf8(text));
}

bool XCPeer::Listen()
{
    if (_server.isListening())
        return true;
    const QHostAddress address =
        _settings.loopbackOnly ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(QHostAddress::Any);
    _server.setMaxPendingConnections(_settings.maxConnections);
    // The host must get the configured port, since FindHosts dials it when the text names no
    // other. Only a caller falls back to port 0, which lets the system pick a free one.
    if (_server.listen(address, static_cast<quint16>(_settings.port)))
        return true;
    // A caller may listen anywhere: its port travels with its join.
    if (!_isHost && _server.listen(address, 0))
        return true;
    Fail(QString("Cannot listen on TCP port %1: %2").arg(_settings.port).arg(_server.errorString()));
    return false;
}

void XCPeer::ResetSession()
{
    // Close leaves the last error and the refusal mark as they are, so that they can still be read
    // after a session ends; a new attempt clears them here.
    Close();
    _lastError.clear();
    _hostRefused = false;
}

bool XCPeer::Host(const QString& sessionName)
{
    // ResetSession wipes the password through Close, so it is kept aside and put back. Connect
    // does the same.
    const std::string password = _password;
    ResetSession();
    _password = password;
    if (_password.empty()) {
        Fail("A network session needs a password");
        return false;
    }
    SessionKey::Salt salt{};
    if (!SessionKey::Random(_instance) || !SessionKey::Random(salt) || !_key.Derive(_password, salt)) {
        Fail("Cannot make the session's keys");
        return false;
    }
    // Set before Listen, which lets only a peer that is not hosting take another port.
    _isHost = true;
    if (!Listen()) {
        _isHost = false;
        return false;
    }
    _sessionName = Utf8(sessionName);
    // The host is player 1. AcceptJoin counts up from _highestId, so the first joiner becomes 2.
    _localId = _hostId = _highestId = 1;
    _inSession = true;
    StartTicking();
    return true;
}

// False for a bad port, an unknown name or a host that turned the probe away. Plain silence
// returns true with an empty list, which Connect then reports.
bool XCPeer::FindHosts(const QString& hostText)
{
    _hosts.clear();
    _hostRefused = false;
    QString hostName = hostText.trimmed();
    quint16 port = static_cast<quint16>(_settings.port);
    const qsizetype colon = hostName.lastIndexOf(':');
    // Exactly one colon, not in first place, splits off a port: "den:4000" gives "den" and 4000. A
    // bare IPv6 address has more colons and stays whole.
    if (colon > 0 && hostName.count(':') == 1) {
        bool ok = false;
        const uint number = hostName.mid(colon + 1).toUInt(&ok);
        if (!ok || number == 0 || number > 65535) {
            Fail("Invalid port in host address " + hostText);
            return false;
        }
        port = static_cast<quint16>(number);
        hostName = hostName.left(colon);
    }
    QHostAddress address(hostName);
    if (address.isNull()) {
        // This lookup blocks the calling thread until it ends, and only the first address found is
        // tried.
        const QList<QHostAddress> found = QHostInfo::fromName(hostName).addresses();
        if (found.isEmpty()) {
            Fail("Cannot find host " + hostName);
            return false;
        }
        address = found.front();
    }
    const bool wasInSession = _inSession;
    _inSession = true; // lets the probe's connection work before a session exists
    PeerLink* probe = OpenLink(address, port, Purpose::Probe);
    // A host that is there answers all four hellos at once; on a busy machine or a slow line
    // the first answer may take a while, the others follow it.
    const auto answered = [&](int count) {
        return [probe, count] { return probe->stage == PeerLink::Stage::Closed || probe->probeAnswers >= count; };
    };
    // The probe pointer outlives both waits: WaitUntil raises _syncDepth, which keeps Sweep from
    // erasing a link that closes meanwhile. It must not be used after the Sweep below.
    WaitUntil(answered(1), _settings.connectMs);
    WaitUntil(answered(4), _settings.probeMs);
    if (probe->stage != PeerLink::Stage::Closed)
        probe->Shut(true);
    Sweep();
    if (!wasInSession)
        _tick.stop();
    _inSession = wasInSession;
    // A host that turned the probe away is there, but says no.
    return !_hostRefused;
}

bool XCPeer::Connect()
{
    if (_hosts.empty()) {
        Fail("No session was found to join");
        return false;
    }
    // Both are copies, because ResetSession empties the host list and wipes the password.
    const HostEntry entry = _hosts.front();
    const std::string password = _password;
    ResetSession();
    _password = password;
    _hosts = {entry};
    // HandshakeSession passes this on, so the join and the later mesh connections are made for the
    // host's session.
    _instance = entry.instance;
    _inSession = true;
    if (!Listen()) {
        _inSession = false;
        return false;
    }
    StartTicking();
    PeerLink* join = OpenLink(entry.address, entry.port, Purpose::Join);
    // The wait is over once the host has given an id and each mesh connection has been accepted or
    // lost, or once the join itself has closed.
    WaitUntil([&] { return (_localId != 0 && _meshPending == 0) || join->stage == PeerLink::Stage::Closed; },
              _settings.connectMs);
    // Only a missing id is a failure. If the time runs out with an id given, the player has
    // joined, and mesh connections still open may finish later.
    if (_localId == 0) {
        // Fail overwrites _lastError, so a reason already set, such as a refused password, is
        // taken out first and preferred to the general text.
        const QString why = _lastError;
        const bool refused = _hostRefused;
        Close();
        Fail(why.isEmpty() ? QString("The host did not let this computer join") : why);
        _hostRefused = refused;
        return false;
    }
    // Post does not start the delivery timer during a wait, so the events queued while joining are
    // set going here and reach the listeners after Connect has returned.
    if (!_events.empty())
        _delivery.start(0);
    return true;
}

bool XCPeer::Send(PlayerId target, const QByteArray& message)
{
    if (!_inSession || _localId == 0) {
        Fail("Not in a network session");
        return false;
    }
    // Checked before the payload is copied. With a frame cap of 1000, a message of 936 bytes
    // passes and one of 937 fails.
    if (static_cast<std::size_t>(message.size()) + 64 > _settings.frameCap) {
        Fail("Message too long to send");
        return false;
    }
    Message data = Typed(Type::Data);
    // DeliverData at the other end refuses the connection if this id is not the one it knows the
    // link by.
    data.id = _localId;
    data.target = target;
    data.payload.assign(message.begin(), message.end());
    if (target != AllPlayers) {
        // The player's own id has no link, so a message to oneself fails here too.
        PeerLink* link = MemberLink(target);
        if (link == nullptr) {
            Fail(QString("No player %1 in the session").arg(target));
            return false;
        }
        return link->SendSealed(data);
    }
    // The send stands before "&& sent", so one failed link does not keep the message from the
    // rest. With no other member the result is true.
    bool sent = true;
    for (const auto& link : _links)
        if (link->stage == PeerLink::Stage::Member)
            sent = link->SendSealed(data) && sent;
    return sent;
}

void XCPeer::Close()
{
    // The goodbye is a sealed frame, so it goes only to links that already have keys. It spares
    // the others the wait for the time-out.
    for (const auto& link : _links) {
        if (link->stage == PeerLink::Stage::Member || link->stage == PeerLink::Stage::Keyed)
            link->SendSealed(Typed(Type::Bye));
        link->Shut(true);
    }
    // Refusals still held back for a summary are written now, as the tick that would bring them
    // out stops below.
    for (const std::string& line : _refusalLog.Flush(Now()))
        Log(line);
    // This destroys the links, so a PeerLink pointer held by a caller is dead after Close.
    _links.clear();
    _events.clear();
    _hosts.clear();
    _announced.clear();
    _server.close();
    _tick.stop();
    _delivery.stop();
    // A fresh gate forgets pending slots and password waits. _nextHandle is not reset, so an old
    // handle does not come back for a new connection.
    _gate = PeerGate(GateLimits(_settings));
    _inSession = false;
    _isHost = false;
    _localId = _hostId = _highestId = 0;
    _meshPending = 0;
    _key = SessionKey();
    OPENSSL_cleanse(_password.data(), _password.size());
    _password.clear();
}

PeerLink* XCPeer::OpenLink(const QHostAddress& address, quint16 port, Purpose purpose)
{
    // Calls made from here do not pass the gate and carry handle 0; accepted connections count
    // from 1.
    auto* socket = new QTcpSocket(this);
    _links.push_back(std::make_unique<PeerLink>(socket, PeerHandshake::End::Calling, purpose, _settings.handshakeCap, 0,
                                                AddressText(address)));
    PeerLink* link = _links.back().get();
    Watch(link);
    connect(socket, &QTcpSocket::connected, this, [this, link] { OnConnected(link); });
    socket->connectToHost(address, port);
    return link;
}

void XCPeer::Watch(PeerLink* link)
{
    QTcpSocket* socket = link->Socket();
    connect(socket, &QTcpSocket::readyRead, this, [this, link] { OnReadable(link); });
    // Both signals are needed: a call that never got through reports an error without a
    // disconnect. When both come, OnDisconnected finds the link closed the second time and
    // returns.
    connect(socket, &QTcpSocket::disconnected, this, [this, link] { OnDisconnected(link); });
    // A time-out is no error of the connection: the tick's look at what waits unread ends so.
    connect(socket, &QTcpSocket::errorOccurred, this, [this, link](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::SocketTimeoutError)
            OnDisconnected(link);
    });
}

void XCPeer::OnNewConnection()
{
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (_server.hasPendingConnections()) {
        QTcpSocket* socket = _server.nextPendingConnection();
        if (!_inSession) {
            PeerLink::CloseSocket(socket, false);
            continue;
        }
        const QString address = GateAddress(socket->peerAddress());
        const std::uint64_t handle = ++_nextHandle;
        PeerGate::Admission admission;
        // This reason stands when the overall limit is reached and the gate is not even asked.
        // Connections pending in the gate do not count towards that limit: 10 links with 3 pending
        // count as 7.
        admission.why = "too many connections";
        if (static_cast<int>(_links.size()) - _gate.Pending() < _settings.maxConnections)
            admission = _gate.Open(handle, Utf8(address), Now());
        if (!admission.admitted) {
            NoteRefusal(address, 0, admission.why);
            TurnAwaySocket(socket, RefusalFrame(admission.reason, admission.waitMs));
            continue;
        }
        // The gate may admit the newcomer by giving up an older pending connection, whose link
        // must then be closed here.
        if (admission.evicted)
            if (PeerLink* victim = LinkOf(*admission.evicted))
                TurnAway(*victim, RefusalReason::Busy, 0, admission.why);
        // Qt hands the socket over as a child of the server; from now on it belongs to the
        // transport.
        socket->setParent(this);
        _links.push_back(std::make_unique<PeerLink>(socket, PeerHandshake::End::Accepting, Purpose::Probe,
                                                    _settings.handshakeCap, handle, address));
        Watch(_links.back().get());
        // Bytes that came before Watch connected the signals have announced themselves unheard,
        // and there may be no further signal for them.
        if (socket->bytesAvailable() > 0)
            OnReadable(_links.back().get());
    }
}

void XCPeer::TurnAwaySocket(QTcpSocket* socket, const Message& refusal)
{
    // No PeerLink exists yet, so the frame is written straight to the socket, which is then closed
    // gracefully to let it go out.
    const std::vector<std::uint8_t> frame = PeerStream::Plain(refusal);
    socket->write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    PeerLink::CloseSocket(socket, true, _settings.firstFrameMs);
}

void XCPeer::OnConnected(PeerLink* link)
{
    // The calling end speaks first, in plain frames, as keys exist only after the handshake.
    const PeerHandshake::Step step = link->handshake.Start();
    if (step.outcome == PeerHandshake::Outcome::Refused) {
        Refuse(*link, step.why);
        return;
    }
    for (const Message& hello : step.send)
        link->SendPlain(hello);
}

void XCPeer::OnReadable(PeerLink* link)
{
    // The link may be destroyed by Sweep, so nothing may touch it afterwards.
    ReadAll(link);
    Sweep();
}

void XCPeer::ReadAll(PeerLink* link)
{
    Message message;
    std::string why;
    // One signal may bring several frames, and handling one may close the link, so the stage is
    // looked at again before each.
    while (link->stage != PeerLink::Stage::Closed) {
        const PeerLink::Read read = link->Next(message, why);
        if (read == PeerLink::Read::Nothing)
            break;
        if (read == PeerLink::Read::Refused) {
            Refuse(*link, why);
            break;
        }
        if (!Handle(*link, message))
            break;
    }
}

void XCPeer::OnDisconnected(PeerLink* link)
{
    if (link->stage == PeerLink::Stage::Closed)
        return;
    // Bytes may still wait in the socket: read them first, so nothing sent before the end is lost.
    ReadAll(link);
    if (link->stage != PeerLink::Stage::Closed) {
        // An end in the middle of a frame is noted as a refusal; an end between frames is an
        // ordinary loss.
        if (link->HasPartialFrame())
            Refuse(*link, "truncated frame");
        else
            Lose(*link, false);
    }
    Sweep();
}

bool XCPeer::Handle(PeerLink& link, const Message& message)
{
    // The stage alone decides which frames are understood. A false result tells ReadAll to stop
    // reading this link.
    switch (link.stage) {
    case PeerLink::Stage::Greeting:
    case PeerLink::Stage::Proving: return HandleHandshake(link, message);
    case PeerLink::Stage::Keyed: return HandleKeyed(link, message);
    case PeerLink::Stage::Member: return HandleMember(link, message);
    case PeerLink::Stage::Closed: break;
    }
    return false;
}

PeerHandshake::Session XCPeer::HandshakeSession() { return {_key, _password, _instance, _isHost, _sessionName}; }

bool XCPeer::HandleHandshake(PeerLink& link, const Message& message)
{
    const bool incoming = !link.Outgoing();
    const std::string address = Utf8(link.Address());
    if (incoming) {
        _gate.Heard(link.Handle());
        // An address that gave wrong proofs has its next one looked at only after its wait.
        const std::int64_t wait = message.type == Type::Proof ? _gate.WaitLeft(address, Now()) : 0;
        // The proof is turned away before the handshake sees it, so even the right password fails
        // during the wait. Hellos are not held up, so a probe can still be answered.
        if (wait > 0) {
            TurnAway(link, RefusalReason::Waiting, wait, "waiting after wrong passwords");
            return false;
        }
    }
    const bool proving = link.stage == PeerLink::Stage::Proving;
    const PeerHandshake::Step step = link.handshake.Receive(message, HandshakeSession());
    // Replies go out before the outcome is acted on: they are plain frames, and Keyed switches the
    // link to sealed ones.
    for (const Message& reply : step.send)
        link.SendPlain(reply);
    using Outcome = PeerHandshake::Outcome;
    switch (step.outcome) {
    case Outcome::Continue:
        if (link.handshake.CurrentStage() == PeerHandshake::Stage::Proving)
            link.stage = PeerLink::Stage::Proving;
        return true;
    // The link stays open after an answer, because FindHosts waits for up to four of them.
    case Outcome::ProbeAnswered: AddHost(link, message); return true;
    case Outcome::Keyed: return Keyed(link, *step.keys);
    case Outcome::Quiet: Lose(link, true); return false;
    case Outcome::WrongPassword:
        TurnAway(link, RefusalReason::WrongPassword, _gate.WrongProof(address, Now()), step.why);
        return false;
    case Outcome::TurnedAway:
        // Comes first because it sets the _lastError that the log line uses. Lose, not Refuse,
        // follows: the other end did the refusing, so no refusal event is posted here.
        TurnedAway(message);
        Log("turned away by " + address + ": " + Utf8(_lastError));
        Lose(link, false);
        return false;
    case Outcome::Refused: break;
    }
    // Only a caller that had reached the proof blames the password. After an earlier refusal
    // Connect falls back to its general text.
    if (!incoming && proving)
        _lastError = "The host did not prove that it knows the session password";
    Refuse(link, step.why);
    return false;
}

bool XCPeer::Keyed(PeerLink& link, const PeerHandshake::Keys& keys)
{
    link.Key(keys, _settings.frameCap);
    link.stage = PeerLink::Stage::Keyed;
    if (!link.Outgoing()) {
        // The accepting end has now seen a valid proof: the slot in the gate is given back, and
        // the link waits for the caller's Join or MeshHello.
        _gate.Close(link.Handle());
        _gate.Proved(Utf8(link.Address()));
        return true;
    }
    Message hello = Typed(link.Purpose() == Purpose::Join ? Type::Join : Type::MeshHello);
    // Still 0 in a join, where the host gives the id; in a mesh hello it is the id from the
    // welcome.
    hello.id = _localId;
    hello.name = _name;
    // The listening port has to be told, since the port seen on an outgoing connection is not one
    // that others could call.
    hello.port = ListenPort();
    return link.SendSealed(hello);
}

void XCPeer::AddHost(PeerLink& link, const Message& answer)
{
    ++link.probeAnswers;
    HostEntry entry{link.Socket()->peerAddress(), link.Socket()->peerPort(), answer.instance, FromUtf8(answer.name)};
    // An earlier entry of the same session is replaced, so four answers from one host leave one
    // entry. The newest stands first, and Connect takes the first.
    std::erase_if(_hosts, [&](const HostEntry& known) { return known.instance == entry.instance; });
    _hosts.insert(_hosts.begin(), entry);
}

void XCPeer::TurnedAway(const Message& refusal)
{
    _lastError = TurnedAwayText(refusal);
    _hostRefused = true;
}

void XCPeer::TurnAway(PeerLink& link, RefusalReason reason, std::int64_t waitMs, const std::string& why)
{
    // Must be written before Refuse closes the link; the graceful close lets it still reach the
    // peer.
    link.SendPlain(RefusalFrame(reason, waitMs));
    Refuse(link, why, true);
}

void XCPeer::Refuse(PeerLink& link, const std::string& why, bool graceful)
{
    if (link.stage == PeerLink::Stage::Closed)
        return;
    // Noted while the link still has its id and before Lose queues the departure, so listeners
    // hear of the refusal first.
    NoteRefusal(link.Address(), link.id, why);
    Lose(link, graceful);
}

void XCPeer::NoteRefusal(const QString& address, PlayerId id, const std::string& why)
{
    const std::string who = id != 0 ? "player " + std::to_string(id) + " at " + Utf8(address) : Utf8(address);
    // The log may hold a line back for a later summary, but the event below is posted for each
    // refusal.
    if (const std::optional<std::string> line = _refusalLog.Note(who, why, Now()))
        Log(*line);
    const QString text = id != 0 ? QString("Refused player %1 (%2): %3").arg(id).arg(address, FromUtf8(why))
                                 : QString("Refused a connection from %1: %2").arg(address, FromUtf8(why));
    // The text travels in the event's name field, from where Deliver hands it to the refused
    // signal.
    Post({Event::Kind::Refused, id, text, {}, false});
}

void XCPeer::Sweep()
{
    // Inside a synchronous call or a tick the connections must outlive the loop over them.
    if (_syncDepth > 0 || _ticking)
        return;
    std::erase_if(_links, [](const auto& link) { return link->stage == PeerLink::Stage::Closed; });
}

void XCPeer::StartTicking()
{
    // The gap clock starts along with the timer, so the idle time before the session is not taken
    // for a stall.
    _tick.start();
    _sinceTick.start();
}

bool XCPeer::InGate(const PeerLink& link) const
{
    return !link.Outgoing() && (link.stage == PeerLink::Stage::Greeting || link.stage == PeerLink::Stage::Proving);
}

// With an interval of 500 ms, a gap of more than 4 * 500 + 200 = 2200 ms counts as a stall.
void XCPeer::Tick()
{
    // A long gap between ticks means this computer's own loop stood still (a long load on the
    // GUI thread): what the peers sent meanwhile waits unread, so their silence does not count.
    const bool stalled = _sinceTick.elapsed() > 4 * _tick.interval() + 200;
    _sinceTick.restart();
    _ticking = true;
    ExpireHandshakes(stalled);
    for (const auto& link : _links) {
        if (stalled)
            link->Forgive();
        if (link->stage == PeerLink::Stage::Closed || InGate(*link))
            continue;
        // These are outgoing handshakes and keyed links that have not joined. The gate does not
        // watch them, so they get their time limit here.
        if (link->stage != PeerLink::Stage::Member) {
            if (link->SinceOpened() > _settings.handshakeMs)
                Refuse(*link, "handshake timed out");
        } else if (link->SinceHeard() > _settings.timeoutMs) {
            Log("lost player " + std::to_string(link->id) + ": no sign of life");
            Lose(*link, false);
        } else if (link->SinceSent() >= _settings.keepAliveMs) {
            // Sent only after a pause in sending, since other frames show life as well. The
            // time-out has to be longer than the peers' keep-alive period, or quiet members would
            // be dropped.
            link->SendSealed(Typed(Type::KeepAlive));
        }
    }
    for (const std::string& line : _refusalLog.Due(Now()))
        Log(line);
    _ticking = false;
    Sweep();
}

void XCPeer::ExpireHandshakes(bool stalled)
{
    if (stalled)
        _gate.Forgive(Now());
    // What already waits at a connection whose time is up is read first: the late one may be
    // this computer's loop, not the peer.
    for (const PeerGate::Handle handle : _gate.Overdue(Now()))
        if (PeerLink* link = LinkOf(handle); link != nullptr && link->Socket() != nullptr)
            link->Socket()->waitForReadyRead(0);
    // Asked only after the reads above, which can run OnReadable at once and take a connection on
    // or out of the gate.
    for (const PeerGate::Expiry& expiry : _gate.Expired(Now()))
        if (PeerLink* link = LinkOf(expiry.handle))
            Refuse(*link, expiry.why);
}

PeerLink* XCPeer::LinkOf(std::uint64_t handle) const
{
    // Outgoing links all share handle 0, so they are left out of the search.
    for (const auto& link : _links)
        if (link->stage != PeerLink::Stage::Closed && !link->Outgoing() && link->Handle() == handle)
            return link.get();
    return nullptr;
}

void XCPeer::Post(Event event)
{
    if (!_inSession)
        return;
    // Inside a synchronous call the event only queues up; outside a session it is dropped.
    _events.push_back(std::move(event));
    if (_syncDepth == 0)
        _delivery.start(0);
}

void XCPeer::Deliver()
{
    while (!_events.empty() && _syncDepth == 0 && _inSession) {
        // Taken off the queue before the signal, because a slot may call Close, which empties the
        // queue. The loop condition is checked again after each event for the same reason.
        const Event event = std::move(_events.front());
        _events.pop_front();
        switch (event.kind) {
        case Event::Kind::Message: emit messageReceived(event.id, event.data); break;
        case Event::Kind::Joined: emit playerJoined(event.id, event.name); break;
        case Event::Kind::Left: emit playerLeft(event.id, event.name); break;
        case Event::Kind::Migrated: emit hostMigrated(event.id, event.isHost); break;
        case Event::Kind::Refused: emit refused(event.name); break;
        }
    }
}

bool XCPeer::WaitUntil(const std::function<bool()>& done, int milliseconds)
{
    // A counter, not a flag, because a handler run during the wait may start another wait. Sweep
    // and Deliver hold still until the outermost one ends.
    ++_syncDepth;
    const bool reached = RunEventsUntil(done, milliseconds);
    --_syncDepth;
    return reached;
}
