// The shared text helpers: control characters shown as "?", quoting, trimming.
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
    const std::vector<Case> cases = {
        {"Austerlitz", "Austerlitz"},
        {"\x1b]0;owned\x07title", "?]0;owned?title"},
        {"a\tb\r\nc", "a?b??c"},
        {std::string("nul\0byte", 8), "nul?byte"},
        {"del\x7f", "del?"},
        {"Borodino \xC3\xA9t\xC3\xA9 ~", "Borodino \xC3\xA9t\xC3\xA9 ~"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Printable(c.text), c.printable) << testing::PrintToString(c.text);
        EXPECT_EQ(Quoted(c.text), "\"" + c.printable + "\"");
    }
}

TEST(TextHelpersTest, TrimmingDropsBlanksTabsAndReturnsAtEitherEnd)
{
    EXPECT_EQ(Trimmed(" \t Include \r"), "Include");
    EXPECT_EQ(Trimmed("a b"), "a b");
    EXPECT_EQ(Trimmed(" \t\r "), "");
    EXPECT_EQ(Trimmed("\nx\n"), "\nx\n");
}

} // namespace
