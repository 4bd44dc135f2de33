/*
 * Opens the treasure window, taps it with real touches and checks when its chest pays out. The
 * fixture installs an ad manager and appends the coins of every grant to a list, so a missing or
 * doubled grant shows as a wrong list. The cases then run quarter-second frames to give the
 * advertisement time to end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/publishing/ad_mgr.h"
#include "platform/publishing/treasure_wnd.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "publishing/window_fixture.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

struct TreasureWindow : testing::PublishingWindowFixture<TreasureWnd> {
    TreasureWindow() : PublishingWindowFixture(0.25f) {
        // The handler keeps this fixture's address in a class-level event, so it is valid only
        // while the fixture lives.
        TreasureWnd::OnTreasureGranted.Add([this](int32_t coins) { granted.push_back(coins); });
    }

    // Initialised after the base class, so the engine already exists here.
    AdMgr& ads = AdMgr::Install();
    std::vector<int32_t> granted;
};

TEST_F(TreasureWindow, OnlyACompletedAdvertisementGrantsTheChestOnceAndClosesIt) {
    TreasureWnd::Open();
    TreasureWnd::Open();  // one at a time
    Frame();
    TreasureWnd* wnd = Shown();
    ASSERT_NE(wnd, nullptr) << (log.Lines().empty() ? "" : log.Lines().front());
    EXPECT_TRUE(TreasureWnd::IsOpen());
    EXPECT_EQ(wnd->rewardText->text, "x200");

    // The forced outcome covers one advertisement: the later tap forces nothing and earns 200.
    ads.ForceNextOutcome(AdOutcome::ClosedEarly);
    Click(wnd->openBtn.get());
    EXPECT_FALSE(wnd->openBtn->interactable);  // while it plays
    Click(wnd->openBtn.get());                 // refused: nothing more is asked
    Frames(8);
    EXPECT_EQ(granted, std::vector<int32_t>{});
    EXPECT_TRUE(wnd->openBtn->interactable);  // another try
    EXPECT_EQ(ads.rewardsRequested(), 1);

    Click(wnd->openBtn.get());
    Frames(8);
    EXPECT_EQ(granted, std::vector<int32_t>{200});
    EXPECT_FALSE(TreasureWnd::IsOpen());
    EXPECT_EQ(FindObjectsOfType<TreasureWnd>(true).size(), 0u);
    // Two more seconds, in which a second grant would show up.
    Frames(8);
    EXPECT_EQ(granted, std::vector<int32_t>{200});
}

TEST_F(TreasureWindow, TheCloseButtonClosesWithoutAnAdvertisement) {
    TreasureWnd::Open();
    Frame();
    ASSERT_NE(Shown(), nullptr);
    Click(Shown()->closeBtn.get());
    EXPECT_FALSE(TreasureWnd::IsOpen());
    EXPECT_EQ(ads.rewardsRequested(), 0);
    TreasureWnd::Open();  // a new one may open
    EXPECT_TRUE(TreasureWnd::IsOpen());
}

TEST_F(TreasureWindow, AChestWatchedForIsGrantedEvenIfItsWindowWentMeanwhile) {
    TreasureWnd::Open();
    Frame();
    // The handlers are called directly so that no frame runs between opening the chest and closing
    // its window.
    Shown()->OnOpenClick();
    Shown()->OnCloseClick();
    Frames(8);
    EXPECT_EQ(granted, std::vector<int32_t>{200});
}

}  // namespace
}  // namespace tumble
