// A hand-driven peer for the hostile tests: it speaks the transport's frames itself, so a test
// can give a wrong password, forge, replay, alter, cut or inflate frames.
#pragma once

#include "FrameReader.h"
#include "LinkCipher.h"
#include "PeerWire.h"
#include "SessionKey.h"

#include <QTcpSocket>

#include <optional>
#include <string>
#include <vector>

class RawPeer {
public:
    RawPeer();
    // Connects to the port on 127.0.0.1, from the given loopback address (another machine as
    // the host sees it); true once connected, even when the host closed it again since.
    bool Open(quint16 port, const char* from = "127.0.0.1");
    bool Connected() const { return _socket.state() == QAbstractSocket::ConnectedState; }
    // Waits for the far side to close the connection.
    bool WaitClosed(int milliseconds = 30000);

    void SendRaw(const std::vector<std::uint8_t>& bytes);
    void SendPlain(const peerwire::Message& message);
    // The next sealed frame, not sent (for altering it).
    std::vector<std::uint8_t> Seal(const peerwire::Message& message);
    // The sealed frame as sent, for replaying it.
    std::vector<std::uint8_t> SendSealed(const peerwire::Message& message);
    std::optional<peerwire::Message> Receive(int milliseconds = 30000);

    // Hello, proof with the given password, acceptance checked; false where it stops.
    bool Authenticate(const std::string& password, peerwire::Purpose purpose);
    // The frame in which the host turned this connection away, if it did.
    const std::optional<peerwire::Message>& Refusal() const { return _refusal; }
    // Authenticates and joins; the id the host gave, or 0.
    std::uint32_t Join(const std::string& password, const std::string& name);

private:
    // The next frame; a refusal is kept in _refusal and answered as nothing.
    std::optional<peerwire::Message> ReceiveHandshake();

    QTcpSocket _socket;
    bool _wasConnected = false; // the far side may have turned the connection away since
    std::optional<peerwire::Message> _refusal;
    FrameReader _reader;
    LinkCipher _send;
    LinkCipher _receive;
};
