// One connection's bytes as frames and messages, apart from its socket: the framing, the two
// ciphers once the handshake keyed the connection, and the checks every received frame passes.
#pragma once

#include "FrameReader.h"
#include "LinkCipher.h"
#include "PeerWire.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class PeerStream {
public:
    explicit PeerStream(std::size_t handshakeCap) : _reader(handshakeCap) {}

    // The frame of a message in clear, for the handshake.
    static std::vector<std::uint8_t> Plain(const peerwire::Message& message);
    // The next sealed frame of a message; empty before the connection is keyed or when
    // libcrypto fails.
    std::vector<std::uint8_t> Sealed(const peerwire::Message& message);
    // Keys both directions and raises the frame cap for the rest of the connection.
    void Key(const SessionKey::Key& sendKey, const SessionKey::Key& receiveKey, std::size_t frameCap);
    bool IsKeyed() const { return _receive.IsKeyed(); }

    enum class Read { Message, Nothing, Refused };
    // Adds received bytes (may be none) and answers the next message; on a refusal why says
    // what was wrong with the stream, which cannot be trusted past that point.
    Read Next(std::span<const std::uint8_t> received, peerwire::Message& message, std::string& why);
    // Bytes of an incomplete frame are waiting (a stream that ends now was cut off).
    bool HasPartialFrame() const { return _reader.HasPartialFrame(); }

private:
    FrameReader _reader;
    LinkCipher _send;
    LinkCipher _receive;
};
