// The ".btx" battle file: sealed with the session key and read back; a wrong key, a changed,
// cut or foreign file is refused; without a key it is the plain side line and battle.
#include "BtxFile.h"

#include <gtest/gtest.h>

namespace {

const BtxFile::Content battle{1, "14\nThe Ridge\n0 3 1\n"};

TEST(BtxFile, WithoutAKeyTheFileIsThePlainText)
{
    const auto bytes = BtxFile::Write(battle, "");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "1\n14\nThe Ridge\n0 3 1\n");
    std::string error;
    EXPECT_EQ(BtxFile::Read(*bytes, "", error), battle);
}

TEST(BtxFile, ASealedFileOpensOnlyWithItsKeyAndUnchanged)
{
    const auto bytes = BtxFile::Write(battle, "abc");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 5), BtxFile::Mark);
    std::string error;
    EXPECT_EQ(BtxFile::Read(*bytes, "abc", error), battle);

    std::vector<std::uint8_t> changed = *bytes;
    changed[changed.size() / 2] ^= 1;
    std::vector<std::uint8_t> cut(bytes->begin(), bytes->end() - 1);
    std::vector<std::uint8_t> otherVersion = *bytes;
    otherVersion[4] = 3;
    const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> refused = {
        {*bytes, "abb"}, {*bytes, ""},          {changed, "abc"},
        {cut, "abc"},    {otherVersion, "abc"}, {{'V', 'B', 'T', 'X', 2, 1}, "abc"}};
    for (const auto& [file, key] : refused) {
        error.clear();
        EXPECT_FALSE(BtxFile::Read(file, key, error)) << key;
        EXPECT_FALSE(error.empty());
    }
}

TEST(BtxFile, APlainFileMustHoldASideAndPrintableText)
{
    std::string error;
    const auto read = [&](const std::string& text, const std::string& key) {
        return BtxFile::Read(std::vector<std::uint8_t>(text.begin(), text.end()), key, error);
    };
    EXPECT_TRUE(read("0\nbattle", ""));
    EXPECT_FALSE(read("7\nbattle", ""));
    EXPECT_FALSE(read("0", ""));
    EXPECT_FALSE(read(std::string("0\nbat\0tle", 9), ""));
    EXPECT_FALSE(read("0\nbattle", "abc")); // a key was set: an unsealed file is not taken
}

} // namespace
