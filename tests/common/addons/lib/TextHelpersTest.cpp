// The shared text helpers: control characters and broken UTF-8 shown as "?", quoting, trimming.
#include "TextHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextHelpersTest, ControlCharactersAreShownAsQuestionMarksAndAllElseKept)
{
    struct Case {
        std::string text;
        std::string printable;
    };
    // Some literals are split because a hex escape swallows all hex digits after it: "\x9B2J"
    // would read the 2 as part of the number. The text with a NUL needs its length, 3 + 1 + 4 = 8,
    // or the string would end at "nul".
    const std::vector<Case> cases = {
        {"Austerlitz", "Austerlitz"},
        {"\x1b]0;owned\x07title", "?]0;owned?title"},
        {"a\tb\r\nc", "a?b??c"},
        {std::string("nul\0byte", 8), "nul?byte"},
        {"del\x7f", "del?"},
        {"Borodino \xC3\xA9t\xC3\xA9 ~", "Borodino \xC3\xA9t\xC3\xA9 ~"},
        {"", ""},
        // The second set of controls (CSI U+009B starts a terminal command) and broken UTF-8.
        {"\xC2\x9B"
         "2J\xC2\x85"
         "end",
         "?2J?end"},
        {"\xC2\xA0nbsp \xE2\x82\xAC \xF0\x9F\x8E\x96", "\xC2\xA0nbsp \xE2\x82\xAC \xF0\x9F\x8E\x96"},
        {"Latin-1 \xE9t\xE9", "Latin-1 ?t?"},
        {"\x9B"
         "stray",
         "?stray"},
        {"cut \xE2\x82", "cut ??"},
        {"overlong \xC0\xAF \xE0\x80\xAF", "overlong ?? ???"},
        {"surrogate \xED\xA0\x80", "surrogate ???"},
        {"beyond \xF4\x90\x80\x80", "beyond ????"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Printable(c.text), c.printable) << testing::PrintToString(c.text);
        EXPECT_EQ(Quoted(c.text), "\"" + c.printable + "\"");
    }
}

// Only the ends are trimmed, and a line feed is not among the characters dropped, so "\nx\n" comes
// back whole.
TEST(TextHelpersTest, TrimmingDropsBlanksTabsAndReturnsAtEitherEnd)
{
    EXPECT_EQ(Trimmed(" \t Include \r"), "Include");
    EXPECT_EQ(Trimmed("a b"), "a b");
    EXPECT_EQ(Trimmed(" \t\r "), "");
    EXPECT_EQ(Trimmed("\nx\n"), "\nx\n");
}

} // namespace
