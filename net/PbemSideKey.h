// A side's key in turn files, kept only as a record derived from it: a random salt, a salted
// PBKDF2 verifier and the two public keys (Ed25519 for signing turn files, X25519 for
// sealing a state to the side) whose private halves only the key itself gives back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class PbemSideKey {
public:
    // "<salt> <verifier> <signing public key> <sealing public key>" in hex; nothing when the
    // key is empty or the random generator fails.
    static std::optional<std::string> MakeRecord(const std::string& key);
    // The record has the form MakeRecord writes (the empty record means "no key").
    static bool IsWellFormed(std::string_view record);
    // The key gives the record's verifier; false for an empty or damaged record.
    static bool Matches(std::string_view record, const std::string& key);

    // The Ed25519 signature (hex) of data under the key the record belongs to.
    static std::optional<std::string> Sign(std::string_view record, const std::string& key, std::string_view data);
    static bool Verify(std::string_view record, std::string_view data, std::string_view signature);

    // data sealed (hex) so that only the record's key opens it: an ephemeral X25519 key
    // agreement, then the password encryption with its authentication tag.
    static std::optional<std::string> SealFor(std::string_view record, std::string_view data);
    // Nothing for a wrong key or a changed seal.
    static std::optional<std::string> Open(std::string_view record, const std::string& key, std::string_view sealed);
};
