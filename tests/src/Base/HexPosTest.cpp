// Tests of reading and writing hex positions.
#include "HexPos.h"

#include <gtest/gtest.h>

#include <climits>
#include <locale>
#include <sstream>
#include <string>

namespace {

// A locale that groups digits in threes with a dot, as many desktops do.
struct DotGrouping : std::numpunct<char> {
    char do_thousands_sep() const override { return '.'; }
    // The string is a list of group sizes held as character values, and the last size repeats, so
    // "\3" means threes all the way: 12345 would come out as "12.345" from a plain insertion.
    std::string do_grouping() const override { return "\3"; }
};

TEST(HexPos, DefaultIsTheAbsentHex)
{
    EXPECT_EQ(HexPos(), HexPos(-1, -1));
    EXPECT_NE(HexPos(-1, 0), HexPos(-1, -1));
    EXPECT_NE(HexPos(0, -1), HexPos(-1, -1));
}

TEST(HexPos, WritesColumnBlankRowAndNothingElse)
{
    const struct {
        HexPos hex;
        const char* text;
    } cases[] = {
        {{0, 0}, "0 0"},
        {{12, 3}, "12 3"},
        {{-1, -1}, "-1 -1"},
        {{INT_MIN, INT_MAX}, "-2147483648 2147483647"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        c.hex.Write(out);
        EXPECT_EQ(out.str(), c.text);
    }
}

TEST(HexPos, WriteIgnoresTheStreamsDigitGrouping)
{
    std::ostringstream out;
    out.imbue(std::locale(std::locale::classic(), new DotGrouping));
    HexPos(12345, 1000).Write(out);
    EXPECT_EQ(out.str(), "12345 1000");
}

TEST(HexPos, ReadsTwoNumbersAcrossAnyWhiteSpace)
{
    std::istringstream in("  7\r\n\t-3 rest");
    // The text has blanks, a carriage return, a line feed and a tab around the numbers. The word
    // read afterwards shows that Read takes nothing past the second number but possibly white
    // space.
    HexPos hex;
    EXPECT_TRUE(hex.Read(in));
    EXPECT_EQ(hex, HexPos(7, -3));
    std::string rest;
    in >> rest;
    EXPECT_EQ(rest, "rest");
}

TEST(HexPos, FailedReadLeavesThePositionAsItWas)
{
    // "5", "5 x" and "1 -99999999999" fail only at the second number, when the first has already
    // been read. Neither coordinate may therefore be stored until both are good.
    for (const char* text : {"", "5", "5 x", "x 5", "99999999999 1", "1 -99999999999"}) {
        std::istringstream in(text);
        HexPos hex(4, 9);
        EXPECT_FALSE(hex.Read(in)) << text;
        EXPECT_EQ(hex, HexPos(4, 9)) << text;
    }
}

TEST(HexPos, WrittenPositionReadsBack)
{
    for (const HexPos hex : {HexPos(0, 0), HexPos(249, 17), HexPos(-1, -1), HexPos(INT_MIN, INT_MAX)}) {
        std::stringstream io;
        hex.Write(io);
        // Starts at a position that is not among the cases, so a Read that stored nothing could
        // not pass.
        HexPos back(5, 5);
        EXPECT_TRUE(back.Read(io));
        EXPECT_EQ(back, hex);
    }
}

} // namespace
