// A peer connection's socket, stream and handshake state.
#include "PeerLink.h"

#include <QTimer>

// Ties one socket to its frame stream, its handshake and three timers, which start here so that
// the elapsed times are valid from the beginning. Frames go out through Write and come in through
// Next, plain until Key is called. Shut gives the socket up, after which sending fails and Next
// answers Nothing.
PeerLink::PeerLink(QTcpSocket* socket, PeerHandshake::End end, peerwire::Purpose purpose, std::size_t handshakeCap,
                   std::uint64_t handle, const QString& address)
    : handshake(end, purpose), _socket(socket), _handle(handle), _address(address), _stream(handshakeCap)
{
    _heard.start();
    _sent.start();
    _opened.start();
}

PeerLink::~PeerLink()
{
    if (_socket != nullptr)
        Shut(false);
}

bool PeerLink::Write(const std::vector<std::uint8_t>& frame)
{
    // An empty frame is how the stream reports that it could not seal, so SendSealed then answers
    // false.
    if (_socket == nullptr || frame.empty())
        return false;
    const qint64 written =
        _socket->write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    _sent.restart();
    return written == static_cast<qint64>(frame.size());
}

bool PeerLink::SendPlain(const peerwire::Message& message) { return Write(PeerStream::Plain(message)); }

bool PeerLink::SendSealed(const peerwire::Message& message) { return Write(_stream.Sealed(message)); }

void PeerLink::Key(const PeerHandshake::Keys& keys, std::size_t frameCap)
{
    _stream.Key(keys.send, keys.receive, frameCap);
}

PeerLink::Read PeerLink::Next(peerwire::Message& message, std::string& why)
{
    if (_socket == nullptr)
        return Read::Nothing;
    QByteArray bytes;
    if (_socket->bytesAvailable() > 0) {
        bytes = _socket->readAll();
        _heard.restart();
    }
    // Called even without new bytes, because one read may have brought several frames and the rest
    // wait in the stream.
    return _stream.Next({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())}, message,
                        why);
}

void PeerLink::Shut(bool graceful)
{
    stage = Stage::Closed;
    if (_socket == nullptr)
        return;
    QTcpSocket* socket = _socket;
    _socket = nullptr;
    // Drops every connection to the socket's signals, so it must come before CloseSocket, which
    // adds its own.
    socket->disconnect();
    CloseSocket(socket, graceful);
}

void PeerLink::CloseSocket(QTcpSocket* socket, bool graceful, int lingerMs)
{
    if (!graceful || socket->state() != QAbstractSocket::ConnectedState) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    // With the socket as context, the timer does nothing once the socket is deleted.
    QTimer::singleShot(lingerMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}
