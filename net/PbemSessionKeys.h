// The keys of one game session's turn files. PBKDF2 is slow on purpose, and a side's key (or
// a seal's secret) gives the same keys for the same salt every time: each is derived once and
// remembered. A seal to a side's record keeps its ephemeral key and salt for the session, so
// that every state sealed to that side reuses one derivation under a fresh vector. All of it
// stays in this process's memory, never on disk or in a log, and is wiped when forgotten or
// at the session's end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

class PbemSessionKeys {
public:
    static constexpr std::size_t MaxLength = 96;
    // The entries of each kind a session remembers at most; the oldest is forgotten first.
    static constexpr std::size_t MaxRemembered = 16;
    static constexpr std::size_t EphemeralLength = 32;

    // PBKDF2 with HMAC-SHA-256 and PasswordIterations of secret and salt into out (at most
    // MaxLength bytes), run on the first call for the three and remembered; false when the
    // derivation fails (nothing is remembered then).
    static bool Derive(std::span<const std::uint8_t> secret, std::span<const std::uint8_t> salt,
                       std::span<std::uint8_t> out);
    // The ephemeral private key and the salt of this session's seals to record, drawn at
    // random on the first call for it; false when the random generator fails.
    static bool SealingFor(std::string_view record, std::span<std::uint8_t, EphemeralLength> ephemeral,
                           std::span<std::uint8_t> salt);
    // Wipes and forgets everything remembered.
    static void Forget();
    // The derivations run since the start (remembered ones are not run again).
    static int DerivationsRun();
};
