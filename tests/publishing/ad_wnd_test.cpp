/*
 * Plays a reward advertisement in its real window twice, once closed early and once to the end.
 * The manager opens the window, and clicks and outcomes come back through its events, while the
 * reward callback runs only when the advertisement plays out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/publishing/ad_mgr.h"
#include "platform/publishing/ad_wnd.h"
#include "platform/publishing/analytics.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "publishing/window_fixture.h"

namespace tumble {
namespace {

using Lines = std::vector<std::string>;

// The shipped advertisement window, on the demo content's 1280x720 screen.
struct AdWindow : testing::PublishingWindowFixture<AdWnd> {
    AdWindow() : PublishingWindowFixture(0.1f) {}

    AdMgr& ads = AdMgr::Install();
    int32_t granted = 0;
};

TEST_F(AdWindow, CoversTheScreenWhileItPlaysCountsDownAndItsCloseButtonEndsItWithoutAReward) {
    std::vector<std::string> heard;
    AdMgr::OnAdClicked.Add([&](AdKind kind) { heard.push_back("clicked " + EnumName(kind)); });
    AdMgr::OnRewardEnded.Add([&](AdOutcome outcome) { heard.push_back(EnumName(outcome)); });
    ads.ShowReward([&] { ++granted; });
    Frame();
    AdWnd* wnd = Shown();
    ASSERT_NE(wnd, nullptr) << (log.Lines().empty() ? "" : log.Lines().front());
    EXPECT_EQ(wnd->Node().GetScene(), &engine.SurvivorScene());
    EXPECT_EQ(wnd->countdownText->text, "1");
    // A tap beside the close button counts as a click on the advertisement and does not end it.
    Tap({100, 100});  // the body: a click on the advertisement
    EXPECT_EQ(heard, Lines{"clicked Reward"});
    EXPECT_EQ(Analytics::Read().adsClicked, 1);
    Click(wnd->closeBtn.get());
    Frame();
    EXPECT_FALSE(ads.IsShowingReward());
    EXPECT_EQ(heard, (Lines{"clicked Reward", "ClosedEarly"}));
    EXPECT_EQ(FindObjectsOfType<AdWnd>(true).size(), 0u);
    // Gives the closed advertisement time to run on, so a countdown that outlived its window would
    // show up as a reward.
    Frames(20);
    EXPECT_EQ(granted, 0);

    ads.ShowReward([&] { ++granted; });
    // A Ref turns false when the window is destroyed, which is checked after the advertisement
    // ends by itself.
    Ref<AdWnd> stale(Shown());
    FramesUntil([&] { return !ads.IsShowingReward(); });
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(stale);
}

}  // namespace
}  // namespace tumble
