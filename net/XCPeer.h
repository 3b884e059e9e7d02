// The peer transport over TCP: every peer listens, a joiner proves the session password to the
// host and then to every other peer (a full mesh), and every frame after that is sealed with
// the connection's keys. Players are told of joins, departures and host migrations as queued
// events on the thread the transport lives on.
#pragma once

#include "PeerLink.h"
#include "PeerSettings.h"
#include "PeerTransport.h"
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

    const std::vector<HostEntry>& HostList() const { return _hosts; }
    // The port this peer listens on (0 before Host or Connect).
    quint16 ListenPort() const;

signals:
    // A connection or frame was refused (also written to the log); queued like the other
    // events, so a handler may close the transport.
    void refused(const QString& reason);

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
    PeerLink* OpenLink(const QHostAddress& address, quint16 port, peerwire::Purpose purpose);
    void Watch(PeerLink* link);
    void OnReadable(PeerLink* link);
    void OnConnected(PeerLink* link);
    void OnDisconnected(PeerLink* link);
    bool Handle(PeerLink& link, const peerwire::Message& message);
    bool HandleGreeting(PeerLink& link, const peerwire::Message& message);
    bool HandleProving(PeerLink& link, const peerwire::Message& message);
    bool HandleKeyed(PeerLink& link, const peerwire::Message& message);
    bool HandleMember(PeerLink& link, const peerwire::Message& message);
    bool AnswerHello(PeerLink& link, const peerwire::Message& message);
    bool AnswerChallenge(PeerLink& link, const peerwire::Message& message);
    bool AcceptJoin(PeerLink& link, const peerwire::Message& message);
    bool AcceptWelcome(PeerLink& link, const peerwire::Message& message);
    bool AcceptMeshHello(PeerLink& link, const peerwire::Message& message);
    void AdmitMesh(PeerLink& link, PlayerId id, const QString& name);
    void Admit(PeerLink& link, PlayerId id, const QString& name);
    bool KeyLink(PeerLink& link, bool asClient);
    void Refuse(PeerLink& link, const std::string& why);
    void Lose(PeerLink& link, bool graceful);
    void Sweep();
    void StartTicking();
    void Tick();
    PeerLink* MemberLink(PlayerId id) const;
    int PendingCount() const;
    void Post(Event event);
    void Deliver();
    bool WaitUntil(const std::function<bool()>& done, int milliseconds);
    void Fail(const QString& text);
    void ResetSession();

    PeerSettings _settings;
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
    int _meshPending = 0;
    QString _lastError;
};
