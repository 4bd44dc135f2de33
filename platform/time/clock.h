#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace tumble {

// A local date and time: ticks of 100 ns since 0001-01-01T00:00:00 local time, plus the local offset from
// UTC. The offset is part of the value: the same instant seen from two time zones compares unequal.
struct DateTime {
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    // 1970-01-01T00:00:00 counted from 0001-01-01 (719162 days of the proleptic Gregorian calendar).
    static constexpr int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;

    int64_t ticks = 0;
    int32_t offsetMinutes = 0;

    int64_t ToUnixSeconds() const;  // seconds since 1970-01-01T00:00:00Z (UTC), rounded down
    // "2026-12-22T23:20:26.1234567+01:00": seven fraction digits, the offset as +hh:mm or -hh:mm.
    std::string ToRoundTripString() const;
    static DateTime FromUnixSeconds(int64_t unixSeconds, int32_t offsetMinutes);
    // The given local calendar date and time; throws std::invalid_argument for a field out of its range
    // (year 1..9999, a day the month does not have, fractionTicks 0..9999999).
    static DateTime FromParts(int year, int month, int day, int hour, int minute, int second,
                              int32_t offsetMinutes, int64_t fractionTicks = 0);

    // The local calendar fields (proleptic Gregorian).
    int Year() const;
    int Month() const;  // 1..12
    int Day() const;    // 1..31
    int Hour() const;
    int Minute() const;
    int Second() const;

    friend auto operator<=>(const DateTime&, const DateTime&) = default;  // by ticks, then offset
};

// The device's wall clock. Game time never reads it (frames run on Time); it serves dates such as daily
// rewards, and tests replace it with a TestClock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
    int64_t UnixNow() const { return Now().ToUnixSeconds(); }
};

// The real local time with the system's current UTC offset, to 100 ns.
class SystemClock : public Clock {
public:
    DateTime Now() const override;
};

// A clock that only moves when told to.
class TestClock : public Clock {
public:
    explicit TestClock(DateTime start) : now_(start) {}
    DateTime Now() const override { return now_; }
    void Set(DateTime now) { now_ = now; }
    // Moves by s seconds (negative goes back), to the nearest tick; the offset stays. Throws
    // std::invalid_argument for a non-finite s.
    void AdvanceSeconds(double s);

private:
    DateTime now_;
};

}  // namespace tumble
