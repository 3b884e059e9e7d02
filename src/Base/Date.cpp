// The game calendar value: stepping, comparison, texts and the battle-file form.
#include "Date.h"
#include "TextHelpers.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <tuple>

namespace {

// Keeps a calendar time as five plain numbers and steps, compares and prints it. AddMinutes
// carries from minutes up to years, while comparison runs the other way, from the year down to the
// minute. Write and Read share one form of five numbers, and Read lets in only what IsValid
// accepts. The constructor from five numbers checks nothing, so the month lookups test their index
// themselves.
constexpr int kDefaultYear = 1792;
// Years a file may give; inside it no hour count or year carry can overflow.
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;
constexpr int kDaysPerYear = 365;
constexpr int kDaysPerCountedMonth = 30;

constexpr std::array<int, 12> kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};

// Days of the month (no leap years); 0 outside 1 to 12.
int MonthLength(int month) { return InRange(month, 1, 12) ? kMonthLengths[month - 1] : 0; }

} // namespace

Date::Date() { Reset(); }

Date::Date(int year, int month, int day, int hour, int minute)
    : _year(year), _month(month), _day(day), _hour(hour), _minute(minute)
{
}

void Date::Reset()
{
    _year = kDefaultYear;
    _month = 1;
    _day = 1;
    _hour = 12;
    _minute = 0;
}

void Date::AddMinutes(int minutes)
{
    if (minutes <= 0)
        return;
    // Widened before the addition, because a minute count near the largest int would overflow.
    // Adding 15 to 23:50 gives 65 minutes: minute 5 and one hour over, then 24 hours: hour 0 and
    // one day over.
    long long totalMinutes = static_cast<long long>(_minute) + minutes;
    _minute = static_cast<int>(totalMinutes % 60);
    long long totalHours = _hour + totalMinutes / 60;
    _hour = static_cast<int>(totalHours % 24);
    long long totalDays = _day + totalHours / 24;
    // A month outside the calendar (only a hand-made date has one) counts 30 days,
    // so the carry always ends.
    for (;;) {
        const int length = MonthLength(_month) > 0 ? MonthLength(_month) : kDaysPerCountedMonth;
        // Days count from 1, so the last day of the month still fits. 31 January plus one day is
        // 32, which exceeds 31 and leaves day 1 of month 2.
        if (totalDays <= length)
            break;
        totalDays -= length;
        if (++_month > 12) {
            _month = 1;
            ++_year;
        }
    }
    _day = static_cast<int>(totalDays);
}

int Date::HoursSince(const Date& later, const Date& earlier)
{
    // The result is a game measure that can differ from the calendar: from 28 February to 1 March
    // it counts 30 + (1 - 28) = 3 days, or 72 hours at equal hours. A change of year adds 365 days
    // although twelve counted months make only 360.
    const int days = (later._year - earlier._year) * kDaysPerYear +
                     (later._month - earlier._month) * kDaysPerCountedMonth + (later._day - earlier._day);
    return days * 24 + (later._hour - earlier._hour);
}

XCString Date::Text() const
{
    // Hours 0 and 12 both show as 12 on the clock face, and 13 shows as 1.
    const int clockHour = _hour % 12 == 0 ? 12 : _hour % 12;
    char text[96];
    std::snprintf(text, sizeof text, "%2d:%02d%s %s %d %d", clockHour, _minute, MeridiemSuffix(_hour, _minute),
                  MonthName(_month), _day, _year);
    return XCString(text);
}

const XCString& Date::ShortText(XCString& out) const
{
    char text[80];
    std::snprintf(text, sizeof text, "%02d:%02d %02d/%02d/%d", _hour, _minute, _month, _day, _year);
    out = text;
    return out;
}

const char* Date::MeridiemSuffix(int hour, int minute)
{
    // Only the exact minute gets the special mark: 0:00 gives "M " but 0:01 gives "AM". The blank
    // keeps each suffix two characters wide.
    if (minute == 0 && hour == 0)
        return "M ";
    if (minute == 0 && hour == 12)
        return "N ";
    return hour < 12 ? "AM" : "PM";
}

const char* Date::MonthName(int month) { return InRange(month, 1, 12) ? kMonthNames[month - 1] : "Unknown"; }

void Date::WriteNumber(std::ostream& out, int value)
{
    std::array<char, 16> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    // to_chars adds no terminating zero, so the length comes from the end pointer it returns.
    // write also ignores any field width set on the stream.
    out.write(digits.data(), result.ptr - digits.data());
}

std::ostream& Date::Write(std::ostream& out) const
{
    WriteNumber(out, _year);
    for (const int value : {_month, _day, _hour, _minute}) {
        out.put(' ');
        WriteNumber(out, value);
    }
    return out;
}

std::istream& Date::Read(std::istream& in)
{
    Date read;
    in >> read._year >> read._month >> read._day >> read._hour >> read._minute;
    if (!in)
        return in;
    if (!read.IsValid()) {
        // All five numbers were read well here, so the stream is still good and must be failed by
        // hand; 30 February ends up here.
        in.setstate(std::ios_base::failbit);
        return in;
    }
    *this = read;
    return in;
}

bool Date::IsValid() const
{
    // The month is tested before the day, whose upper bound depends on it. With February fixed at
    // 28 days, the 29th is refused in every year.
    return InRange(_year, kFirstYear, kLastYear) && InRange(_month, 1, 12) && InRange(_day, 1, MonthLength(_month)) &&
           InRange(_hour, 0, 23) && InRange(_minute, 0, 59);
}

bool operator==(const Date& left, const Date& right)
{
    return std::tie(left._year, left._month, left._day, left._hour, left._minute) ==
           std::tie(right._year, right._month, right._day, right._hour, right._minute);
}

bool operator!=(const Date& left, const Date& right) { return !(left == right); }

bool operator<=(const Date& left, const Date& right)
{
    // Tuples compare from the left and the first difference decides, so the fields must stand from
    // year down to minute.
    return std::tie(left._year, left._month, left._day, left._hour, left._minute) <=
           std::tie(right._year, right._month, right._day, right._hour, right._minute);
}

bool operator<(const Date& left, const Date& right) { return left <= right && left != right; }
