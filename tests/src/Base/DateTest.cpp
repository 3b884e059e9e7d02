// The calendar value: stepping by turn lengths, comparison, hour counts, texts and the
// battle-file form, including dates a damaged file may hold.
#include "Date.h"
#include "DateView.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>
#include <tuple>

namespace {

// Exercises Date through tables of cases: DateFields holds the numbers of one date, MakeDate turns
// them into a TestDate, and FieldsOf and Written turn a date back into something to compare or
// print. TestDate publishes the members that Date hides, and is sliced to a plain Date where only
// the public interface is needed. The stepping tests pin a calendar without leap days, and the
// hour count uses a still simpler one with months of 30 days. Building and reading follow
// different rules: the constructor takes month 13, while Read refuses it.
struct DateFields {
    int year, month, day, hour, minute;
};

TestDate MakeDate(const DateFields& f) { return TestDate(f.year, f.month, f.day, f.hour, f.minute); }

// A tuple lets one expectation cover all five fields and print them on failure, without relying on
// Date's own comparison operators, which have a test of their own.
std::tuple<int, int, int, int, int> FieldsOf(const Date& date)
{
    return {date.Year(), date.Month(), date.Day(), date.Hour(), date.Minute()};
}

// Supplies the dates in failure messages as well as the text for the round trip through Read.
std::string Written(const Date& date)
{
    std::ostringstream out;
    date.Write(out);
    return out.str();
}

// A locale that groups thousands, as some desktops do.
struct GroupingPunct : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    // The string is a single byte of value 3, meaning groups of three digits: a number put out
    // plainly under this locale turns 1811 into 1,811.
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

TEST(Date, DefaultAndResetAreNoonOfNewYear1792)
{
    // Differs from the reset date in each of the five fields, so a field that the reset left alone
    // would be noticed.
    TestDate date = MakeDate({1811, 3, 14, 13, 5});
    EXPECT_EQ(FieldsOf(Date()), std::make_tuple(1792, 1, 1, 12, 0));
    date.ResetDate();
    EXPECT_EQ(FieldsOf(date), std::make_tuple(1792, 1, 1, 12, 0));
}

TEST(Date, AddMinutesCarriesThroughTheCalendarWithoutLeapDays)
{
    struct Case {
        DateFields start;
        int minutes;
        DateFields expected;
    };
    // The long steps check that whole days are carried, not just one: 3 * 24 * 60 = 4320 minutes
    // from noon on December 31 pass one month end and one year end and give noon on January 3. A
    // step of 365 days lands on the same day of the next year.
    const Case cases[] = {
        {{1815, 6, 18, 13, 0}, 20, {1815, 6, 18, 13, 20}},
        {{1815, 6, 18, 13, 40}, 20, {1815, 6, 18, 14, 0}},
        {{1815, 6, 18, 23, 30}, 30, {1815, 6, 19, 0, 0}},
        {{1815, 12, 31, 23, 45}, 15, {1816, 1, 1, 0, 0}},
        {{1816, 2, 28, 23, 40}, 20, {1816, 3, 1, 0, 0}},
        {{1815, 4, 30, 23, 30}, 30, {1815, 5, 1, 0, 0}},
        {{1815, 1, 31, 23, 50}, 20, {1815, 2, 1, 0, 10}},
        // Night turns of an hour, across midnight.
        {{1815, 6, 18, 23, 30}, 60, {1815, 6, 19, 0, 30}},
        // Turns longer than an hour carry exactly, also across midnight and month ends.
        {{1815, 6, 18, 23, 30}, 120, {1815, 6, 19, 1, 30}},
        {{1815, 6, 30, 22, 0}, 180, {1815, 7, 1, 1, 0}},
        {{1815, 12, 31, 12, 0}, 3 * 24 * 60, {1816, 1, 3, 12, 0}},
        {{1815, 1, 1, 0, 0}, 365 * 24 * 60, {1816, 1, 1, 0, 0}},
        // No step, and no step backwards.
        {{1815, 6, 18, 13, 5}, 0, {1815, 6, 18, 13, 5}},
        {{1815, 6, 18, 13, 5}, -30, {1815, 6, 18, 13, 5}},
    };
    for (const Case& c : cases) {
        TestDate date = MakeDate(c.start);
        date.AddMinutes(c.minutes);
        EXPECT_EQ(FieldsOf(date), FieldsOf(MakeDate(c.expected))) << Written(MakeDate(c.start)) << " + " << c.minutes;
    }
}

TEST(Date, ComparesLexicographicallyDownToTheMinute)
{
    struct Case {
        DateFields left, right;
        bool equal, less;
    };
    // In the rows that cross an hour, day, month or year, the smaller fields point the other way:
    // 12:59 is less than 13:00 although 59 is more than 0. The larger field has to decide first.
    const Case cases[] = {
        {{1815, 6, 18, 13, 5}, {1815, 6, 18, 13, 5}, true, false},
        {{1815, 6, 18, 13, 5}, {1815, 6, 18, 13, 6}, false, true},
        {{1815, 6, 18, 13, 6}, {1815, 6, 18, 13, 5}, false, false},
        {{1815, 6, 18, 12, 59}, {1815, 6, 18, 13, 0}, false, true},
        {{1815, 6, 17, 23, 59}, {1815, 6, 18, 0, 0}, false, true},
        {{1815, 5, 31, 23, 59}, {1815, 6, 1, 0, 0}, false, true},
        {{1814, 12, 31, 23, 59}, {1815, 1, 1, 0, 0}, false, true},
        {{1816, 1, 1, 0, 0}, {1815, 12, 31, 23, 59}, false, false},
    };
    for (const Case& c : cases) {
        const Date left = MakeDate(c.left);
        const Date right = MakeDate(c.right);
        SCOPED_TRACE(Written(left) + " vs " + Written(right));
        EXPECT_EQ(left == right, c.equal);
        EXPECT_EQ(left != right, !c.equal);
        EXPECT_EQ(left < right, c.less);
        EXPECT_EQ(left <= right, c.less || c.equal);
    }
}

TEST(Date, HoursSinceCountsThirtyDayMonthsAndIgnoresMinutes)
{
    struct Case {
        DateFields later, earlier;
        int hours;
    };
    // The figures fit ((years * 365 + months * 30 + days) * 24 + hours), taken as differences.
    // From January 31 to February 1 that is 30 + (1 - 31) = 0 days. Minutes are dropped before
    // subtracting, so 13:59 to 14:00 counts a full hour, and an earlier first date gives a
    // negative count.
    const Case cases[] = {
        {{1815, 6, 18, 13, 59}, {1815, 6, 18, 13, 0}, 0},
        {{1815, 6, 18, 14, 0}, {1815, 6, 18, 13, 59}, 1},
        {{1815, 6, 19, 6, 0}, {1815, 6, 18, 18, 0}, 12},
        {{1815, 7, 18, 12, 0}, {1815, 6, 18, 12, 0}, 30 * 24},
        // A 31-day month still counts 30 days.
        {{1815, 2, 1, 12, 0}, {1815, 1, 31, 12, 0}, 0},
        {{1816, 6, 18, 12, 0}, {1815, 6, 18, 12, 0}, 365 * 24},
        {{1815, 6, 18, 12, 0}, {1815, 6, 19, 14, 0}, -26},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TestDate::HoursSince(MakeDate(c.later), MakeDate(c.earlier)), c.hours)
            << Written(MakeDate(c.later)) << " since " << Written(MakeDate(c.earlier));
}

TEST(Date, TextsShowTheClockAndTheDay)
{
    struct Case {
        DateFields date;
        const char* text;
        const char* shortText;
    };
    // The long text pads the hour to two places with a blank. Exact noon and midnight take a
    // suffix of a letter and a blank, hence the two blanks before the month. Hour 0 shows as 12 in
    // the long text and as 00 in the short one.
    const Case cases[] = {
        {{1811, 3, 14, 13, 5}, " 1:05PM March 14 1811", "13:05 03/14/1811"},
        {{1792, 1, 1, 12, 0}, "12:00N  January 1 1792", "12:00 01/01/1792"},
        {{1815, 6, 18, 0, 0}, "12:00M  June 18 1815", "00:00 06/18/1815"},
        {{1815, 6, 18, 0, 30}, "12:30AM June 18 1815", "00:30 06/18/1815"},
        {{1815, 6, 18, 12, 30}, "12:30PM June 18 1815", "12:30 06/18/1815"},
        {{1815, 6, 18, 9, 5}, " 9:05AM June 18 1815", "09:05 06/18/1815"},
        {{1815, 6, 18, 11, 59}, "11:59AM June 18 1815", "11:59 06/18/1815"},
        {{1815, 12, 31, 23, 59}, "11:59PM December 31 1815", "23:59 12/31/1815"},
        {{1815, 2, 1, 10, 0}, "10:00AM February 1 1815", "10:00 02/01/1815"},
        {{1815, 13, 1, 10, 0}, "10:00AM Unknown 1 1815", "10:00 13/01/1815"},
    };
    for (const Case& c : cases) {
        const Date date = MakeDate(c.date);
        EXPECT_STREQ(date.Text().Text(), c.text);
        // Starts with other text to show that ShortText replaces the contents of its argument
        // instead of appending to them.
        XCString out = "stale";
        EXPECT_STREQ(date.ShortText(out).Text(), c.shortText);
        EXPECT_STREQ(out.Text(), c.shortText);
    }
}

TEST(Date, MonthNamesAndMeridiemSuffixes)
{
    const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
    for (int month = 1; month <= 12; ++month)
        EXPECT_STREQ(TestDate::MonthName(month), names[month - 1]);
    // Months count from 1, so 0 and 13 are the nearest values outside the table; they get a fixed
    // word instead of an out-of-range look-up.
    EXPECT_STREQ(TestDate::MonthName(0), "Unknown");
    EXPECT_STREQ(TestDate::MonthName(13), "Unknown");

    struct Case {
        int hour, minute;
        const char* suffix;
    };
    // M and N hold for a single minute each: 0:01 is already AM and 12:01 already PM. Every suffix
    // is two characters wide.
    const Case cases[] = {{0, 0, "M "}, {0, 1, "AM"}, {11, 59, "AM"}, {12, 0, "N "}, {12, 1, "PM"}, {23, 0, "PM"}};
    for (const Case& c : cases)
        EXPECT_STREQ(TestDate::MeridiemSuffix(c.hour, c.minute), c.suffix) << c.hour << ":" << c.minute;
}

TEST(Date, WritesFiveBlankSeparatedNumbersWhateverTheLocale)
{
    std::ostringstream out;
    // The locale takes ownership of the facet and deletes it, so the bare new needs no matching
    // delete.
    out.imbue(std::locale(std::locale::classic(), new GroupingPunct));
    // The brackets make a blank written before or after the numbers visible.
    out << "[";
    Date(1811, 3, 14, 13, 5).Write(out);
    out << "]";
    EXPECT_EQ(out.str(), "[1811 3 14 13 5]");
    EXPECT_TRUE(out.good());
}

TEST(Date, ReadsWhatWriteWroteAcrossAnyWhiteSpace)
{
    const Date original(1815, 6, 18, 13, 5);
    std::istringstream written(Written(original));
    Date read;
    EXPECT_TRUE(read.Read(written));
    EXPECT_EQ(read, original);

    // Read takes five numbers and stops, so the word after them does no harm.
    std::istringstream spread("1813\t10\n16  7\r\n 40 rest");
    EXPECT_TRUE(read.Read(spread));
    EXPECT_EQ(read, Date(1813, 10, 16, 7, 40));
}

TEST(Date, ReadRefusesDatesOutsideTheCalendarAndKeepsItsValue)
{
    // Each line breaks one rule: a field just past its range, February 29, a missing or
    // non-numeric field, a year too large for int, or no text at all.
    const char* const lines[] = {
        "1815 0 18 13 5",  "1815 13 18 13 5", "1815 6 0 13 5",    "1815 6 31 13 5",        "1815 2 29 13 5",
        "1815 6 18 24 5",  "1815 6 18 -1 5",  "1815 6 18 13 60",  "1815 6 18 13 -1",       "0 6 18 13 5",
        "10000 6 18 13 5", "1815 6 18 13",    "1815 six 18 13 5", "99999999999 6 18 13 5", "",
    };
    for (const char* line : lines) {
        std::istringstream in(line);
        // A valid date unlike any of the lines, so a partly stored result would show in the
        // comparison below.
        Date date(1811, 3, 14, 13, 5);
        EXPECT_FALSE(date.Read(in)) << '"' << line << '"';
        EXPECT_EQ(date, Date(1811, 3, 14, 13, 5)) << '"' << line << '"';
    }
    // The calendar's bounds themselves are dates.
    for (const char* line : {"1 1 1 0 0", "9999 12 31 23 59", "1815 2 28 0 0"}) {
        std::istringstream in(line);
        Date date;
        EXPECT_TRUE(date.Read(in)) << line;
    }
}
