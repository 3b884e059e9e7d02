// The encryption helpers over libcrypto's EVP interfaces. Every key is wiped with
// OPENSSL_cleanse on every path.
#include "PasswordEncryption.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <climits>
#include <memory>

namespace {

// Lets a unique_ptr release the context on each return path. EVP_CIPHER_CTX_free also clears the
// key material the context holds.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
// EVP_MAC_fetch hands out a reference that must be given back, which this does when
// AuthenticationTag returns.
struct MacFree {
    void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
};
struct MacContextFree {
    void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// The key length alone picks the AES variant. A null result becomes CryptoBadKey in RunCipher
// before the key is read.
const EVP_CIPHER* AesCbcForKey(std::size_t keyLength)
{
    switch (keyLength) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: return nullptr;
    }
}

// Runs the cipher over input in one go, padding on; output is resized to what it made.
CryptoStatus RunCipher(bool encrypt, const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* input,
                       std::size_t inputLength, const ByteBuffer& iv, ByteBuffer& output)
{
    const EVP_CIPHER* const cipher = AesCbcForKey(keyLength);
    if (!cipher)
        return CryptoBadKey;
    // libcrypto takes and reports lengths as int, so the input plus one block of padding must
    // still fit in one.
    if (iv.size() != CipherBlockLength || inputLength > INT_MAX - CipherBlockLength)
        return CryptoMalformed;
    const CipherContext context(EVP_CIPHER_CTX_new());
    // The vector is copied by the cipher context, so the caller's stays as it was.
    if (!context || EVP_CipherInit_ex(context.get(), cipher, nullptr, key, iv.data(), encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 1) != 1)
        return CryptoCipherFailed;
    // Padding adds 1 to 16 bytes when enciphering: 15 bytes become 16, and 16 become 32. One spare
    // block is therefore enough. Because assign replaces the old content, input must not point
    // into output. The returns above this line leave output as it was.
    output.assign(inputLength + CipherBlockLength, 0);
    int produced = 0;
    int last = 0;
    // The final step writes behind what the update produced. Enciphering 20 bytes gives 16 from
    // the update and 16 from the final step, 32 together. When deciphering, the final step is also
    // where the padding is checked.
    const bool done =
        EVP_CipherUpdate(context.get(), output.data(), &produced, input, static_cast<int>(inputLength)) == 1 &&
        EVP_CipherFinal_ex(context.get(), output.data() + produced, &last) == 1;
    if (!done) {
        // A failed decipherment may already have written plain text here. Wiping comes before
        // clear, which sets the size to 0 without erasing the memory.
        OPENSSL_cleanse(output.data(), output.size());
        output.clear();
        return CryptoCipherFailed;
    }
    output.resize(static_cast<std::size_t>(produced + last));
    return CryptoOk;
}

// The HMAC-SHA-256 tag over salt, vector and ciphertext.
CryptoStatus AuthenticationTag(std::span<const std::uint8_t> macKey, const ByteBuffer& salt, const ByteBuffer& iv,
                               const std::uint8_t* cipher, std::size_t cipherLength,
                               std::array<std::uint8_t, AuthenticationTagLength>& tag)
{
    const std::unique_ptr<EVP_MAC, MacFree> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
    if (!mac)
        return CryptoCipherFailed;
    const std::unique_ptr<EVP_MAC_CTX, MacContextFree> context(EVP_MAC_CTX_new(mac.get()));
    // A writable array, because the parameter constructor takes a plain char pointer. The length 0
    // passed with it makes libcrypto measure the string itself.
    char digest[] = "SHA256";
    const OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                     OSSL_PARAM_construct_end()};
    std::size_t length = 0;
    // The three parts are fed in without lengths between them, so their borders are fixed only by
    // the salt and vector sizes. EncryptWithKeys and DecryptWithKeys see to those sizes before
    // calling. The order must be the same on both sides, or no tag would match. The chain stops at
    // the first failure, starting with a null context.
    const bool done = context && EVP_MAC_init(context.get(), macKey.data(), macKey.size(), parameters) == 1 &&
                      EVP_MAC_update(context.get(), salt.data(), salt.size()) == 1 &&
                      EVP_MAC_update(context.get(), iv.data(), iv.size()) == 1 &&
                      EVP_MAC_update(context.get(), cipher, cipherLength) == 1 &&
                      EVP_MAC_final(context.get(), tag.data(), &length, tag.size()) == 1 && length == tag.size();
    return done ? CryptoOk : CryptoCipherFailed;
}

// Wipes keys when it goes out of scope, whichever way the function ends.
class KeyWipe {
public:
    // Keeps a view and not a copy, so the key storage must outlive this object.
    explicit KeyWipe(std::span<std::uint8_t> keys) : _keys(keys) {}
    // OPENSSL_cleanse is used because a compiler may drop a plain memset on memory that is not
    // read again.
    ~KeyWipe() { OPENSSL_cleanse(_keys.data(), _keys.size()); }
    KeyWipe(const KeyWipe&) = delete;
    KeyWipe& operator=(const KeyWipe&) = delete;

private:
    std::span<std::uint8_t> _keys;
};

// One derivation fills all 64 bytes: the first 32 are the cipher key, the last 32 the tag key. The
// iteration count is not stored with the output, so changing PasswordIterations makes data sealed
// earlier fail with CryptoNotAuthentic.
CryptoStatus DeriveKeys(std::span<std::uint8_t, PasswordKeysLength> keys, const std::uint8_t* password,
                        std::size_t passwordLength, const ByteBuffer& salt)
{
    return DeriveKeyPbkdf2(password, passwordLength, salt.data(), salt.size(), PasswordIterations, keys.data(),
                           keys.size());
}

} // namespace

// A length of 0 succeeds without touching the buffer. Lengths above INT_MAX are refused because
// RAND_bytes takes an int.
CryptoStatus RandomBytes(std::uint8_t* buffer, unsigned length)
{
    if (length == 0)
        return CryptoOk;
    if (length > INT_MAX)
        return CryptoRandomFailed;
    return RAND_bytes(buffer, static_cast<int>(length)) == 1 ? CryptoOk : CryptoRandomFailed;
}

CryptoStatus DeriveKeyPbkdf2(const std::uint8_t* password, std::size_t passwordLength, const std::uint8_t* salt,
                             std::size_t saltLength, unsigned iterations, std::uint8_t* key, std::size_t keyLength)
{
    // Checked before the casts below, which would otherwise turn large values into wrong or
    // negative ints.
    if (passwordLength > INT_MAX || saltLength > INT_MAX || keyLength > INT_MAX || iterations == 0 ||
        iterations > INT_MAX)
        return CryptoDeriveFailed;
    const int done = PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password), static_cast<int>(passwordLength), salt,
                                       static_cast<int>(saltLength), static_cast<int>(iterations), EVP_sha256(),
                                       static_cast<int>(keyLength), key);
    return done == 1 ? CryptoOk : CryptoDeriveFailed;
}

// Whatever iv held is replaced. The new vector makes the same plain text under the same key
// encipher differently each time, so it has to be kept with the ciphertext. If no random bytes can
// be had, cipher is left untouched.
CryptoStatus AesCbcEncrypt(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* plain,
                           std::size_t plainLength, ByteBuffer& iv, ByteBuffer& cipher)
{
    iv.assign(CipherBlockLength, 0);
    if (const CryptoStatus status = RandomBytes(iv.data(), static_cast<unsigned>(iv.size())); status != CryptoOk)
        return status;
    return encryption_detail::AesCbcEncryptWithIv(key, keyLength, plain, plainLength, iv, cipher);
}

// Knows nothing of tags: the only check on the content is the padding. DecryptWithKeys compares
// the tag before it comes here.
CryptoStatus AesCbcDecrypt(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* cipher,
                           std::size_t cipherLength, const ByteBuffer& iv, ByteBuffer& plain)
{
    return RunCipher(false, key, keyLength, cipher, cipherLength, iv, plain);
}

CryptoStatus EncryptWithPassword(const std::uint8_t* password, std::size_t passwordLength, const ByteBuffer& plain,
                                 ByteBuffer& salt, ByteBuffer& iv, ByteBuffer& cipher)
{
    // The keys live only in this frame; the function called below wipes them before it returns.
    std::array<std::uint8_t, PasswordKeysLength> keys{};
    return encryption_detail::EncryptWithPassword(keys, password, passwordLength, plain, salt, iv, cipher);
}

CryptoStatus DecryptWithPassword(const std::uint8_t* password, std::size_t passwordLength, const ByteBuffer& salt,
                                 const ByteBuffer& iv, const ByteBuffer& cipher, ByteBuffer& plain)
{
    std::array<std::uint8_t, PasswordKeysLength> keys{};
    return encryption_detail::DecryptWithPassword(keys, password, passwordLength, salt, iv, cipher, plain);
}

namespace encryption_detail {

// Uses the vector as given, so a fixed one yields repeatable output. RunCipher answers
// CryptoMalformed unless it has 16 bytes.
CryptoStatus AesCbcEncryptWithIv(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* plain,
                                 std::size_t plainLength, const ByteBuffer& iv, ByteBuffer& cipher)
{
    return RunCipher(true, key, keyLength, plain, plainLength, iv, cipher);
}

CryptoStatus EncryptWithPassword(std::span<std::uint8_t, PasswordKeysLength> keys, const std::uint8_t* password,
                                 std::size_t passwordLength, const ByteBuffer& plain, ByteBuffer& salt, ByteBuffer& iv,
                                 ByteBuffer& cipher)
{
    // Declared before the first step so that the destructor runs on each way out, failures
    // included. The caller finds keys zeroed afterwards.
    const KeyWipe wipe(keys);
    salt.assign(PasswordSaltLength, 0);
    CryptoStatus status = RandomBytes(salt.data(), static_cast<unsigned>(salt.size()));
    // Each step runs only if the one before succeeded, so status ends as that of the first
    // failure. The salt must exist before the derivation, which mixes it into the keys.
    if (status == CryptoOk)
        status = DeriveKeys(keys, password, passwordLength, salt);
    if (status == CryptoOk)
        status = EncryptWithKeys(keys, salt, plain, iv, cipher);
    return status;
}

CryptoStatus EncryptWithKeys(std::span<const std::uint8_t, PasswordKeysLength> keys, const ByteBuffer& salt,
                             const ByteBuffer& plain, ByteBuffer& iv, ByteBuffer& cipher)
{
    if (salt.size() != PasswordSaltLength)
        return CryptoMalformed;
    CryptoStatus status = AesCbcEncrypt(keys.data(), CipherKeyLength, plain.data(), plain.size(), iv, cipher);
    std::array<std::uint8_t, AuthenticationTagLength> tag{};
    // The tag is made from the finished ciphertext with the second half of the keys, and appended
    // only afterwards, so it does not cover itself. A plain text of 20 bytes gives 32 bytes of
    // ciphertext and, with the tag, 64 in cipher.
    if (status == CryptoOk)
        status = AuthenticationTag(keys.subspan<CipherKeyLength>(), salt, iv, cipher.data(), cipher.size(), tag);
    if (status == CryptoOk)
        cipher.insert(cipher.end(), tag.begin(), tag.end());
    return status;
}

CryptoStatus DecryptWithPassword(std::span<std::uint8_t, PasswordKeysLength> keys, const std::uint8_t* password,
                                 std::size_t passwordLength, const ByteBuffer& salt, const ByteBuffer& iv,
                                 const ByteBuffer& cipher, ByteBuffer& plain)
{
    const KeyWipe wipe(keys);
    // Cleared here as well as in DecryptWithKeys, so that plain is empty even when the derivation
    // fails.
    plain.clear();
    const CryptoStatus status = DeriveKeys(keys, password, passwordLength, salt);
    if (status != CryptoOk)
        return status;
    return DecryptWithKeys(keys, salt, iv, cipher, plain);
}

CryptoStatus DecryptWithKeys(std::span<const std::uint8_t, PasswordKeysLength> keys, const ByteBuffer& salt,
                             const ByteBuffer& iv, const ByteBuffer& cipher, ByteBuffer& plain)
{
    plain.clear();
    // The shortest valid input is 48 bytes, one block and the tag. That test must precede the
    // subtraction, which would wrap around for anything shorter than the tag. A size of 50 leaves
    // 18 bytes, not whole blocks, and is refused.
    if (salt.size() != PasswordSaltLength || iv.size() != CipherBlockLength ||
        cipher.size() < CipherBlockLength + AuthenticationTagLength ||
        (cipher.size() - AuthenticationTagLength) % CipherBlockLength != 0)
        return CryptoMalformed;
    const std::size_t cipherLength = cipher.size() - AuthenticationTagLength;
    std::array<std::uint8_t, AuthenticationTagLength> expected{};
    if (const CryptoStatus status =
            AuthenticationTag(keys.subspan<CipherKeyLength>(), salt, iv, cipher.data(), cipherLength, expected);
        status != CryptoOk)
        return status;
    // CRYPTO_memcmp takes the same time wherever the first difference lies, unlike memcmp.
    if (CRYPTO_memcmp(expected.data(), cipher.data() + cipherLength, expected.size()) != 0)
        return CryptoNotAuthentic;
    return AesCbcDecrypt(keys.data(), CipherKeyLength, cipher.data(), cipherLength, iv, plain);
}

} // namespace encryption_detail
