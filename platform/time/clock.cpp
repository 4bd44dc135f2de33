/*
 * Converts between tick counts, calendar dates and Unix seconds, and supplies the current time. A
 * DateTime holds local ticks plus its offset from UTC in minutes, so the calendar methods read the
 * ticks directly while the Unix conversions subtract or add the offset. Dates pass through a day
 * number relative to 1970-01-01, which DaysFromCivil and CivilFromDays translate in opposite
 * directions. Divisions that may meet negative values round down, so times before an epoch land on
 * the right day and second.
 */
#include "platform/time/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include <fmt/format.h>

namespace tumble {
namespace {

constexpr int64_t kTicksPerMinute = 60 * DateTime::kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
// Links the two day counts: ticks count from their own day zero, the civil functions from
// 1970-01-01.
constexpr int64_t kUnixEpochDays = DateTime::kUnixEpochTicks / DateTime::kTicksPerDay;

// Plain division rounds toward zero, so one is taken off when there is a remainder and the signs
// differ: -7 by 2 gives -4, and FloorMod then gives 1. With a positive divisor the remainder is
// thus not negative.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
int64_t FloorMod(int64_t a, int64_t b) {
    return a - FloorDiv(a, b) * b;
}

struct CivilDate {
    int64_t year;
    int month;
    int day;
};

// Days since 1970-01-01 of a proleptic Gregorian date, counted in 400-year eras that start on March 1st so
// that the leap day comes last.
int64_t DaysFromCivil(int64_t year, int month, int day) {
    // January and February belong to the year that began the March before.
    year -= month <= 2;
    const int64_t era = FloorDiv(year, 400);
    const int64_t yearOfEra = year - era * 400;
    // Counts months from March as 0; the fraction gives the days before the month, such as 31 for
    // April and 61 for May.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the shifted year is 1969: era 4, year 369 of the era, day 306 of the year, so
    // day 135080 of the era. 4 * 146097 + 135080 is 719468, which leaves 0.
    return era * 146097 + dayOfEra - 719468;
}

CivilDate CivilFromDays(int64_t days) {
    days += 719468;
    const int64_t era = FloorDiv(days, 146097);
    const int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives whole years: day 135080
    // becomes 134991, which is year 369.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 is March
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2), month, day};
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; FromParts tests it before calling.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

CivilDate DateOf(const DateTime& time) {
    return CivilFromDays(FloorDiv(time.ticks, DateTime::kTicksPerDay) - kUnixEpochDays);
}

int64_t TicksOfDay(const DateTime& time) {
    return FloorMod(time.ticks, DateTime::kTicksPerDay);
}

}  // namespace

int64_t DateTime::ToUnixSeconds() const {
    const int64_t utcTicks = ticks - offsetMinutes * kTicksPerMinute;
    // Rounding down puts half a second before the epoch at -1, not 0.
    return FloorDiv(utcTicks - kUnixEpochTicks, kTicksPerSecond);
}

std::string DateTime::ToRoundTripString() const {
    const CivilDate date = DateOf(*this);
    const int64_t inDay = TicksOfDay(*this);
    // The sign is printed on its own, since -30 / 60 is 0 and would lose it: -90 reads "-01:30".
    const int32_t offset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}{}{:02}:{:02}", date.year, date.month,
                       date.day, inDay / kTicksPerHour, inDay / kTicksPerMinute % 60,
                       inDay / kTicksPerSecond % 60, inDay % kTicksPerSecond, offsetMinutes < 0 ? '-' : '+',
                       offset / 60, offset % 60);
}

// Inverse of ToUnixSeconds: 0 seconds with an offset of 60 reads 01:00 on 1970-01-01.
DateTime DateTime::FromUnixSeconds(int64_t unixSeconds, int32_t offsetMinutes) {
    return {kUnixEpochTicks + unixSeconds * kTicksPerSecond + offsetMinutes * kTicksPerMinute, offsetMinutes};
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             int32_t offsetMinutes, int64_t fractionTicks) {
    const bool valid = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                       day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
                       minute <= 59 && second >= 0 && second <= 59 && fractionTicks >= 0 &&
                       fractionTicks < kTicksPerSecond;
    if (!valid)
        throw std::invalid_argument(
            fmt::format("DateTime: {:04}-{:02}-{:02}T{:02}:{:02}:{:02} and {} ticks is not a "
                        "valid date and time",
                        year, month, day, hour, minute, second, fractionTicks));
    // The parts are taken as local time, so the offset is stored beside the ticks without shifting
    // them.
    const int64_t days = DaysFromCivil(year, month, day) + kUnixEpochDays;
    return {days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute + second * kTicksPerSecond +
                fractionTicks,
            offsetMinutes};
}

int DateTime::Year() const {
    return static_cast<int>(DateOf(*this).year);
}
int DateTime::Month() const {
    return DateOf(*this).month;
}
int DateTime::Day() const {
    return DateOf(*this).day;
}
int DateTime::Hour() const {
    return static_cast<int>(TicksOfDay(*this) / kTicksPerHour);
}
int DateTime::Minute() const {
    return static_cast<int>(TicksOfDay(*this) / kTicksPerMinute % 60);
}
int DateTime::Second() const {
    return static_cast<int>(TicksOfDay(*this) / kTicksPerSecond % 60);
}

DateTime SystemClock::Now() const {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, DateTime::kTicksPerSecond>>;
    const int64_t utcTicks =
        std::chrono::floor<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
    const auto seconds = static_cast<std::time_t>(FloorDiv(utcTicks, DateTime::kTicksPerSecond));
    std::tm local{};
    // Stays 0 if localtime_r fails, and the result then reads as UTC.
    int32_t offsetMinutes = 0;
    // Whole minutes keep ticks and offset consistent; only historic zones had offsets with seconds.
    if (localtime_r(&seconds, &local)) offsetMinutes = static_cast<int32_t>(local.tm_gmtoff / 60);
    return {DateTime::kUnixEpochTicks + utcTicks + offsetMinutes * kTicksPerMinute, offsetMinutes};
}

void TestClock::AdvanceSeconds(double s) {
    // Infinity and NaN have no tick count to round to. A negative value moves the clock back.
    if (!std::isfinite(s))
        throw std::invalid_argument(fmt::format("TestClock: cannot advance by {} seconds", s));
    now_.ticks += std::llround(s * static_cast<double>(DateTime::kTicksPerSecond));
}

}  // namespace tumble
