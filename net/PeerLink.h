// One TCP connection between two peers: its socket, its stream of frames, its handshake, and
// what the handshake and the session learnt about the peer at the other end.
#pragma once

#include "PeerHandshake.h"
#include "PeerStream.h"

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

    // handle names an incoming connection to the transport's gate; address is where it comes
    // from, as the gate and the log name it.
    PeerLink(QTcpSocket* socket, PeerHandshake::End end, peerwire::Purpose purpose, std::size_t handshakeCap,
             std::uint64_t handle, const QString& address);
    ~PeerLink();
    PeerLink(const PeerLink&) = delete;
    PeerLink& operator=(const PeerLink&) = delete;

    QTcpSocket* Socket() const { return _socket; }
    bool Outgoing() const { return handshake.WhichEnd() == PeerHandshake::End::Calling; }
    peerwire::Purpose Purpose() const { return handshake.LinkPurpose(); }
    std::uint64_t Handle() const { return _handle; }
    const QString& Address() const { return _address; }

    bool SendPlain(const peerwire::Message& message);
    bool SendSealed(const peerwire::Message& message);
    // Keys both directions and raises the frame cap for the rest of the connection.
    void Key(const PeerHandshake::Keys& keys, std::size_t frameCap);

    using Read = PeerStream::Read;
    // Takes what the socket holds and answers the next message; on a refusal why says what
    // was wrong with the stream.
    Read Next(peerwire::Message& message, std::string& why);
    bool HasPartialFrame() const { return _stream.HasPartialFrame(); }
    // Closes the socket (gracefully after what was written) and hands it to the event loop
    // to delete; nothing of it reaches the transport any more.
    void Shut(bool graceful);
    // The same for a socket of no link; a graceful close that the peer stalls ends after
    // lingerMs all the same.
    static void CloseSocket(QTcpSocket* socket, bool graceful, int lingerMs = 2000);

    qint64 SinceHeard() const { return _heard.elapsed(); }
    // Starts the silence afresh: after this computer itself stood still, the peer is not to blame.
    void Forgive() { _heard.restart(); }
    qint64 SinceSent() const { return _sent.elapsed(); }
    qint64 SinceOpened() const { return _opened.elapsed(); }

    Stage stage = Stage::Greeting;
    PeerHandshake handshake;
    std::uint32_t id = 0;         // the peer's player id once known
    std::uint32_t expectedId = 0; // outgoing mesh: the id the host listed
    std::uint32_t claimedId = 0;  // incoming mesh hello not yet announced by the host
    QString name;
    std::uint16_t listenPort = 0;
    int probeAnswers = 0;

private:
    bool Write(const std::vector<std::uint8_t>& frame);

    QTcpSocket* _socket;
    std::uint64_t _handle;
    QString _address;
    PeerStream _stream;
    QElapsedTimer _heard;
    QElapsedTimer _sent;
    QElapsedTimer _opened;
};
