// Tests of the dice, the parts of the reproducible seed, the word search, the
// rounding helpers and the integer read and write helpers.
#include "GameMath.h"

#include "GameClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <locale>
#include <sstream>
#include <string>

namespace {

// Checks free functions for dice, week number, name hash, pair packing, word search, rounding and
// integer text. The dice keep their state between calls, so each dice test seeds first, and the
// bool argument picks one of two generators: one repeats its draw until reseeded, the other
// advances with each roll. The week test replaces the clock source and its fixture takes the
// replacement away again. The integer tests pin down what a read consumes, which stream flags it
// sets and when it leaves its target alone.
struct SeededRoll {
    int seed;
    int d100;
    int d6;
};

// From the golden values of the seed-keyed generator.
const SeededRoll kSeededRolls[] = {
    {5489, 25, 2}, {0, 33, 2}, {1, 56, 4}, {-1, 4, 1}, {65536, 91, 6},
};

TEST(GameMathDice, SeededRollsAreFixedUntilTheSeedChanges)
{
    for (const SeededRoll& roll : kSeededRolls) {
        SeedRandom(roll.seed, true);
        EXPECT_EQ(DieRoll(100, true), roll.d100) << roll.seed;
        // The second roll must equal the first, because a seeded draw does not advance. All sizes
        // of die share that draw: for seed 5489 it is 0.2409, so 100 sides give 24.09, rounded up
        // to 25, and 6 sides give 1.45, rounded up to 2.
        EXPECT_EQ(DieRoll(100, true), roll.d100) << roll.seed;
        EXPECT_EQ(DieRoll(6, true), roll.d6) << roll.seed;
    }
    SeedRandom(5489, true);
    // Compared exactly, not within a tolerance, since the seeded value must be reproducible to the
    // last bit.
    EXPECT_EQ(RandomNumber(true), 0.2409267116968391);
}

TEST(GameMathDice, UnseededRollsAdvanceTheCongruentialGenerator)
{
    SeedRandom(0, false);
    EXPECT_EQ(DieRoll(6, false), 1); // 5.7e-06
    EXPECT_EQ(DieRoll(6, false), 4); // 0.655
    EXPECT_EQ(DieRoll(6, false), 2); // 0.305
    SeedRandom(0, false);
    // From seed 0 the multiplier contributes nothing, so the first state is the increment 12345,
    // scaled by 2 to the power -31.
    EXPECT_EQ(RandomNumber(false), 12345 * 0x1p-31);
}

TEST(GameMathDice, RollsStayBetweenOneAndN)
{
    SeedRandom(77, false);
    for (int i = 0; i < 2000; ++i) {
        const int roll = DieRoll(10, false);
        ASSERT_GE(roll, 1);
        ASSERT_LE(roll, 10);
    }
}

class GameMathWeek : public testing::Test {
protected:
    // Runs after a failed assertion too, so a pinned date does not stay in force for later tests
    // in the same process.
    void TearDown() override { GameClock::SetSource({}); }

    // Pins the clock to noon of a local date, away from any daylight-saving change.
    static void PinLocalDate(int year, int month, int day)
    {
        std::tm local{};
        // std::tm counts years from 1900 and months from 0, so 1 March 2023 becomes 123, 2, 1.
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = 12;
        // A negative value lets mktime work out whether daylight-saving time applies on that date.
        local.tm_isdst = -1;
        const auto instant = std::chrono::system_clock::from_time_t(std::mktime(&local));
        // The instant is captured by value because the source is called after this function has
        // returned.
        GameClock::SetSource([instant] { return instant; });
    }
};

TEST_F(GameMathWeek, CountsWeeksOfSevenDaysFromTheFirstOfJanuary)
{
    struct Case {
        int year, month, day, week;
    };
    // The week is (day of year - 1) / 7 + 1, whatever the weekday: 1 March 2023 is day 60, and 59
    // / 7 = 8 gives week 9. The last day of the year falls in week 53.
    const Case cases[] = {
        {2023, 1, 1, 1},    {2023, 1, 7, 1},    {2023, 1, 8, 2},    {2023, 3, 1, 9},
        {2023, 12, 30, 52}, {2023, 12, 31, 53}, {2024, 12, 31, 53}, {2024, 12, 29, 52},
    };
    for (const Case& c : cases) {
        PinLocalDate(c.year, c.month, c.day);
        EXPECT_EQ(WeekOfYear(), c.week) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(GameMathSeedParts, HashNameAddsSignedBytesWithWrapAround)
{
    struct Case {
        const char* text;
        std::uint32_t hash;
    };
    // Each byte does hash = hash * 33 + byte, starting from 5381: "a" gives 177573 + 97 = 177670.
    // Bytes from 0x80 up must count as negative even where plain char is unsigned, or the hashes
    // would differ between platforms. Null hashes like the empty text.
    const Case cases[] = {
        {"", 5381u},
        {"a", 177670u},
        {"\x80", 177445u}, // 5381 * 33 - 128
        {"\xff", 177572u}, // 5381 * 33 - 1
        {"Old Guard", 4059342903u},
        {"1st Vellmoor Grenadier Regiment", 1621882649u},
        {nullptr, 5381u},
    };
    for (const Case& c : cases) {
        // Streaming a null char pointer is undefined, hence the substitute text.
        EXPECT_EQ(HashName(c.text), c.hash) << (c.text ? c.text : "(null)");
    }
}

TEST(GameMathSeedParts, PackPairIsTheSameForEitherOrder)
{
    struct Case {
        int a, b, packed;
    };
    // The larger number goes into the high 16 bits and the smaller into the low 16. Packing is not
    // unique for large values: 0x12345 and 0x2345, each paired with 1, both give 0x23450001.
    const Case cases[] = {
        {3, 7, 0x70003},
        {5, 5, 0x50005},
        {0, 0, 0},
        {-1, 5, 0x5FFFF},         // the smaller keeps only its low 16 bits
        {-2, -1, -2},             // 0xFFFF0000 | 0xFFFE
        {0x12345, 1, 0x23450001}, // bits of the larger above 16 are shifted out
        {INT_MIN, INT_MAX, static_cast<int>(0xFFFF0000u)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackPair(c.a, c.b), c.packed) << c.a << ", " << c.b;
        EXPECT_EQ(PackPair(c.b, c.a), c.packed) << c.b << ", " << c.a;
    }
}

TEST(GameMathWords, FindsOnlyWholeWords)
{
    struct Case {
        const char* text;
        const char* word;
        bool found;
    };
    // A match needs something other than an ASCII letter or digit, or the end of the text, on both
    // sides: "guard-1" passes and "guard2" does not.
    const Case cases[] = {
        {"1st guard brigade", "guard", true},
        {"guard-1", "guard", true},
        {"guards", "guard", false},
        {"rearguard", "guard", false},
        {"the guard", "guard", true},
        {"guard", "guard", true},
        {"guards and guard", "guard", true}, // a later occurrence counts
        {"Guard", "guard", false},           // exact comparison
        {"guard2", "guard", false},
        {"\xe9guard\xe9", "guard", true}, // bytes above 0x7F are no ASCII letters
        {"gua", "guard", false},
        {"", "guard", false},
        {nullptr, "guard", false},
        {"guard", nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContainsWord(c.text, c.word), c.found)
            << (c.text ? c.text : "(null)") << " / " << (c.word ? c.word : "(null)");
    }
}

TEST(GameMathRounding, PowerAndTruncate)
{
    EXPECT_EQ(Power(10.0, 0), 1.0);
    EXPECT_EQ(Power(10.0, 3), 1000.0);
    EXPECT_EQ(Power(2.0, 10), 1024.0);
    EXPECT_EQ(Power(-2.0, 3), -8.0);
    // A negative exponent gives the reciprocal; 0.01 has no exact binary form, so this one is
    // compared with a tolerance.
    EXPECT_DOUBLE_EQ(Power(10.0, -2), 0.01);

    struct Case {
        double x;
        int places;
        double cut;
    };
    // Cuts towards minus infinity, not towards zero: -2.71 to one place is -27.1, lowered to -28,
    // giving -2.8.
    const Case cases[] = {
        {2.789, 1, 2.7}, {-2.71, 1, -2.8}, {2.789, 0, 2.0}, {-0.5, 0, -1.0}, {1.2399, 2, 1.23}, {7.0, 2, 7.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Truncate(c.x, c.places), c.cut) << c.x << " to " << c.places;
    }
}

// Groups thousands with '.', as many desktop locales do.
struct DotGroupingPunct : std::numpunct<char> {
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3, not the digit: it makes groups of three digits, repeated to the
    // left.
    std::string do_grouping() const override { return "\3"; }
};

TEST(GameMathIntegers, ReadsDecimalIntsAndFailsOnAnythingElse)
{
    struct Case {
        const char* input;
        bool ok;
        int value;
        const char* rest; // what is left to read after the number
    };
    // A failed read still consumes what looked like a number: "- 5" loses its sign, and an
    // overflowing number loses all its digits.
    const Case cases[] = {
        {"42", true, 42, ""},
        {"  -17 rest", true, -17, " rest"},
        {"\n+5", true, 5, ""},
        {"007x", true, 7, "x"},
        {"2147483647", true, INT_MAX, ""},
        {"-2147483648", true, INT_MIN, ""},
        {"2147483648", false, 0, ""},
        {"-2147483649", false, 0, ""},
        {"99999999999999999999999999", false, 0, ""},
        {"abc", false, 0, "abc"},
        {"-", false, 0, ""},
        {"- 5", false, 0, " 5"},
        {"", false, 0, ""},
        {"   ", false, 0, ""},
        {"  \t 8 ", true, 8, " "},
        {" \n\n-3", true, -3, ""},
        {"   x1", false, 0, "x1"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.input);
        int target = -99;
        ReadIntRef(in, target);
        EXPECT_EQ(!in.fail(), c.ok) << c.input;
        // On failure the target keeps its old value, unlike operator>>, which stores 0 or the
        // nearest limit.
        EXPECT_EQ(target, c.ok ? c.value : -99) << c.input;
        // The end of the text is reported exactly when the read had to look past it.
        EXPECT_EQ(in.eof(), std::string(c.rest).empty()) << c.input;
        in.clear();
        // Stream buffer iterators do not skip white space, so a leading blank in the rest is seen.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.rest) << c.input;
    }
}

// Blanks are skipped only as the stream's sentry skips them: not on a stream that has
// failed, nor on one that does not skip white space; a tied stream is flushed first.
TEST(GameMathIntegers, ReadsOnlyWhereTheStreamsSentryWould)
{
    std::istringstream failed(" 12");
    failed.setstate(std::ios::failbit);
    int value = -99;
    EXPECT_TRUE(ReadIntRef(failed, value).fail());
    // The flag must be cleared first, or get() would fail instead of showing that the blank is
    // still unread.
    failed.clear();
    EXPECT_EQ(value, -99);
    EXPECT_EQ(failed.get(), ' ');

    std::istringstream noSkip(" 12");
    noSkip >> std::noskipws;
    EXPECT_TRUE(ReadIntRef(noSkip, value).fail());
    EXPECT_EQ(value, -99);
    noSkip.clear();
    EXPECT_EQ(noSkip.get(), ' ');

    // Flushing an ostream calls sync on its buffer, so this counts the flushes.
    struct CountedSyncs : std::stringbuf {
        int syncs = 0;
        int sync() override
        {
            ++syncs;
            return 0;
        }
    } held;
    std::ostream out(&held);
    std::istringstream in(" 12");
    in.tie(&out);
    EXPECT_FALSE(ReadIntRef(in, value).fail());
    EXPECT_EQ(value, 12);
    // Exactly one flush means that a read passes through a single sentry.
    EXPECT_EQ(held.syncs, 1);
}

TEST(GameMathIntegers, ReadsInSequenceThroughEitherForm)
{
    std::istringstream in("3 -4\n5");
    int a = 0;
    int b = 0;
    int c = 0;
    ReadInt(in, &a);
    ReadIntRef(in, b);
    ReadInt(in, &c);
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, -4);
    EXPECT_EQ(c, 5);
    EXPECT_TRUE(ReadInt(in, &c).fail());

    std::istringstream more("1");
    // A null target fails the stream and is not written through.
    EXPECT_TRUE(ReadInt(more, nullptr).fail());
}

TEST(GameMathIntegers, IgnoreTheStreamsLocale)
{
    // The locale takes ownership of the facet, so nothing here deletes it.
    const std::locale grouping(std::locale::classic(), new DotGroupingPunct);
    std::istringstream in("1.234");
    in.imbue(grouping);
    int value = 0;
    ReadIntRef(in, value);
    EXPECT_FALSE(in.fail());
    // With this locale operator>> would take the '.' as grouping and read 1234; the read must stop
    // before it.
    EXPECT_EQ(value, 1);

    std::ostringstream out;
    out.imbue(grouping);
    WriteInt(out, 1234567);
    WriteInt(out, -8);
    EXPECT_EQ(out.str(), "1234567-8");
}

TEST(GameMathIntegers, WritesEveryIntExactlyAndReadsItBack)
{
    // INT_MIN has no positive counterpart in int, so it breaks any conversion that negates first.
    for (const int value : {0, 1, -1, 1805, INT_MAX, INT_MIN}) {
        std::ostringstream out;
        EXPECT_TRUE(WriteInt(out, value).good());
        EXPECT_EQ(out.str(), std::to_string(value));
        std::istringstream in(out.str());
        int back = 0;
        EXPECT_FALSE(ReadIntRef(in, back).fail());
        EXPECT_EQ(back, value);
    }
}

} // namespace
