// One TCP connection between two peers: its framing, its two ciphers once the handshake keyed
// it, and what the handshake and the session learnt about the peer at the other end.
#pragma once

#include "FrameReader.h"
#include "LinkCipher.h"
#include "PeerWire.h"

#include <QElapsedTimer>
#include <QString>
#include <QTcpSocket>

#include <cstdint>
#include <string>

class PeerLink {
public:
    enum class Stage {
        Greeting, // incoming: waiting for the hello; outgoing: for the challenge (or probe answers)
        Proving,  // incoming: waiting for the proof; outgoing: for the acceptance
        Keyed,    // authenticated: waiting for join, welcome, mesh hello or mesh accept
        Member,   // a player of the session
        Closed,
    };

    PeerLink(QTcpSocket* socket, bool outgoing, peerwire::Purpose purpose, std::size_t handshakeCap);
    ~PeerLink();
    PeerLink(const PeerLink&) = delete;
    PeerLink& operator=(const PeerLink&) = delete;

    QTcpSocket* Socket() const { return _socket; }
    bool Outgoing() const { return _outgoing; }

    bool SendPlain(const peerwire::Message& message);
    bool SendSealed(const peerwire::Message& message);
    // Keys both directions and raises the frame cap for the rest of the connection.
    void Key(const SessionKey::Key& sendKey, const SessionKey::Key& receiveKey, std::size_t frameCap);

    enum class Read { Message, Nothing, Refused };
    // Takes what the socket holds and answers the next message; on a refusal why says what
    // was wrong with the stream.
    Read Next(peerwire::Message& message, std::string& why);
    bool HasPartialFrame() const { return _reader.HasPartialFrame(); }
    // Closes the socket (gracefully after what was written) and hands it to the event loop
    // to delete; nothing of it reaches the transport any more.
    void Shut(bool graceful);

    qint64 SinceHeard() const { return _heard.elapsed(); }
    // Starts the silence afresh: after this computer itself stood still, the peer is not to blame.
    void Forgive() { _heard.restart(); }
    qint64 SinceSent() const { return _sent.elapsed(); }
    qint64 SinceOpened() const { return _opened.elapsed(); }

    Stage stage = Stage::Greeting;
    peerwire::Purpose purpose; // an incoming connection's is known from its hello
    SessionKey::Nonce ownNonce{};
    SessionKey::Nonce peerNonce{};
    std::uint32_t id = 0;         // the peer's player id once known
    std::uint32_t expectedId = 0; // outgoing mesh: the id the host listed
    std::uint32_t claimedId = 0;  // incoming mesh hello not yet announced by the host
    QString name;
    std::uint16_t listenPort = 0;
    int probeAnswers = 0;

private:
    bool Write(const std::vector<std::uint8_t>& body);

    QTcpSocket* _socket;
    bool _outgoing;
    FrameReader _reader;
    LinkCipher _send;
    LinkCipher _receive;
    QElapsedTimer _heard;
    QElapsedTimer _sent;
    QElapsedTimer _opened;
};
