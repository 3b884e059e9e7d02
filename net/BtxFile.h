// The battle file of network games (".btx"): the local side and the battle, sealed with the
// session key by the support library's password encryption (PBKDF2, AES, HMAC) behind a
// version mark, so that a wrong key or any changed byte is refused. Without a session key
// the file is the plain side line and battle text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class BtxFile {
public:
    // "VBTX" and the format's version byte.
    static constexpr std::string_view Mark = "VBTX\x02";

    struct Content {
        int localSide = 0;
        std::string battle;
        bool operator==(const Content&) const = default;
    };

    // The file's bytes; nothing when the encryption fails.
    static std::optional<std::vector<std::uint8_t>> Write(const Content& content, const std::string& key);
    // The content; nothing (and error says why) for a wrong key, damaged bytes, a side other
    // than 0 or 1, or a file that is not a battle file of this kind.
    static std::optional<Content> Read(const std::vector<std::uint8_t>& bytes, const std::string& key,
                                       std::string& error);
};
