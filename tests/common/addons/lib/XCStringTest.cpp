// Tests of the owned text: null handling, deep copies, byte-wise comparison and
// the line and word readers on short, exact-limit and over-long input.
#include "XCString.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

// Reads straight from the stream's buffer up to its end. With nothing left, the failure is marked
// on the local stream and not on the one under test, and the result is empty.
std::string Rest(std::istream& in)
{
    std::ostringstream rest;
    rest << in.rdbuf();
    return rest.str();
}

TEST(XCStringTest, NullAndDefaultGiveTheEmptyText)
{
    XCString assigned("old");
    assigned = static_cast<const char*>(nullptr);
    const XCString fromNull(nullptr);
    const XCString byDefault;
    // The listed pointers must have one type, so the address of the non-const string is cast to
    // match the others.
    for (const XCString* text : {&byDefault, &fromNull, static_cast<const XCString*>(&assigned)}) {
        EXPECT_EQ(text->Length(), 0);
        EXPECT_TRUE(*text == "");
        // Text() must give a real empty text here; a null pointer would not compare equal to "".
        EXPECT_STREQ(text->Text(), "");
    }
}

TEST(XCStringTest, AppendingNullKeepsTextAndBuffer)
{
    XCString text("abc");
    const char* buffer = text.Text();
    text += static_cast<const char*>(nullptr);
    // Compares addresses: appending nothing must not replace the buffer, so pointers taken earlier
    // stay valid.
    EXPECT_EQ(text.Text(), buffer);
    EXPECT_TRUE(text == "abc");
}

TEST(XCStringTest, SelfAssignmentKeepsTextAndBuffer)
{
    XCString text("abc");
    const XCString& same = text;
    const char* buffer = text.Text();
    // Freeing the old buffer before copying would destroy the source as well, since both sides are
    // the same object.
    text = same;
    EXPECT_EQ(text.Text(), buffer);
    EXPECT_TRUE(text == "abc");
}

TEST(XCStringTest, CopiesAreDeep)
{
    XCString original("abc");
    const XCString copied(original);
    XCString assigned;
    assigned = original;
    // Changing the original after both copies were made would show through in them if they shared
    // its buffer.
    original += "d";
    EXPECT_NE(copied.Text(), original.Text());
    EXPECT_NE(assigned.Text(), original.Text());
    EXPECT_TRUE(copied == "abc");
    EXPECT_TRUE(assigned == "abc");
    EXPECT_TRUE(original == "abcd");
}

TEST(XCStringTest, AppendAndAssignFromItsOwnBuffer)
{
    XCString text("ab");
    // The source is the buffer that has to grow, so its characters must be copied before the old
    // buffer is freed.
    text += text;
    EXPECT_TRUE(text == "abab");
    // Here the source points into the middle of the string's own text: skipping one character of
    // "abab" leaves "bab".
    text = text.Text() + 1;
    EXPECT_TRUE(text == "bab");
    EXPECT_EQ(text.Length(), 3);
}

TEST(XCStringTest, StreamConstructorTakesTheStreamsText)
{
    std::ostringstream report;
    report << "units " << 12 << "\n";
    EXPECT_TRUE(XCString(report) == "units 12\n");
}

TEST(XCStringTest, ConcatTreatsNullAsEmpty)
{
    struct Case {
        const char* left;
        const char* right;
        const char* expected;
    };
    for (const Case& c : {Case{nullptr, nullptr, ""}, Case{nullptr, "b", "b"}, Case{"a", nullptr, "a"},
                          Case{"a", "b", "ab"}, Case{"", "", ""}}) {
        // The temporary result lives to the end of the whole statement, so its text can be
        // compared directly.
        EXPECT_STREQ(XCString::Concat(c.left, c.right).Text(), c.expected)
            << (c.left ? c.left : "null") << " + " << (c.right ? c.right : "null");
    }
}

TEST(XCStringTest, PlusOverloadsPutTheLeftSideFirst)
{
    const XCString left("Fire"), right(" Report");
    EXPECT_TRUE(left + right == "Fire Report");
    EXPECT_TRUE(left + " Report" == "Fire Report");
    // With the literal on the left, the operator can't be a member of the string class, so this
    // form needs an overload of its own.
    EXPECT_TRUE("Fire" + right == "Fire Report");
    EXPECT_TRUE(left == "Fire");
}

TEST(XCStringTest, ComparisonIsByteWiseAndUnsigned)
{
    struct Case {
        const char* left;
        const char* right;
        int sign; // -1 left is smaller, 0 equal, 1 left is greater
    };
    // The bytes 0xC8 and 0x64 are 200 and 100, so the left one is greater. Read as signed
    // characters, 0xC8 would be -56 and sort first. A text that is the beginning of another is the
    // smaller one.
    for (const Case& c : {Case{"abc", "abd", -1}, Case{"ab", "abc", -1}, Case{"\xC8", "\x64", 1}, Case{"abc", "abc", 0},
                          Case{"", "a", -1}, Case{"", "", 0}, Case{"b", "abc", 1}, Case{"Abc", "abc", -1}}) {
        const XCString left(c.left), right(c.right);
        SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
        EXPECT_EQ(left == right, c.sign == 0);
        EXPECT_EQ(left != right, c.sign != 0);
        EXPECT_EQ(left < right, c.sign < 0);
        EXPECT_EQ(left <= right, c.sign <= 0);
        EXPECT_EQ(left > right, c.sign > 0);
        EXPECT_EQ(left >= right, c.sign >= 0);
        // The overloads that take a plain text must agree with those above that take a string.
        EXPECT_EQ(left == c.right, c.sign == 0);
        EXPECT_EQ(left != c.right, c.sign != 0);
        EXPECT_EQ(left < c.right, c.sign < 0);
        EXPECT_EQ(left <= c.right, c.sign <= 0);
        EXPECT_EQ(left > c.right, c.sign > 0);
        EXPECT_EQ(left >= c.right, c.sign >= 0);
    }
}

TEST(XCStringTest, IsBlankKnowsTheSixWhiteSpaceCharacters)
{
    struct Case {
        const char* text;
        bool blank;
    };
    // The empty text counts as blank. The bytes 0xA0 and 0x85 are white space in some character
    // sets but must not count here.
    for (const Case& c :
         {Case{"", true}, Case{" \t\n\v\f\r", true}, Case{"  x ", false}, Case{"\xA0", false}, Case{"\x85", false}}) {
        EXPECT_EQ(XCString(c.text).IsBlank(), c.blank) << '"' << c.text << '"';
    }
}

TEST(XCStringTest, DropTrailingRemovesOneMatchingCharacter)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // Of two matching characters at the end just one goes, and the empty text must be handled
    // without looking at a last character.
    for (const Case& c : {Case{"abc", "abc"}, Case{"", ""}, Case{"ab\n", "ab"}, Case{"a\n\n", "a\n"}, Case{"\n", ""}}) {
        XCString text(c.text);
        text.DropTrailing('\n');
        EXPECT_TRUE(text == c.expected) << '"' << c.text << '"';
    }
}

TEST(XCStringTest, WriteGivesTheTextAndTheOptionalCharacter)
{
    std::ostringstream out;
    const XCString text("line");
    text.Write(out);
    // The first call added nothing after the text, so both copies stand next to each other and one
    // newline closes them.
    text.Write(out, '\n');
    EXPECT_EQ(out.str(), "lineline\n");
}

// One read from a fresh stream: what the string holds, whether the stream
// failed, and what the read left in the stream.
struct ReadCase {
    std::string input;
    std::string expected;
    // Tells whether the read itself failed. Reaching the end of the input after getting some text,
    // as with "last", is not a failure.
    bool failed;
    std::string rest;
};

// Runs each case on a new stream and a string that already holds "old", so a read that gets
// nothing must still empty the string. The stream's state is checked before it is cleared.
void ExpectReads(std::initializer_list<ReadCase> cases, const std::function<void(XCString&, std::istream&)>& read)
{
    for (const ReadCase& c : cases) {
        // Some inputs are longer than 10000 characters, so the message shows the first 20 and the
        // length.
        SCOPED_TRACE(c.input.substr(0, 20) + " (" + std::to_string(c.input.size()) + " characters)");
        std::istringstream in(c.input);
        XCString text("old");
        read(text, in);
        EXPECT_EQ(std::string(text.Text()), c.expected);
        EXPECT_EQ(in.fail(), c.failed);
        in.clear();
        EXPECT_EQ(Rest(in), c.rest);
    }
}

// One carriage return directly before the line end is dropped: "\r\r\n" keeps the first, and one
// inside the line stays. A line end is consumed but not stored.
TEST(XCStringTest, ReadLineCases)
{
    // The longest line that fits. With one character more the first 10239 are kept, the stream is
    // marked as failed, and the rest, "y" and its line end included, waits for the next read.
    const std::string longest(10239, 'x');
    ExpectReads(
        {
            {"abc\r\nnext", "abc", false, "next"},
            {"a\rb\nnext", "a\rb", false, "next"},
            {"\r\r\n", "\r", false, ""},
            {"\n", "", false, ""},
            {"last", "last", false, ""},
            {longest + "\nnext", longest, false, "next"},
            {longest + "y\nnext", longest, true, "y\nnext"},
            {"", "", true, ""},
        },
        [](XCString& text, std::istream& in) { text.ReadLine(in, '\n'); });
}

// White space before the word is skipped, and the character that ends the word stays in the
// stream. Input with nothing but white space is used up, leaves the string empty and fails.
TEST(XCStringTest, ReadTakesOneWordAndMarksAnOverlongOne)
{
    // A word of exactly this length is not cut, whether a space or the end of the input follows
    // it.
    const std::string longest(1023, 'w');
    ExpectReads(
        {
            {"  word rest", "word", false, " rest"},
            {"\n\tword\tx", "word", false, "\tx"},
            {"word", "word", false, ""},
            {longest + " next", longest, false, " next"},
            {longest, longest, false, ""},
            // A word past the limit is cut and the stream says so; its tail stays.
            {longest + "ww next", longest, true, "ww next"},
            {"   ", "", true, ""},
            {"", "", true, ""},
        },
        [](XCString& text, std::istream& in) { text.Read(in); });
}

TEST(XCStringTest, ReadsWordsOfAFileLineByLine)
{
    std::istringstream in("Army 1\r\nEnd\r\n");
    XCString word, number, line;
    word.Read(in);
    number.Read(in);
    // Reading the number stopped before "\r\n", so this call takes the remainder of the first
    // line, which is empty once the carriage return is dropped. Without it the next ReadLine would
    // give "" instead of "End".
    line.ReadLine(in, '\n');
    EXPECT_TRUE(word == "Army");
    EXPECT_TRUE(number == "1");
    EXPECT_TRUE(line == "");
    line.ReadLine(in, '\n');
    EXPECT_TRUE(line == "End");
    // The last read stopped at its newline and did not run into the end of the input, so not even
    // the end-of-file mark is set.
    EXPECT_TRUE(in.good());
}

} // namespace
