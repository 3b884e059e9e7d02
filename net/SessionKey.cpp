// The session key's derivation, handshake proofs and connection keys on libcrypto.
#include "SessionKey.h"

#include "PasswordEncryption.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Turns a password into the session key, and that key into handshake proofs and connection keys.
// Derive has to succeed first, since it fills the _key that the other steps read. A proof is an
// HMAC-SHA256 over a label, the instance and both nonces; a connection key comes from HKDF with
// both nonces as salt and a label as info. Both ends must pass the client nonce first and the
// server nonce second to reach the same values.
struct KdfFree {
    void operator()(EVP_KDF* kdf) const { EVP_KDF_free(kdf); }
};
struct KdfContextFree {
    void operator()(EVP_KDF_CTX* context) const { EVP_KDF_CTX_free(context); }
};

// The label goes in without its closing zero, and no lengths or separators are added. The parts
// stay distinguishable because the instance and nonces have fixed sizes.
std::vector<std::uint8_t> Concatenate(const char* label, std::span<const std::uint8_t> a,
                                      std::span<const std::uint8_t> b, std::span<const std::uint8_t> c)
{
    std::vector<std::uint8_t> bytes(label, label + std::strlen(label));
    bytes.insert(bytes.end(), a.begin(), a.end());
    bytes.insert(bytes.end(), b.begin(), b.end());
    bytes.insert(bytes.end(), c.begin(), c.end());
    return bytes;
}

} // namespace

// OPENSSL_cleanse is used because a plain memset on an object about to die may be optimised away.
SessionKey::~SessionKey() { OPENSSL_cleanse(_key.data(), _key.size()); }

bool SessionKey::Derive(const std::string& password, const Salt& salt)
{
    _salt = salt;
    // The salt is stored even when the derivation fails, so _set alone tells whether _key is
    // usable.
    _set = DeriveKeyPbkdf2(reinterpret_cast<const std::uint8_t*>(password.data()), password.size(), salt.data(),
                           salt.size(), PasswordIterations, _key.data(), _key.size()) == CryptoOk;
    return _set;
}

std::optional<SessionKey::Key> SessionKey::Proof(const char* label, const Instance& instance, const Nonce& clientNonce,
                                                 const Nonce& serverNonce) const
{
    const std::vector<std::uint8_t> input = Concatenate(label, instance, clientNonce, serverNonce);
    Key proof{};
    unsigned length = 0;
    // SHA-256 yields 32 bytes, so Key must have that size.
    if (HMAC(EVP_sha256(), _key.data(), static_cast<int>(_key.size()), input.data(), input.size(), proof.data(),
             &length) == nullptr ||
        length != proof.size())
        return std::nullopt;
    return proof;
}

std::optional<SessionKey::Key> SessionKey::ClientProof(const Instance& instance, const Nonce& clientNonce,
                                                       const Nonce& serverNonce) const
{
    // The label differs from the server's, so a proof echoed back to its sender does not match the
    // one expected from the other side.
    return Proof("vellmoor join client", instance, clientNonce, serverNonce);
}

std::optional<SessionKey::Key> SessionKey::ServerProof(const Instance& instance, const Nonce& clientNonce,
                                                       const Nonce& serverNonce) const
{
    return Proof("vellmoor join server", instance, clientNonce, serverNonce);
}

std::optional<SessionKey::Key> SessionKey::LinkKey(const char* label, const Nonce& clientNonce,
                                                   const Nonce& serverNonce) const
{
    Key key{};
    std::vector<std::uint8_t> salt(clientNonce.begin(), clientNonce.end());
    salt.insert(salt.end(), serverNonce.begin(), serverNonce.end());
    const std::unique_ptr<EVP_KDF, KdfFree> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr));
    // If HKDF cannot be fetched, the context stays null and the check below answers nullopt.
    const std::unique_ptr<EVP_KDF_CTX, KdfContextFree> context(kdf ? EVP_KDF_CTX_new(kdf.get()) : nullptr);
    char digest[] = "SHA256";
    // The parameters point at digest, _key, salt and label without copying them, so all four must
    // live until EVP_KDF_derive returns.
    OSSL_PARAM parameters[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<std::uint8_t*>(_key.data()), _key.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, salt.data(), salt.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char*>(label), std::strlen(label)),
        OSSL_PARAM_construct_end()};
    if (!context || EVP_KDF_derive(context.get(), key.data(), key.size(), parameters) != 1)
        return std::nullopt;
    return key;
}

std::optional<SessionKey::Key> SessionKey::ClientToServerKey(const Nonce& clientNonce, const Nonce& serverNonce) const
{
    // Each direction has its own label and so its own key: the client's sending key is the
    // server's receiving key.
    return LinkKey("vellmoor link client to server", clientNonce, serverNonce);
}

std::optional<SessionKey::Key> SessionKey::ServerToClientKey(const Nonce& clientNonce, const Nonce& serverNonce) const
{
    return LinkKey("vellmoor link server to client", clientNonce, serverNonce);
}

bool SessionKey::SameProof(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    // Sizes are compared first because CRYPTO_memcmp reads a.size() bytes from both; its time does
    // not depend on where they differ.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool SessionKey::Random(std::span<std::uint8_t> bytes)
{
    return RandomBytes(bytes.data(), static_cast<unsigned>(bytes.size())) == CryptoOk;
}
