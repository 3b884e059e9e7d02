// The game calendar value: a battle's current time and the time of every scheduled
// event, with its texts and its form in battle files. The calendar has no leap years.
#pragma once

#include "XCString.h"

#include <istream>
#include <ostream>

class Date {
public:
    // 1792-01-01 12:00.
    Date();
    Date(int year, int month, int day, int hour, int minute);
    Date(const Date&) = default;
    Date& operator=(const Date&) = default;
    virtual ~Date() = default;

    // " 1:05PM March 14 1811", "12:00N  January 1 1792".
    XCString Text() const;
    // "12:00 01/01/1792"; fills out and returns it.
    const XCString& ShortText(XCString& out) const;
    // Writes "year month day hour minute" with no line end.
    std::ostream& Write(std::ostream& out) const;
    // Reads the five numbers of Write. A date that is not a calendar time of the years
    // 1 to 9999 marks the stream failed; the date keeps its value unless all five are good.
    std::istream& Read(std::istream& in);

    int Year() const { return _year; }
    int Month() const { return _month; }
    int Day() const { return _day; }
    int Hour() const { return _hour; }
    int Minute() const { return _minute; }

    friend bool operator==(const Date& left, const Date& right);
    friend bool operator<=(const Date& left, const Date& right);

protected:
    void Reset();

    // Moves the date forward by a non-negative number of minutes, carrying into
    // hours, days, months and years.
    void AddMinutes(int minutes);

    // Whole hours from earlier to later, with every month counted as 30 days and the
    // minutes left out; negative when later is the earlier of the two.
    static int HoursSince(const Date& later, const Date& earlier);

    // Writes the number in plain decimal digits whatever locale the stream carries.
    static void WriteNumber(std::ostream& out, int value);

private:
    template <typename Engine> friend class DateView;

    // "M " at midnight, "N " at noon, else "AM" or "PM".
    static const char* MeridiemSuffix(int hour, int minute);
    // "January" to "December" for 1 to 12, "Unknown" for any other number.
    static const char* MonthName(int month);
    // True when every field lies in its calendar range.
    bool IsValid() const;

    int _year;
    int _month;
    int _day;
    int _hour;
    int _minute;
};

bool operator==(const Date& left, const Date& right);
bool operator!=(const Date& left, const Date& right);
bool operator<(const Date& left, const Date& right);
bool operator<=(const Date& left, const Date& right);
