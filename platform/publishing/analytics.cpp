/*
 * Counts the player's actions in the preference store and sends each one to a reporter as a JSON
 * object. A counted action raises its stored counter first and then goes through Report, so the
 * counters in a line already include the action it tells of. Play time gathers in the static
 * AnalyticsState until a flush moves its whole seconds to the store. The reporter in use and the
 * keys already warned about live in that state too.
 */
#include "platform/publishing/analytics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <fmt/format.h>

#include "platform/core/static_state.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"

namespace tumble {
namespace {

constexpr double kPlayTimeWriteSeconds = 30;

struct AnalyticsState {
    AnalyticsReporter* reporter = nullptr;
    std::unique_ptr<FileAnalyticsReporter> fallback;  // the default, made on first report
    double pendingPlay = 0;                           // seconds not yet written
    std::set<std::string, std::less<>> damaged;       // stored keys already logged as damaged
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

// Besides the reporter this drops play time that was not flushed, so flush first where it matters.
TUMBLE_STATIC_RESET {
    State() = AnalyticsState();
}

AnalyticsReporter& Reporter() {
    AnalyticsState& s = State();
    if (s.reporter) return *s.reporter;
    // The default path follows the preference file, so a change of store makes a new reporter,
    // which may log its own write failure again.
    if (!s.fallback || s.fallback->File() != Analytics::DefaultFile())
        s.fallback = std::make_unique<FileAnalyticsReporter>(Analytics::DefaultFile());
    return *s.fallback;
}

// One SplitMix64 step. Each stage can be inverted, so different inputs give different outputs.
uint64_t SplitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The engine's clock comes first so that a test clock decides report times and user ids; without
// an engine the system clock serves.
DateTime WallNow() {
    if (Engine* engine = Engine::TryCurrent()) return engine->WallClock().Now();
    return SystemClock().Now();
}

// A stored value of the wrong kind or range is logged once per key and read as absent; it stays stored until
// the next count writes anew.
void WarnDamaged(std::string_view key, std::string_view readAs) {
    if (State().damaged.emplace(key).second)
        Log::Warning(fmt::format("The stored value of {} is damaged; it is read as {}", key, readAs));
}

int32_t StoredCount(const char* key) {
    const std::optional<PrefKind> kind = Prefs::KindOf(key);
    if (!kind) return 0;
    if (*kind == PrefKind::Int)
        if (const int32_t count = Prefs::GetInt(key); count >= 0) return count;
    // Reached for a value of another kind and for a negative number.
    WarnDamaged(key, "0");
    return 0;
}

bool IsUserId(const std::string& id) {
    // The cast matters because isxdigit is undefined for a negative char.
    return id.size() == 17 && id[0] == 'u' && std::all_of(id.begin() + 1, id.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

void Increment(const char* key) {
    const int32_t now = StoredCount(key);
    // Stays at INT32_MAX instead of overflowing. A damaged value was read as 0, so this replaces
    // it with 1.
    Prefs::SetInt(key, now == INT32_MAX ? now : now + 1);
}

Json CountersJson(const Analytics::Counters& c) {
    return Json{{"levelsCompleted", c.levelsCompleted},
                {"videosWatched", c.videosWatched},
                {"adsShown", c.adsShown},
                {"adsClicked", c.adsClicked},
                {"playSeconds", c.playSeconds}};
}

}  // namespace

void FileAnalyticsReporter::Report(const Json& line) {
    // A failure here needs no handling of its own, since the write below then fails and is logged.
    std::error_code ignored;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ignored);
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    // No indentation keeps the object on one line, and invalid UTF-8 is replaced where dump would
    // otherwise throw.
    out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    // Closed before the test because buffered output may fail only when it is flushed.
    out.close();
    if (!out && !failed_) {
        failed_ = true;
        Log::Warning(
            fmt::format("The analytics file {} cannot be written; reports are dropped", file_.string()));
    }
}

void Analytics::SetReporter(AnalyticsReporter* reporter) {
    State().reporter = reporter;
}

std::filesystem::path Analytics::DefaultFile() {
    return Prefs::Store().File().parent_path() / DefaultFileName;
}

std::string Analytics::UserId() {
    if (const std::optional<PrefKind> kind = Prefs::KindOf(UserIdKey)) {
        if (std::string id = Prefs::GetString(UserIdKey); *kind == PrefKind::String && IsUserId(id))
            return id;
        WarnDamaged(UserIdKey, "absent: a new user id is made");
    }
    const DateTime now = WallNow();
    // The offset is mixed before it is combined with the ticks, so equal ticks under different
    // offsets give different ids.
    const uint64_t mixed =
        SplitMix(static_cast<uint64_t>(now.ticks) ^ SplitMix(static_cast<uint32_t>(now.offsetMinutes)));
    const std::string id = fmt::format("u{:016x}", mixed);
    Prefs::SetString(UserIdKey, id);
    return id;
}

Analytics::Counters Analytics::Read() {
    Counters c;
    c.levelsCompleted = StoredCount(LevelsCompletedKey);
    c.videosWatched = StoredCount(VideosWatchedKey);
    c.adsShown = StoredCount(AdsShownKey);
    c.adsClicked = StoredCount(AdsClickedKey);
    // Counts only whole pending seconds, as a flush would: 100 stored and 12.7 pending read as
    // 112. The sum is a double so that it can pass INT32_MAX before it is capped.
    const double play = static_cast<double>(StoredCount(PlaySecondsKey)) + std::floor(State().pendingPlay);
    c.playSeconds = static_cast<int32_t>(std::min<double>(play, INT32_MAX));
    return c;
}

void Analytics::Report(std::string_view action, Json details) {
    FlushPlayTime();
    Json line = Json::object();
    line["action"] = std::string(action);
    line["userId"] = UserId();
    line["time"] = WallNow().ToRoundTripString();
    // Details are copied over the fixed fields, so one called "time" would replace the time above;
    // the counters are set last and win.
    for (auto& [key, value] : details.items())
        line[key] = value;
    line["counters"] = CountersJson(Read());
    Reporter().Report(line);
}

void Analytics::LevelCompleted(int32_t level) {
    Increment(LevelsCompletedKey);
    Report("level_completed", Json{{"level", level}});
}

void Analytics::VideoWatched() {
    Increment(VideosWatchedKey);
    Report("video_watched");
}

void Analytics::AdShown(std::string_view kind) {
    Increment(AdsShownKey);
    Report("ad_shown", Json{{"kind", std::string(kind)}});
}

void Analytics::AdClicked(std::string_view kind) {
    Increment(AdsClickedKey);
    Report("ad_clicked", Json{{"kind", std::string(kind)}});
}

void Analytics::AddPlayTime(double seconds) {
    // The negated comparison also turns away NaN, which would otherwise stay in the pending sum
    // for good.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    AnalyticsState& s = State();
    s.pendingPlay += seconds;
    if (s.pendingPlay >= kPlayTimeWriteSeconds) FlushPlayTime();
}

void Analytics::FlushPlayTime() {
    AnalyticsState& s = State();
    const double whole = std::floor(s.pendingPlay);
    if (whole < 1) return;
    // The fraction stays pending: 30.4 writes 30 and keeps 0.4, so frequent flushes lose no time.
    s.pendingPlay -= whole;
    const double total = static_cast<double>(StoredCount(PlaySecondsKey)) + whole;
    Prefs::SetInt(PlaySecondsKey, static_cast<int32_t>(std::min<double>(total, INT32_MAX)));
}

}  // namespace tumble
