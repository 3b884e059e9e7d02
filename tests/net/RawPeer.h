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
    bool Open(quint16 port);
    bool Connected() const { return _socket.state() == QAbstractSocket::ConnectedState; }
    // Waits for the far side to close the connection.
    bool WaitClosed(int milliseconds = 3000);

    void SendRaw(const std::vector<std::uint8_t>& bytes);
    void SendPlain(const peerwire::Message& message);
    // The next sealed frame, not sent (for altering it).
    std::vector<std::uint8_t> Seal(const peerwire::Message& message);
    // The sealed frame as sent, for replaying it.
    std::vector<std::uint8_t> SendSealed(const peerwire::Message& message);
    std::optional<peerwire::Message> Receive(int milliseconds = 3000);

    // Hello, proof with the given password, acceptance checked; false where it stops.
    bool Authenticate(const std::string& password, peerwire::Purpose purpose);
    // Authenticates and joins; the id the host gave, or 0.
    std::uint32_t Join(const std::string& password, const std::string& name);

private:
    QTcpSocket _socket;
    FrameReader _reader;
    LinkCipher _send;
    LinkCipher _receive;
};
