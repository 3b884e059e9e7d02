// Encoding and checked decoding of the peer frames (big-endian numbers, names as a 16-bit
// length and UTF-8 bytes).
#include "PeerWire.h"

#include <algorithm>

namespace peerwire {
namespace {

// Turns a Message into the bytes of one frame body and back. Encode writes the type byte and then
// that type's fields through Writer. Decode reads the type byte, has DecodeFields pull the same
// fields in the same order through Reader, and answers only when no byte is left over. The two
// switches mirror each other, so a field added to one must be added to the other at the same
// place. Range, length and UTF-8 checks are made on the reading side; Encode checks nothing.
class Writer {
public:
    void U8(std::uint8_t value) { _bytes.push_back(value); }
    void U16(std::uint16_t value)
    {
        U8(static_cast<std::uint8_t>(value >> 8));
        U8(static_cast<std::uint8_t>(value));
    }
    void U32(std::uint32_t value)
    {
        // High half first: 0x01020304 goes out as 01 02 03 04.
        U16(static_cast<std::uint16_t>(value >> 16));
        U16(static_cast<std::uint16_t>(value));
    }
    void Bytes(std::span<const std::uint8_t> bytes) { _bytes.insert(_bytes.end(), bytes.begin(), bytes.end()); }
    void Text(const std::string& text)
    {
        // The prefix holds 16 bits, so callers must keep texts within the limits that DecodeFields
        // applies.
        U16(static_cast<std::uint16_t>(text.size()));
        _bytes.insert(_bytes.end(), text.begin(), text.end());
    }
    std::vector<std::uint8_t> Take() { return std::move(_bytes); }

private:
    std::vector<std::uint8_t> _bytes;
};

// A cursor over bytes it does not own, so the span's memory must outlive it. A failed read may
// already have moved _at (U16 with one byte left consumes that byte), so nothing may be read after
// the first false.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}
    bool U8(std::uint8_t& value)
    {
        if (!Has(1))
            return false;
        value = _bytes[_at++];
        return true;
    }
    bool U16(std::uint16_t& value)
    {
        std::uint8_t high = 0, low = 0;
        if (!U8(high) || !U8(low))
            return false;
        value = static_cast<std::uint16_t>((high << 8) | low);
        return true;
    }
    bool U32(std::uint32_t& value)
    {
        std::uint16_t high = 0, low = 0;
        if (!U16(high) || !U16(low))
            return false;
        // high is widened first, because a 16-bit value would be promoted to signed int before the
        // shift.
        value = (std::uint32_t{high} << 16) | low;
        return true;
    }
    // Player ids start at 1; 0 is kept free because as a target it means all players.
    bool Id(std::uint32_t& value) { return U32(value) && value != 0; }
    template <std::size_t N> bool Bytes(std::array<std::uint8_t, N>& out)
    {
        if (!Has(N))
            return false;
        std::copy_n(_bytes.begin() + static_cast<std::ptrdiff_t>(_at), N, out.begin());
        _at += N;
        return true;
    }
    bool Text(std::string& text, std::size_t limit)
    {
        std::uint16_t length = 0;
        // The length counts bytes, not characters, and 0 is accepted, so an empty name passes.
        if (!U16(length) || length > limit || !Has(length))
            return false;
        text.assign(reinterpret_cast<const char*>(_bytes.data()) + _at, length);
        _at += length;
        return IsUtf8(text);
    }
    // Takes whatever is left, possibly nothing, so it fits only as the last field of a type.
    void Rest(std::vector<std::uint8_t>& out)
    {
        out.assign(_bytes.begin() + static_cast<std::ptrdiff_t>(_at), _bytes.end());
        _at = _bytes.size();
    }
    bool AtEnd() const { return _at == _bytes.size(); }

private:
    // _at never passes the end, so the subtraction cannot wrap, whereas _at + count could for a
    // huge count.
    bool Has(std::size_t count) const { return _bytes.size() - _at >= count; }

    std::span<const std::uint8_t> _bytes;
    std::size_t _at = 0;
};

// Each && chain reads from left to right, so its order is the wire order. On false the message is
// partly filled, and Decode drops it.
bool DecodeFields(Reader& in, Message& m)
{
    std::uint8_t purpose = 0;
    switch (m.type) {
    case Type::Hello:
        // purpose is checked before the cast, so the enum holds only its three named values. The
        // application id and version are not compared here; that is left to the caller.
        if (!in.Bytes(m.applicationId) || !in.U16(m.version) || !in.U8(purpose) || purpose > 2 || !in.Bytes(m.nonce))
            return false;
        m.purpose = static_cast<Purpose>(purpose);
        return true;
    case Type::Challenge: return in.Bytes(m.instance) && in.Bytes(m.salt) && in.Bytes(m.nonce);
    case Type::Proof:
    case Type::Accepted: return in.Bytes(m.proof);
    case Type::ProbeAnswer: return in.Bytes(m.instance) && in.Text(m.name, MaxNameBytes);
    case Type::Refused: {
        std::uint8_t reason = 0;
        if (!in.U8(reason) || reason > 2 || !in.U32(m.waitMs))
            return false;
        m.reason = static_cast<RefusalReason>(reason);
        return true;
    }
    case Type::Join: return in.Text(m.name, MaxNameBytes) && in.U16(m.port);
    case Type::Welcome: {
        std::uint16_t count = 0;
        // count is capped before the resize below, so a frame claiming 65535 peers is refused
        // before anything is allocated for them.
        if (!in.Id(m.id) || !in.Id(m.hostId) || !in.Text(m.name, MaxNameBytes) || !in.U16(count) ||
            count > MaxListedPeers)
            return false;
        m.peers.resize(count);
        for (PeerEntry& peer : m.peers)
            if (!in.Id(peer.id) || !in.Text(peer.name, MaxNameBytes) || !in.Text(peer.address, MaxAddressBytes) ||
                !in.U16(peer.port))
                return false;
        return true;
    }
    case Type::MeshHello: return in.Id(m.id) && in.Text(m.name, MaxNameBytes) && in.U16(m.port);
    case Type::MeshAccept:
    case Type::PlayerAdded: return in.Id(m.id) && in.Text(m.name, MaxNameBytes);
    case Type::Data:
        // The target is read with U32 rather than Id, since 0 is valid there.
        if (!in.Id(m.id) || !in.U32(m.target))
            return false;
        in.Rest(m.payload);
        return true;
    case Type::KeepAlive:
    case Type::Bye: return true;
    }
    return false;
}

// The values 7 to 9 are unassigned. A new Type must be added here as well, or Decode refuses it
// before its fields are read.
bool KnownType(std::uint8_t type) { return (type >= 1 && type <= 6) || (type >= 10 && type <= 17); }

} // namespace

// Gathers each sequence into its code point and then checks the value. E2 82 AC has a lead asking
// for 2 more bytes; code goes from 0x2 to 0x82 to 0x20AC, which is above the 0x800 minimum and
// passes.
bool IsUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        // The count on the left includes the lead byte, so a sequence cut off by the end of the
        // text stops here, before text[i + k] could run past it.
        if (text.size() - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Smallest code for each number of extra bytes, which rules out overlong forms: C0 80
        // decodes to 0, below 0x80. Surrogates and codes above 0x10FFFF are refused too.
        const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::vector<std::uint8_t> Encode(const Message& m)
{
    Writer out;
    out.U8(static_cast<std::uint8_t>(m.type));
    switch (m.type) {
    case Type::Hello:
        out.Bytes(m.applicationId);
        out.U16(m.version);
        out.U8(static_cast<std::uint8_t>(m.purpose));
        out.Bytes(m.nonce);
        break;
    case Type::Challenge:
        out.Bytes(m.instance);
        out.Bytes(m.salt);
        out.Bytes(m.nonce);
        break;
    case Type::Proof:
    case Type::Accepted: out.Bytes(m.proof); break;
    case Type::ProbeAnswer:
        out.Bytes(m.instance);
        out.Text(m.name);
        break;
    case Type::Refused:
        out.U8(static_cast<std::uint8_t>(m.reason));
        out.U32(m.waitMs);
        break;
    case Type::Join:
        out.Text(m.name);
        out.U16(m.port);
        break;
    case Type::Welcome:
        out.U32(m.id);
        out.U32(m.hostId);
        out.Text(m.name);
        out.U16(static_cast<std::uint16_t>(m.peers.size()));
        for (const PeerEntry& peer : m.peers) {
            out.U32(peer.id);
            out.Text(peer.name);
            out.Text(peer.address);
            out.U16(peer.port);
        }
        break;
    case Type::MeshHello:
        out.U32(m.id);
        out.Text(m.name);
        out.U16(m.port);
        break;
    case Type::MeshAccept:
    case Type::PlayerAdded:
        out.U32(m.id);
        out.Text(m.name);
        break;
    case Type::Data:
        out.U32(m.id);
        out.U32(m.target);
        out.Bytes(m.payload);
        break;
    case Type::KeepAlive:
    case Type::Bye: break;
    }
    return out.Take();
}

std::optional<Message> Decode(std::span<const std::uint8_t> body)
{
    Reader in(body);
    std::uint8_t type = 0;
    if (!in.U8(type) || !KnownType(type))
        return std::nullopt;
    Message message;
    message.type = static_cast<Type>(type);
    if (!DecodeFields(in, message) || !in.AtEnd())
        return std::nullopt;
    return message;
}

} // namespace peerwire
