// The frames that peers exchange, as plain records, with their encoding and a decoder that
// checks every length and field before it answers.
#pragma once

#include "SessionKey.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace peerwire {

inline constexpr std::uint16_t ProtocolVersion = 1;
// The program's application id: hosts answer only hellos that carry it.
inline constexpr std::array<std::uint8_t, 16> ApplicationId = {0x5e, 0x11, 0x30, 0x0a, 0x7c, 0x42, 0x4d, 0x9b,
                                                               0xa1, 0x08, 0x6f, 0x3e, 0xc2, 0x57, 0x91, 0xd4};
// Longest player or session name, in UTF-8 bytes.
inline constexpr std::size_t MaxNameBytes = 320;
// Longest address text.
inline constexpr std::size_t MaxAddressBytes = 255;
// Most peers a welcome can list.
inline constexpr std::size_t MaxListedPeers = 64;

enum class Type : std::uint8_t {
    // In clear, before the connection is authenticated.
    Hello = 1,       // application id, version, purpose, client nonce
    Challenge = 2,   // session instance, session salt, server nonce
    Proof = 3,       // the client's proof
    Accepted = 4,    // the server's proof
    ProbeAnswer = 5, // session instance and name, to a probe
    Refused = 6,     // why the accepting side turns the connection away, and how long to wait
    // Sealed, once it is.
    Join = 10,        // name and listening port of a joiner, to the host
    Welcome = 11,     // the joiner's id, the host's id and name, the other peers
    MeshHello = 12,   // a newcomer's id, name and listening port, to an existing peer
    MeshAccept = 13,  // the existing peer's id and name
    PlayerAdded = 14, // the host announces a newcomer's id and name
    Data = 15,        // sender id, target id (0: all), the message
    KeepAlive = 16,
    Bye = 17,
};

enum class Purpose : std::uint8_t { Probe = 0, Join = 1, Mesh = 2 };

// Why a connection was turned away (in a Refused frame).
enum class RefusalReason : std::uint8_t {
    WrongPassword = 0, // the proof was wrong
    Waiting = 1,       // the address gave wrong proofs and must wait before its next try
    Busy = 2,          // the host has no room for another connection in its handshake
};

struct PeerEntry {
    std::uint32_t id = 0;
    std::string name;
    std::string address;
    std::uint16_t port = 0;
    bool operator==(const PeerEntry&) const = default;
};

// One frame's content; which fields count depends on the type.
struct Message {
    Type type = Type::KeepAlive;
    std::array<std::uint8_t, 16> applicationId{};
    std::uint16_t version = 0;
    Purpose purpose = Purpose::Probe;
    SessionKey::Nonce nonce{};
    SessionKey::Instance instance{};
    SessionKey::Salt salt{};
    SessionKey::Key proof{};
    std::string name;
    std::uint16_t port = 0;
    std::uint32_t id = 0; // the joiner's (Welcome), the speaker's (Mesh*), the added (PlayerAdded), the sender (Data)
    std::uint32_t hostId = 0; // Welcome
    std::uint32_t target = 0; // Data
    std::vector<PeerEntry> peers;
    std::vector<std::uint8_t> payload;
    RefusalReason reason = RefusalReason::Busy; // Refused
    std::uint32_t waitMs = 0;                   // Refused: how long the caller should wait
    bool operator==(const Message&) const = default;
};

// A message of the type with every field at its default.
inline Message Typed(Type type)
{
    Message message;
    message.type = type;
    return message;
}

std::vector<std::uint8_t> Encode(const Message& message);
// The message of a frame body; nothing when a type is unknown, a length runs past the end,
// a name is too long or not UTF-8, a player id is 0, or bytes are left over.
std::optional<Message> Decode(std::span<const std::uint8_t> body);
// Whether the bytes are well-formed UTF-8.
bool IsUtf8(std::string_view text);

} // namespace peerwire
