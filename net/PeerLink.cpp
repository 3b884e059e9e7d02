// A peer connection's framing, sealing and handshake state.
#include "PeerLink.h"

PeerLink::PeerLink(QTcpSocket* socket, bool outgoing, peerwire::Purpose purpose, std::size_t handshakeCap)
    : purpose(purpose), _socket(socket), _outgoing(outgoing), _reader(handshakeCap)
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

bool PeerLink::Write(const std::vector<std::uint8_t>& body)
{
    if (_socket == nullptr || body.empty())
        return false;
    const std::vector<std::uint8_t> frame = FrameReader::Frame(body);
    const qint64 written =
        _socket->write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    _sent.restart();
    return written == static_cast<qint64>(frame.size());
}

bool PeerLink::SendPlain(const peerwire::Message& message) { return Write(peerwire::Encode(message)); }

bool PeerLink::SendSealed(const peerwire::Message& message)
{
    return _send.IsKeyed() && Write(_send.Seal(peerwire::Encode(message)));
}

void PeerLink::Key(const SessionKey::Key& sendKey, const SessionKey::Key& receiveKey, std::size_t frameCap)
{
    _send = LinkCipher(sendKey);
    _receive = LinkCipher(receiveKey);
    _reader.SetCap(frameCap);
}

PeerLink::Read PeerLink::Next(peerwire::Message& message, std::string& why)
{
    if (_socket == nullptr)
        return Read::Nothing;
    if (_socket->bytesAvailable() > 0) {
        const QByteArray bytes = _socket->readAll();
        _heard.restart();
        if (!_reader.Append({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())})) {
            why = "oversized frame";
            return Read::Refused;
        }
    }
    std::optional<std::vector<std::uint8_t>> frame = _reader.Next();
    if (!frame) {
        if (_reader.Oversized()) {
            why = "oversized frame";
            return Read::Refused;
        }
        return Read::Nothing;
    }
    std::vector<std::uint8_t> body = std::move(*frame);
    if (_receive.IsKeyed()) {
        std::vector<std::uint8_t> plain;
        switch (_receive.Open(body, plain)) {
        case LinkCipher::Refusal::None: break;
        case LinkCipher::Refusal::OutOfSequence: why = "replayed or reordered frame"; return Read::Refused;
        case LinkCipher::Refusal::Malformed:
        case LinkCipher::Refusal::NotAuthentic: why = "forged or altered frame"; return Read::Refused;
        }
        body = std::move(plain);
    }
    std::optional<peerwire::Message> decoded = peerwire::Decode(body);
    if (!decoded) {
        why = "malformed frame";
        return Read::Refused;
    }
    message = std::move(*decoded);
    return Read::Message;
}

void PeerLink::Shut(bool graceful)
{
    stage = Stage::Closed;
    if (_socket == nullptr)
        return;
    QTcpSocket* socket = _socket;
    _socket = nullptr;
    socket->disconnect();
    if (graceful && socket->state() == QAbstractSocket::ConnectedState) {
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
        if (socket->state() == QAbstractSocket::UnconnectedState)
            socket->deleteLater();
    } else {
        socket->abort();
        socket->deleteLater();
    }
}
