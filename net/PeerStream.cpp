// A connection's framing, sealing and the checks of received frames.
#include "PeerStream.h"

// Turns messages into frames and received bytes back into messages. Sending encodes, seals where
// asked and frames; Next undoes this in reverse order. Once Key has run, Next accepts only frames
// that the receiving cipher can open.
std::vector<std::uint8_t> PeerStream::Plain(const peerwire::Message& message)
{
    return FrameReader::Frame(peerwire::Encode(message));
}

std::vector<std::uint8_t> PeerStream::Sealed(const peerwire::Message& message)
{
    if (!_send.IsKeyed())
        return {};
    const std::vector<std::uint8_t> sealed = _send.Seal(peerwire::Encode(message));
    // A failed seal stays empty and is not framed, so the caller can recognise it.
    return sealed.empty() ? sealed : FrameReader::Frame(sealed);
}

void PeerStream::Key(const SessionKey::Key& sendKey, const SessionKey::Key& receiveKey, std::size_t frameCap)
{
    _send = LinkCipher(sendKey);
    _receive = LinkCipher(receiveKey);
    _reader.SetCap(frameCap);
}

PeerStream::Read PeerStream::Next(std::span<const std::uint8_t> received, peerwire::Message& message, std::string& why)
{
    // An empty span skips the append and only asks for a frame already buffered.
    if (!received.empty() && !_reader.Append(received)) {
        why = "oversized frame";
        return Read::Refused;
    }
    std::optional<std::vector<std::uint8_t>> frame = _reader.Next();
    if (!frame) {
        // No frame means either that more bytes are needed or that the next one exceeds the cap;
        // only the latter is refused.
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
    // The caller's message is written only here, so every other result leaves it untouched.
    message = std::move(*decoded);
    return Read::Message;
}
