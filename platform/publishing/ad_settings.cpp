/*
 * Turns the policy's clock texts into minutes once, then answers from those cached minutes whether
 * advertisements are withheld at a given moment. OnLoaded runs Check, which fills withheld_ and
 * working_; WithheldReason reads these caches and takes the original texts only for its message.
 * After a span is changed in code, Check has to run again before the answer follows it. The first
 * rule that matches gives the reason: withheld hours, then working time, then the city.
 */
#include "platform/publishing/ad_settings.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/animation/detail/content_checks.h"
#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(ClockSpan) {
    t.Field("from", &ClockSpan::from).Field("to", &ClockSpan::to);
}

TUMBLE_REGISTER(AdSettings) {
    t.Base<Asset>()
        .Field("platform", &AdSettings::platform)
        .Field("rewardSeconds", &AdSettings::rewardSeconds)
        .Field("closedEarlySeconds", &AdSettings::closedEarlySeconds)
        .Field("defaultOutcome", &AdSettings::defaultOutcome)
        .Field("sdkStartSeconds", &AdSettings::sdkStartSeconds)
        .Field("treasureEnabled", &AdSettings::treasureEnabled)
        .Field("withheldHours", &AdSettings::withheldHours)
        .Field("withholdDuringWorkingHours", &AdSettings::withholdDuringWorkingHours)
        .Field("workingDays", &AdSettings::workingDays)
        .Field("workingHours", &AdSettings::workingHours)
        .Field("city", &AdSettings::city)
        .Field("withheldCities", &AdSettings::withheldCities);
    // Keeps the file name on the object, because OnLoaded names it in its error and falls back to
    // the resource path when it is empty.
    detail::RememberSourceFile(t, [](AdSettings& s, const std::string& file) { s.sourceFile_ = file; });
}

namespace {

// Minutes since midnight of "HH:MM" (00:00 .. 24:00), or -1.
int32_t ParseClock(const std::string& text) {
    // Exactly five characters are needed, so "9:00" is refused where "09:00" passes. The size test
    // also keeps the indexing below within the text.
    if (text.size() != 5 || text[2] != ':') return -1;
    for (size_t i : {0u, 1u, 3u, 4u})
        if (text[i] < '0' || text[i] > '9') return -1;
    const int32_t hours = (text[0] - '0') * 10 + (text[1] - '0');
    const int32_t minutes = (text[3] - '0') * 10 + (text[4] - '0');
    // "24:00" passes as 1440 so that a span can end at midnight, while "24:01" is refused.
    if (minutes > 59 || hours > 24 || (hours == 24 && minutes != 0)) return -1;
    return hours * 60 + minutes;
}

using Issue = std::optional<std::pair<std::string, std::string>>;

Issue ParseSpan(const ClockSpan& span, const std::string& at, int32_t& from, int32_t& to) {
    from = ParseClock(span.from);
    if (from < 0)
        return std::pair{at + "/from", fmt::format("expected a time \"HH:MM\", not \"{}\"", span.from)};
    to = ParseClock(span.to);
    if (to < 0) return std::pair{at + "/to", fmt::format("expected a time \"HH:MM\", not \"{}\"", span.to)};
    // Compared modulo one day, so "24:00" to "00:00" counts as the same time (1440 and 0 both give
    // 0) and is refused.
    if (from % 1440 == to % 1440)
        return std::pair{at + "/to", "a span ends where it starts; it would be empty"};
    return std::nullopt;
}

// The start is inside and the end is not. A span with from above to runs over midnight: 22:00 to
// 07:00 is 1320 to 420, so 23:30 (1410) matches the first test, 06:59 (419) the second, and 07:00
// (420) neither.
bool Inside(int32_t minute, int32_t from, int32_t to) {
    return from < to ? minute >= from && minute < to : minute >= from || minute < to;
}

}  // namespace

Issue AdSettings::Check() {
    // The valid range is tested and then negated, so a NaN, which fails every comparison, is
    // refused too.
    if (!(rewardSeconds > 0 && rewardSeconds <= 300))
        return std::pair{"/rewardSeconds", "expected more than 0 and at most 300 seconds"};
    if (!(closedEarlySeconds >= 0 && closedEarlySeconds <= rewardSeconds))
        return std::pair{"/closedEarlySeconds", "expected 0 or more seconds, at most rewardSeconds"};
    if (!(sdkStartSeconds >= 0 && sdkStartSeconds <= 60))
        return std::pair{"/sdkStartSeconds", "expected 0 to 60 seconds"};
    // Rebuilt on each call so that entry i stays the parsed form of withheldHours[i];
    // WithheldReason pairs the two by index.
    withheld_.assign(withheldHours.size(), Minutes{});
    for (size_t i = 0; i < withheldHours.size(); ++i)
        if (Issue issue = ParseSpan(withheldHours[i], fmt::format("/withheldHours/{}", i), withheld_[i].from,
                                    withheld_[i].to))
            return issue;
    if (Issue issue = ParseSpan(workingHours, "/workingHours", working_.from, working_.to)) return issue;
    for (size_t i = 0; i < workingDays.size(); ++i)
        if (workingDays[i] < 1 || workingDays[i] > 7)
            return std::pair{fmt::format("/workingDays/{}", i),
                             "expected a weekday from 1 (Monday) to 7 (Sunday)"};
    return std::nullopt;
}

void AdSettings::OnLoaded() {
    if (Issue issue = Check())
        throw ContentError(sourceFile_.empty() ? ResourcePath() + ".json" : sourceFile_, issue->first,
                           issue->second);
}

std::optional<std::string> AdSettings::WithheldReason(DateTime now) const {
    const int32_t minute = now.Hour() * 60 + now.Minute();
    for (size_t i = 0; i < withheld_.size(); ++i)
        if (Inside(minute, withheld_[i].from, withheld_[i].to))
            return fmt::format("withheld hours {} to {}", withheldHours[i].from, withheldHours[i].to);
    if (withholdDuringWorkingHours) {
        // 0001-01-01 was a Monday, so whole days since then give the weekday.
        const int64_t days = now.ticks / DateTime::kTicksPerDay;
        // Day 0 gives 1 (Monday) and day 6 gives 7 (Sunday).
        const int32_t weekday = static_cast<int32_t>(days % 7) + 1;
        // The weekday is that of the current moment, also for a span over midnight: with 22:00 to
        // 06:00 and days 1 to 5, Saturday at 02:00 does not match.
        if (std::find(workingDays.begin(), workingDays.end(), weekday) != workingDays.end() &&
            Inside(minute, working_.from, working_.to))
            return fmt::format("working hours {} to {}", workingHours.from, workingHours.to);
    }
    if (!city.empty() &&
        std::find(withheldCities.begin(), withheldCities.end(), city) != withheldCities.end())
        return fmt::format("withheld in the city {}", city);
    return std::nullopt;
}

}  // namespace tumble
