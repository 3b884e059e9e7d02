// Tests of the text obfuscation: exact shifts, the pass-through of control characters,
// DEL and high bytes, printable output for every key character, exact round trips across
// calls, key checks and the growth of the output buffer.
#include "XCScrambler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives the 95 characters from the space (32) to the tilde (126), the range within which the
// shifts wrap around.
std::string AllPrintable()
{
    std::string text;
    for (int c = 32; c <= 126; ++c)
        text += static_cast<char>(c);
    return text;
}

// Unscramble works in place, so the text is taken by value and the caller's string stays as it
// was. The result is copied from the buffer before that local copy is destroyed.
std::string Unscrambled(XCScrambler& scrambler, std::string text) { return scrambler.Unscramble(text.data()); }

// A printable character moves by the shift within the 95 codes from 32 to 126. For "a" and the key
// character "A": 97 - 32 + 65 = 130, less 95 is 35, plus 32 is 67, which is "C".
TEST(XCScramblerTest, ShiftsByTheKeyCodesWithAZeroStepAtTheKeyEnd)
{
    struct Case {
        const char* key;
        std::string text;
        std::string scrambled;
    };
    const Case cases[] = {
        {"AB", "aaaa", "CDaC"}, // shifts 65, 66, 0, 65
        {"_", "a", "b"},        // an underscore shifts by 96
        {"_", "aa", "ba"},      // then the step of shift 0
        {"A", "~ ~", "` `"},    // 126 + 65 wraps to 96
        {"AB",
         "a\tb\xE9"
         "c",
         "C\tE\xE9"
         "c"},                 // tab and 0xE9 take no step
        {"A", "\x7f", "\x7f"}, // DEL passes through
        {"A",
         "\r\n\x7f"
         "a",
         "\r\n\x7f"
         "C"}, // and takes no step either
    };
    for (const Case& c : cases) {
        XCScrambler scrambler;
        ASSERT_TRUE(scrambler.SetKey(c.key));
        EXPECT_EQ(std::string(scrambler.Scramble(c.text.c_str())), c.scrambled) << c.key << " " << c.text;
        // Scrambling has moved the key position on, and unscrambling must start from the same
        // step. After "aaaa" with the key "AB" the next shift would be 66 instead of 65.
        ASSERT_TRUE(scrambler.SetKey(c.key));
        EXPECT_EQ(Unscrambled(scrambler, c.scrambled), c.text) << c.key << " " << c.text;
    }
}

TEST(XCScramblerTest, KeyStepsCycleAndCarryOverUntilTheKeyIsSetAgain)
{
    XCScrambler scrambler;
    ASSERT_TRUE(scrambler.SetKey("a_c"));
    // Three key characters and the zero step make a cycle of four. The underscore counts as 96
    // because its own code, 95, is the size of the printable range and would change nothing.
    const std::vector<int> expected = {97, 96, 99, 0, 97, 96, 99, 0, 97};
    for (int shift : expected)
        EXPECT_EQ(scrambler.NextKeyChar(), shift);
    // Nine steps have been taken, so the next one would be 96. Setting the same key again goes
    // back to 97.
    ASSERT_TRUE(scrambler.SetKey("a_c"));
    EXPECT_EQ(scrambler.NextKeyChar(), 97);
}

TEST(XCScramblerTest, EmptyKeyLeavesTextAndPointerAsGiven)
{
    for (const char* key : {static_cast<const char*>(nullptr), ""}) {
        XCScrambler scrambler;
        ASSERT_TRUE(scrambler.SetKey(key));
        const char* text = "plain text";
        // The pointers are compared: without a key the caller's own text comes back and no buffer
        // is made, so the result lives only as long as the argument does.
        EXPECT_EQ(scrambler.Scramble(text), text);
        std::string inPlace = "plain text";
        EXPECT_EQ(scrambler.Unscramble(inPlace.data()), inPlace.data());
        EXPECT_EQ(inPlace, "plain text");
        EXPECT_EQ(scrambler.OutputCapacity(), 0);
    }
}

TEST(XCScramblerTest, EveryPrintableCharacterStaysPrintableForEveryKeyCharacter)
{
    const std::string text = AllPrintable();
    for (int k = 32; k <= 126; ++k) {
        const char key[] = {static_cast<char>(k), '\0'};
        XCScrambler scrambler;
        ASSERT_TRUE(scrambler.SetKey(key));
        const std::string scrambled = scrambler.Scramble(text.c_str());
        // The length is taken up to the terminating zero, so a shift that produced a zero byte
        // would show up here as a shorter text.
        ASSERT_EQ(scrambled.size(), text.size());
        for (char c : scrambled) {
            // Where char is signed, a high byte would be negative; the cast makes it 128 to 255,
            // so it breaks the upper limit.
            EXPECT_GE(static_cast<unsigned char>(c), 32) << "key " << k;
            EXPECT_LE(static_cast<unsigned char>(c), 126) << "key " << k;
        }
        ASSERT_TRUE(scrambler.SetKey(key));
        EXPECT_EQ(Unscrambled(scrambler, scrambled), text) << "key " << k;
    }
}

TEST(XCScramblerTest, EveryByteComesBackExactlyAcrossCallsOfUnevenLengths)
{
    std::string all;
    // Starts at 1 because a zero byte would end the text passed to Scramble.
    for (int c = 1; c <= 255; ++c)
        all += static_cast<char>(c);
    all += AllPrintable();
    // Piece lengths that are not multiples of the key length + 1 (4).
    const std::vector<std::size_t> pieces = {5, 7, 1, 13, 2, 100, 9999};
    XCScrambler scrambler;
    ASSERT_TRUE(scrambler.SetKey("K_y"));
    std::vector<std::string> scrambled;
    // The first six pieces take 128 of the 350 bytes and substr cuts the last to the remaining
    // 222. Its 9999 also ends the loop before i can index past the list.
    for (std::size_t start = 0, i = 0; start < all.size(); start += pieces[i++])
        scrambled.push_back(scrambler.Scramble(all.substr(start, pieces[i]).c_str()));
    // The pieces must be unscrambled in the order they were made, since the key position runs on
    // from one to the next. Bytes that pass through take no step in either direction, so both
    // sides stay level.
    ASSERT_TRUE(scrambler.SetKey("K_y"));
    std::string restored;
    for (const std::string& piece : scrambled)
        restored += Unscrambled(scrambler, piece);
    EXPECT_EQ(restored, all);
}

TEST(XCScramblerTest, KeyWithANonPrintableCharacterIsRefused)
{
    XCScrambler scrambler;
    ASSERT_TRUE(scrambler.SetKey("AB"));
    // Taking one step first makes the last check tell more: 66 then shows that the key and the
    // position both survived, while a restarted key would give 65.
    EXPECT_EQ(scrambler.NextKeyChar(), 65);
    for (const char* key : {"A\tB", "\x7f", "ok\xC3\xA9"})
        EXPECT_FALSE(scrambler.SetKey(key)) << key;
    // The old key and its position stay.
    EXPECT_EQ(scrambler.NextKeyChar(), 66);
}

TEST(XCScramblerTest, OutputBufferGrowsToFitAndIsReusedForShorterTexts)
{
    XCScrambler scrambler;
    ASSERT_TRUE(scrambler.SetKey("k"));
    scrambler.Scramble("abc");
    // The capacity counts the terminating zero: 3 + 1 here, 8 + 1 for the longer text below.
    EXPECT_EQ(scrambler.OutputCapacity(), 4);
    scrambler.Scramble("abcdefgh");
    EXPECT_EQ(scrambler.OutputCapacity(), 9);
    const char* grown = scrambler.Scramble("ab");
    EXPECT_EQ(scrambler.OutputCapacity(), 9);
    // The same buffer serves again, so a result of Scramble holds only until the next call and
    // must be copied if it is needed longer.
    EXPECT_EQ(scrambler.Scramble("abcdefgh"), grown);
}

} // namespace
