/*
 * Runs the start-up scene as a player meets it: consent is asked for, the answer is stored, the
 * advertising SDK starts, and scene 1 loads. Each test prepares the stored consent before loading
 * scene 0, because the scene reads it to decide whether to ask. Reported actions and log lines
 * show the order of the steps and that none of them runs twice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/publishing/analytics.h"
#include "platform/publishing/consent_wnd.h"
#include "platform/publishing/publishing_startup.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/button.h"
#include "publishing/window_fixture.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

// Keeps only the action name of each report, in order of arrival, so a test can compare the whole
// sequence.
struct Recorder : AnalyticsReporter {
    std::vector<std::string> actions;
    void Report(const Json& line) override { actions.push_back(line["action"].get<std::string>()); }
};

// The shipped start-up scene, run as the program runs it.
struct StartUp : testing::PublishingWindowFixture<ConsentWnd> {
    // The body runs after the members are built, so the reporter exists when its address is handed
    // over.
    StartUp() : PublishingWindowFixture(0.1f) { Analytics::SetReporter(&reporter); }

    Recorder reporter;

    void ClickIn(const char* path) {
        // A failed assertion returns from this helper alone: the click is skipped, but the calling
        // test goes on.
        ASSERT_NE(Shown(), nullptr);
        Click(Shown()->Node().Find(path));
    }
    int32_t SceneIndex() { return engine.ActiveScene().BuildIndex(); }
};

TEST_F(StartUp, AFirstRunAsksForConsentAndOnlyAnAgreementStartsTheSdkAndLoadsTheMenu) {
    engine.LoadScene(0);
    Frames(30);
    ASSERT_NE(Shown(), nullptr) << (log.Lines().empty() ? "" : log.Lines().front());
    EXPECT_EQ(SceneIndex(), 0);

    ClickIn("Panel/DeclineBtn");
    // Waits much longer than the start-up takes, so an SDK started in spite of the refusal would
    // be noticed.
    Frames(30);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_TRUE(Shown()->reminder->ActiveSelf());
    EXPECT_EQ(SceneIndex(), 0);
    EXPECT_FALSE(Prefs::HasKey(PublishingStartup::ConsentKey));  // the next start asks again
    EXPECT_EQ(log.Count("The privacy policy was declined; the game waits for consent"), 1u);
    EXPECT_EQ(reporter.actions, std::vector<std::string>{});  // nothing reported without consent

    ClickIn("Panel/AgreeBtn");
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(Prefs::GetInt(PublishingStartup::ConsentKey), 1);
    EXPECT_EQ(log.Count("The privacy policy was accepted"), 1u);
    FramesUntil([&] { return SceneIndex() == 1; });
    EXPECT_EQ(log.Count("The advertising SDK started for the channel VivoApk"), 1u);
    EXPECT_EQ(reporter.actions, (std::vector<std::string>{"privacy_accepted", "sdk_started"}));
    ASSERT_NE(AdMgr::Instance(), nullptr);  // it survived the load
    // A second load or a repeated start would show up in these extra frames.
    Frames(30);
    EXPECT_EQ(SceneIndex(), 1);  // once
}

TEST_F(StartUp, ARememberedConsentGoesStraightToTheSdkStartUp) {
    Prefs::SetInt(PublishingStartup::ConsentKey, 1);
    engine.LoadScene(0);
    Frame();
    EXPECT_EQ(Shown(), nullptr);
    // The simulated start-up takes half a second of unscaled time, also at time scale 0.
    Time::SetTimeScale(0);
    // Only unscaled time can end this wait, since scaled time stands still; a start-up timed the
    // other way would never reach scene 1.
    const int32_t frames = FramesUntil([&] { return SceneIndex() == 1; });
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 8);
    EXPECT_EQ(reporter.actions, std::vector<std::string>{"sdk_started"});
}

TEST_F(StartUp, ADamagedStoredConsentIsLoggedAndAskedForAgain) {
    // The key holds text where a number is expected. Even "1" does not count as consent, and
    // agreeing replaces it with a proper number.
    Prefs::SetString(PublishingStartup::ConsentKey, "1");
    engine.LoadScene(0);
    Frames(10);
    EXPECT_NE(Shown(), nullptr);
    EXPECT_EQ(SceneIndex(), 0);
    EXPECT_EQ(
        log.Count(
            "The stored value of Publishing.PrivacyAccepted is damaged; the privacy consent is asked again"),
        1u);
    ClickIn("Panel/AgreeBtn");
    EXPECT_EQ(Prefs::GetInt(PublishingStartup::ConsentKey), 1);
}

TEST_F(StartUp, TheScriptsAgreementOnTheNodeWorksAsTheButton) {
    engine.LoadScene(0);
    Frame();
    ASSERT_NE(Shown(), nullptr);
    std::vector<PublishingStartup*> found = FindObjectsOfType<PublishingStartup>();
    ASSERT_EQ(found.size(), 1u);
    PublishingStartup* startup = found.front();
    startup->AcceptConsent();
    // The second call must change nothing: the acceptance is logged once, as with a single press
    // of the button.
    startup->AcceptConsent();
    Frame();
    EXPECT_EQ(Shown(), nullptr);
    FramesUntil([&] { return SceneIndex() == 1; });
    EXPECT_EQ(log.Count("The privacy policy was accepted"), 1u);
}

}  // namespace
}  // namespace tumble
