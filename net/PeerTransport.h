// The small interface of a peer session that the multi-player layers use: host, find and join
// a session, send text messages to one player or to all, and the player and host events.
// The TCP transport and the in-process fake of the tests both stand behind it.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>

class PeerTransport : public QObject {
    Q_OBJECT
public:
    using PlayerId = std::uint32_t;
    // As a target: every other player of the session.
    static constexpr PlayerId AllPlayers = 0;

    using QObject::QObject;
    ~PeerTransport() override = default;

    // The local player's name (UTF-8), given before Host or Connect.
    virtual void SetPlayerName(const QString& name) = 0;
    // The session's password; a joiner must know it before anything of the session reaches it.
    virtual void SetPassword(const QString& password) = 0;
    // Starts a session with this computer as its host; the local id is known on return.
    virtual bool Host(const QString& sessionName) = 0;
    // Looks for sessions at a host name or address ("name" or "name:port"); true also when none
    // answers. The answers replace the host list, newest first.
    virtual bool FindHosts(const QString& hostText) = 0;
    // Joins the first session of the host list; false when the list is empty or the host refuses.
    virtual bool Connect() = 0;
    // Sends a message reliably and in order to one player or to all others (never back to the
    // sender). False when the target is unknown or the session is closed.
    virtual bool Send(PlayerId target, const QByteArray& message) = 0;
    // Leaves the session; nothing is signalled after it returns.
    virtual void Close() = 0;

    virtual PlayerId LocalPlayerId() const = 0;
    virtual PlayerId HostPlayerId() const = 0;
    virtual bool IsHost() const = 0;
    // The text of the last failure, for the player.
    virtual QString LastError() const = 0;
    // Whether the last failure to find or join a session was the host's refusal (a wrong
    // password, a wait after wrong ones, no room): LastError says which.
    virtual bool HostRefused() const = 0;

signals:
    // A message from another player; the sender is the one the transport authenticated.
    void messageReceived(std::uint32_t sender, const QByteArray& message);
    // Once per remote player, before any message of it.
    void playerJoined(std::uint32_t id, const QString& name);
    // Once per remote player that left (or was lost), after its last message.
    void playerLeft(std::uint32_t id, const QString& name);
    // When the host left: the new host's id, and whether that is this computer.
    void hostMigrated(std::uint32_t newHostId, bool isHost);
    // A connection or a frame was refused (the log has it too), in words for the player.
    void refused(const QString& text);
};
