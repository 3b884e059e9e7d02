// The side-key records of turn files over libcrypto: PBKDF2 gives the verifier and both
// private keys from the key and the record's salt.
#include "PbemSideKey.h"

#include "PasswordEncryption.h"
#include "PbemSessionKeys.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace {

// The verifier, an Ed25519 seed or public key, an X25519 key and an X25519 shared secret are all
// 32 bytes, so one length serves them all.
constexpr std::size_t PartLength = 32;
// In hex a record is 32 digits of salt and three fields of 64 digits, 227 characters with the
// three spaces.
constexpr std::size_t SaltLength = 16;
constexpr std::size_t SignatureLength = 64;

using Bytes = std::vector<std::uint8_t>;
using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// Writes the high half of a byte first, so 0x2F gives "2f". The digits must stay lower-case,
// because FromHex refuses upper-case ones.
std::string ToHex(const Bytes& bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(2 * bytes.size(), '0');
    char* at = text.data();
    for (const std::uint8_t byte : bytes) {
        *at++ = digits[byte >> 4];
        *at++ = digits[byte & 15];
    }
    return text;
}

// Empty text gives an empty vector, not a refusal, so callers that need a certain length test it
// themselves.
std::optional<Bytes> FromHex(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    // The value of each lower-case hex digit, 16 or more for any other byte; a sealed state is
    // long, so each byte is two lookups and one test.
    static const std::array<std::uint16_t, 256> digits = [] {
        std::array<std::uint16_t, 256> table{};
        // The mark 0x100 lies above any digit's value, and a 16-bit entry has room for it.
        table.fill(0x100);
        for (int c = 0; c < 256; ++c)
            if (c >= '0' && c <= '9')
                table[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                table[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(c - 'a' + 10);
        return table;
    }();
    Bytes bytes(text.size() / 2);
    const auto* const at = reinterpret_cast<const unsigned char*>(text.data());
    unsigned refused = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // For "a3" this is 10 << 4 | 3, or 0xA3. A bad low digit sets bit 8 and a bad high digit
        // bit 12, so either leaves the value above 0xFF.
        const unsigned value = digits[at[2 * i]] << 4 | digits[at[2 * i + 1]];
        refused |= value;
        bytes[i] = static_cast<std::uint8_t>(value);
    }
    // Bits gathered over the whole text stay set, so one test after the loop finds a bad digit
    // anywhere, and the bytes made from it are dropped.
    if (refused > 0xFF)
        return std::nullopt;
    return bytes;
}

// The fields are views into text, which must outlive them. Two spaces in a row give an empty field
// between them, and empty text gives no fields.
std::vector<std::string_view> Fields(std::string_view text)
{
    std::vector<std::string_view> fields;
    while (!text.empty()) {
        const std::size_t end = text.find(' ');
        fields.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return fields;
}

struct Record {
    Bytes salt, verifier, signingPublic, sealingPublic;
};

// Tests the form alone: four fields, lower-case hex and exact lengths. The later steps rely on
// those lengths when they compare or copy PartLength bytes. Empty text has no fields and is
// refused.
std::optional<Record> ParseRecord(std::string_view text)
{
    const auto fields = Fields(text);
    if (fields.size() != 4)
        return std::nullopt;
    std::array<Bytes, 4> parts;
    for (std::size_t i = 0; i < 4; ++i) {
        auto bytes = FromHex(fields[i]);
        if (!bytes || bytes->size() != (i == 0 ? SaltLength : PartLength))
            return std::nullopt;
        parts[i] = std::move(*bytes);
    }
    return Record{parts[0], parts[1], parts[2], parts[3]};
}

// The verifier, the signing seed and the sealing private key, in that order.
struct Derived {
    std::array<std::uint8_t, 3 * PartLength> bytes{};
    // OPENSSL_cleanse is used because a compiler may drop a plain memset on memory that is about
    // to go away.
    ~Derived() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
    // The index runs from 0 to 2 and is not tested; Part(2) starts at byte 64. The pointer holds
    // only as long as this object.
    const std::uint8_t* Part(int index) const { return bytes.data() + index * PartLength; }
};

bool Derive(const std::string& key, const Bytes& salt, Derived& derived)
{
    return PbemSessionKeys::Derive({reinterpret_cast<const std::uint8_t*>(key.data()), key.size()}, salt,
                                   derived.bytes);
}

// The cipher and tag keys of a seal's secret and salt, wiped at the end.
struct SealKeys {
    std::array<std::uint8_t, PasswordKeysLength> bytes{};
    ~SealKeys() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// raw must point to PartLength bytes. A failure gives a null pointer, which PublicOf, Agree and
// Sign test for.
PKey PrivateKey(int type, const std::uint8_t* raw)
{
    return PKey(EVP_PKEY_new_raw_private_key(type, nullptr, raw, PartLength), EVP_PKEY_free);
}

PKey PublicKey(int type, const Bytes& raw)
{
    return PKey(EVP_PKEY_new_raw_public_key(type, nullptr, raw.data(), raw.size()), EVP_PKEY_free);
}

// Takes a null key as a failure, so the result of PrivateKey can be passed straight in. length
// goes in as the room in the buffer and comes back as the bytes written.
std::optional<Bytes> PublicOf(const PKey& key)
{
    Bytes raw(PartLength);
    std::size_t length = raw.size();
    if (!key || EVP_PKEY_get_raw_public_key(key.get(), raw.data(), &length) != 1 || length != PartLength)
        return std::nullopt;
    return raw;
}

// The X25519 agreement: SealFor joins the ephemeral private key with the record's public key, Open
// the record's private key with the ephemeral public one, and both reach the same secret. The
// caller wipes it.
std::optional<Bytes> Agree(const PKey& own, const Bytes& peerPublic)
{
    const PKey peer = PublicKey(EVP_PKEY_X25519, peerPublic);
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        own ? EVP_PKEY_CTX_new(own.get(), nullptr) : nullptr, EVP_PKEY_CTX_free);
    Bytes secret(PartLength);
    std::size_t length = secret.size();
    // OpenSSL needs this order: init, then the peer, then the derivation. The null tests come
    // first so that no call gets a missing key or context.
    if (!peer || !context || EVP_PKEY_derive_init(context.get()) != 1 ||
        EVP_PKEY_derive_set_peer(context.get(), peer.get()) != 1 ||
        EVP_PKEY_derive(context.get(), secret.data(), &length) != 1 || length != PartLength)
        return std::nullopt;
    return secret;
}

// The record's salt and its own derivation, when the key matches the verifier.
std::optional<Record> Unlock(std::string_view text, const std::string& key, Derived& derived)
{
    // derived may be filled even when nothing is returned, so callers use it only after a record
    // comes back. A damaged record or an empty key is refused before the slow derivation.
    auto record = ParseRecord(text);
    // CRYPTO_memcmp takes the same time wherever the first difference lies, so the time does not
    // tell how much of the verifier matched.
    if (!record || key.empty() || !Derive(key, record->salt, derived) ||
        CRYPTO_memcmp(derived.Part(0), record->verifier.data(), PartLength) != 0)
        return std::nullopt;
    return record;
}

using MdContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

const std::uint8_t* Raw(std::string_view text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

} // namespace

std::optional<std::string> PbemSideKey::MakeRecord(const std::string& key)
{
    // A fresh salt for each record means that the same key gives a different record every time;
    // Matches compares through the derivation, not by the record's text.
    Bytes salt(SaltLength);
    Derived derived;
    if (key.empty() || RandomBytes(salt.data(), SaltLength) != CryptoOk || !Derive(key, salt, derived))
        return std::nullopt;
    // The two private parts go no further than this function; the record gets their public halves,
    // while part 0 is written as it is.
    const auto signing = PublicOf(PrivateKey(EVP_PKEY_ED25519, derived.Part(1)));
    const auto sealing = PublicOf(PrivateKey(EVP_PKEY_X25519, derived.Part(2)));
    if (!signing || !sealing)
        return std::nullopt;
    const Bytes verifier(derived.Part(0), derived.Part(0) + PartLength);
    return ToHex(salt) + " " + ToHex(verifier) + " " + ToHex(*signing) + " " + ToHex(*sealing);
}

// The empty record is let through here because ParseRecord refuses it.
bool PbemSideKey::IsWellFormed(std::string_view record) { return record.empty() || ParseRecord(record).has_value(); }

bool PbemSideKey::Matches(std::string_view record, const std::string& key)
{
    Derived derived;
    return Unlock(record, key, derived).has_value();
}

std::optional<std::string> PbemSideKey::Sign(std::string_view record, const std::string& key, std::string_view data)
{
    // Each call derives everything again from the key, and a key that does not match the record
    // signs nothing.
    Derived derived;
    if (!Unlock(record, key, derived))
        return std::nullopt;
    const PKey signing = PrivateKey(EVP_PKEY_ED25519, derived.Part(1));
    MdContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    Bytes signature(SignatureLength);
    std::size_t length = signature.size();
    // Ed25519 does its own hashing, so the digest is null, and it takes the whole message in a
    // single EVP_DigestSign call.
    if (!signing || !context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, signing.get()) != 1 ||
        EVP_DigestSign(context.get(), signature.data(), &length, Raw(data), data.size()) != 1)
        return std::nullopt;
    return ToHex(signature);
}

bool PbemSideKey::Verify(std::string_view record, std::string_view data, std::string_view signature)
{
    // No key is needed, just the public half in the record. The signature must be exactly 128
    // lower-case hex digits.
    const auto parsed = ParseRecord(record);
    const auto bytes = FromHex(signature);
    if (!parsed || !bytes || bytes->size() != SignatureLength)
        return false;
    const PKey signing = PublicKey(EVP_PKEY_ED25519, parsed->signingPublic);
    MdContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    return signing && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, signing.get()) == 1 &&
           EVP_DigestVerify(context.get(), bytes->data(), bytes->size(), Raw(data), data.size()) == 1;
}

std::optional<std::string> PbemSideKey::SealFor(std::string_view record, std::string_view data)
{
    const auto parsed = ParseRecord(record);
    // Only part 0 is used, for the ephemeral private key; the type is borrowed for its wipe at the
    // end.
    Derived ephemeral;
    ByteBuffer salt(PasswordSaltLength);
    if (!parsed || !PbemSessionKeys::SealingFor(record, std::span(ephemeral.bytes).first<PartLength>(), salt))
        return std::nullopt;
    const PKey own = PrivateKey(EVP_PKEY_X25519, ephemeral.Part(0));
    const auto ownPublic = PublicOf(own);
    auto secret = Agree(own, parsed->sealingPublic);
    SealKeys keys;
    ByteBuffer iv, cipher;
    const bool sealed =
        ownPublic && secret && PbemSessionKeys::Derive(*secret, salt, keys.bytes) &&
        encryption_detail::EncryptWithKeys(keys.bytes, salt, Bytes(data.begin(), data.end()), iv, cipher) == CryptoOk;
    // The wipe stands before the return so that it also runs when sealing failed.
    if (secret)
        OPENSSL_cleanse(secret->data(), secret->size());
    if (!sealed)
        return std::nullopt;
    // Open reads the fields in this order: ephemeral public key, salt, iv, cipher.
    return ToHex(*ownPublic) + " " + ToHex(salt) + " " + ToHex(iv) + " " + ToHex(cipher);
}

std::optional<std::string> PbemSideKey::Open(std::string_view record, const std::string& key, std::string_view sealed)
{
    Derived derived;
    const auto fields = Fields(sealed);
    // The field count is tested first, so a cut seal costs no key derivation.
    if (fields.size() != 4 || !Unlock(record, key, derived))
        return std::nullopt;
    std::array<Bytes, 4> parts;
    for (std::size_t i = 0; i < 4; ++i) {
        auto bytes = FromHex(fields[i]);
        if (!bytes)
            return std::nullopt;
        parts[i] = std::move(*bytes);
    }
    if (parts[0].size() != PartLength || parts[1].size() != PasswordSaltLength)
        return std::nullopt;
    // Part 2 is the private half of the record's sealing key, so this gives the secret that
    // SealFor had.
    auto secret = Agree(PrivateKey(EVP_PKEY_X25519, derived.Part(2)), parts[0]);
    SealKeys keys;
    ByteBuffer plain;
    const bool opened = secret && PbemSessionKeys::Derive(*secret, parts[1], keys.bytes) &&
                        encryption_detail::DecryptWithKeys(keys.bytes, parts[1], parts[2], parts[3], plain) == CryptoOk;
    if (secret)
        OPENSSL_cleanse(secret->data(), secret->size());
    if (!opened)
        return std::nullopt;
    return std::string(plain.begin(), plain.end());
}
