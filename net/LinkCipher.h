// One direction of an authenticated connection: AES-256-GCM under the connection's key, each
// frame numbered, so that a frame that was altered, forged, replayed or reordered is refused.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class LinkCipher {
public:
    static constexpr std::size_t KeyLength = 32;
    static constexpr std::size_t SequenceLength = 8;
    static constexpr std::size_t TagLength = 16;
    // What a sealed frame adds to its plain bytes.
    static constexpr std::size_t Overhead = SequenceLength + TagLength;

    LinkCipher() = default;
    explicit LinkCipher(const std::array<std::uint8_t, KeyLength>& key) : _key(key), _keyed(true) {}
    ~LinkCipher();
    LinkCipher(const LinkCipher&) = default;
    LinkCipher& operator=(const LinkCipher&) = default;

    bool IsKeyed() const { return _keyed; }
    // The sealed frame: the sequence number, the ciphertext and its tag; empty when libcrypto fails.
    std::vector<std::uint8_t> Seal(std::span<const std::uint8_t> plain);
    // Why Open refused a frame.
    enum class Refusal { None, Malformed, OutOfSequence, NotAuthentic };
    // Opens the next frame of the direction; refuses any but the next sequence number and any
    // frame whose tag does not match. plain is empty on a refusal.
    Refusal Open(std::span<const std::uint8_t> sealed, std::vector<std::uint8_t>& plain);

private:
    std::array<std::uint8_t, KeyLength> _key{};
    bool _keyed = false;
    std::uint64_t _nextSent = 0;
    std::uint64_t _nextExpected = 0;
};
