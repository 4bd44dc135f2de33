/*
 * Reads moves of the wall clock from text and applies them to the engine. ParseClockMove tries a
 * date and time first and an offset second; both must use up the whole text, so leftovers make
 * them fail. ProgramClock::Apply creates its test clock at the first move and gives the engine a
 * pointer to it, which the destructor takes back, so the engine must outlive the ProgramClock.
 */
#include "app/program_clock.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/engine/engine.h"

namespace tumble {
namespace {

// Reads exactly `digits` decimal digits at `pos`.
bool ReadDigits(std::string_view text, size_t& pos, size_t digits, int& value) {
    if (pos + digits > text.size()) return false;
    value = 0;
    for (size_t i = 0; i < digits; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // The position moves only on success; on failure it stays, though `value` may already hold
    // some of the digits.
    pos += digits;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day) || !Expect(text, pos, 'T') ||
        !ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute))
        return std::nullopt;
    int64_t fraction = 0;
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        if (!ReadDigits(text, pos, 2, second)) return std::nullopt;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            size_t digits = 0;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                if (++digits > 7) return std::nullopt;
                fraction = fraction * 10 + (text[pos++] - '0');
            }
            if (digits == 0) return std::nullopt;
            // Pads to seven places, so the fraction counts ten-millionths of a second whatever was
            // typed: ".25" is read as 25 and becomes 2500000.
            for (; digits < 7; ++digits)
                fraction *= 10;
        }
    }
    int32_t offset = 0;
    if (pos < text.size() && text[pos] == 'Z') {
        ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const int sign = text[pos++] == '-' ? -1 : 1;
        int hours = 0, minutes = 0;
        if (!ReadDigits(text, pos, 2, hours) || !Expect(text, pos, ':') ||
            !ReadDigits(text, pos, 2, minutes) || hours > 18 || minutes > 59)
            return std::nullopt;
        // In minutes: "-05:30" gives -330.
        offset = sign * (hours * 60 + minutes);
    }
    if (pos != text.size()) return std::nullopt;
    // Until here only the digits and separators were checked. A date FromParts refuses with
    // invalid_argument becomes an empty result like any other bad text.
    try {
        return DateTime::FromParts(year, month, day, hour, minute, second, offset, fraction);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

std::optional<double> ParseOffset(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double unit = 1;
    constexpr std::pair<char, double> kUnits[] = {{'s', 1}, {'m', 60}, {'h', 3600}, {'d', 86400}};
    for (const auto& [suffix, seconds] : kUnits) {
        // A unit letter is cut off and kept as a factor: "-30m" leaves "-30" with 60 and gives
        // -1800 seconds.
        if (text.back() != suffix) continue;
        unit = seconds;
        text.remove_suffix(1);
        break;
    }
    // from_chars takes a minus but no plus, so one leading plus is dropped here; a second one is
    // refused.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing `end` refuses trailing characters as in "5x", and the finite test refuses "inf"
    // and "nan", which from_chars accepts.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value * unit))
        return std::nullopt;
    // Past ten thousand years the calendar ends anyway; a bound keeps the tick arithmetic exact.
    if (std::abs(value * unit) > 1e11) return std::nullopt;
    return value * unit;
}

}  // namespace

std::optional<ClockMove> ParseClockMove(std::string_view text) {
    if (std::optional<DateTime> at = ParseDateTime(text)) return ClockMove{at, 0};
    if (std::optional<double> seconds = ParseOffset(text)) return ClockMove{std::nullopt, *seconds};
    return std::nullopt;
}

ProgramClock::~ProgramClock() {
    if (clock_) engine_.SetWallClock(nullptr);
}

void ProgramClock::Apply(const ClockMove& move) {
    if (!clock_) {
        clock_.emplace(SystemClock().Now());
        engine_.SetWallClock(&*clock_);
    }
    if (move.at) {
        clock_->Set(*move.at);
        return;
    }
    // The move is tried on a copy and written back only after the range check, so a throw leaves
    // the clock's time alone. Assigning into clock_ also keeps the address the engine holds.
    TestClock moved = *clock_;
    moved.AdvanceSeconds(move.seconds);
    static const int64_t kLast = DateTime::FromParts(9999, 12, 31, 23, 59, 59, 0).ticks;
    if (moved.Now().ticks < 0 || moved.Now().ticks > kLast)
        throw std::invalid_argument("the clock cannot leave the years 1 to 9999");
    *clock_ = moved;
}

DateTime ProgramClock::Now() const {
    // Asks the engine, not clock_, so it also works before the first move.
    return engine_.WallClock().Now();
}

}  // namespace tumble
