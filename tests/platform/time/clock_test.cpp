/*
 * Checks a date-time value made of local ticks and an offset from UTC in minutes, and the two
 * clocks that hand out such values. FromParts turns calendar fields into ticks, the accessors turn
 * ticks back into fields, and ToUnixSeconds takes the offset away to reach UTC. The tests go round
 * that path with known dates, month and year ends, whole years walked day by day, and bad input.
 * TestClock is then moved by hand, while SystemClock is compared with the C and C++ library clocks
 * under several time zones.
 */
#include "platform/time/clock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace tumble {
namespace {

// A tick is 100 ns, so a second holds 10,000,000 of them and 9999999 is the largest fraction that
// FromParts accepts.
constexpr int64_t kTick = 1;
constexpr int64_t kSecond = DateTime::kTicksPerSecond;
constexpr int64_t kDay = DateTime::kTicksPerDay;

// Expected figures below were worked out independently of this code (a calendar library and by hand).
TEST(DateTime, KnownDatesHaveTheirTicksTextAndUnixSeconds) {
    struct Case {
        int year, month, day, hour, minute, second;
        int32_t offset;
        int64_t fraction;
        int64_t ticks;
        const char* text;
        int64_t unix;
    };
    // Ticks count local time, not UTC. In the 1969 row 19:00 at -05:00 lies five hours of ticks
    // before the epoch, and removing the offset of -300 minutes brings it back to Unix second 0.
    // The 2038 row is 2 to the 31st, one more than a signed 32-bit count can hold.
    const std::vector<Case> cases = {
        {2026, 12, 22, 23, 20, 26, 60, 1234567, 639335784261234567, "2026-12-22T23:20:26.1234567+01:00",
         1797978026},
        {1, 1, 1, 0, 0, 0, 0, 0, 0, "0001-01-01T00:00:00.0000000+00:00", -62135596800},
        {9999, 12, 31, 23, 59, 59, 0, 9999999, 3155378975999999999, "9999-12-31T23:59:59.9999999+00:00",
         253402300799},
        {2000, 2, 29, 0, 0, 0, 0, 0, 630873792000000000, "2000-02-29T00:00:00.0000000+00:00", 951782400},
        {1970, 1, 1, 0, 0, 0, 0, 0, DateTime::kUnixEpochTicks, "1970-01-01T00:00:00.0000000+00:00", 0},
        {1969, 12, 31, 19, 0, 0, -300, 0, DateTime::kUnixEpochTicks - 5 * 3600 * kSecond,
         "1969-12-31T19:00:00.0000000-05:00", 0},
        {2024, 2, 29, 7, 0, 0, -330, 0, -1, "2024-02-29T07:00:00.0000000-05:30", 1709209800},
        {2025, 3, 30, 1, 59, 59, 840, 9999999, -1, "2025-03-30T01:59:59.9999999+14:00", 1743249599},
        {2038, 1, 19, 3, 14, 8, 0, 5, -1, "2038-01-19T03:14:08.0000005+00:00", 2147483648},
        {1900, 3, 1, 0, 0, 0, 0, 0, -1, "1900-03-01T00:00:00.0000000+00:00", -2203891200},
        {1600, 2, 29, 12, 0, 0, -45, 0, -1, "1600-02-29T12:00:00.0000000-00:45", -11670955200 + 45 * 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DateTime t =
            DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second, c.offset, c.fraction);
        // A row with -1 gives no tick figure and relies on the fields, the text and the Unix
        // seconds. Zero has to pass this test, because it is the real tick count of the first day
        // of year 1.
        if (c.ticks >= 0) {
            EXPECT_EQ(t.ticks, c.ticks);
        }
        EXPECT_EQ(t.offsetMinutes, c.offset);
        EXPECT_EQ(t.Year(), c.year);
        EXPECT_EQ(t.Month(), c.month);
        EXPECT_EQ(t.Day(), c.day);
        EXPECT_EQ(t.Hour(), c.hour);
        EXPECT_EQ(t.Minute(), c.minute);
        EXPECT_EQ(t.Second(), c.second);
        EXPECT_EQ(t.ToRoundTripString(), c.text);
        EXPECT_EQ(t.ToUnixSeconds(), c.unix);
        // Back from Unix seconds: the same local time without the fraction of a second.
        EXPECT_EQ(DateTime::FromUnixSeconds(c.unix, c.offset), (DateTime{t.ticks - c.fraction, c.offset}));
    }
}

TEST(DateTime, NextDayCrossesMonthsYearsAndLeapDays) {
    struct Case {
        int year, month, day;
        int nextYear, nextMonth, nextDay;
    };
    // Centuries are the delicate rows: 1900 and 2100 go from 28 February straight to March, while
    // 2000 has a 29th.
    const std::vector<Case> cases = {
        {2024, 2, 28, 2024, 2, 29}, {2024, 2, 29, 2024, 3, 1},  {2023, 2, 28, 2023, 3, 1},
        {2100, 2, 28, 2100, 3, 1},  {2000, 2, 28, 2000, 2, 29}, {1900, 2, 28, 1900, 3, 1},
        {2026, 12, 31, 2027, 1, 1}, {1, 12, 31, 2, 1, 1},       {2025, 4, 30, 2025, 5, 1},
        {1999, 12, 31, 2000, 1, 1}, {2024, 1, 31, 2024, 2, 1},  {2024, 12, 31, 2025, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        // The fields are read from local ticks, so the date must roll over at the same local
        // moment whatever the offset is.
        for (int32_t offset : {0, -600, 345}) {
            // Just before midnight, one second moves to the next day.
            DateTime t = DateTime::FromParts(c.year, c.month, c.day, 23, 59, 59, offset, 9999999);
            // The fraction 9999999 already stands one tick short of midnight, so a single tick is
            // enough to change the date.
            t.ticks += kTick;
            EXPECT_EQ(t.Year(), c.nextYear);
            EXPECT_EQ(t.Month(), c.nextMonth);
            EXPECT_EQ(t.Day(), c.nextDay);
            EXPECT_EQ(t.Hour(), 0);
            EXPECT_EQ(t.Minute(), 0);
            EXPECT_EQ(t.Second(), 0);
            // Equality covers ticks and offset, so this also shows that a day reached by adding
            // equals one built from its parts.
            EXPECT_EQ(t, DateTime::FromParts(c.nextYear, c.nextMonth, c.nextDay, 0, 0, 0, offset));
        }
    }
}

TEST(DateTime, YearsHaveTheGregorianNumberOfDays) {
    // The list stops at 9998 because the loop also builds 1 January of the following year, and
    // FromParts refuses year 10000.
    for (int year : {1, 4, 100, 400, 1600, 1700, 1900, 1999, 2000, 2023, 2024, 2100, 2400, 9998}) {
        SCOPED_TRACE(year);
        // For example, 1900 divides by 100 but not by 400 and gets 365 days; 2000 divides by 400
        // and gets 366.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        const DateTime start = DateTime::FromParts(year, 1, 1, 0, 0, 0, 0);
        const DateTime end = DateTime::FromParts(year + 1, 1, 1, 0, 0, 0, 0);
        EXPECT_EQ(end.ticks - start.ticks, (leap ? 366 : 365) * kDay);
        // Walking the year day by day visits every date once, in order.
        int month = 1, day = 1;
        for (int64_t ticks = start.ticks; ticks < end.ticks; ticks += kDay) {
            const DateTime t{ticks, 0};
            // ASSERT ends the test at the first wrong date; otherwise one slip would be reported
            // again for each later day.
            ASSERT_EQ(t.Month(), month);
            ASSERT_EQ(t.Day(), day);
            ++day;
            // Looks one day ahead: when tomorrow is a first, the expected month moves on and the
            // day starts again at 1. The peek on 31 December raises the month to 13, so the check
            // after the loop proves that twelve month ends were met.
            if (DateTime{ticks + kDay, 0}.Day() == 1) {
                ++month;
                day = 1;
            }
        }
        EXPECT_EQ(month, 13);
        // Day 59 counted from zero is 29 February in a leap year and 1 March in any other.
        EXPECT_EQ((DateTime{start.ticks + 59 * kDay, 0}.Month()), leap ? 2 : 3);  // Jan 31 + Feb 28 days
    }
}

TEST(DateTime, FromPartsRejectsFieldsOutOfRange) {
    struct Case {
        int year, month, day, hour, minute, second;
        int64_t fraction;
    };
    // Each row breaks one field and leaves the others valid, so a missing check cannot hide behind
    // another. Second 60 is refused, which rules out leap seconds.
    const std::vector<Case> cases = {
        {2023, 2, 29, 0, 0, 0, 0}, {2100, 2, 29, 0, 0, 0, 0}, {2024, 4, 31, 0, 0, 0, 0},
        {2024, 0, 1, 0, 0, 0, 0},  {2024, 13, 1, 0, 0, 0, 0}, {2024, 1, 0, 0, 0, 0, 0},
        {2024, 1, 32, 0, 0, 0, 0}, {2024, 1, 1, 24, 0, 0, 0}, {2024, 1, 1, -1, 0, 0, 0},
        {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 10000000},
        {2024, 1, 1, 0, 0, 0, -1}, {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":"
                                        << c.minute << ":" << c.second << " +" << c.fraction);
        EXPECT_THROW(DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second, 0, c.fraction),
                     std::invalid_argument);
    }
}

TEST(DateTime, UnixSecondsRoundDownAndHonourTheOffset) {
    struct Case {
        DateTime time;
        int64_t unix;
    };
    const int64_t epoch = DateTime::kUnixEpochTicks;
    // Division must round down, not towards zero: one tick before the epoch is second -1, and a
    // second and a tick before it is -2. Plain integer division would give 0 and -1. Local
    // midnight at +02:00 is 22:00 UTC the day before, hence -7200.
    const std::vector<Case> cases = {
        {{epoch - kTick, 0}, -1},
        {{epoch - kSecond, 0}, -1},
        {{epoch - kSecond - kTick, 0}, -2},
        {{epoch + kSecond - kTick, 0}, 0},
        {{epoch + 60 * kSecond, 1}, 0},   // 00:01 at +00:01 is midnight UTC
        {{epoch - 60 * kSecond, -1}, 0},  // 23:59 the day before at -00:01
        {{epoch, 120}, -7200},
        {{epoch, -120}, 7200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.ToRoundTripString());
        EXPECT_EQ(c.time.ToUnixSeconds(), c.unix);
    }
}

TEST(DateTime, ComparesByTicksThenOffset) {
    // c has the smallest offset but the most ticks, so it sorts last only if ticks are compared
    // first.
    const DateTime a{1000, 0}, b{1000, 60}, c{1001, -60};
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_LT(a, c);
    EXPECT_EQ(a, (DateTime{1000, 0}));
    // The same instant seen from two zones is not the same value.
    const DateTime london = DateTime::FromUnixSeconds(1'700'000'000, 0);
    const DateTime tokyo = DateTime::FromUnixSeconds(1'700'000'000, 540);
    EXPECT_EQ(london.ToUnixSeconds(), tokyo.ToUnixSeconds());
    EXPECT_NE(london, tokyo);
    // The remainder is needed because nine hours can pass midnight: 22:13 in UTC is 07:13 the next
    // day in Tokyo, and (22 + 9) % 24 is 7.
    EXPECT_EQ(tokyo.Hour(), (london.Hour() + 9) % 24);
}

TEST(TestClock, MovesOnlyWhenToldAndKeepsItsOffset) {
    const DateTime start = DateTime::FromParts(2024, 2, 28, 23, 59, 58, -480);
    TestClock clock(start);
    EXPECT_EQ(clock.Now(), start);
    EXPECT_EQ(clock.Now(), start);
    EXPECT_EQ(clock.UnixNow(), start.ToUnixSeconds());

    // Two and a half seconds cross midnight into a leap day, with the half second kept as 5000000
    // ticks.
    clock.AdvanceSeconds(2.5);
    EXPECT_EQ(clock.Now().ToRoundTripString(), "2024-02-29T00:00:00.5000000-08:00");
    // The half second is dropped by rounding down, so the Unix time moves by 2.
    EXPECT_EQ(clock.UnixNow(), start.ToUnixSeconds() + 2);

    clock.AdvanceSeconds(86400.0);
    EXPECT_EQ(clock.Now().ToRoundTripString(), "2024-03-01T00:00:00.5000000-08:00");

    // It takes 366 days to return to 1 March 2023, since 29 February 2024 lies in between.
    clock.AdvanceSeconds(-86400.0 * 366);
    EXPECT_EQ(clock.Now().ToRoundTripString(), "2023-03-01T00:00:00.5000000-08:00");

    // To the nearest tick of 100 ns.
    clock.AdvanceSeconds(0.6e-7);
    EXPECT_EQ(clock.Now().ToRoundTripString(), "2023-03-01T00:00:00.5000001-08:00");
    // 0.4e-7 seconds is 0.4 of a tick and rounds to none, whereas the 0.6 before it rounded up to
    // one.
    clock.AdvanceSeconds(0.4e-7);
    EXPECT_EQ(clock.Now().ToRoundTripString(), "2023-03-01T00:00:00.5000001-08:00");

    const DateTime later = DateTime::FromUnixSeconds(2'000'000'000, 330);
    // Set replaces the offset together with the time; the clock now reports +05:30.
    clock.Set(later);
    EXPECT_EQ(clock.Now(), later);
    EXPECT_EQ(clock.UnixNow(), 2'000'000'000);

    const Clock& asInterface = clock;
    EXPECT_EQ(asInterface.Now(), later);
}

TEST(TestClock, RefusesNonFiniteSteps) {
    TestClock clock(DateTime::FromUnixSeconds(0, 0));
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(clock.AdvanceSeconds(bad), std::invalid_argument);
    }
    // A refused step must leave the time alone. NaN and infinity have no tick count, and
    // converting them to an integer is undefined, so they have to be stopped first.
    EXPECT_EQ(clock.Now(), DateTime::FromUnixSeconds(0, 0));
}

TEST(SystemClock, ReportsTheSystemTimeZoneOffset) {
    struct Case {
        const char* tz;
        int32_t offsetMinutes;
    };
    // POSIX TZ strings name the offset west of UTC: "XST5" is five hours behind.
    const std::vector<Case> cases = {{"UTC0", 0}, {"XST5", -300}, {"XST-5:30", 330}, {"XST-13:45", 825}};
    // TZ belongs to the whole process, and tzset makes the C library take up the new value before
    // the clock is read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        ::setenv("TZ", c.tz, 1);
        ::tzset();
        const SystemClock clock;
        // Bracketed by the same clock: std::time may read a coarser one that lags behind by a few ms.
        auto unixNow = [] {
            using namespace std::chrono;
            // Floor matches the rounding of ToUnixSeconds, so the two counts can be compared
            // directly.
            return floor<seconds>(system_clock::now().time_since_epoch()).count();
        };
        const int64_t before = unixNow();
        const DateTime now = clock.Now();
        const int64_t after = unixNow();
        EXPECT_EQ(now.offsetMinutes, c.offsetMinutes);
        EXPECT_GE(now.ToUnixSeconds(), before);
        EXPECT_LE(now.ToUnixSeconds(), after);
        // The local fields are the UTC ones moved by the offset.
        const DateTime utc{now.ticks - now.offsetMinutes * 60 * kSecond, 0};
        std::tm expected{};
        // Taken from the same reading as the fields, so time passing between calls cannot make
        // them differ. gmtime_r works in UTC and ignores TZ.
        const std::time_t seconds = now.ToUnixSeconds();
        ASSERT_NE(::gmtime_r(&seconds, &expected), nullptr);
        // tm_year counts from 1900 and tm_mon from zero.
        EXPECT_EQ(utc.Year(), expected.tm_year + 1900);
        EXPECT_EQ(utc.Month(), expected.tm_mon + 1);
        EXPECT_EQ(utc.Day(), expected.tm_mday);
        EXPECT_EQ(utc.Hour(), expected.tm_hour);
        EXPECT_EQ(utc.Minute(), expected.tm_min);
        EXPECT_EQ(utc.Second(), expected.tm_sec);
    }
}

}  // namespace
}  // namespace tumble
