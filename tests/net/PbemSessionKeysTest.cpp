// The keys of a game session's turn files: each derivation runs once per session, what is
// remembered is what PBKDF2 gives, a file sealed in one session opens in another, and a
// remembered key lets no other key through.
#include "PasswordEncryption.h"
#include "PbemSessionKeys.h"
#include "PbemSideKey.h"
#include "PbemTurnFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Named: the net tests compile in batches, whose anonymous namespaces meet.
namespace session_keys_test {

const std::string FrenchKey = "Abc";
const std::string AlliedKey = "Blucher 1815";

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class PbemSessionKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PbemSessionKeys::Forget();
        turn.header = PbemHeader::Sealed;
        turn.keyRecords = {PbemSideKey::MakeRecord(FrenchKey).value_or(""),
                           PbemSideKey::MakeRecord(AlliedKey).value_or("")};
        turn.info = PbemInfo::AfterHandOver(0, -1);
        turn.stateLines = {"14", "The Ridge at Kelvane", "0 3 1 -5"};
        turn.logLines = {"C2|"};
    }
    void TearDown() override { PbemSessionKeys::Forget(); }

    static int Runs() { return PbemSessionKeys::DerivationsRun(); }

    std::string Written() const
    {
        std::string error;
        const auto text = PbemTurnFile::Write(turn, FrenchKey, error);
        EXPECT_TRUE(text) << error;
        return text.value_or("");
    }

    // The state of a file as the allied side opens it; empty when it does not open.
    static std::vector<std::string> Opened(const std::string& file, const std::string& key)
    {
        std::string error;
        auto read = PbemTurnFile::Read(file, error);
        if (!read || !PbemTurnFile::CheckSideKey(*read, 1, key) || !PbemTurnFile::OpenState(*read, key, error))
            return {};
        return read->stateLines;
    }

    PbemTurn turn;
};

TEST_F(PbemSessionKeysTest, TheRememberedKeysAreThoseThatPbkdf2Gives)
{
    const auto secret = Bytes(AlliedKey);
    const auto salt = Bytes("Kelvane!");
    std::vector<std::uint8_t> expected(PbemSessionKeys::MaxLength);
    ASSERT_EQ(DeriveKeyPbkdf2(secret.data(), secret.size(), salt.data(), salt.size(), PasswordIterations,
                              expected.data(), expected.size()),
              CryptoOk);
    const int before = Runs();
    for (int call = 0; call < 2; ++call) {
        std::vector<std::uint8_t> derived(PbemSessionKeys::MaxLength);
        ASSERT_TRUE(PbemSessionKeys::Derive(secret, salt, derived));
        EXPECT_EQ(derived, expected) << call;
        EXPECT_EQ(Runs(), before + 1) << call;
    }
    // Another salt, secret or length is another derivation.
    std::vector<std::uint8_t> other(PbemSessionKeys::MaxLength);
    std::vector<std::uint8_t> shorter(PasswordKeysLength);
    ASSERT_TRUE(PbemSessionKeys::Derive(secret, Bytes("Kelvane?"), other));
    ASSERT_TRUE(PbemSessionKeys::Derive(Bytes(FrenchKey), salt, other));
    ASSERT_TRUE(PbemSessionKeys::Derive(secret, salt, shorter));
    EXPECT_EQ(Runs(), before + 4);
    EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), expected.begin()));
    std::vector<std::uint8_t> tooLong(PbemSessionKeys::MaxLength + 1);
    EXPECT_FALSE(PbemSessionKeys::Derive(secret, salt, tooLong));
}

// The side keys were derived when their records were made; every file after the first seal
// to a side reuses its keys under a fresh vector, and the writer's own session opens it.
TEST_F(PbemSessionKeysTest, ASessionDerivesEachSideKeyAndSealOnce)
{
    const int before = Runs();
    const std::string first = Written();
    EXPECT_EQ(Runs(), before + 1);
    const std::string second = Written();
    EXPECT_EQ(Runs(), before + 1);
    EXPECT_NE(first, second);
    for (const std::string* file : {&first, &second})
        EXPECT_EQ(Opened(*file, AlliedKey), turn.stateLines);
    EXPECT_EQ(Runs(), before + 1);
}

// Another copy of the game remembers nothing: it derives the receiver's key and the seal's
// keys once each; a wrong key is refused before and after the right one was remembered.
TEST_F(PbemSessionKeysTest, AFileOpensInAnotherSessionAndOnlyWithItsKey)
{
    const std::string file = Written();
    PbemSessionKeys::Forget();
    const int before = Runs();
    EXPECT_TRUE(Opened(file, "blucher 1815").empty());
    EXPECT_EQ(Opened(file, AlliedKey), turn.stateLines);
    EXPECT_EQ(Runs(), before + 3);
    EXPECT_TRUE(Opened(file, "blucher 1815").empty());
    EXPECT_TRUE(Opened(file, "").empty());
    EXPECT_EQ(Opened(file, AlliedKey), turn.stateLines);
    EXPECT_FALSE(PbemSideKey::Matches(turn.keyRecords[1], FrenchKey));
    std::string error;
    EXPECT_FALSE(PbemTurnFile::Write(turn, AlliedKey, error));
    EXPECT_EQ(error, "The key does not match the key of your side");
}

TEST_F(PbemSessionKeysTest, TheOldestKeyIsForgottenBeyondTheLimit)
{
    const auto salt = Bytes("Kelvane!");
    std::vector<std::uint8_t> derived(32);
    const auto derive = [&](std::size_t index) {
        return PbemSessionKeys::Derive(Bytes("key " + std::to_string(index)), salt, derived);
    };
    PbemSessionKeys::Forget();
    const int before = Runs();
    for (std::size_t i = 0; i <= PbemSessionKeys::MaxRemembered; ++i)
        ASSERT_TRUE(derive(i));
    EXPECT_EQ(Runs(), before + static_cast<int>(PbemSessionKeys::MaxRemembered) + 1);
    ASSERT_TRUE(derive(PbemSessionKeys::MaxRemembered));
    EXPECT_EQ(Runs(), before + static_cast<int>(PbemSessionKeys::MaxRemembered) + 1);
    ASSERT_TRUE(derive(0));
    EXPECT_EQ(Runs(), before + static_cast<int>(PbemSessionKeys::MaxRemembered) + 2);
}

} // namespace session_keys_test
