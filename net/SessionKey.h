// The session's shared secret and what is made of it: the key derived from the session
// password, the two proofs of the join handshake and the two keys of one connection.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

class SessionKey {
public:
    static constexpr std::size_t KeyLength = 32;
    static constexpr std::size_t NonceLength = 32;
    static constexpr std::size_t SaltLength = 16;
    static constexpr std::size_t InstanceLength = 16;
    using Key = std::array<std::uint8_t, KeyLength>;
    using Nonce = std::array<std::uint8_t, NonceLength>;
    using Salt = std::array<std::uint8_t, SaltLength>;
    using Instance = std::array<std::uint8_t, InstanceLength>;

    SessionKey() = default;
    ~SessionKey();
    SessionKey(const SessionKey&) = default;
    SessionKey& operator=(const SessionKey&) = default;

    // Derives the key from the password and the session's salt (PBKDF2, slow on purpose);
    // false when libcrypto fails. The password itself is not kept.
    bool Derive(const std::string& password, const Salt& salt);
    bool IsSet() const { return _set; }
    const Salt& SessionSalt() const { return _salt; }

    // What the joiner (client) and the accepting side (server) show to prove they know the
    // password: an HMAC over the session instance and both nonces, with distinct labels.
    // Each answers nothing when libcrypto fails.
    std::optional<Key> ClientProof(const Instance& instance, const Nonce& clientNonce, const Nonce& serverNonce) const;
    std::optional<Key> ServerProof(const Instance& instance, const Nonce& clientNonce, const Nonce& serverNonce) const;
    // The keys of the two directions of one connection (HKDF over both nonces).
    std::optional<Key> ClientToServerKey(const Nonce& clientNonce, const Nonce& serverNonce) const;
    std::optional<Key> ServerToClientKey(const Nonce& clientNonce, const Nonce& serverNonce) const;

    // Compares in time independent of where the first difference lies.
    static bool SameProof(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);
    // Fresh random bytes; false when the generator fails.
    static bool Random(std::span<std::uint8_t> bytes);

private:
    std::optional<Key> Proof(const char* label, const Instance& instance, const Nonce& clientNonce,
                             const Nonce& serverNonce) const;
    std::optional<Key> LinkKey(const char* label, const Nonce& clientNonce, const Nonce& serverNonce) const;

    Key _key{};
    Salt _salt{};
    bool _set = false;
};
