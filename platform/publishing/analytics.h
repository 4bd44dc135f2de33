#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/type_info.h"

namespace tumble {

// Where the publishing layer's reports go: one JSON object per action, in the order they happen.
class AnalyticsReporter {
public:
    virtual ~AnalyticsReporter() = default;
    virtual void Report(const Json& line) = 0;
};

// The default reporter: appends each report as one line of compact JSON to a file, opened and closed per
// line so that a killed run keeps every line written. A file that cannot be written is logged once per
// reporter and the reports are dropped.
class FileAnalyticsReporter : public AnalyticsReporter {
public:
    explicit FileAnalyticsReporter(std::filesystem::path file) : file_(std::move(file)) {}
    void Report(const Json& line) override;
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    bool failed_ = false;
};

// The publishing layer's counters, kept under a user id made once per preference file and persisted in the
// preference store (keys "Publishing.*", below), and its reports: every counted action is reported as
// {"action": ..., "userId": ..., "time": <wall clock, round-trip>, <details>, "counters": {...}}.
//
// The user id is "u" + 16 hex digits mixed from the wall clock's ticks when it is first needed, so a run on a
// test clock gets the same id every time. Play time is added by the advertising manager each frame and
// written to the store every 30 s of play, with each report, and when the manager goes; a kill loses at
// most that much play time, and no counted action.
class Analytics {
public:
    static constexpr const char* UserIdKey = "Publishing.UserId";
    static constexpr const char* LevelsCompletedKey = "Publishing.LevelsCompleted";
    static constexpr const char* VideosWatchedKey = "Publishing.VideosWatched";
    static constexpr const char* AdsShownKey = "Publishing.AdsShown";
    static constexpr const char* AdsClickedKey = "Publishing.AdsClicked";
    static constexpr const char* PlaySecondsKey = "Publishing.PlaySeconds";
    static constexpr const char* DefaultFileName = "analytics.jsonl";

    struct Counters {
        int32_t levelsCompleted = 0;
        int32_t videosWatched = 0;
        int32_t adsShown = 0;
        int32_t adsClicked = 0;
        int32_t playSeconds = 0;
        friend bool operator==(const Counters&, const Counters&) = default;
    };

    // Not owned; null restores the default, a FileAnalyticsReporter on DefaultFile().
    static void SetReporter(AnalyticsReporter* reporter);
    // Beside the preference file: "<folder of the preference file>/analytics.jsonl".
    static std::filesystem::path DefaultFile();

    static std::string UserId();  // made and stored on first use
    static Counters Read();       // as stored, plus the play time not yet written

    // The game's call when a level is won (`level` is its build index).
    static void LevelCompleted(int32_t level);
    static void VideoWatched();
    static void AdShown(std::string_view kind);  // "reward", "native", "banner", "treasure"
    static void AdClicked(std::string_view kind);
    // Reports an action without counting anything (the consent, the SDK start, an outcome).
    static void Report(std::string_view action, Json details = Json::object());

    static void AddPlayTime(double seconds);  // written every 30 s
    static void FlushPlayTime();              // writes what is pending
};

}  // namespace tumble
