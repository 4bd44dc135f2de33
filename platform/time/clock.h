/*
 * Declares a tick-based time value and a clock interface, where a clock implements Now and UnixNow
 * derives the seconds from it.
 */
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace tumble {

struct DateTime {
    int64_t ticks = 0;
    int32_t offsetMinutes = 0;
    int64_t ToUnixSeconds() const;
    std::string ToRoundTripString() const;
    static DateTime FromUnixSeconds(int64_t unixSeconds, int32_t offsetMinutes);
    // Compares ticks first and offsetMinutes second, so equal ticks with different offsets are
    // unequal.
    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
    int64_t UnixNow() const { return Now().ToUnixSeconds(); }
};

class SystemClock : public Clock {
public:
    DateTime Now() const override;
};

}  // namespace tumble
