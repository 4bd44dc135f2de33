/*
 * Checks the widgets that show the player's currencies and let the player get more: amount texts,
 * add buttons, the coin window with its flying coins, and the menu window. The tests change
 * amounts through CurrencyMgr's static functions, run frames, then read back Text components,
 * Prefs and the coin nodes under a window. Amounts belong to the class and not to a widget, so
 * later cases in a test build on what earlier ones left. Frame counts are worked out from the
 * length of each effect stage and the fixture's frame time; change either and the counts must
 * follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "economy/currency_add_btn.h"
#include "economy/currency_menu_wnd.h"
#include "economy/currency_text.h"
#include "economy/currency_wnd.h"
#include "economy_fixture.h"
#include "localization/localization_manager.h"
#include "platform/engine/time.h"
#include "platform/prefs/prefs.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/publishing/hud_mgr.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace tumble {
namespace {

using testing::EconomyTest;

// A missing window, node or Text gives a marker with the path instead of a null access, so the
// failed comparison names what was not found.
std::string TextOf(const SceneNode* window, std::string_view path) {
    const SceneNode* node = window ? window->Find(path) : nullptr;
    const Text* text = node ? node->GetComponent<Text>() : nullptr;
    return text ? text->text : "<no text at " + std::string(path) + ">";
}

// ---------------------------------------------------------------------------------------------------------
// CurrencyText

// Frames of 0.01 s, so each step of a gradual count takes one frame.
class CurrencyTextTest : public EconomyTest {
protected:
    CurrencyTextTest() : EconomyTest(0.01f) {}

    // A text for `type`, made inactive so the fields are set before its first enable.
    CurrencyText* MakeText(CurrencyType type, TextUpdateType update) {
        SceneNode* node = SceneNode::Create("Amount", &canvas->Node());
        node->SetActive(false);
        node->AddComponent<UIRect>();
        node->AddComponent<Text>();
        auto* shown = node->AddComponent<CurrencyText>();
        shown->type = type;
        shown->updateType = update;
        node->SetActive(true);
        return shown;
    }
    // Returns the widget's live string, so a caller that compares an earlier value must copy it
    // first. The text reference has to be set, as it is after MakeText().
    static const std::string& Shown(const CurrencyText* c) { return c->text->text; }
    // The values the text shows over the next frames, each once, in the order shown.
    std::vector<int32_t> Collect(const CurrencyText* shown, int32_t frames) {
        std::vector<int32_t> seen;
        // Reads before each frame, so what the change itself put on screen is included and the
        // result of the last frame is not. Callers therefore ask for more frames than a count
        // takes.
        for (int32_t i = 0; i < frames; ++i) {
            const int32_t now = std::stoi(Shown(shown));
            // Drops a value equal to the one just before it, not one seen earlier: a count that
            // climbs to 200 and falls back to 150 lists 150 twice.
            if (seen.empty() || seen.back() != now) seen.push_back(now);
            Frame();
        }
        return seen;
    }
};

// Two instant texts on different currencies show whether a change reaches the matching one alone.
// The values, 7 + 3 = 10 power and 1000 - 1 = 999 coins, are read with no frame between change and
// check.
TEST_F(CurrencyTextTest, AnInstantTextShowsItsCurrencyAndFollowsItsOwnChangeEventOnly) {
    CurrencyMgr::SetCurrency(CurrencyType::Power, 7);
    CurrencyText* power = MakeText(CurrencyType::Power, TextUpdateType::Instant);
    CurrencyText* coins = MakeText(CurrencyType::Coin, TextUpdateType::Instant);
    EXPECT_EQ(power->text.get(), power->GetComponent<Text>());  // taken from its own node
    EXPECT_EQ(Shown(power), "7");                               // the enable hook shows it at once
    EXPECT_EQ(Shown(coins), "1000");
    Frame();

    CurrencyMgr::AddResource(CurrencyType::Power, 3);
    EXPECT_EQ(Shown(power), "10");
    // A coin change it does not follow: set behind its back, it stays until its own event.
    power->text->text = "stale";
    CurrencyMgr::AddResource(CurrencyType::Coin, -1);
    EXPECT_EQ(Shown(power), "stale");
    EXPECT_EQ(Shown(coins), "999");

    // Once destroyed it no longer listens (a raise after would touch freed memory under ASan).
    Destroy(&power->Node());
    Frame();
    CurrencyMgr::AddResource(CurrencyType::Power, 1);
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Power), 11);
}

// With no Text on its node the component's reference stays empty. Neither the change event nor a
// direct RefreshUI() may write through it or log an error.
TEST_F(CurrencyTextTest, WithoutATextWidgetARefreshDoesNothing) {
    SceneNode* node = SceneNode::Create("Bare", &canvas->Node());
    auto* shown = node->AddComponent<CurrencyText>();
    EXPECT_FALSE(shown->text);
    Frame();
    CurrencyMgr::AddResource(CurrencyType::Coin, 5);
    shown->RefreshUI();
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

// A step starts from the rounded value on show, not from an exact running total: toward 150, 2 +
// 1.5 = 3.5 shows 4 and 4 + 1.5 = 5.5 shows 6. After a hundred steps the text stands at 200, and
// the target is then written directly.
TEST_F(CurrencyTextTest, AGradualTextCountsInAHundredStepsRoundedHalfToEven) {
    struct Case {
        int32_t from;
        int32_t to;
        std::vector<int32_t> firstShown;  // the first values it shows
        int32_t highest;                  // the most it shows on the way
        size_t distinct;                  // how many different values it shows
    };
    // A change of 5: 0.05 a step rounds away each time, so only the final jump shows. A change of 150: 1.5 a
    // step rounds to 2, overshooting to 200 before the final value. A change of -200: exact steps of 2.
    const Case cases[] = {
        {10, 15, {10, 15}, 15, 2},
        {0, 150, {2, 4, 6}, 200, 101},
        {300, 100, {298, 296}, 300, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        CurrencyMgr::SetCurrency(CurrencyType::Power, c.from);
        CurrencyText* shown = MakeText(CurrencyType::Power, TextUpdateType::Gradual);
        Frames(150);  // the count its enable started, from 0, ends
        ASSERT_EQ(shown->lastAmount, c.from);

        CurrencyMgr::SetCurrency(CurrencyType::Power, c.to);
        const std::vector<int32_t> seen = Collect(shown, 150);
        ASSERT_GE(seen.size(), c.firstShown.size());
        EXPECT_EQ(std::vector<int32_t>(seen.begin(), seen.begin() + c.firstShown.size()), c.firstShown);
        EXPECT_EQ(seen.back(), c.to);
        EXPECT_EQ(shown->lastAmount, c.to);
        // c.from joins the maximum because the first step is already applied when Collect() first
        // reads: counting down from 300, the list starts at 298.
        EXPECT_EQ(std::max(c.from, *std::max_element(seen.begin(), seen.end())), c.highest);
        // A hundred steps of 2 and the drop back to 150 make 101 entries. From 300 to 100 the last
        // step already lands on the target, which leaves 100. From 10 to 15 there are just the
        // start and the jump.
        EXPECT_EQ(seen.size(), c.distinct);
        Destroy(&shown->Node());
        Frame();
    }
}

TEST_F(CurrencyTextTest, AGradualCountFreezesWhileTheTimeScaleIsZeroAndStopsWithItsText) {
    // Diamonds start at 100, so the enable count rises by 1 a step and 110 frames cover its
    // hundred steps.
    CurrencyText* shown = MakeText(CurrencyType::Diamond, TextUpdateType::Gradual);
    Frames(110);
    ASSERT_EQ(Shown(shown), "100");
    CurrencyMgr::AddResource(CurrencyType::Diamond, 900);
    // 900 in a hundred steps is 9 a frame, so ten frames leave the text below 200, clear of both
    // ends.
    Frames(10);
    const std::string midway = Shown(shown);
    EXPECT_NE(midway, "100");
    EXPECT_NE(midway, "1000");

    Time::SetTimeScale(0);
    // Twice the frames of a whole count, so a count that ignored the time scale would have reached
    // 1000 by now.
    Frames(200);
    EXPECT_EQ(Shown(shown), midway);
    Time::SetTimeScale(1);
    Frames(100);
    EXPECT_EQ(Shown(shown), "1000");

    // Destroyed mid-count: the count ends with it.
    CurrencyMgr::AddResource(CurrencyType::Diamond, 900);
    Frames(10);
    Destroy(&shown->Node());
    Frames(200);
}

// ---------------------------------------------------------------------------------------------------------
// CurrencyAddBtn

class CurrencyAddBtnTest : public EconomyTest {
protected:
    // Plays the advertisement the confirmed prompt asked for to its end.
    void FinishAdvertisement() {
        // Stops once a manager exists and shows no reward, or after 300 frames. Call it after
        // HUDMgr::Confirm(): with no advertisement on show yet the condition may already hold, and
        // the wait would end too early.
        FramesUntil([] { return AdMgr::Instance() && !AdMgr::Instance()->IsShowingReward(); }, 300);
    }
};

TEST_F(CurrencyAddBtnTest, AClickOffersAVideoAndItsCompletionGrantsTheReward) {
    SceneNode* window = Spawn("UI/Widgets/CurrencyMenuWnd");
    ASSERT_NE(window, nullptr);
    Frame();
    struct Case {
        const char* button;
        CurrencyType type;
        const char* content;
        int32_t after;
    };
    // The final amounts are each currency's default plus the reward for its type: 1000 + 1000, 999
    // + 5 and 100 + 50.
    const Case cases[] = {
        {"CoinAddBtn", CurrencyType::Coin, "是否观看视频?\n 获得1000金币", 2000},
        {"PowerAddBtn", CurrencyType::Power, "是否观看视频?\n 获得5体力", 1004},
        {"DiamondAddBtn", CurrencyType::Diamond, "是否观看视频?\n 获得50钻石", 150},
    };
    CurrencyMgr::SetCurrency(CurrencyType::Power, 999);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Tap(ScreenPointOf(*window->Find(c.button)));
        const HUDMessage* shown = HUDMgr::Current();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->title, "观看视频");
        EXPECT_EQ(shown->content, c.content);
        EXPECT_TRUE(shown->showBtns);
        EXPECT_TRUE(shown->isVideo);
        EXPECT_EQ(shown->confirmText, "");

        AdMgr::Install().ForceNextReward(true);
        HUDMgr::Confirm();
        FinishAdvertisement();
        EXPECT_EQ(CurrencyMgr::GetCurrency(c.type), c.after);
        EXPECT_EQ(Prefs::GetInt(CurrencyMgr::PrefKeyOf(c.type)), c.after);
    }
    // The texts of the window followed each reward.
    EXPECT_EQ(TextOf(window, "CoinText"), "2000");
    EXPECT_EQ(TextOf(window, "PowerText"), "1004");
    EXPECT_EQ(TextOf(window, "DiamondText"), "150");
}

TEST_F(CurrencyAddBtnTest, ACancelOrAFailedVideoGrantsNothing) {
    SceneNode* window = Spawn("UI/Widgets/CurrencyMenuWnd");
    Frame();
    const Vector2 diamonds = ScreenPointOf(*window->Find("DiamondAddBtn"));
    Tap(diamonds);
    HUDMgr::Cancel();
    Frames(100);
    // A null manager counts as zero requests, since nothing earlier in this test installs one.
    EXPECT_EQ(AdMgr::Instance() ? AdMgr::Instance()->rewardsRequested() : 0, 0);

    Tap(diamonds);
    AdMgr::Install().ForceNextReward(false);
    HUDMgr::Confirm();
    FinishAdvertisement();
    EXPECT_EQ(AdMgr::Instance()->rewardsFailed(), 1);
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Diamond), 100);
    EXPECT_FALSE(Prefs::HasKey("CurrentDiamondNum"));
}

TEST_F(CurrencyAddBtnTest, ARewardArrivingAfterTheButtonIsGoneIsStillGranted) {
    SceneNode* window = Spawn("UI/Widgets/CurrencyMenuWnd");
    Frame();
    Tap(ScreenPointOf(*window->Find("CoinAddBtn")));
    AdMgr::Install().ForceNextReward(true);
    HUDMgr::Confirm();
    // The window goes while the advertisement is still running, so the grant may not depend on the
    // button or its node. The coins must still reach 1000 + 1000.
    Destroy(window);
    FinishAdvertisement();
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Coin), 2000);
}

// ---------------------------------------------------------------------------------------------------------
// CurrencyWnd and the coin-collect effect

class CurrencyWndTest : public EconomyTest {
protected:
    void SetUp() override {
        node = Spawn("UI/Widgets/CurrencyWnd");
        ASSERT_NE(node, nullptr);
        wnd = node->GetComponent<CurrencyWnd>();
        ASSERT_NE(wnd, nullptr);
        // The window starts up in this frame, which fills its text and counter. The child count is
        // taken after that and before an effect adds coins, because Coins() subtracts it.
        Frame();
        baseChildren = node->ChildCount();
    }
    // Coin images in flight: the window's children beyond those of its template.
    size_t Coins() const { return node->ChildCount() - baseChildren; }
    std::string CoinText() const { return TextOf(node, "CoinText"); }

    SceneNode* node = nullptr;
    CurrencyWnd* wnd = nullptr;
    // Unsigned like ChildCount(): if template children were removed, Coins() would wrap to a huge
    // number instead of going below zero.
    size_t baseChildren = 0;
};

TEST_F(CurrencyWndTest, BezierCurveIsTheQuadraticCurve) {
    struct Case {
        float t;
        Vector3 point;
    };
    // At 0.25 the middle point weighs 2 * 0.75 * 0.25 = 0.375, so y is 37.5, and the end point
    // weighs 0.0625, so x is 6.25. At 0 and 1 the curve must return its outer points.
    const Case cases[] = {{0, {0, 0, 0}}, {0.5f, {25, 50, 0}}, {1, {100, 0, 0}}, {0.25f, {6.25f, 37.5f, 0}}};
    for (const Case& c : cases) {
        const Vector3 p = CurrencyWnd::BezierCurve({0, 0, 0}, {0, 100, 0}, {100, 0, 0}, c.t);
        EXPECT_NEAR(p.x, c.point.x, 1e-4f) << c.t;
        EXPECT_NEAR(p.y, c.point.y, 1e-4f) << c.t;
        EXPECT_NEAR(p.z, c.point.z, 1e-4f) << c.t;
    }
}

// The window keeps a counter beside its text. A plain change rewrites the text at once and leaves
// currentDisplayCoin behind, until SyncCoinDisplay() brings it up to the stored amount.
TEST_F(CurrencyWndTest, StartShowsTheCoinsAndAGainWithoutTheEffectShowsAtOnce) {
    EXPECT_EQ(CoinText(), "1000");
    EXPECT_EQ(wnd->currentDisplayCoin, 1000);
    EXPECT_EQ(wnd->targetDisplayCoin, 1000);
    CurrencyMgr::AddResource(CurrencyType::Coin, 1000);  // an advertisement reward
    EXPECT_EQ(CoinText(), "2000");
    EXPECT_EQ(wnd->currentDisplayCoin, 1000);  // only the text changed
    wnd->SyncCoinDisplay();
    EXPECT_EQ(wnd->currentDisplayCoin, 2000);
    EXPECT_EQ(Coins(), 0u);
}

TEST_F(CurrencyWndTest, ACoinGainWithTheEffectFliesCoinsInAndCountsUpFromTheFirstArrival) {
    const Vector3 iconScale = wnd->coinIcon->LocalScale();
    std::vector<int32_t> shares;
    CurrencyMgr::AddResourceWithEffect(CurrencyType::Coin, 100, {640, 360, 0},
                                       [&shares](int32_t share) { shares.push_back(share); });
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Coin), 1100);
    EXPECT_EQ(CoinText(), "1000");  // the old amount until coins arrive
    EXPECT_EQ(Coins(), 10u);        // the default count

    // 0.3 s of scatter, 0.15 s of waiting, then the first coin flies for 1 s: nothing counts before.
    Frames(70);
    // Seventy frames of 0.02 s are 1.4 s, just short of the first arrival at 0.3 + 0.15 + 1 = 1.45
    // s.
    EXPECT_EQ(CoinText(), "1000");
    EXPECT_TRUE(shares.empty());
    bool pulsed = false;
    int32_t previous = 1000;
    int32_t frames = 0;
    // The cap of 200 frames keeps a coin that does not arrive from hanging the test; the check of
    // Coins() after the loop then fails.
    while (Coins() > 0 && frames++ < 200) {
        Frame();
        const int32_t shown = std::stoi(CoinText());
        EXPECT_GE(shown, previous);
        if (Coins() == 0) {
            EXPECT_EQ(shown, 1100);  // the last arrival shows the amount
        } else {
            EXPECT_LE(shown - previous, 1);  // 50 coins a second at 0.02 s a frame: one a frame
        }
        previous = shown;
        pulsed = pulsed || wnd->coinIcon->LocalScale().x > iconScale.x;
    }
    EXPECT_EQ(Coins(), 0u);
    EXPECT_TRUE(pulsed);
    EXPECT_GT(frames, 1);
    // Parentheses make this ten shares of 10, one for each coin; braces would make two entries.
    EXPECT_EQ(shares, std::vector<int32_t>(10, 10));
    EXPECT_FALSE(wnd->isUpdatingCoins);
    Frames(20);
    EXPECT_EQ(wnd->coinIcon->LocalScale(), iconScale);  // every pulse ended at the resting scale
    EXPECT_EQ(CoinText(), "1100");
}

TEST_F(CurrencyWndTest, TheSharesOfAnEffectAddUpToItsAmount) {
    struct Case {
        int32_t amount;
        int32_t count;
        std::vector<int32_t> shares;
    };
    const Case cases[] = {
        {95, 10, {10, 10, 10, 10, 10, 10, 10, 10, 10, 5}},
        {3, 5, {1, 1, 1, 0, 0}},
        {7, 1, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        std::vector<int32_t> shares;
        // Called directly so that each case picks its own number of coins. A share is the amount
        // divided by the count, rounded up, and the later coins get what is left: 95 over 10 gives
        // nine shares of 10 and one of 5.
        wnd->PlayCoinCollectEffect(
            {100, 100, 0}, c.amount, [&shares](int32_t s) { shares.push_back(s); }, c.count);
        // A coin with a share of 0 still flies: an amount of 3 over five coins shows five images,
        // two of them carrying nothing.
        EXPECT_EQ(Coins(), static_cast<size_t>(c.count));
        // The cases share one window, so its coins must be gone before the next effect starts or
        // the counts would mix.
        FramesUntil([this] { return Coins() == 0; }, 300);
        Frames(10);
        EXPECT_EQ(shares, c.shares);
    }
    // A single coin is first only: the counter keeps counting until it reaches the amount.
    CurrencyMgr::SetCurrency(CurrencyType::Coin, 1010);
    EXPECT_TRUE(wnd->isUpdatingCoins);
    Frames(20);
    EXPECT_EQ(CoinText(), "1010");
}

TEST_F(CurrencyWndTest, WithoutItsPiecesTheEffectIsSkippedAndTheCallbackGetsTheWholeAmount) {
    struct Case {
        const char* missing;
        bool noTemplate;
        bool noIcon;
        bool hidden;
    };
    const Case cases[] = {
        {"template", true, false, false},
        {"icon", false, true, false},
        {"a visible window", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        Ref<SceneNode> keptTemplate = wnd->coinEffectTemplate;
        Ref<UIRect> keptIcon = wnd->coinIcon;
        if (c.noTemplate) wnd->coinEffectTemplate = {};
        if (c.noIcon) wnd->coinIcon = {};
        if (c.hidden) node->SetActive(false);
        std::vector<int32_t> shares;
        CurrencyMgr::AddResourceWithEffect(CurrencyType::Coin, 40, {0, 0, 0},
                                           [&shares](int32_t s) { shares.push_back(s); });
        // Compared without running a frame: the callback must have received the full 40 by the
        // time AddResourceWithEffect() returns.
        EXPECT_EQ(shares, std::vector<int32_t>{40});
        EXPECT_EQ(Coins(), 0u);
        wnd->coinEffectTemplate = keptTemplate;
        wnd->coinIcon = keptIcon;
        node->SetActive(true);
    }
    // The amount is added even though no coin flew: 1000 + 3 * 40 = 1120.
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Coin), 1120);

    // A loss has no coins to fly.
    std::vector<int32_t> shares;
    wnd->PlayCoinCollectEffect(
        {0, 0, 0}, -30, [&shares](int32_t s) { shares.push_back(s); }, 3);
    EXPECT_EQ(shares, std::vector<int32_t>{-30});
    EXPECT_EQ(Coins(), 0u);
}

TEST_F(CurrencyWndTest, CoinsDestroyedDuringTheEffectAreSkipped) {
    std::vector<int32_t> shares;
    wnd->PlayCoinCollectEffect(
        {0, 0, 0}, 40, [&shares](int32_t s) { shares.push_back(s); }, 4);
    ASSERT_EQ(Coins(), 4u);
    // The four coins start at index baseChildren, so these are the second and the fourth. The
    // second call counts on the first destroyed coin still holding its place in the list;
    // otherwise its index would be past the end.
    Destroy(node->Child(baseChildren + 1));
    Destroy(node->Child(baseChildren + 3));  // the last
    FramesUntil([this] { return Coins() == 0; }, 300);
    Frames(10);
    // 40 over 4 is 10 a coin. The shares of the two lost coins are neither reported nor passed on
    // to the others.
    EXPECT_EQ(shares, (std::vector<int32_t>{10, 10}));
}

// At 0.02 s a frame, 5 frames are 0.1 s, inside the 0.3 s scatter, and 60 are 1.2 s, after the
// first coin leaves at 0.45 s and before it lands at 1.45 s. The stage of -1 destroys the window
// from the callback instead.
TEST_F(CurrencyWndTest, TheWindowDestroyedMidEffectEndsItWhateverTheStage) {
    // During the scatter, during the flights, and from inside the first arrival's callback.
    const int32_t stages[] = {5, 60, -1};
    for (int32_t stage : stages) {
        SCOPED_TRACE(stage);
        SceneNode* copy = Spawn("UI/Widgets/CurrencyWnd");
        Frame();
        // The Ref turns empty once its component is destroyed, where a plain pointer would dangle;
        // the check after the frames depends on that.
        Ref<CurrencyWnd> window(copy->GetComponent<CurrencyWnd>());
        int32_t arrivals = 0;
        Delegate<void(int32_t)> onShare([&arrivals, copy, stage](int32_t) {
            if (++arrivals == 1 && stage < 0) Destroy(copy);
        });
        window->PlayCoinCollectEffect({0, 0, 0}, 100, onShare, 5);
        if (stage > 0) {
            Frames(stage);
            Destroy(copy);
        }
        // Four seconds, well past the 1.45 s of a first arrival, so an effect that outlived its
        // window would show up in arrivals.
        Frames(200);
        EXPECT_FALSE(window);
        EXPECT_LE(arrivals, stage < 0 ? 1 : 0);
    }
}

// ---------------------------------------------------------------------------------------------------------
// CurrencyMenuWnd

TEST_F(EconomyTest, TheMenuCurrencyWindowShowsTheThreeCurrencies) {
    // Set before the window exists, so the 42 has to come from the window reading the amount as it
    // opens, not from a change event.
    CurrencyMgr::SetCurrency(CurrencyType::Diamond, 42);
    SceneNode* window = Spawn("UI/Widgets/CurrencyMenuWnd");
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->GetComponent<CurrencyMenuWnd>(), nullptr);
    Frame();
    EXPECT_EQ(TextOf(window, "CoinText"), "1000");
    EXPECT_EQ(TextOf(window, "PowerText"), "999");
    EXPECT_EQ(TextOf(window, "DiamondText"), "42");
    CurrencyMgr::TryConsumeResourceHasTip(CurrencyType::Power, 1, true);
    EXPECT_EQ(TextOf(window, "PowerText"), "998");
}

TEST_F(EconomyTest, TheWidgetsNamesAndButtonsFollowTheLanguage) {
    SceneNode* menu = Spawn("UI/Widgets/CurrencyMenuWnd");
    SceneNode* counter = Spawn("UI/Widgets/CurrencyWnd");
    ASSERT_TRUE(menu && counter);
    SceneNode* panel = menu->Find("PowerPanel");  // the menu's stamina panel
    ASSERT_NE(panel, nullptr);
    Frame();
    panel->Find("PowerAdd")->SetActive(true);  // the confirmation, as the add button opens it
    Frame();
    struct Case {
        LanguageEnum language;
        std::vector<std::string> menu;   // coin, diamond and stamina names
        std::vector<std::string> panel;  // prompt, confirm and cancel
    };
    const Case cases[] = {
        {LanguageEnum::English, {"Coins", "Diamonds", "Stamina"}, {"Get Stamina", "Watch Video", "Cancel"}},
        {LanguageEnum::ChineseSimplified, {"金币", "钻石", "体力"}, {"补充体力", "观看视频", "取消"}},
        {LanguageEnum::Japanese,
         {"コイン", "ダイヤ", "スタミナ"},
         {"スタミナ回復", "動画を見る", "キャンセル"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        // The texts are compared with no frame after the switch, so the new language has to reach
        // both windows and the open confirmation immediately.
        LocalizationManager::Instance()->SetCurrentLanguage(c.language);
        EXPECT_EQ(TextOf(menu, "CoinName"), c.menu[0]);
        EXPECT_EQ(TextOf(menu, "DiamondName"), c.menu[1]);
        EXPECT_EQ(TextOf(menu, "PowerName"), c.menu[2]);
        EXPECT_EQ(TextOf(counter, "CoinName"), c.menu[0]);
        EXPECT_EQ(TextOf(panel, "PowerAdd/Prompt"), c.panel[0]);
        EXPECT_EQ(TextOf(panel, "PowerAdd/BtnYes/Label"), c.panel[1]);
        EXPECT_EQ(TextOf(panel, "PowerAdd/BtnNo/Label"), c.panel[2]);
    }
    EXPECT_EQ(TextOf(panel, "PowerAdd/addNum"), "+10");  // the panel's own text, not a translation
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

TEST_F(EconomyTest, TheMenuAndTheLevelsShowTheirCurrencyWindows) {
    struct Case {
        const char* group;
        const char* window;
        std::vector<std::pair<const char*, const char*>> texts;  // path under the window -> text
    };
    const Case cases[] = {
        {"UI/MenuGroup",
         "CurrencyMenuWnd",
         {{"CoinText", "1000"},
          {"PowerText", "999"},
          {"DiamondText", "100"},
          {"PowerPanel/PowerTag/power", "20"}}},
        {"UI/InGameGroup", "CurrencyWnd", {{"CoinText", "1000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        SceneNode* source = Resources::Load<SceneNode>(c.group);
        ASSERT_NE(source, nullptr);
        SceneNode* group = Instantiate(*source);
        Frames(3);
        SceneNode* window = group->Find(c.window);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->ActiveInHierarchy());  // the group opens it
        for (const auto& [path, text] : c.texts)
            EXPECT_EQ(TextOf(window, path), text) << path;
        Destroy(group);
        Frame();
    }
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

}  // namespace
}  // namespace tumble
