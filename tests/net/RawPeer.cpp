// The hostile tests' hand-driven peer.
#include "RawPeer.h"

#include "NetTestSupport.h"

RawPeer::RawPeer() : _reader(64u << 20)
{
    EnsureApplication();
    QObject::connect(&_socket, &QTcpSocket::connected, [this] { _wasConnected = true; });
}

bool RawPeer::Open(quint16 port, const char* from)
{
    if (!_socket.bind(QHostAddress(QString(from)), 0))
        return false;
    _socket.connectToHost(QHostAddress::LocalHost, port);
    return WaitFor([&] { return _wasConnected || _socket.state() == QAbstractSocket::UnconnectedState; }) &&
           _wasConnected;
}

bool RawPeer::WaitClosed(int milliseconds)
{
    return WaitFor([&] { return _socket.state() == QAbstractSocket::UnconnectedState; }, milliseconds);
}

void RawPeer::SendRaw(const std::vector<std::uint8_t>& bytes)
{
    _socket.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    _socket.flush();
}

void RawPeer::SendPlain(const peerwire::Message& message) { SendRaw(FrameReader::Frame(peerwire::Encode(message))); }

std::vector<std::uint8_t> RawPeer::Seal(const peerwire::Message& message)
{
    return FrameReader::Frame(_send.Seal(peerwire::Encode(message)));
}

std::vector<std::uint8_t> RawPeer::SendSealed(const peerwire::Message& message)
{
    std::vector<std::uint8_t> frame = Seal(message);
    SendRaw(frame);
    return frame;
}

std::optional<peerwire::Message> RawPeer::Receive(int milliseconds)
{
    std::optional<std::vector<std::uint8_t>> frame;
    WaitFor(
        [&] {
            const QByteArray bytes = _socket.readAll();
            _reader.Append({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
            if (!frame)
                frame = _reader.Next();
            return frame.has_value() || _socket.state() == QAbstractSocket::UnconnectedState;
        },
        milliseconds);
    if (!frame)
        return std::nullopt;
    if (!_receive.IsKeyed())
        return peerwire::Decode(*frame);
    std::vector<std::uint8_t> plain;
    if (_receive.Open(*frame, plain) != LinkCipher::Refusal::None)
        return std::nullopt;
    return peerwire::Decode(plain);
}

std::optional<peerwire::Message> RawPeer::ReceiveHandshake()
{
    std::optional<peerwire::Message> message = Receive();
    if (message && message->type == peerwire::Type::Refused) {
        _refusal = message;
        return std::nullopt;
    }
    return message;
}

bool RawPeer::Authenticate(const std::string& password, peerwire::Purpose purpose)
{
    peerwire::Message hello;
    hello.type = peerwire::Type::Hello;
    hello.applicationId = peerwire::ApplicationId;
    hello.version = peerwire::ProtocolVersion;
    hello.purpose = purpose;
    SessionKey::Random(hello.nonce);
    SendPlain(hello);
    const auto challenge = ReceiveHandshake();
    if (!challenge || challenge->type != peerwire::Type::Challenge)
        return false;
    SessionKey key;
    key.Derive(password, challenge->salt);
    peerwire::Message proof;
    proof.type = peerwire::Type::Proof;
    proof.proof = *key.ClientProof(challenge->instance, hello.nonce, challenge->nonce);
    SendPlain(proof);
    const auto accepted = ReceiveHandshake();
    if (!accepted || accepted->type != peerwire::Type::Accepted ||
        accepted->proof != *key.ServerProof(challenge->instance, hello.nonce, challenge->nonce))
        return false;
    _send = LinkCipher(*key.ClientToServerKey(hello.nonce, challenge->nonce));
    _receive = LinkCipher(*key.ServerToClientKey(hello.nonce, challenge->nonce));
    return true;
}

std::uint32_t RawPeer::Join(const std::string& password, const std::string& name)
{
    if (!Authenticate(password, peerwire::Purpose::Join))
        return 0;
    peerwire::Message join;
    join.type = peerwire::Type::Join;
    join.name = name;
    join.port = 1;
    SendSealed(join);
    const auto welcome = Receive();
    return welcome && welcome->type == peerwire::Type::Welcome ? welcome->id : 0;
}
