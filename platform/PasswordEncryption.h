// Password-based encryption of byte buffers on libcrypto: random bytes, PBKDF2 with
// HMAC-SHA-256, AES in CBC mode with PKCS #7 padding, and EncryptWithPassword /
// DecryptWithPassword, which seal the ciphertext with an HMAC-SHA-256 tag so that a
// wrong password or any damaged byte is always refused. The password is the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using ByteBuffer = std::vector<std::uint8_t>;

// What every function answers: 0 on success, else the first step that failed.
enum CryptoStatus : std::uint32_t {
    CryptoOk = 0,
    CryptoRandomFailed = 1, // the random number generator failed
    CryptoDeriveFailed = 2, // the key derivation failed
    CryptoBadKey = 3,       // not an AES key length (16, 24 or 32 bytes)
    CryptoCipherFailed = 4, // the cipher failed; on decryption also bad padding
    CryptoMalformed = 5,    // salt, vector or sealed ciphertext of the wrong size
    CryptoNotAuthentic = 6, // wrong password, or the salt, vector or ciphertext was changed
};

inline constexpr unsigned PasswordIterations = 20000;
inline constexpr std::size_t PasswordSaltLength = 8;
inline constexpr std::size_t CipherKeyLength = 32;
inline constexpr std::size_t CipherBlockLength = 16;
inline constexpr std::size_t AuthenticationTagLength = 32;
// The cipher key and, behind it, the key of the authentication tag.
inline constexpr std::size_t PasswordKeysLength = CipherKeyLength + AuthenticationTagLength;

CryptoStatus RandomBytes(std::uint8_t* buffer, unsigned length);
CryptoStatus DeriveKeyPbkdf2(const std::uint8_t* password, std::size_t passwordLength, const std::uint8_t* salt,
                             std::size_t saltLength, unsigned iterations, std::uint8_t* key, std::size_t keyLength);
// Enciphers under a fresh random vector, which iv receives.
CryptoStatus AesCbcEncrypt(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* plain,
                           std::size_t plainLength, ByteBuffer& iv, ByteBuffer& cipher);
CryptoStatus AesCbcDecrypt(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* cipher,
                           std::size_t cipherLength, const ByteBuffer& iv, ByteBuffer& plain);
// A fresh 8-byte salt and vector; cipher receives the ciphertext followed by its tag.
CryptoStatus EncryptWithPassword(const std::uint8_t* password, std::size_t passwordLength, const ByteBuffer& plain,
                                 ByteBuffer& salt, ByteBuffer& iv, ByteBuffer& cipher);
// Checks the tag before anything is deciphered; plain is empty on every failure.
CryptoStatus DecryptWithPassword(const std::uint8_t* password, std::size_t passwordLength, const ByteBuffer& salt,
                                 const ByteBuffer& iv, const ByteBuffer& cipher, ByteBuffer& plain);

// The steps behind the functions above, for checks against published vectors and for
// showing that the keys are wiped.
namespace encryption_detail {

CryptoStatus AesCbcEncryptWithIv(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* plain,
                                 std::size_t plainLength, const ByteBuffer& iv, ByteBuffer& cipher);
// The password functions with the derived keys kept in keys, which is wiped on return.
CryptoStatus EncryptWithPassword(std::span<std::uint8_t, PasswordKeysLength> keys, const std::uint8_t* password,
                                 std::size_t passwordLength, const ByteBuffer& plain, ByteBuffer& salt, ByteBuffer& iv,
                                 ByteBuffer& cipher);
CryptoStatus DecryptWithPassword(std::span<std::uint8_t, PasswordKeysLength> keys, const std::uint8_t* password,
                                 std::size_t passwordLength, const ByteBuffer& salt, const ByteBuffer& iv,
                                 const ByteBuffer& cipher, ByteBuffer& plain);
// Enciphers under a fresh random vector and seals with the tag, with keys already derived
// from the password and salt (the keys are not wiped): what EncryptWithPassword writes.
CryptoStatus EncryptWithKeys(std::span<const std::uint8_t, PasswordKeysLength> keys, const ByteBuffer& salt,
                             const ByteBuffer& plain, ByteBuffer& iv, ByteBuffer& cipher);
// Checks the tag and deciphers with keys already derived (the keys are not wiped).
CryptoStatus DecryptWithKeys(std::span<const std::uint8_t, PasswordKeysLength> keys, const ByteBuffer& salt,
                             const ByteBuffer& iv, const ByteBuffer& cipher, ByteBuffer& plain);

} // namespace encryption_detail
