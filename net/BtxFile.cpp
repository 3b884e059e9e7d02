// Writing and reading the ".btx" battle file.
#include "BtxFile.h"

#include "PasswordEncryption.h"

#include <algorithm>

namespace {

// Converts a battle and its local side to the bytes of a battle file and back. The text form is
// the side, a line feed and the battle, so side 1 with "abc" becomes "1\nabc". Write stores that
// text as it is when the key is empty, and otherwise encrypts it behind the mark. Read tells the
// two forms apart by the mark, and both end in Split, which takes the text apart again.
std::string PlainText(const BtxFile::Content& content)
{
    return std::to_string(content.localSide) + "\n" + content.battle;
}

// Refuses control bytes other than line feed, carriage return and tab. The cast matters where char
// is signed: a byte such as 0xE9 would be negative and miss the last test.
bool IsPrintableText(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte >= 0x20 && byte < 0x7F) || byte == '\n' || byte == '\r' || byte == '\t' || byte >= 0x80;
    });
}

// A carriage return after the side is tolerated: "1\r\nabc" gives side 1 and "abc". A side without
// a line feed after it is refused.
std::optional<BtxFile::Content> Split(std::string_view text, std::string& error)
{
    const std::size_t end = text.find('\n');
    const std::string_view side = text.substr(0, end == std::string_view::npos ? text.size() : end);
    if (end == std::string_view::npos || (side != "0" && side != "1" && side != "0\r" && side != "1\r")) {
        error = "The battle file does not start with the local side";
        return std::nullopt;
    }
    return BtxFile::Content{side.front() - '0', std::string(text.substr(end + 1))};
}

const std::uint8_t* Bytes(const std::string& text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

} // namespace

std::optional<std::vector<std::uint8_t>> BtxFile::Write(const Content& content, const std::string& key)
{
    const std::string text = PlainText(content);
    if (key.empty())
        return std::vector<std::uint8_t>(text.begin(), text.end());
    ByteBuffer salt, iv, cipher;
    if (EncryptWithPassword(Bytes(key), key.size(), ByteBuffer(text.begin(), text.end()), salt, iv, cipher) != CryptoOk)
        return std::nullopt;
    // Read finds the parts by fixed offsets, so this order, mark, salt, iv, cipher, must not
    // change on one side alone.
    std::vector<std::uint8_t> bytes(Mark.begin(), Mark.end());
    bytes.insert(bytes.end(), salt.begin(), salt.end());
    bytes.insert(bytes.end(), iv.begin(), iv.end());
    bytes.insert(bytes.end(), cipher.begin(), cipher.end());
    return bytes;
}

std::optional<BtxFile::Content> BtxFile::Read(const std::vector<std::uint8_t>& bytes, const std::string& key,
                                              std::string& error)
{
    const bool sealed = bytes.size() >= Mark.size() && std::equal(Mark.begin(), Mark.end(), bytes.begin());
    // Only the last byte of the mark may differ here. A file shorter than the mark is neither
    // sealed nor of another version and goes on as plain text.
    const bool otherVersion =
        !sealed && bytes.size() >= Mark.size() && std::equal(Mark.begin(), Mark.end() - 1, bytes.begin());
    if (otherVersion) {
        error = "The battle file was written by another version of the program";
        return std::nullopt;
    }
    if (!sealed) {
        const std::string text(bytes.begin(), bytes.end());
        if (!key.empty() || !IsPrintableText(text)) {
            error = key.empty() ? "The battle file is damaged" : "The battle file is not sealed with the session key";
            return std::nullopt;
        }
        return Split(text, error);
    }
    const auto at = [&](std::size_t offset) { return bytes.begin() + static_cast<std::ptrdiff_t>(offset); };
    const std::size_t ivStart = Mark.size() + PasswordSaltLength;
    const std::size_t cipherStart = ivStart + CipherBlockLength;
    // Must come before the slices below, which would otherwise run past the end of the bytes.
    if (bytes.size() < cipherStart) {
        error = "The battle file is damaged";
        return std::nullopt;
    }
    const ByteBuffer salt(at(Mark.size()), at(ivStart)), iv(at(ivStart), at(cipherStart)),
        cipher(at(cipherStart), bytes.end());
    ByteBuffer plain;
    if (DecryptWithPassword(Bytes(key), key.size(), salt, iv, cipher, plain) != CryptoOk) {
        error = "The battle file does not open with this session key, or it is damaged";
        return std::nullopt;
    }
    return Split(std::string(plain.begin(), plain.end()), error);
}
