#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/scene/scene_node.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

using Lines = std::vector<std::string>;
constexpr float kDt = 0.25f;

struct AdMgrTest : testing::EngineFixture {
    AdMgrTest() : EngineFixture({}, kDt) {}

    AdMgr& ads = AdMgr::Install();
    int32_t granted = 0;

    void Request() {
        ads.ShowReward([this] { ++granted; });
    }
};

TEST_F(AdMgrTest, ARewardCompletesAfterItsPlayingTimeEvenWhileTheGameIsPaused) {
    EXPECT_EQ(AdMgr::Instance(), &ads);
    EXPECT_EQ(ads.rewardSeconds, 1.0f);
    Time::SetTimeScale(0);
    Request();
    EXPECT_TRUE(ads.IsShowingReward());
    Frames(3);
    EXPECT_EQ(granted, 0);  // 0.75 s played
    Frames(1);
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(ads.IsShowingReward());
    Frames(8);
    EXPECT_EQ(granted, 1);  // once only
    EXPECT_EQ(ads.rewardsCompleted(), 1);
    EXPECT_EQ(log.Lines(LogLevel::Info), (Lines{"Rewarded advertisement completed"}));
}

TEST_F(AdMgrTest, ForcedOutcomesApplyInOrderThenTheDefault) {
    ads.ForceNextReward(false);
    ads.ForceNextReward(true);
    ads.ForceNextReward(false);
    // Three forced outcomes, then the default (success).
    const int32_t grantedAfter[] = {0, 1, 1, 2};
    for (int32_t expected : grantedAfter) {
        Request();
        Frames(4);
        EXPECT_EQ(granted, expected);
    }
    EXPECT_EQ(ads.rewardsFailed(), 2);
    EXPECT_EQ(ads.rewardsCompleted(), 2);
    EXPECT_EQ(log.Count("Rewarded advertisement not completed: no reward"), 2u);

    ads.rewardSucceedsByDefault = false;
    Request();
    Frames(4);
    EXPECT_EQ(granted, 2);
}

TEST_F(AdMgrTest, ASecondRequestWhilePlayingIsRefusedAndNeverGrants) {
    int32_t second = 0;
    Request();
    ads.ShowReward([&] { ++second; });
    EXPECT_EQ(log.Lines(LogLevel::Warning), (Lines{"A rewarded advertisement is already playing"}));
    Frames(8);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(ads.rewardsRequested(), 2);
}

TEST_F(AdMgrTest, AManagerLeavingTheActiveHierarchyFailsThePlayingReward) {
    Request();
    Frames(1);
    ads.Node().SetActive(false);
    EXPECT_FALSE(ads.IsShowingReward());
    EXPECT_EQ(ads.rewardsFailed(), 1);
    ads.Node().SetActive(true);
    Frames(8);
    EXPECT_EQ(granted, 0);
    ads.Node().SetActive(false);
    Request();
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (Lines{"The advertising layer is inactive: the rewarded advertisement failed"}));
    EXPECT_EQ(ads.rewardsFailed(), 2);
}

TEST_F(AdMgrTest, ADisabledManagerFailsThePlayingRewardAndNeverGrantsIt) {
    // Disabling the component keeps its tasks running; the reward counted as failed must not complete later.
    Request();
    Frames(1);
    ads.SetEnabled(false);
    EXPECT_FALSE(ads.IsShowingReward());
    EXPECT_EQ(ads.rewardsFailed(), 1);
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
    Ref<AdMgr> secondRef(second);
    Frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(AdMgr::Instance(), &ads);
    EXPECT_EQ(ads.Node().GetScene(), &engine.SurvivorScene());
    Destroy(&ads.Node());
    Frames(1);
    EXPECT_EQ(AdMgr::Instance(), nullptr);
}

TEST_F(AdMgrTest, NativeAdsBannersAndTreasureAreAnsweredWithoutAResult) {
    EXPECT_FALSE(ads.CanShowTreasure());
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

}  // namespace
}  // namespace tumble

namespace tumble {
namespace {

TEST(AdMgrContent, ContentSetsThePlayingTimeAndThePlatform) {
    Engine engine;
    engine.Resources().RegisterSource("Templates/Ads", Json{{"node",
                                                             {{"name", "Ads"},
                                                              {"components",
                                                               {{{"type", "AdMgr"},
                                                                 {"rewardSeconds", 0.5},
                                                                 {"platform", "VivoApk"},
                                                                 {"treasureAvailable", true}}}}}}});
    SceneNode* tmpl = Resources::Load<SceneNode>("Templates/Ads");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(AdMgr::Instance(), nullptr);  // a template is never live
    Instantiate(*tmpl);
    AdMgr* ads = AdMgr::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->platform, AdPlatform::VivoApk);
    EXPECT_TRUE(ads->CanShowTreasure());
    int32_t granted = 0;
    ads->ShowReward([&] { ++granted; });
    engine.RunFrames(2, 0.25f);
    EXPECT_EQ(granted, 1);
}

}  // namespace
}  // namespace tumble
