// Tests of direction sets and their one-character form in map files.
#include "DirectionSet.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Pins how a set of directions is held as bits 0 to 63 and how it becomes one printable character
// by adding 32. The tests go from changing a set, through writing and reading it back, to the
// bytes and bit values that have no counterpart. ReadChar and WriteChar report failure by their
// return value; a failed read also empties the set.
TEST(DirectionSet, AddRemoveAndContains)
{
    DirectionSet set;
    EXPECT_TRUE(set.IsEmpty());
    set.Add(Direction::Up);
    set.Add(Direction::Down);
    EXPECT_EQ(set.Bits(), 9);
    EXPECT_TRUE(set.Contains(Direction::Up));
    EXPECT_FALSE(set.Contains(Direction::UpRight));
    EXPECT_TRUE(set.Contains(Direction(Direction::UpRight | Direction::Down))); // shares a bit
    set.Remove(Direction::Up);
    EXPECT_EQ(set.Bits(), 8);
    // Removing an absent direction must change nothing, which rules out toggling or subtracting
    // the bit.
    set.Remove(Direction::Up);
    EXPECT_EQ(set.Bits(), 8);
    set.Assign(63);
    EXPECT_TRUE(set.Contains(Direction::UpLeft));
    set.Clear();
    EXPECT_TRUE(set.IsEmpty());
}

TEST(DirectionSet, WritesTheCharacterOfBitsPlus32)
{
    const struct {
        int bits;
        char c;
    } cases[] = {{0, ' '}, {1, '!'}, {9, ')'}, {63, '_'}};
    for (const auto& c : cases) {
        std::ostringstream out;
        EXPECT_TRUE(DirectionSet(c.bits).WriteChar(out));
        EXPECT_EQ(out.str(), std::string(1, c.c));
    }
}

TEST(DirectionSet, EverySetSurvivesWriteAndRead)
{
    for (int bits = 0; bits <= 63; ++bits) {
        std::stringstream io;
        DirectionSet(bits).WriteChar(io);
        // Starts as 5 so that a read which merged bits instead of replacing them would fail.
        DirectionSet back(5);
        EXPECT_TRUE(back.ReadChar(io)) << bits;
        EXPECT_EQ(back.Bits(), bits);
    }
}

TEST(DirectionSet, EveryByteReadsSafely)
{
    for (int byte = 0; byte <= 255; ++byte) {
        const char c = static_cast<char>(byte);
        std::istringstream in(std::string(1, c));
        DirectionSet set(7);
        // Characters 32 to 95 map to 0 to 63.
        const bool valid = byte >= 32 && byte <= 95;
        EXPECT_EQ(set.ReadChar(in), valid) << byte;
        EXPECT_EQ(set.Bits(), valid ? byte - 32 : 0) << byte;
        EXPECT_EQ(DirectionSet::CharBits(c), static_cast<signed char>(byte) - 32) << byte;
    }
}

TEST(DirectionSet, CharBitsTakesTheCharacterAsASignedByte)
{
    // The byte is sign-extended before 32 is subtracted: 0x80 is -128 and gives -160, while 0xff
    // is -1 and gives -33.
    EXPECT_EQ(DirectionSet::CharBits('\x1f'), -1);
    EXPECT_EQ(DirectionSet::CharBits('`'), 64);
    EXPECT_EQ(DirectionSet::CharBits('~'), 94);
    EXPECT_EQ(DirectionSet::CharBits('\x80'), -160);
    EXPECT_EQ(DirectionSet::CharBits('\xff'), -33);
}

TEST(DirectionSet, ReadCharSkipsNoWhiteSpaceAndFailsAtTheEnd)
{
    std::istringstream in(" !\n");
    DirectionSet set(3);
    EXPECT_TRUE(set.ReadChar(in));
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_TRUE(set.ReadChar(in));
    EXPECT_EQ(set.Bits(), 1);
    EXPECT_FALSE(set.ReadChar(in)); // the line end is no set
    // A refused character leaves the stream usable, so callers must check the return value.
    EXPECT_TRUE(in.good());
    set.Assign(3);
    EXPECT_FALSE(set.ReadChar(in));
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_TRUE(in.eof());
}

TEST(DirectionSet, SetWithoutATextFormIsNotWritten)
{
    // Values are refused, not masked: the low six bits of 65 alone would pass as 1.
    for (int bits : {64, 65, 127, -1, 1 << 20}) {
        std::ostringstream out;
        EXPECT_FALSE(DirectionSet(bits).WriteChar(out)) << bits;
        EXPECT_EQ(out.str(), "") << bits;
    }
}

} // namespace
