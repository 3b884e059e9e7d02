// Fuzz target of the decryption: no input crashes it, and nothing but the one genuine
// sealed message decrypts. An input with an even first byte is a mask over a message
// sealed at start-up (the rest of the bytes are XORed over salt, vector and sealed
// ciphertext; the first byte's upper bits cut or lengthen it), so the fuzzer works
// right beside the genuine message; an odd first byte takes the rest as salt, vector
// and sealed ciphertext of its own.
#include "PasswordEncryption.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const ByteBuffer g_plain = {'F', 'u', 'z', 'z', ' ', 't', 'e', 'x', 't', ' ',
                            'o', 'f', ' ', 't', 'e', 's', 't', 's', '.'};
std::array<std::uint8_t, PasswordKeysLength> g_keys{};
ByteBuffer g_message; // salt, vector and sealed ciphertext

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "decryption: %s\n", what);
    std::abort();
}

void Split(const ByteBuffer& message, ByteBuffer& salt, ByteBuffer& iv, ByteBuffer& cipher)
{
    const std::size_t saltEnd = std::min(message.size(), PasswordSaltLength);
    const std::size_t ivEnd = std::min(message.size(), PasswordSaltLength + CipherBlockLength);
    salt.assign(message.begin(), message.begin() + static_cast<std::ptrdiff_t>(saltEnd));
    iv.assign(message.begin() + static_cast<std::ptrdiff_t>(saltEnd),
              message.begin() + static_cast<std::ptrdiff_t>(ivEnd));
    cipher.assign(message.begin() + static_cast<std::ptrdiff_t>(ivEnd), message.end());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A password of the fuzz run only; the keys are derived once, so each input is quick.
    const std::string password = "fuzzing password";
    ByteBuffer salt, iv, cipher;
    if (EncryptWithPassword(reinterpret_cast<const std::uint8_t*>(password.data()), password.size(), g_plain, salt, iv,
                            cipher) != CryptoOk ||
        DeriveKeyPbkdf2(reinterpret_cast<const std::uint8_t*>(password.data()), password.size(), salt.data(),
                        salt.size(), PasswordIterations, g_keys.data(), g_keys.size()) != CryptoOk)
        Fail("the genuine message cannot be made");
    g_message = salt;
    g_message.insert(g_message.end(), iv.begin(), iv.end());
    g_message.insert(g_message.end(), cipher.begin(), cipher.end());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    ByteBuffer message;
    if (data[0] % 2 == 0) {
        message = g_message;
        const int change = static_cast<std::int8_t>(data[0]) / 2;
        if (change < 0)
            message.resize(message.size() - std::min<std::size_t>(message.size(), static_cast<std::size_t>(-change)));
        else
            message.resize(message.size() + static_cast<std::size_t>(change), 0);
        for (std::size_t i = 1; i < size && i - 1 < message.size(); ++i)
            message[i - 1] ^= data[i];
    } else {
        message.assign(data + 1, data + size);
    }
    ByteBuffer salt, iv, cipher, plain = {1};
    Split(message, salt, iv, cipher);
    const CryptoStatus status = encryption_detail::DecryptWithKeys(g_keys, salt, iv, cipher, plain);
    if (status == CryptoOk) {
        if (message != g_message)
            Fail("a changed or forged message decrypted");
        if (plain != g_plain)
            Fail("the genuine message decrypted to other bytes");
    } else if (!plain.empty()) {
        Fail("a refused message left decrypted bytes");
    }
    // The bare cipher under the genuine key must survive any bytes too.
    if (AesCbcDecrypt(g_keys.data(), CipherKeyLength, cipher.data(), cipher.size(), iv, plain) != CryptoOk &&
        !plain.empty())
        Fail("a refused ciphertext left decrypted bytes");
    return 0;
}
