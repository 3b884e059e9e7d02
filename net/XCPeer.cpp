// The TCP peer transport: listening, the password handshake, the mesh of member connections,
// keep-alives, host migration and the queued delivery of events.
#include "XCPeer.h"

#include "EventLoopWait.h"
#include "Logging.h"

#include <QHostInfo>

#include <openssl/crypto.h>

#include <algorithm>

using peerwire::Message;
using peerwire::Purpose;
using peerwire::Type;

namespace {

Message Hello(Purpose purpose, const SessionKey::Nonce& nonce)
{
    Message hello;
    hello.type = Type::Hello;
    hello.applicationId = peerwire::ApplicationId;
    hello.version = peerwire::ProtocolVersion;
    hello.purpose = purpose;
    hello.nonce = nonce;
    return hello;
}

Message Typed(Type type)
{
    Message message;
    message.type = type;
    return message;
}

QString AddressText(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

XCPeer::XCPeer(const PeerSettings& settings, QObject* parent) : PeerTransport(parent), _settings(settings)
{
    connect(&_server, &QTcpServer::newConnection, this, &XCPeer::OnNewConnection);
    _tick.setInterval(std::clamp(_settings.keepAliveMs / 2, 10, 500));
    connect(&_tick, &QTimer::timeout, this, &XCPeer::Tick);
    _delivery.setSingleShot(true);
    connect(&_delivery, &QTimer::timeout, this, &XCPeer::Deliver);
}

XCPeer::~XCPeer() { Close(); }

void XCPeer::SetPlayerName(const QString& name) { _name = Utf8(name.left(79)); }

void XCPeer::SetPassword(const QString& password)
{
    OPENSSL_cleanse(_password.data(), _password.size());
    _password = Utf8(password);
}

quint16 XCPeer::ListenPort() const { return _server.isListening() ? _server.serverPort() : 0; }

void XCPeer::Fail(const QString& text)
{
    _lastError = text;
    logit_text(LogErrorAndEngine, false, SeverityWarning, 0, __FILE__, __LINE__, __func__, "Network: " + Utf8(text));
}

bool XCPeer::Listen()
{
    if (_server.isListening())
        return true;
    const QHostAddress address =
        _settings.loopbackOnly ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(QHostAddress::Any);
    _server.setMaxPendingConnections(_settings.maxConnections);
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
    Close();
    _lastError.clear();
}

bool XCPeer::Host(const QString& sessionName)
{
    const std::string password = _password;
    ResetSession();
    _password = password;
    SessionKey::Salt salt{};
    if (!SessionKey::Random(_instance) || !SessionKey::Random(salt) || !_key.Derive(_password, salt)) {
        Fail("Cannot make the session's keys");
        return false;
    }
    _isHost = true;
    if (!Listen()) {
        _isHost = false;
        return false;
    }
    _sessionName = Utf8(sessionName);
    _localId = _hostId = _highestId = 1;
    _inSession = true;
    StartTicking();
    return true;
}

bool XCPeer::FindHosts(const QString& hostText)
{
    _hosts.clear();
    QString hostName = hostText.trimmed();
    quint16 port = static_cast<quint16>(_settings.port);
    const qsizetype colon = hostName.lastIndexOf(':');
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
    WaitUntil([&] { return probe->stage == PeerLink::Stage::Closed || probe->probeAnswers >= 4; }, _settings.probeMs);
    if (probe->stage != PeerLink::Stage::Closed)
        probe->Shut(true);
    Sweep();
    if (!wasInSession)
        _tick.stop();
    _inSession = wasInSession;
    return true;
}

bool XCPeer::Connect()
{
    if (_hosts.empty()) {
        Fail("No session was found to join");
        return false;
    }
    const HostEntry entry = _hosts.front();
    const std::string password = _password;
    ResetSession();
    _password = password;
    _hosts = {entry};
    _instance = entry.instance;
    _inSession = true;
    if (!Listen()) {
        _inSession = false;
        return false;
    }
    StartTicking();
    PeerLink* join = OpenLink(entry.address, entry.port, Purpose::Join);
    WaitUntil([&] { return (_localId != 0 && _meshPending == 0) || join->stage == PeerLink::Stage::Closed; },
              _settings.connectMs);
    if (_localId == 0) {
        const QString why = _lastError;
        Close();
        Fail(why.isEmpty() ? QString("The host did not let this computer join") : why);
        return false;
    }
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
    if (static_cast<std::size_t>(message.size()) + 64 > _settings.frameCap) {
        Fail("Message too long to send");
        return false;
    }
    Message data = Typed(Type::Data);
    data.id = _localId;
    data.target = target;
    data.payload.assign(message.begin(), message.end());
    if (target != AllPlayers) {
        PeerLink* link = MemberLink(target);
        if (link == nullptr) {
            Fail(QString("No player %1 in the session").arg(target));
            return false;
        }
        return link->SendSealed(data);
    }
    bool sent = true;
    for (const auto& link : _links)
        if (link->stage == PeerLink::Stage::Member)
            sent = link->SendSealed(data) && sent;
    return sent;
}

void XCPeer::Close()
{
    for (const auto& link : _links) {
        if (link->stage == PeerLink::Stage::Member || link->stage == PeerLink::Stage::Keyed)
            link->SendSealed(Typed(Type::Bye));
        link->Shut(true);
    }
    _links.clear();
    _events.clear();
    _hosts.clear();
    _announced.clear();
    _server.close();
    _tick.stop();
    _delivery.stop();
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
    auto* socket = new QTcpSocket(this);
    _links.push_back(std::make_unique<PeerLink>(socket, true, purpose, _settings.handshakeCap));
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
    connect(socket, &QTcpSocket::disconnected, this, [this, link] { OnDisconnected(link); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, link] { OnDisconnected(link); });
}

int XCPeer::PendingCount() const
{
    return static_cast<int>(std::count_if(_links.begin(), _links.end(), [](const auto& link) {
        return !link->Outgoing() && link->stage != PeerLink::Stage::Member && link->stage != PeerLink::Stage::Closed;
    }));
}

void XCPeer::OnNewConnection()
{
    while (_server.hasPendingConnections()) {
        QTcpSocket* socket = _server.nextPendingConnection();
        const char* why = nullptr;
        if (!_inSession)
            why = "not in a session";
        else if (static_cast<int>(_links.size()) >= _settings.maxConnections)
            why = "too many connections";
        else if (PendingCount() >= _settings.maxPendingConnections)
            why = "too many connections still in their handshake";
        if (why != nullptr) {
            const QString text = QString("refused connection from %1: %2").arg(AddressText(socket->peerAddress()), why);
            Fail(text);
            Post({Event::Kind::Refused, 0, text, {}, false});
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setParent(this);
        _links.push_back(std::make_unique<PeerLink>(socket, false, Purpose::Probe, _settings.handshakeCap));
        Watch(_links.back().get());
        if (socket->bytesAvailable() > 0)
            OnReadable(_links.back().get());
    }
}

void XCPeer::OnConnected(PeerLink* link)
{
    const int hellos = link->purpose == Purpose::Probe ? 4 : 1;
    for (int i = 0; i < hellos; ++i) {
        if (!SessionKey::Random(link->ownNonce)) {
            Refuse(*link, "no random numbers");
            return;
        }
        link->SendPlain(Hello(link->purpose, link->ownNonce));
    }
}

void XCPeer::OnReadable(PeerLink* link)
{
    Message message;
    std::string why;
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
    Sweep();
}

void XCPeer::OnDisconnected(PeerLink* link)
{
    if (link->stage == PeerLink::Stage::Closed)
        return;
    // Bytes may still wait in the socket: read them first, so nothing sent before the end is lost.
    OnReadable(link);
    if (link->stage == PeerLink::Stage::Closed)
        return;
    if (link->HasPartialFrame())
        Refuse(*link, "truncated frame");
    else
        Lose(*link, false);
    Sweep();
}

bool XCPeer::Handle(PeerLink& link, const Message& message)
{
    switch (link.stage) {
    case PeerLink::Stage::Greeting: return HandleGreeting(link, message);
    case PeerLink::Stage::Proving: return HandleProving(link, message);
    case PeerLink::Stage::Keyed: return HandleKeyed(link, message);
    case PeerLink::Stage::Member: return HandleMember(link, message);
    case PeerLink::Stage::Closed: break;
    }
    return false;
}

bool XCPeer::HandleGreeting(PeerLink& link, const Message& message)
{
    if (!link.Outgoing())
        return AnswerHello(link, message);
    if (link.purpose == Purpose::Probe && message.type == Type::ProbeAnswer) {
        ++link.probeAnswers;
        HostEntry entry{link.Socket()->peerAddress(), link.Socket()->peerPort(), message.instance,
                        FromUtf8(message.name)};
        std::erase_if(_hosts, [&](const HostEntry& known) { return known.instance == entry.instance; });
        _hosts.insert(_hosts.begin(), entry);
        return true;
    }
    return AnswerChallenge(link, message);
}

bool XCPeer::AnswerHello(PeerLink& link, const Message& message)
{
    if (message.type != Type::Hello) {
        Refuse(link, "unexpected frame before the hello");
        return false;
    }
    if (message.applicationId != peerwire::ApplicationId || message.version != peerwire::ProtocolVersion) {
        Refuse(link, "not a peer of this program or of this version");
        return false;
    }
    if (message.purpose == Purpose::Probe) {
        if (!_isHost) {
            Lose(link, true);
            return false;
        }
        Message answer = Typed(Type::ProbeAnswer);
        answer.instance = _instance;
        answer.name = _sessionName;
        return link.SendPlain(answer);
    }
    if (message.purpose == Purpose::Join && !_isHost) {
        Refuse(link, "join asked of a peer that does not host");
        return false;
    }
    if (!_key.IsSet() || !SessionKey::Random(link.ownNonce)) {
        Refuse(link, "no session keys");
        return false;
    }
    link.purpose = message.purpose;
    link.peerNonce = message.nonce;
    Message challenge = Typed(Type::Challenge);
    challenge.instance = _instance;
    challenge.salt = _key.SessionSalt();
    challenge.nonce = link.ownNonce;
    link.stage = PeerLink::Stage::Proving;
    return link.SendPlain(challenge);
}

bool XCPeer::AnswerChallenge(PeerLink& link, const Message& message)
{
    if (message.type != Type::Challenge) {
        Refuse(link, "unexpected frame before the challenge");
        return false;
    }
    if (message.instance != _instance) {
        Refuse(link, "challenge of another session");
        return false;
    }
    if (link.purpose == Purpose::Join && (!_key.IsSet() || _key.SessionSalt() != message.salt) &&
        !_key.Derive(_password, message.salt)) {
        Refuse(link, "cannot derive the session key");
        return false;
    }
    if (!_key.IsSet() || _key.SessionSalt() != message.salt) {
        Refuse(link, "challenge with another session's salt");
        return false;
    }
    link.peerNonce = message.nonce;
    const auto proof = _key.ClientProof(_instance, link.ownNonce, link.peerNonce);
    if (!proof) {
        Refuse(link, "cannot make the proof");
        return false;
    }
    Message answer = Typed(Type::Proof);
    answer.proof = *proof;
    link.stage = PeerLink::Stage::Proving;
    return link.SendPlain(answer);
}

bool XCPeer::HandleProving(PeerLink& link, const Message& message)
{
    const bool incoming = !link.Outgoing();
    if (message.type != (incoming ? Type::Proof : Type::Accepted)) {
        Refuse(link, "unexpected frame in the handshake");
        return false;
    }
    const SessionKey::Nonce& clientNonce = incoming ? link.peerNonce : link.ownNonce;
    const SessionKey::Nonce& serverNonce = incoming ? link.ownNonce : link.peerNonce;
    const auto expected = incoming ? _key.ClientProof(_instance, clientNonce, serverNonce)
                                   : _key.ServerProof(_instance, clientNonce, serverNonce);
    if (!expected || !SessionKey::SameProof(*expected, message.proof)) {
        if (!incoming)
            _lastError = "The host refused the session password";
        Refuse(link, incoming ? "wrong session password" : "the host did not prove the session password");
        return false;
    }
    if (incoming) {
        const auto proof = _key.ServerProof(_instance, clientNonce, serverNonce);
        Message accepted = Typed(Type::Accepted);
        if (proof)
            accepted.proof = *proof;
        if (!proof || !link.SendPlain(accepted)) {
            Refuse(link, "cannot accept");
            return false;
        }
    }
    if (!KeyLink(link, !incoming))
        return false;
    link.stage = PeerLink::Stage::Keyed;
    if (incoming)
        return true;
    Message hello = Typed(link.purpose == Purpose::Join ? Type::Join : Type::MeshHello);
    hello.id = _localId;
    hello.name = _name;
    hello.port = ListenPort();
    return link.SendSealed(hello);
}

bool XCPeer::KeyLink(PeerLink& link, bool asClient)
{
    const SessionKey::Nonce& clientNonce = asClient ? link.ownNonce : link.peerNonce;
    const SessionKey::Nonce& serverNonce = asClient ? link.peerNonce : link.ownNonce;
    const auto toServer = _key.ClientToServerKey(clientNonce, serverNonce);
    const auto toClient = _key.ServerToClientKey(clientNonce, serverNonce);
    if (!toServer || !toClient) {
        Refuse(link, "cannot derive the connection keys");
        return false;
    }
    if (asClient)
        link.Key(*toServer, *toClient, _settings.frameCap);
    else
        link.Key(*toClient, *toServer, _settings.frameCap);
    return true;
}

bool XCPeer::HandleKeyed(PeerLink& link, const Message& message)
{
    if (!link.Outgoing() && link.purpose == Purpose::Join && message.type == Type::Join)
        return AcceptJoin(link, message);
    if (!link.Outgoing() && link.purpose == Purpose::Mesh && message.type == Type::MeshHello)
        return AcceptMeshHello(link, message);
    if (link.Outgoing() && link.purpose == Purpose::Join && message.type == Type::Welcome)
        return AcceptWelcome(link, message);
    if (link.Outgoing() && link.purpose == Purpose::Mesh && message.type == Type::MeshAccept) {
        if (message.id != link.expectedId || MemberLink(message.id) != nullptr) {
            Refuse(link, "forged sender: a peer answered for another player id");
            return false;
        }
        --_meshPending;
        Admit(link, message.id, FromUtf8(message.name));
        return true;
    }
    if (message.type == Type::KeepAlive)
        return true;
    Refuse(link, "unexpected frame before joining");
    return false;
}

bool XCPeer::AcceptJoin(PeerLink& link, const Message& message)
{
    if (!_isHost) {
        Refuse(link, "join asked of a peer that does not host");
        return false;
    }
    const PlayerId id = ++_highestId;
    Message added = Typed(Type::PlayerAdded);
    added.id = id;
    added.name = message.name;
    Message welcome = Typed(Type::Welcome);
    welcome.id = id;
    welcome.hostId = _localId;
    welcome.name = _name;
    for (const auto& member : _links) {
        if (member->stage != PeerLink::Stage::Member)
            continue;
        member->SendSealed(added);
        welcome.peers.push_back(
            {member->id, Utf8(member->name), Utf8(AddressText(member->Socket()->peerAddress())), member->listenPort});
    }
    link.listenPort = message.port;
    if (!link.SendSealed(welcome)) {
        Refuse(link, "cannot welcome");
        return false;
    }
    Admit(link, id, FromUtf8(message.name));
    return true;
}

bool XCPeer::AcceptWelcome(PeerLink& link, const Message& message)
{
    if (message.id == message.hostId) {
        Refuse(link, "welcome with the host's own id");
        return false;
    }
    _localId = message.id;
    _hostId = message.hostId;
    _highestId = std::max(message.id, message.hostId);
    Admit(link, message.hostId, FromUtf8(message.name));
    for (const peerwire::PeerEntry& peer : message.peers) {
        _highestId = std::max(_highestId, peer.id);
        const QHostAddress address(FromUtf8(peer.address));
        if (peer.id == _localId || peer.id == _hostId || address.isNull())
            continue;
        PeerLink* mesh = OpenLink(address, peer.port, Purpose::Mesh);
        mesh->expectedId = peer.id;
        ++_meshPending;
    }
    return true;
}

bool XCPeer::AcceptMeshHello(PeerLink& link, const Message& message)
{
    if (message.id == _localId || message.id == _hostId || MemberLink(message.id) != nullptr) {
        Refuse(link, "forged sender: mesh hello with a player id already in use");
        return false;
    }
    link.listenPort = message.port;
    const auto announced = _announced.find(message.id);
    if (announced != _announced.end()) {
        const QString name = announced->second;
        AdmitMesh(link, message.id, name);
        return true;
    }
    if (_isHost) {
        Refuse(link, "forged sender: mesh hello with a player id the host never gave");
        return false;
    }
    link.claimedId = message.id; // the host's announcement may still be on its way
    return true;
}

void XCPeer::AdmitMesh(PeerLink& link, PlayerId id, const QString& name)
{
    Message accept = Typed(Type::MeshAccept);
    accept.id = _localId;
    accept.name = _name;
    _announced.erase(id);
    if (!link.SendSealed(accept)) {
        Refuse(link, "cannot accept the mesh connection");
        return;
    }
    Admit(link, id, name);
}

void XCPeer::Admit(PeerLink& link, PlayerId id, const QString& name)
{
    link.id = id;
    link.name = name;
    link.stage = PeerLink::Stage::Member;
    _highestId = std::max(_highestId, id);
    Post({Event::Kind::Joined, id, name, {}, false});
}

bool XCPeer::HandleMember(PeerLink& link, const Message& message)
{
    switch (message.type) {
    case Type::Data:
        if (message.id != link.id) {
            Refuse(link, "forged sender id in a message");
            return false;
        }
        if (message.target != AllPlayers && message.target != _localId) {
            Refuse(link, "message addressed to another player");
            return false;
        }
        Post({Event::Kind::Message,
              link.id,
              {},
              QByteArray(reinterpret_cast<const char*>(message.payload.data()),
                         static_cast<qsizetype>(message.payload.size())),
              false});
        return true;
    case Type::KeepAlive: return true;
    case Type::Bye: Lose(link, true); return false;
    case Type::PlayerAdded:
        if (link.id != _hostId || _isHost) {
            Refuse(link, "player announcement from a peer that does not host");
            return false;
        }
        if (message.id == _localId || MemberLink(message.id) != nullptr) {
            Refuse(link, "announcement of a player id already in use");
            return false;
        }
        _announced[message.id] = FromUtf8(message.name);
        _highestId = std::max(_highestId, message.id);
        for (const auto& pending : _links)
            if (pending->stage == PeerLink::Stage::Keyed && pending->claimedId == message.id)
                AdmitMesh(*pending, message.id, FromUtf8(message.name));
        return true;
    default: Refuse(link, "unexpected frame from a member"); return false;
    }
}

void XCPeer::Refuse(PeerLink& link, const std::string& why)
{
    if (link.stage == PeerLink::Stage::Closed)
        return;
    const QString address = link.Socket() != nullptr ? AddressText(link.Socket()->peerAddress()) : QString("?");
    const QString text = QString("refused %1 (player %2): %3").arg(address).arg(link.id).arg(FromUtf8(why));
    logit_text(LogErrorAndEngine, false, SeverityWarning, 0, __FILE__, __LINE__, __func__, "Network: " + Utf8(text));
    Post({Event::Kind::Refused, link.id, text, {}, false});
    Lose(link, false);
}

void XCPeer::Lose(PeerLink& link, bool graceful)
{
    if (link.stage == PeerLink::Stage::Closed)
        return;
    const bool wasMember = link.stage == PeerLink::Stage::Member;
    if (link.Outgoing() && link.purpose == Purpose::Mesh && !wasMember && link.expectedId != 0)
        --_meshPending;
    link.Shut(graceful);
    if (!wasMember)
        return;
    Post({Event::Kind::Left, link.id, link.name, {}, false});
    if (link.id != _hostId)
        return;
    // The oldest remaining member hosts next: every peer reaches the same answer alone.
    PlayerId next = _localId;
    for (const auto& member : _links)
        if (member->stage == PeerLink::Stage::Member)
            next = std::min(next, member->id);
    _hostId = next;
    _isHost = next == _localId;
    Post({Event::Kind::Migrated, next, {}, {}, _isHost});
}

void XCPeer::Sweep()
{
    // Inside a synchronous call its own connection must outlive the wait.
    if (_syncDepth > 0)
        return;
    std::erase_if(_links, [](const auto& link) { return link->stage == PeerLink::Stage::Closed; });
}

void XCPeer::StartTicking()
{
    _tick.start();
    _sinceTick.start();
}

void XCPeer::Tick()
{
    // A long gap between ticks means this computer's own loop stood still (a long load on the
    // GUI thread): what the peers sent meanwhile waits unread, so their silence does not count.
    const bool stalled = _sinceTick.elapsed() > 4 * _tick.interval() + 200;
    _sinceTick.restart();
    for (const auto& link : _links) {
        if (stalled)
            link->Forgive();
        if (link->stage == PeerLink::Stage::Closed)
            continue;
        if (link->stage != PeerLink::Stage::Member) {
            if (link->SinceOpened() > _settings.handshakeMs)
                Refuse(*link, "handshake timed out");
        } else if (link->SinceHeard() > _settings.timeoutMs) {
            logit_text(LogErrorAndEngine, false, SeverityWarning, 0, __FILE__, __LINE__, __func__,
                       "Network: lost player " + std::to_string(link->id) + ": no sign of life");
            Lose(*link, false);
        } else if (link->SinceSent() >= _settings.keepAliveMs) {
            link->SendSealed(Typed(Type::KeepAlive));
        }
    }
    Sweep();
}

PeerLink* XCPeer::MemberLink(PlayerId id) const
{
    for (const auto& link : _links)
        if (link->stage == PeerLink::Stage::Member && link->id == id)
            return link.get();
    return nullptr;
}

void XCPeer::Post(Event event)
{
    if (!_inSession)
        return;
    _events.push_back(std::move(event));
    if (_syncDepth == 0)
        _delivery.start(0);
}

void XCPeer::Deliver()
{
    while (!_events.empty() && _syncDepth == 0 && _inSession) {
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
    ++_syncDepth;
    const bool reached = RunEventsUntil(done, milliseconds);
    --_syncDepth;
    return reached;
}
