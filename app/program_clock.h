#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/time/clock.h"

namespace tumble {

class Engine;

// A move of the wall clock as the program's options and scripts write it: a point in time, or an offset
// from where the clock is.
struct ClockMove {
    std::optional<DateTime> at;  // set: jump to this time
    double seconds = 0;          // otherwise: move by this many seconds (negative goes back)
};

// Reads "2026-06-06T20:00:00+00:00" (seconds, a fraction of up to seven digits and the zone optional; "Z"
// or no zone is UTC) or an offset "+90", "-30m", "+2h", "+3d" (a unit of s, m, h or d; none is seconds).
// Empty on anything else.
std::optional<ClockMove> ParseClockMove(std::string_view text);

// The injectable wall clock of one run. Until a move (the --clock option or a script entry) the engine
// keeps the system clock; the first move starts a TestClock at the system's now, moved from there, and
// installs it, so a run that never touches the clock reads the real time.
class ProgramClock {
public:
    explicit ProgramClock(Engine& engine) : engine_(engine) {}
    ~ProgramClock();
    ProgramClock(const ProgramClock&) = delete;
    ProgramClock& operator=(const ProgramClock&) = delete;

    // Throws std::invalid_argument for a move past the calendar (years 1 to 9999), leaving the clock.
    void Apply(const ClockMove& move);
    bool Injected() const { return clock_.has_value(); }
    DateTime Now() const;

private:
    Engine& engine_;
    std::optional<TestClock> clock_;
};

}  // namespace tumble
