// Tests of the encryption helpers: PBKDF2-HMAC-SHA-256 and AES-256-CBC against published
// vectors, fresh salts and vectors, padding, the refusal of every wrong password and
// every damaged byte, and the wiping of the derived keys on success and failure.
#include "PasswordEncryption.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

// The low-level key derivation and cipher calls are held to fixed vectors first, and the password
// layer built on them is then tested by round trips. Encryption fills a salt, a vector and a
// cipher text, and the same three have to go back into decryption along with the password. The
// calls in encryption_detail let a test supply what the plain calls make themselves: the vector,
// so that output can be compared exactly; the keys, so that derivation is skipped; or the key
// array, so that its wiping can be seen.
ByteBuffer FromHex(const std::string& hex)
{
    ByteBuffer bytes;
    // Testing i + 1 rather than size() - 1 keeps the empty string from wrapping around, and it
    // drops an odd last digit: "0a1" gives the single byte 0x0a.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The range stops before the string's terminating zero, so the buffer is exactly as long as the
// text.
ByteBuffer FromText(const std::string& text) { return {text.begin(), text.end()}; }

// The pointer borrows the string's memory. Given a literal, it points into a temporary that lives
// until the end of the full expression, long enough for a call but not for storing the result.
const std::uint8_t* Bytes(const std::string& text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

bool AllZero(std::span<const std::uint8_t> bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

// RFC 7914, section 11: PBKDF2-HMAC-SHA-256 with 64-byte outputs.
TEST(PasswordEncryption, Pbkdf2GivesThePublishedKeys)
{
    struct Case {
        std::string password;
        std::string salt;
        unsigned iterations;
        std::string key;
    };
    // Each key is 128 hex digits, split over two literals, which makes 64 bytes.
    const Case cases[] = {
        {"passwd", "salt", 1,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"Password", "NaCl", 80000,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
         "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
    };
    for (const Case& c : cases) {
        // SHA-256 gives 32 bytes, so a 64-byte key needs two PBKDF2 blocks and also covers the
        // counting from one block to the next.
        ByteBuffer key(64);
        ASSERT_EQ(DeriveKeyPbkdf2(Bytes(c.password), c.password.size(), Bytes(c.salt), c.salt.size(), c.iterations,
                                  key.data(), key.size()),
                  CryptoOk);
        EXPECT_EQ(key, FromHex(c.key)) << c.password;
    }
    ByteBuffer key(32);
    // Zero iterations must be refused; which error code comes back is left open.
    EXPECT_NE(DeriveKeyPbkdf2(Bytes("p"), 1, Bytes("s"), 1, 0, key.data(), key.size()), CryptoOk);
}

// NIST SP 800-38A, F.2.5 and F.2.6: AES-256 in CBC mode. With padding the four blocks
// are followed by one block of padding.
TEST(PasswordEncryption, AesCbcGivesThePublishedCiphertext)
{
    const ByteBuffer key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const ByteBuffer iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const ByteBuffer plain = FromHex(
        "6bc1bee22e409f96e93d7e117393172a"
        "ae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52ef"
        "f69f2445df4f9b17ad2b417be66c3710");
    const ByteBuffer expected = FromHex(
        "f58c4c04d6e5f1ba779eabfb5f7bfbd6"
        "9cfc4e967edb808d679f777bc6702c7d"
        "39f23369a9d9bacfa530e26304231461"
        "b2eb05e2c39be9fcda6c19078c6a9d1b");
    ByteBuffer cipher;
    // The vector has to be passed in here, since AesCbcEncrypt makes a new one at each call and
    // its output could not be compared with a fixed text.
    ASSERT_EQ(encryption_detail::AesCbcEncryptWithIv(key.data(), key.size(), plain.data(), plain.size(), iv, cipher),
              CryptoOk);
    // The plain text is 64 bytes, a whole number of blocks, so padding adds a full block: 64 + 16
    // = 80. The assertion also guards the iterator arithmetic on the next line.
    ASSERT_EQ(cipher.size(), 80u);
    EXPECT_EQ(ByteBuffer(cipher.begin(), cipher.begin() + 64), expected);
    ByteBuffer decrypted;
    // Decryption takes all 80 bytes and has to strip the padding block again to give back 64.
    ASSERT_EQ(AesCbcDecrypt(key.data(), key.size(), cipher.data(), cipher.size(), iv, decrypted), CryptoOk);
    EXPECT_EQ(decrypted, plain);
}

TEST(PasswordEncryption, AesCbcMakesAFreshVectorAndPadsToWholeBlocks)
{
    const ByteBuffer key(32, 0x42);
    // The lengths lie on both sides of a block boundary: 15 pads to 16, while 16 and 17 both pad
    // to 32.
    for (std::size_t length : {0, 1, 15, 16, 17, 100}) {
        const ByteBuffer plain(length, 0x5A);
        ByteBuffer iv1, iv2, cipher1, cipher2, decrypted;
        ASSERT_EQ(AesCbcEncrypt(key.data(), key.size(), plain.data(), plain.size(), iv1, cipher1), CryptoOk);
        ASSERT_EQ(AesCbcEncrypt(key.data(), key.size(), plain.data(), plain.size(), iv2, cipher2), CryptoOk);
        EXPECT_EQ(iv1.size(), 16u);
        EXPECT_NE(iv1, iv2);
        // There is at least one byte of padding, so a whole number of blocks grows by one more: 0
        // gives 16, 16 gives 32 and 100 gives (6 + 1) * 16 = 112.
        EXPECT_EQ(cipher1.size(), (length / 16 + 1) * 16) << length;
        // Key and plain text are the same in both calls, so the difference can only come from the
        // vector.
        EXPECT_NE(cipher1, cipher2);
        ASSERT_EQ(AesCbcDecrypt(key.data(), key.size(), cipher1.data(), cipher1.size(), iv1, decrypted), CryptoOk);
        EXPECT_EQ(decrypted, plain);
    }
}

TEST(PasswordEncryption, AesCbcRefusesBadKeysVectorsAndPadding)
{
    const ByteBuffer key(32, 1);
    const ByteBuffer iv(16, 2);
    ByteBuffer cipher, plain;
    // The buffer holds 32 bytes but 20 are declared, and AES takes keys of 16, 24 or 32 bytes.
    EXPECT_EQ(encryption_detail::AesCbcEncryptWithIv(key.data(), 20, Bytes("abc"), 3, iv, cipher), CryptoBadKey);
    // A CBC vector is as long as one AES block, 16 bytes; this one has 8.
    EXPECT_EQ(encryption_detail::AesCbcEncryptWithIv(key.data(), 32, Bytes("abc"), 3, ByteBuffer(8), cipher),
              CryptoMalformed);
    // Three bytes pad to a single block of 16, so byte 15, changed below, lies in the block that
    // carries the padding.
    ASSERT_EQ(encryption_detail::AesCbcEncryptWithIv(key.data(), 32, Bytes("abc"), 3, iv, cipher), CryptoOk);
    // Not a whole block, and changed last blocks, most of whose padding comes out wrong.
    EXPECT_EQ(AesCbcDecrypt(key.data(), 32, cipher.data(), 15, iv, plain), CryptoCipherFailed);
    EXPECT_TRUE(plain.empty());
    std::size_t refused = 0;
    for (std::uint8_t b = 0; b < 64; ++b) {
        ByteBuffer changed = cipher;
        // The mask runs from 1 to 64 and is never 0, so each trial really changes the block.
        changed[15] ^= static_cast<std::uint8_t>(b + 1);
        // A changed block decrypts to scrambled bytes, which may by chance end in valid padding,
        // for instance a last byte of 0x01. Without a tag such a result passes, so refusals are
        // counted instead of being demanded in each trial.
        if (AesCbcDecrypt(key.data(), 32, changed.data(), changed.size(), iv, plain) != CryptoOk) {
            ++refused;
            EXPECT_TRUE(plain.empty());
        }
    }
    EXPECT_GT(refused, 0u);
}

class PasswordEncryptionRoundTrip : public testing::Test {
protected:
    const std::string password = "a long and secret phrase";
    // The text is 48 bytes, exactly three blocks, so its padding fills a fourth block.
    const ByteBuffer plain = FromText("Turn 12: the Guard advances on the farm at dawn.");
};

TEST_F(PasswordEncryptionRoundTrip, SamePlainTextTwiceGivesDifferentSealsThatBothOpen)
{
    ByteBuffer salt1, iv1, cipher1, salt2, iv2, cipher2, opened;
    ASSERT_EQ(EncryptWithPassword(Bytes(password), password.size(), plain, salt1, iv1, cipher1), CryptoOk);
    ASSERT_EQ(EncryptWithPassword(Bytes(password), password.size(), plain, salt2, iv2, cipher2), CryptoOk);
    EXPECT_EQ(salt1.size(), 8u);
    EXPECT_EQ(iv1.size(), 16u);
    // 49 bytes pad to 64, then the 32-byte tag.
    EXPECT_EQ(cipher1.size(), 64u + 32u);
    EXPECT_NE(salt1, salt2);
    EXPECT_NE(iv1, iv2);
    EXPECT_NE(cipher1, cipher2);
    // Each seal opens with its own salt and vector; the password alone does not determine the
    // keys.
    ASSERT_EQ(DecryptWithPassword(Bytes(password), password.size(), salt1, iv1, cipher1, opened), CryptoOk);
    EXPECT_EQ(opened, plain);
    ASSERT_EQ(DecryptWithPassword(Bytes(password), password.size(), salt2, iv2, cipher2, opened), CryptoOk);
    EXPECT_EQ(opened, plain);
}

TEST_F(PasswordEncryptionRoundTrip, EmptyPlainTextIsOnePaddingBlockAndTheTag)
{
    // The output starts out filled, so that finding it empty at the end shows that decryption
    // cleared it.
    ByteBuffer salt, iv, cipher, opened = {1, 2, 3};
    ASSERT_EQ(EncryptWithPassword(Bytes(password), password.size(), ByteBuffer(), salt, iv, cipher), CryptoOk);
    EXPECT_EQ(cipher.size(), 16u + 32u);
    ASSERT_EQ(DecryptWithPassword(Bytes(password), password.size(), salt, iv, cipher, opened), CryptoOk);
    EXPECT_TRUE(opened.empty());
}

TEST_F(PasswordEncryptionRoundTrip, WrongPasswordsAndEveryDamagedByteAreRefused)
{
    ByteBuffer salt, iv, cipher, opened;
    ASSERT_EQ(EncryptWithPassword(Bytes(password), password.size(), plain, salt, iv, cipher), CryptoOk);
    // The wrong passwords differ from the right one in the case of the last letter, in being
    // empty, and in one trailing blank.
    for (const std::string wrong : {"a long and secret phrasE", "", "a long and secret phrase "}) {
        opened = {7};
        // A wrong password has to show up as a failed tag, not as the padding error
        // CryptoCipherFailed.
        EXPECT_EQ(DecryptWithPassword(Bytes(wrong), wrong.size(), salt, iv, cipher, opened), CryptoNotAuthentic);
        EXPECT_TRUE(opened.empty());
    }
    // The keys of the right password, derived once, so that each damaged byte is quick to try.
    std::array<std::uint8_t, PasswordKeysLength> keys{};
    // The derivation uses the salt that encryption produced and the same iteration count, so the
    // success of DecryptWithKeys below also shows that the password calls derive their keys this
    // way.
    ASSERT_EQ(DeriveKeyPbkdf2(Bytes(password), password.size(), salt.data(), salt.size(), PasswordIterations,
                              keys.data(), keys.size()),
              CryptoOk);
    ASSERT_EQ(encryption_detail::DecryptWithKeys(keys, salt, iv, cipher, opened), CryptoOk);
    EXPECT_EQ(opened, plain);
    // The same keys seal again under a fresh vector what the password opens.
    ByteBuffer iv2, cipher2;
    // The salt goes in unchanged because the keys were derived from it; only the vector is new.
    ASSERT_EQ(encryption_detail::EncryptWithKeys(keys, salt, plain, iv2, cipher2), CryptoOk);
    EXPECT_NE(iv2, iv);
    ASSERT_EQ(DecryptWithPassword(Bytes(password), password.size(), salt, iv2, cipher2, opened), CryptoOk);
    EXPECT_EQ(opened, plain);
    EXPECT_EQ(encryption_detail::EncryptWithKeys(keys, ByteBuffer(7), plain, iv2, cipher2), CryptoMalformed);
    // That makes 8 + 16 + 96 = 120 bytes to damage. The keys stay the same even while the salt is
    // changed, so the refusal shows that the tag covers the salt and the vector as well as the
    // cipher text. The second flip restores the byte, which leaves one damaged byte at a time.
    for (ByteBuffer* part : {&salt, &iv, &cipher}) {
        for (std::size_t i = 0; i < part->size(); ++i) {
            (*part)[i] ^= 0x01;
            opened = {7};
            EXPECT_EQ(encryption_detail::DecryptWithKeys(keys, salt, iv, cipher, opened), CryptoNotAuthentic) << i;
            EXPECT_TRUE(opened.empty());
            (*part)[i] ^= 0x01;
        }
    }
    // Cut or lengthened parts are refused before anything is computed.
    const ByteBuffer shortSalt(salt.begin(), salt.end() - 1);
    const ByteBuffer cut(cipher.begin(), cipher.end() - 1);
    ByteBuffer longer = cipher;
    longer.insert(longer.end(), 16, 0);
    EXPECT_EQ(encryption_detail::DecryptWithKeys(keys, shortSalt, iv, cipher, opened), CryptoMalformed);
    EXPECT_EQ(encryption_detail::DecryptWithKeys(keys, salt, ByteBuffer(15), cipher, opened), CryptoMalformed);
    EXPECT_EQ(encryption_detail::DecryptWithKeys(keys, salt, iv, cut, opened), CryptoMalformed);
    // There is room for the 32-byte tag but no cipher block before it; the shortest valid input is
    // 16 + 32 = 48 bytes.
    EXPECT_EQ(encryption_detail::DecryptWithKeys(keys, salt, iv, ByteBuffer(32), opened), CryptoMalformed);
    // Sixteen more bytes keep the length a whole number of blocks plus a tag, so the shape passes
    // and it is the tag that refuses.
    EXPECT_EQ(encryption_detail::DecryptWithKeys(keys, salt, iv, longer, opened), CryptoNotAuthentic);
}

TEST_F(PasswordEncryptionRoundTrip, DerivedKeysAreWipedOnSuccessAndFailure)
{
    std::array<std::uint8_t, PasswordKeysLength> keys{};
    ByteBuffer salt, iv, cipher, opened;
    ASSERT_EQ(encryption_detail::EncryptWithPassword(keys, Bytes(password), password.size(), plain, salt, iv, cipher),
              CryptoOk);
    EXPECT_TRUE(AllZero(keys));
    // The array is filled with a nonzero byte before each further call, so that zeros afterwards
    // can only come from that call.
    keys.fill(0xAA);
    ASSERT_EQ(encryption_detail::DecryptWithPassword(keys, Bytes(password), password.size(), salt, iv, cipher, opened),
              CryptoOk);
    EXPECT_TRUE(AllZero(keys));
    keys.fill(0xAA);
    EXPECT_EQ(encryption_detail::DecryptWithPassword(keys, Bytes("wrong"), 5, salt, iv, cipher, opened),
              CryptoNotAuthentic);
    EXPECT_TRUE(AllZero(keys));
    keys.fill(0xAA);
    // Input refused for its length must leave the array wiped too, like the other ways out.
    EXPECT_EQ(
        encryption_detail::DecryptWithPassword(keys, Bytes(password), password.size(), salt, iv, ByteBuffer(5), opened),
        CryptoMalformed);
    EXPECT_TRUE(AllZero(keys));
}

} // namespace
