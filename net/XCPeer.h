// The peer transport over TCP: every peer listens, a joiner proves the session password to the
// host and then to every other peer (a full mesh), and every frame after that is sealed with
// the connection's keys. Connections in their handshake pass a gate (a short limit for the
// first frame, a few slots per address, a growing wait after wrong passwords); refusals reach
// the log as summaries. Players are told of joins, departures and host migrations as queued
// events on the thread the transport lives on. Its work is spread over XCPeer.cpp (session,
// sockets, handshake, timing) and XCPeerMembers.cpp (joins, the mesh, members' frames).
#pragma once

#include "PeerGate.h"
#include "PeerLink.h"
#include "PeerSettings.h"
#include "PeerTransport.h"
#include "RefusalLog.h"
#include "SessionKey.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>

#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class XCPeer : public PeerTransport {
    Q_OBJECT
public:
    // An answer to FindHosts.
    struct HostEntry {
        QHostAddress address;
        quint16 port = 0;
        SessionKey::Instance instance{};
        QString sessionName;
    };

    explicit XCPeer(const PeerSettings& settings = PeerSettings{}, QObject* parent = nullptr);
    ~XCPeer() override;

    void SetPlayerName(const QString& name) override;
    void SetPassword(const QString& password) override;
    bool Host(const QString& sessionName) override;
    bool FindHosts(const QString& hostText) override;
    bool Connect() override;
    bool Send(PlayerId target, const QByteArray& message) override;
    void Close() override;

    PlayerId LocalPlayerId() const override { return _localId; }
    PlayerId HostPlayerId() const override { return _hostId; }
    bool IsHost() const override { return _isHost; }
    QString LastError() const override { return _lastError; }
    bool HostRefused() const override { return _hostRefused; }

    const std::vector<HostEntry>& HostList() const { return _hosts; }
    // The port this peer listens on (0 before Host or Connect).
    quint16 ListenPort() const;

private:
    struct Event {
        enum class Kind { Message, Joined, Left, Migrated, Refused } kind;
        PlayerId id = 0;
        QString name;
        QByteArray data;
        bool isHost = false;
    };

    bool Listen();
    void OnNewConnection();
    void TurnAwaySocket(QTcpSocket* socket, const peerwire::Message& refusal);
    PeerLink* OpenLink(const QHostAddress& address, quint16 port, peerwire::Purpose purpose);
    void Watch(PeerLink* link);
    void OnReadable(PeerLink* link);
    void ReadAll(PeerLink* link);
    void OnConnected(PeerLink* link);
    void OnDisconnected(PeerLink* link);
    bool Handle(PeerLink& link, const peerwire::Message& message);
    bool HandleHandshake(PeerLink& link, const peerwire::Message& message);
    bool Keyed(PeerLink& link, const PeerHandshake::Keys& keys);
    void AddHost(PeerLink& link, const peerwire::Message& answer);
    void TurnedAway(const peerwire::Message& refusal);
    PeerHandshake::Session HandshakeSession();
    bool HandleKeyed(PeerLink& link, const peerwire::Message& message);
    bool HandleMember(PeerLink& link, const peerwire::Message& message);
    bool AcceptJoin(PeerLink& link, const peerwire::Message& message);
    bool AcceptWelcome(PeerLink& link, const peerwire::Message& message);
    bool AcceptMeshHello(PeerLink& link, const peerwire::Message& message);
    bool AcceptMeshAccept(PeerLink& link, const peerwire::Message& message);
    bool AcceptPlayerAdded(PeerLink& link, const peerwire::Message& message);
    bool DeliverData(PeerLink& link, const peerwire::Message& message);
    void AdmitMesh(PeerLink& link, PlayerId id, const QString& name);
    void Admit(PeerLink& link, PlayerId id, const QString& name);
    // Refuses the connection; gracefully, a frame written just before still reaches the peer.
    void Refuse(PeerLink& link, const std::string& why, bool graceful = false);
    void TurnAway(PeerLink& link, peerwire::RefusalReason reason, std::int64_t waitMs, const std::string& why);
    void NoteRefusal(const QString& address, PlayerId id, const std::string& why);
    void Log(const std::string& text);
    void Lose(PeerLink& link, bool graceful);
    void Sweep();
    void StartTicking();
    void Tick();
    void ExpireHandshakes(bool stalled);
    bool InGate(const PeerLink& link) const;
    PeerLink* MemberLink(PlayerId id) const;
    PeerLink* LinkOf(std::uint64_t handle) const;
    void Post(Event event);
    void Deliver();
    bool WaitUntil(const std::function<bool()>& done, int milliseconds);
    void Fail(const QString& text);
    void ResetSession();
    std::int64_t Now() const { return _clock.elapsed(); }

    PeerSettings _settings;
    QElapsedTimer _clock;
    PeerGate _gate;
    RefusalLog _refusalLog;
    std::uint64_t _nextHandle = 0;
    QTcpServer _server;
    QTimer _tick;
    QElapsedTimer _sinceTick;
    QTimer _delivery;
    std::list<std::unique_ptr<PeerLink>> _links;
    std::deque<Event> _events;
    std::vector<HostEntry> _hosts;
    std::map<PlayerId, QString> _announced;
    std::string _name;
    std::string _password;
    SessionKey _key;
    SessionKey::Instance _instance{};
    std::string _sessionName;
    HostEntry _joining;
    PlayerId _localId = 0;
    PlayerId _hostId = 0;
    PlayerId _highestId = 0;
    bool _isHost = false;
    bool _inSession = false;
    int _syncDepth = 0;
    bool _ticking = false;
    int _meshPending = 0;
    QString _lastError;
    bool _hostRefused = false;
};
