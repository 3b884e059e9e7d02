// AES-256-GCM sealing of numbered frames on libcrypto. The 96-bit vector is the frame's
// sequence number, which never repeats under one key (each connection has fresh keys).
#include "LinkCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

namespace {

// Turns plain bytes into numbered, authenticated frames and back. Seal writes its send counter in
// front of the ciphertext and derives the vector from it, and Open rebuilds the same vector from
// the number it reads. Each of them moves its own counter on only after libcrypto has accepted
// every step, so both ends stay in step as long as frames arrive complete and in order. The
// libcrypto context lives for one call and is freed through this deleter on each way out.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// The vector has 12 bytes and the number 8, so bytes 0 to 3 stay zero and bytes 4 to 11 hold the
// number, highest byte first. Both ends must build it the same way, or no tag will match.
std::array<std::uint8_t, 12> VectorOf(std::uint64_t sequence)
{
    std::array<std::uint8_t, 12> iv{};
    for (int i = 0; i < 8; ++i)
        iv[4 + i] = static_cast<std::uint8_t>(sequence >> (56 - 8 * i));
    return iv;
}

// Big-endian by shifts, so the frame doesn't depend on the machine's byte order: 258 becomes six
// zero bytes, then 1 and 2. The caller provides room for 8 bytes.
void WriteSequence(std::uint64_t sequence, std::uint8_t* out)
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<std::uint8_t>(sequence >> (56 - 8 * i));
}

std::uint64_t ReadSequence(const std::uint8_t* in)
{
    std::uint64_t sequence = 0;
    // Undoes WriteSequence: each step moves the earlier bytes up by eight bits, so final bytes 1
    // and 2 give 1 * 256 + 2 = 258.
    for (int i = 0; i < 8; ++i)
        sequence = (sequence << 8) | in[i];
    return sequence;
}

} // namespace

// OPENSSL_cleanse is used because a plain memset on memory about to die may be optimized away,
// leaving the key behind.
LinkCipher::~LinkCipher() { OPENSSL_cleanse(_key.data(), _key.size()); }

std::vector<std::uint8_t> LinkCipher::Seal(std::span<const std::uint8_t> plain)
{
    // Sized once for the whole layout: 8 bytes of number, the ciphertext, 16 bytes of tag. GCM
    // doesn't pad, so 10 plain bytes give a frame of 34.
    std::vector<std::uint8_t> sealed(Overhead + plain.size());
    WriteSequence(_nextSent, sealed.data());
    const auto iv = VectorOf(_nextSent);
    const std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
    int produced = 0, last = 0;
    // The order of the chain matters. The update without an output buffer feeds the sequence
    // number as additional authenticated data, so the tag covers it although it travels in the
    // clear; this must come before the plain bytes. The tag exists only after the final step. A
    // cipher without a key stops at the first test.
    const bool done = _keyed && context &&
                      EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, _key.data(), iv.data()) == 1 &&
                      EVP_EncryptUpdate(context.get(), nullptr, &produced, sealed.data(), SequenceLength) == 1 &&
                      EVP_EncryptUpdate(context.get(), sealed.data() + SequenceLength, &produced, plain.data(),
                                        static_cast<int>(plain.size())) == 1 &&
                      EVP_EncryptFinal_ex(context.get(), sealed.data() + SequenceLength + produced, &last) == 1 &&
                      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TagLength,
                                          sealed.data() + SequenceLength + plain.size()) == 1;
    if (!done)
        return {};
    // A failed call leaves the number unused, so the receiver sees no gap.
    ++_nextSent;
    return sealed;
}

LinkCipher::Refusal LinkCipher::Open(std::span<const std::uint8_t> sealed, std::vector<std::uint8_t>& plain)
{
    // Cleared before the first check, so that each refusal below leaves it empty.
    plain.clear();
    // The length test also protects the read of the number and the unsigned subtraction below. A
    // frame of exactly 24 bytes passes and opens to an empty text.
    if (!_keyed || sealed.size() < Overhead)
        return Refusal::Malformed;
    const std::uint64_t sequence = ReadSequence(sealed.data());
    // Compared before any decryption. The number isn't authenticated yet, but it goes into the tag
    // check below. A refusal leaves the expected number as it was, so the right frame can still
    // follow.
    if (sequence != _nextExpected)
        return Refusal::OutOfSequence;
    const std::size_t length = sealed.size() - Overhead;
    const auto iv = VectorOf(sequence);
    // A copy, because the control call takes a pointer to non-const data.
    std::vector<std::uint8_t> tag(sealed.end() - TagLength, sealed.end());
    // GCM hands out decrypted bytes before the tag is checked, so they wait here and reach the
    // caller only after the final step succeeds.
    std::vector<std::uint8_t> output(length);
    const std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
    int produced = 0, last = 0;
    // The tag must be set before the final step, which does the comparison.
    const bool done = context &&
                      EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, _key.data(), iv.data()) == 1 &&
                      EVP_DecryptUpdate(context.get(), nullptr, &produced, sealed.data(), SequenceLength) == 1 &&
                      EVP_DecryptUpdate(context.get(), output.data(), &produced, sealed.data() + SequenceLength,
                                        static_cast<int>(length)) == 1 &&
                      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TagLength, tag.data()) == 1 &&
                      EVP_DecryptFinal_ex(context.get(), output.data() + produced, &last) == 1;
    // A context that couldn't be allocated ends here too, reported as NotAuthentic. The unverified
    // bytes are wiped before the buffer is released.
    if (!done) {
        OPENSSL_cleanse(output.data(), output.size());
        return Refusal::NotAuthentic;
    }
    ++_nextExpected;
    plain = std::move(output);
    return Refusal::None;
}
