#include "platform/time/clock.h"
#include <chrono>
#include <ctime>
namespace tumble {
int64_t DateTime::ToUnixSeconds() const { return ticks / 10000000 - 62135596800LL - offsetMinutes * 60; }
std::string DateTime::ToRoundTripString() const { return std::to_string(ticks); }
DateTime DateTime::FromUnixSeconds(int64_t s, int32_t o) { return {(s + 62135596800LL + o * 60) * 10000000, o}; }
DateTime SystemClock::Now() const {
    auto now = std::chrono::system_clock::now();
    int64_t s = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    return DateTime::FromUnixSeconds(s, 0);
}
}  // namespace tumble
