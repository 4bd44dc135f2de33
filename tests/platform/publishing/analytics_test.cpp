/*
 * Checks that analytics counts events in the preference store and sends one JSON line per event to
 * a reporter. Tests either set a recorder to inspect the lines or leave the default reporter in
 * place and read its file back. Play time takes another path: it gathers in memory, is written in
 * whole seconds and sends no line. The last tests cover a file that cannot be written and stored
 * values of the wrong kind or form, which must neither stop the game nor fill the log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <fmt/format.h>
#include <string>
#include <vector>

#include "platform/core/static_state.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/publishing/analytics.h"
#include "platform/time/clock.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

// Keeps a copy of each line in order. The reporter is set by pointer, so a recorder has to outlive
// the reports sent to it.
struct Recorder : AnalyticsReporter {
    std::vector<Json> lines;
    void Report(const Json& line) override { lines.push_back(line); }
    std::vector<std::string> Actions() const {
        std::vector<std::string> out;
        for (const Json& l : lines)
            out.push_back(l["action"].get<std::string>());
        return out;
    }
};

// A file that cannot be opened gives an empty list, while a line that is not valid JSON throws and
// fails the test.
std::vector<Json> ReadLines(const std::filesystem::path& file) {
    std::vector<Json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(Json::parse(line));
    return lines;
}

struct AnalyticsTest : testing::EngineFixture {
    // The constructor's body runs after the members are built, so the clock already exists when
    // its address is handed over.
    AnalyticsTest() : EngineFixture({}, 0.25f) { engine.SetWallClock(&clock); }
    TestClock clock{DateTime::FromParts(2026, 12, 24, 20, 0, 0, 0)};
};

TEST_F(AnalyticsTest, CountersArePersistedUnderOneUserIdAndSurviveAReopenedStore) {
    Recorder reporter;
    Analytics::SetReporter(&reporter);
    const std::string id = Analytics::UserId();
    EXPECT_EQ(id.size(), 17u);
    EXPECT_EQ(id[0], 'u');
    EXPECT_EQ(Analytics::UserId(), id);
    // Moving the clock shows that the id is not made anew from the current time.
    clock.AdvanceSeconds(60);
    EXPECT_EQ(Analytics::UserId(), id);  // made once

    Analytics::LevelCompleted(2);
    Analytics::LevelCompleted(3);
    Analytics::VideoWatched();
    Analytics::AdShown("native");
    Analytics::AdClicked("reward");
    // Only whole seconds count: 12.75 is read back as 12.
    Analytics::AddPlayTime(12.75);
    Analytics::FlushPlayTime();
    Analytics::Counters expected{2, 1, 1, 1, 12};
    EXPECT_EQ(Analytics::Read(), expected);

    Prefs::Close();  // as a new run would
    EXPECT_EQ(Analytics::Read(), expected);
    EXPECT_EQ(Analytics::UserId(), id);
    EXPECT_EQ(Prefs::GetInt(Analytics::LevelsCompletedKey), 2);

    // Two levels, one video, one advertisement shown and one clicked. Flushing play time adds no
    // line.
    ASSERT_EQ(reporter.lines.size(), 5u);
    const Json& last = reporter.lines.back();
    EXPECT_EQ(last["action"], "ad_clicked");
    EXPECT_EQ(last["kind"], "reward");
    EXPECT_EQ(last["userId"], id);
    EXPECT_EQ(last["time"], "2026-12-24T20:01:00.0000000+00:00");
    EXPECT_EQ(reporter.lines[1]["level"], 3);
    // The counters in a line already include the event it reports, so the second completed level
    // says 2.
    EXPECT_EQ(reporter.lines[1]["counters"]["levelsCompleted"], 2);
}

TEST_F(AnalyticsTest, PlayTimeIsWrittenEveryThirtySecondsAndWhenTheManagerGoes) {
    AdMgr& ads = AdMgr::Install();
    // 116 frames of 0.25 s make 29 s, just short of the first write.
    Frames(4 * 29);
    EXPECT_EQ(Prefs::GetInt(Analytics::PlaySecondsKey), 0);  // pending, not yet written
    // Read() adds the seconds still pending to the stored ones, so it runs ahead of the
    // preference.
    EXPECT_EQ(Analytics::Read().playSeconds, 29);
    // Two more seconds make 31 s, yet 30 is stored: the write happened when the thirtieth second
    // was reached, and the rest is pending again.
    Frames(8);
    EXPECT_EQ(Prefs::GetInt(Analytics::PlaySecondsKey), 30);
    Frames(10);
    Destroy(&ads.Node());
    // Ten frames brought the time to 33.5 s and this one adds the last 0.25 s. The manager goes in
    // this frame and writes the pending whole seconds, without waiting for the next thirty.
    Frame();
    EXPECT_EQ(Prefs::GetInt(Analytics::PlaySecondsKey), 33);  // 33.75 s played
}

TEST_F(AnalyticsTest, TheDefaultReporterWritesJsonLinesBesideThePreferenceFile) {
    const std::filesystem::path file = Analytics::DefaultFile();
    EXPECT_EQ(file.parent_path(), Prefs::Store().File().parent_path());
    EXPECT_EQ(file.filename(), "analytics.jsonl");
    Analytics::LevelCompleted(4);
    Analytics::Report("sdk_started", Json{{"platform", "VivoApk"}});
    // The reporter is still in use here, so each line must have reached the file by the time its
    // report returns.
    std::vector<Json> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["action"], "level_completed");
    EXPECT_EQ(lines[0]["level"], 4);
    EXPECT_EQ(lines[1]["platform"], "VivoApk");
    // A direct Report() adds its own fields to the line but raises no counter, so this is still
    // the one completed level.
    EXPECT_EQ(lines[1]["counters"]["levelsCompleted"], 1);
    EXPECT_EQ(lines[0]["userId"], lines[1]["userId"]);
}

TEST_F(AnalyticsTest, AdvertisementsAreCountedAndReportedWithTheirOutcome) {
    Recorder reporter;
    Analytics::SetReporter(&reporter);
    AdMgr& ads = AdMgr::Install();
    ads.treasureAvailable = true;
    ads.ForceNextOutcome(AdOutcome::Complete);
    ads.ForceNextOutcome(AdOutcome::ClosedEarly);
    ads.ForceNextOutcome(AdOutcome::NoFill);
    for (int i = 0; i < 3; ++i) {
        ads.ShowReward([] {});
        // Five frames are 1.25 s, enough for a full reward of 1 s to end before the next request,
        // which would otherwise be refused.
        Frames(5);
    }
    ads.ShowNative(NativeAdKind::Pause, false);
    ads.CurrentSdk().ShowBanner();
    // The completed reward gives two actions, the one closed early two, and the one without fill a
    // single action with no "ad_shown". The native advertisement and the banner add the last two.
    EXPECT_EQ(reporter.Actions(),
              (std::vector<std::string>{"ad_shown", "video_watched", "ad_shown", "ad_closed_early",
                                        "ad_no_fill", "ad_shown", "ad_shown"}));
    const Analytics::Counters c = Analytics::Read();
    EXPECT_EQ(c.videosWatched, 1);
    // Two rewards that played, the native advertisement and the banner.
    EXPECT_EQ(c.adsShown, 4);
    EXPECT_EQ(c.adsClicked, 0);
}

TEST_F(AnalyticsTest, AnUnwritableFileIsLoggedOnceAndTheGameGoesOn) {
    // No folder can be created under /proc, so opening the file fails whatever rights the test
    // runs with.
    FileAnalyticsReporter reporter("/proc/no-such-folder/analytics.jsonl");
    Analytics::SetReporter(&reporter);
    Analytics::LevelCompleted(2);
    Analytics::LevelCompleted(3);
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (std::vector<std::string>{"The analytics file /proc/no-such-folder/analytics.jsonl cannot be "
                                        "written; reports are dropped"}));
    // The counters live in the preferences, so they go on counting while the lines are dropped.
    EXPECT_EQ(Analytics::Read().levelsCompleted, 2);
}

TEST(AnalyticsStore, DamagedStoredCountersAndIdsAreLoggedOnceAndReadAsAbsent) {
    struct Case {
        const char* key;
        void (*store)(const char* key);
    };
    // Each row stores one damaged value: a string, a fraction or a negative number where a count
    // belongs, and a number or a malformed string where the user id belongs.
    const Case cases[] = {
        {Analytics::AdsShownKey, [](const char* key) { Prefs::SetString(key, "seven"); }},
        {Analytics::VideosWatchedKey, [](const char* key) { Prefs::SetFloat(key, 2.5f); }},
        {Analytics::LevelsCompletedKey, [](const char* key) { Prefs::SetInt(key, -3); }},
        {Analytics::UserIdKey, [](const char* key) { Prefs::SetInt(key, 12); }},
        {Analytics::UserIdKey, [](const char* key) { Prefs::SetString(key, "u12;drop"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key));
        {
            Engine engine;
            LogCapture log;
            Recorder reporter;
            Analytics::SetReporter(&reporter);
            // Clears the store first, so the damaged value is the only one a warning can be about.
            Prefs::DeleteAll();
            c.store(c.key);
            // Remembers what was stored, to show later that reading did not repair it. The odd
            // fallback tells an unreadable value from a stored 0.
            const std::optional<PrefKind> kindStored = Prefs::KindOf(c.key);
            const int32_t intStored = Prefs::GetInt(c.key, 12345);
            Analytics::Report("probe");
            // The second report must read the same counters and id without a second warning.
            Analytics::Report("probe");
            ASSERT_EQ(reporter.lines.size(), 2u);
            EXPECT_EQ(reporter.lines[0]["counters"], reporter.lines[1]["counters"]);
            for (const char* counter : {"levelsCompleted", "videosWatched", "adsShown"})
                EXPECT_EQ(reporter.lines[0]["counters"][counter], 0) << counter;
            const std::string id = reporter.lines[0]["userId"];
            EXPECT_EQ(id.size(), 17u);
            EXPECT_EQ(reporter.lines[1]["userId"], id);
            const std::vector<std::string> warnings = log.Lines(LogLevel::Warning);
            ASSERT_EQ(warnings.size(), 1u);
            // rfind with position 0 tests for a prefix, so the text after it may vary.
            EXPECT_EQ(warnings.front().rfind(fmt::format("The stored value of {} is damaged", c.key), 0), 0u)
                << warnings.front();
            // Compared as strings, since comparing the pointers would not compare the text. A
            // damaged id is replaced by a newly made one, so these checks fit counters only.
            if (std::string(c.key) != Analytics::UserIdKey) {
                // Still stored as it was; the next count writes anew, from 1.
                EXPECT_EQ(Prefs::KindOf(c.key), kindStored);
                EXPECT_EQ(Prefs::GetInt(c.key, 12345), intStored);
                // All three events are raised because the row may concern any of the three
                // counters; whichever it is must now read 1.
                Analytics::LevelCompleted(1);
                Analytics::VideoWatched();
                Analytics::AdShown("banner");
                EXPECT_EQ(Prefs::GetInt(c.key), 1);
            }
        }
        // Runs after the inner block has destroyed the engine, the log capture and the recorder.
        // Without it the second user id row would get no warning, since one for that key was
        // already logged.
        detail::ResetStaticState();
    }
}

}  // namespace
}  // namespace tumble
