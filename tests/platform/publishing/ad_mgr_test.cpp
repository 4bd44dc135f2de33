/*
 * Drives one AdMgr through a fixture that steps the engine by a fixed frame time, so a number of
 * frames stands for an exact playing time. Requests pass a callback that counts grants. The tests
 * compare that count with the manager's own totals, the observer events and the log. An outcome
 * comes from a queue of forced outcomes first and from the manager's default once the queue is
 * empty. Refusals, an inactive node and a disabled component must each end a reward without a
 * grant, then or later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/publishing/ad_wnd.h"
#include "platform/publishing/analytics.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

using Lines = std::vector<std::string>;
// A quarter second is exact in binary, so four frames add up to exactly 1.0 s and the frame counts
// below carry no rounding error.
constexpr float kDt = 0.25f;

struct AdMgrTest : testing::EngineFixture {
    AdMgrTest() : EngineFixture({}, kDt) {}

    // Initialised after the EngineFixture base, so the engine exists before the manager is
    // installed. The reference is valid only until a test destroys the manager's node.
    AdMgr& ads = AdMgr::Install();
    int32_t granted = 0;

    void Request() {
        // The same counter serves every request of a test, so a late or doubled completion shows
        // up as a count that is too high.
        ads.ShowReward([this] { ++granted; });
    }
};

TEST_F(AdMgrTest, ARewardCompletesAfterItsPlayingTimeEvenWhileTheGameIsPaused) {
    EXPECT_EQ(AdMgr::Instance(), &ads);
    EXPECT_EQ(ads.rewardSeconds, 1.0f);
    // With a time scale of 0, scaled time stands still. The reward can complete below only if its
    // playing time runs on unscaled time.
    Time::SetTimeScale(0);
    Request();
    EXPECT_TRUE(ads.IsShowingReward());
    Frames(3);
    EXPECT_EQ(granted, 0);  // 0.75 s played
    Frames(1);
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(ads.IsShowingReward());
    // Two more seconds, twice the playing time, leave room for a wrongly repeated grant to appear.
    Frames(8);
    EXPECT_EQ(granted, 1);  // once only
    EXPECT_EQ(ads.rewardsCompleted(), 1);
    EXPECT_EQ(log.Lines(LogLevel::Info), (Lines{"Rewarded advertisement completed"}));
}

TEST_F(AdMgrTest, ForcedOutcomesApplyInOrderThenTheDefault) {
    std::vector<std::string> heard;  // the observer points, with the reward's own runs between them
    AdMgr::OnAdShown.Add([&](AdKind kind, std::string_view) { heard.push_back("shown " + EnumName(kind)); });
    AdMgr::OnRewardEnded.Add([&](AdOutcome outcome) { heard.push_back(EnumName(outcome)); });
    ads.ShowReward([&] {
        heard.push_back("reward");
        ++granted;
    });
    Frames(4);
    // Observers hear the outcome before the reward's own callback runs, so "Complete" precedes
    // "reward".
    EXPECT_EQ(heard, (Lines{"shown Reward", "Complete", "reward"}));
    // Only the test's counter is reset. The manager's totals further down still include this first
    // completed reward.
    granted = 0;
    ads.ForceNextOutcome(AdOutcome::ClosedEarly);
    ads.ForceNextOutcome(AdOutcome::Complete);
    ads.ForceNextOutcome(AdOutcome::NoFill);
    // Three forced outcomes, then the default (complete).
    const int32_t grantedAfter[] = {0, 1, 1, 2};
    // The counts follow the queue: ClosedEarly leaves 0, Complete makes 1, NoFill leaves 1, and
    // the default Complete makes 2.
    for (int32_t expected : grantedAfter) {
        Request();
        Frames(4);
        EXPECT_EQ(granted, expected);
        EXPECT_FALSE(ads.IsShowingReward());
    }
    EXPECT_EQ(ads.outcomes(),
              (std::vector<AdOutcome>{AdOutcome::Complete, AdOutcome::ClosedEarly, AdOutcome::Complete,
                                      AdOutcome::NoFill, AdOutcome::Complete}));
    // ClosedEarly and NoFill make the two failures. The three completions are the first run, the
    // forced Complete and the default one.
    EXPECT_EQ(ads.rewardsFailed(), 2);
    EXPECT_EQ(ads.rewardsCompleted(), 3);
    // NoFill has no "shown" entry before it because nothing was played. "reward" appears once,
    // since the callback used by Request() only counts.
    EXPECT_EQ(heard, (Lines{"shown Reward", "Complete", "reward", "shown Reward", "ClosedEarly",
                            "shown Reward", "Complete", "NoFill", "shown Reward", "Complete"}));
    EXPECT_EQ(log.Lines(LogLevel::Info),
              (Lines{"Rewarded advertisement completed", "Rewarded advertisement not completed: no reward",
                     "Rewarded advertisement completed", "No rewarded advertisement to show: no reward",
                     "Rewarded advertisement completed"}));

    ads.defaultOutcome = AdOutcome::NoFill;
    Request();
    EXPECT_FALSE(ads.IsShowingReward());  // nothing to show: over at once
    Frames(4);
    EXPECT_EQ(granted, 2);
}

TEST_F(AdMgrTest, AnAdvertisementClosedEarlyEndsAtItsClosingTime) {
    ads.ForceNextOutcome(AdOutcome::ClosedEarly);
    Request();
    Frames(1);
    EXPECT_TRUE(ads.IsShowingReward());
    // The second quarter-second frame reaches the closing time. After one frame, at 0.25 s, the
    // advertisement was still playing.
    Frames(1);  // 0.5 s: closed
    EXPECT_FALSE(ads.IsShowingReward());
    EXPECT_EQ(ads.rewardsFailed(), 1);
    Request();  // the next one may play at once
    EXPECT_TRUE(ads.IsShowingReward());
    Frames(4);
    EXPECT_EQ(granted, 1);
}

TEST_F(AdMgrTest, ASecondRequestWhilePlayingIsRefusedAndNeverGrants) {
    int32_t second = 0;
    std::vector<AdOutcome> ended;
    AdMgr::OnRewardEnded.Add([&](AdOutcome outcome) { ended.push_back(outcome); });
    Request();
    // The refusal is reported inside this call, while the first reward is still playing, so its
    // NoFill comes before the first one's Complete in the list.
    ads.ShowReward([&] { ++second; });
    EXPECT_EQ(ended, std::vector<AdOutcome>{AdOutcome::NoFill});  // the refused one, at once
    EXPECT_EQ(log.Count("A rewarded advertisement is already playing"), 1u);
    Frames(8);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(second, 0);
    // A refused request still counts as requested.
    EXPECT_EQ(ads.rewardsRequested(), 2);
    EXPECT_EQ(ended, (std::vector<AdOutcome>{AdOutcome::NoFill, AdOutcome::Complete}));
}

TEST_F(AdMgrTest, AManagerLeavingTheActiveHierarchyFailsThePlayingReward) {
    Request();
    Frames(1);
    // The reward fails within this call; no frame has to pass first.
    ads.Node().SetActive(false);
    EXPECT_FALSE(ads.IsShowingReward());
    EXPECT_EQ(ads.rewardsFailed(), 1);
    // Activating the node again does not resume the failed reward: two seconds later nothing has
    // been granted.
    ads.Node().SetActive(true);
    Frames(8);
    EXPECT_EQ(granted, 0);
    ads.Node().SetActive(false);
    Request();
    EXPECT_EQ(log.Count("The advertising layer is inactive: the rewarded advertisement failed"), 1u);
    EXPECT_EQ(ads.rewardsFailed(), 2);
}

TEST_F(AdMgrTest, ADisabledManagerFailsThePlayingRewardAndNeverGrantsIt) {
    // Disabling the component keeps its tasks running; the reward counted as failed must not complete later.
    Request();
    Frames(1);
    ads.SetEnabled(false);
    EXPECT_FALSE(ads.IsShowingReward());
    EXPECT_EQ(ads.rewardsFailed(), 1);
    // Two seconds pass while disabled and two more after enabling, so a leftover task would have
    // had time to complete in either state.
    Frames(8);
    ads.SetEnabled(true);
    Frames(8);
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(ads.rewardsCompleted(), 0);
    EXPECT_EQ(ads.rewardsFailed(), 1);
    // A new request plays alone and completes once.
    Request();
    Frames(8);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(ads.rewardsCompleted(), 1);
}

TEST_F(AdMgrTest, OneInstanceAtATimeAndItSurvivesSceneLoads) {
    EXPECT_EQ(&AdMgr::Install(), &ads);
    AdMgr* second = SceneNode::Create("Other")->AddComponent<AdMgr>();
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (Lines{"A second AdMgr (Other (AdMgr)) was destroyed; AdMgr (AdMgr) stays"}));
    // Taken while the duplicate still exists. After the next frame the raw pointer must not be
    // used, whereas the Ref can be tested and reads as empty.
    Ref<AdMgr> secondRef(second);
    Frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(AdMgr::Instance(), &ads);
    // Living in the survivor scene is what keeps the manager through scene loads.
    EXPECT_EQ(ads.Node().GetScene(), &engine.SurvivorScene());
    Destroy(&ads.Node());
    Frames(1);
    EXPECT_EQ(AdMgr::Instance(), nullptr);
}

TEST_F(AdMgrTest, NativeAdsBannersAndTreasureAreAnsweredWithoutAResult) {
    EXPECT_FALSE(ads.CanShowTreasure());  // no settings: the chest is not offered
    ads.treasureAvailable = true;
    EXPECT_TRUE(ads.CanShowTreasure());
    ads.ShowNative(NativeAdKind::Pause, false);
    ads.ShowNative(NativeAdKind::Other, false);
    ads.CurrentSdk().ShowBanner();
    EXPECT_EQ(ads.nativesShown(), (std::vector<NativeAdKind>{NativeAdKind::Pause, NativeAdKind::Other}));
    EXPECT_EQ(ads.CurrentSdk().bannersShown(), 1);
    EXPECT_EQ(ads.platform, AdPlatform::Default);
    EXPECT_STREQ(AdMgr::PlayerPowerKey, "power");
}

// A plain TEST, because AdMgrTest would install a manager before the body runs. The forced outcome
// is kept without an instance; the first request uses it up and the second gets the default.
TEST(AdMgrOutcomes, OutcomesForcedBeforeTheManagerExistsApplyToIt) {
    Engine engine;
    AdMgr::ForceNextOutcome(AdOutcome::NoFill);
    AdMgr& ads = AdMgr::Install();
    int32_t granted = 0;
    ads.ShowReward([&] { ++granted; });
    EXPECT_FALSE(ads.IsShowingReward());
    ads.ShowReward([&] { ++granted; });
    engine.RunFrames(8, kDt);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(ads.outcomes(), (std::vector<AdOutcome>{AdOutcome::NoFill, AdOutcome::Complete}));
}

}  // namespace
}  // namespace tumble
