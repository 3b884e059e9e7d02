// A peer transport that runs in one process over a FakeSession: the same events, in the same
// order, queued the same way as the TCP transport's, for the tests of the layers above it.
#pragma once

#include "FakeSession.h"
#include "PeerTransport.h"

#include <QTimer>

#include <deque>
#include <functional>

class FakeTransport : public PeerTransport {
    Q_OBJECT
public:
    explicit FakeTransport(FakeSession& session, QObject* parent = nullptr);
    ~FakeTransport() override;

    void SetPlayerName(const QString& name) override { _name = name; }
    void SetPassword(const QString& password) override { _password = password; }
    // The password every joiner must give (empty: any); set on the host before Host.
    bool Host(const QString& sessionName) override;
    bool FindHosts(const QString& hostText) override;
    bool Connect() override;
    bool Send(PlayerId target, const QByteArray& message) override;
    void Close() override;

    PlayerId LocalPlayerId() const override { return _id; }
    PlayerId HostPlayerId() const override { return _session.HostId(); }
    bool IsHost() const override { return _id != 0 && _session.HostId() == _id; }
    QString LastError() const override { return _lastError; }
    bool HostRefused() const override { return _hostRefused; }
    const QString& Name() const { return _name; }
    // Every message this transport sent, with its target, for tests that look at traffic.
    struct Sent {
        PlayerId target;
        QByteArray message;
    };
    const std::vector<Sent>& SentMessages() const { return _sent; }

private:
    friend class FakeSession;
    void Queue(std::function<void()> event);
    void Flush();

    FakeSession& _session;
    QString _name;
    QString _password;
    QString _hostPassword;
    PlayerId _id = 0;
    bool _found = false;
    QString _lastError;
    bool _hostRefused = false;
    std::deque<std::function<void()>> _queue;
    QTimer _delivery;
    std::vector<Sent> _sent;
};
