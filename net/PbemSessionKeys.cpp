// The session's remembered keys: a derivation is found by a digest of its salt and secret
// (the secret itself is not kept), a seal's material by its record; every entry is wiped
// when it is removed.
#include "PbemSessionKeys.h"

#include "PasswordEncryption.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Digest = std::array<std::uint8_t, 32>;

// Derived keys, or a seal's ephemeral key followed by its salt.
struct Remembered {
    Digest digest{};
    // Set for seals only; derived entries are found by their digest instead.
    std::string record;
    std::vector<std::uint8_t> bytes;

    Remembered() = default;
    // Copying is barred so that no second buffer with key bytes arises; the destructor wipes the
    // one there is.
    Remembered(const Remembered&) = delete;
    Remembered& operator=(const Remembered&) = delete;
    ~Remembered() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// One mutex covers both lists and the counter. Find and Add do not lock: the caller must hold the
// mutex, and keep it as long as it uses the entry returned, since another thread's Add could
// remove it.
class Store {
public:
    std::mutex mutex;
    int derivations = 0;

    template <typename Matches> Remembered* Find(std::deque<Remembered>& entries, Matches matches)
    {
        const auto found = std::find_if(entries.begin(), entries.end(), matches);
        return found == entries.end() ? nullptr : &*found;
    }
    static Remembered& Add(std::deque<Remembered>& entries)
    {
        // The entry added first goes, however recently it was used. At 16 entries the next one
        // pushes out the first.
        if (entries.size() == PbemSessionKeys::MaxRemembered)
            entries.pop_front();
        return entries.emplace_back();
    }

    std::deque<Remembered> derived;
    std::deque<Remembered> seals;
};

Store& TheStore()
{
    // Built on the first call and destroyed at normal program exit, which wipes whatever is still
    // remembered.
    static Store store;
    return store;
}

// SHA-256 of the lengths, the salt, the secret and the output length, so that no two inputs
// of a different shape meet.
bool DigestOf(std::span<const std::uint8_t> secret, std::span<const std::uint8_t> salt, std::size_t length,
              Digest& digest)
{
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Without the sizes, salt "ab" with secret "c" would digest like salt "a" with secret "bc";
    // here 2, 1 and 1, 2 set them apart.
    const std::array<std::uint64_t, 3> sizes{salt.size(), secret.size(), length};
    unsigned written = 0;
    return context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1 &&
           EVP_DigestUpdate(context.get(), sizes.data(), sizeof(sizes)) == 1 &&
           EVP_DigestUpdate(context.get(), salt.data(), salt.size()) == 1 &&
           EVP_DigestUpdate(context.get(), secret.data(), secret.size()) == 1 &&
           EVP_DigestFinal_ex(context.get(), digest.data(), &written) == 1 && written == digest.size();
}

} // namespace

bool PbemSessionKeys::Derive(std::span<const std::uint8_t> secret, std::span<const std::uint8_t> salt,
                             std::span<std::uint8_t> out)
{
    Digest digest{};
    if (out.size() > MaxLength || !DigestOf(secret, salt, out.size(), digest))
        return false;
    Store& store = TheStore();
    // The lock is held through the slow derivation, so a second thread asking for the same keys
    // waits and then finds them.
    const std::lock_guard lock(store.mutex);
    if (const Remembered* found = store.Find(store.derived, [&](const Remembered& entry) {
            return CRYPTO_memcmp(entry.digest.data(), digest.data(), digest.size()) == 0;
        })) {
        // The output length is part of the digest, so the remembered bytes fill out exactly.
        std::copy(found->bytes.begin(), found->bytes.end(), out.begin());
        return true;
    }
    // Counted before the run, so a failed derivation counts as well.
    ++store.derivations;
    if (DeriveKeyPbkdf2(secret.data(), secret.size(), salt.data(), salt.size(), PasswordIterations, out.data(),
                        out.size()) != CryptoOk)
        return false;
    // Reached only after success, so a failure is tried anew on the next call.
    Remembered& entry = Store::Add(store.derived);
    entry.digest = digest;
    entry.bytes.assign(out.begin(), out.end());
    return true;
}

bool PbemSessionKeys::SealingFor(std::string_view record, std::span<std::uint8_t, EphemeralLength> ephemeral,
                                 std::span<std::uint8_t> salt)
{
    Store& store = TheStore();
    const std::lock_guard lock(store.mutex);
    const Remembered* found = store.Find(store.seals, [&](const Remembered& entry) {
        // The length belongs to the match: the same record with another salt length gets its own
        // entry.
        return entry.record == record && entry.bytes.size() == EphemeralLength + salt.size();
    });
    if (!found) {
        // The ephemeral key comes first and the salt after it: with a 16-byte salt, bytes 0 to 31
        // are the key and 32 to 47 the salt.
        std::vector<std::uint8_t> drawn(EphemeralLength + salt.size());
        if (RandomBytes(drawn.data(), static_cast<unsigned>(drawn.size())) != CryptoOk) {
            OPENSSL_cleanse(drawn.data(), drawn.size());
            return false;
        }
        Remembered& entry = Store::Add(store.seals);
        entry.record = record;
        // Moving hands over the buffer itself, so no unwiped copy of the key stays behind.
        entry.bytes = std::move(drawn);
        found = &entry;
    }
    std::copy_n(found->bytes.begin(), EphemeralLength, ephemeral.begin());
    std::copy(found->bytes.begin() + EphemeralLength, found->bytes.end(), salt.begin());
    return true;
}

void PbemSessionKeys::Forget()
{
    Store& store = TheStore();
    const std::lock_guard lock(store.mutex);
    // Clearing runs each entry's destructor, which does the wiping. The derivation count is kept,
    // and the next seal to a record draws a new key and salt.
    store.derived.clear();
    store.seals.clear();
}

int PbemSessionKeys::DerivationsRun()
{
    Store& store = TheStore();
    const std::lock_guard lock(store.mutex);
    return store.derivations;
}
