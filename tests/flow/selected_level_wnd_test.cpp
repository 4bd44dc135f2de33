#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "economy/currency_mgr.h"
#include "flow/level_unlock_manager.h"
#include "flow/scenario_mgr.h"
#include "flow/selected_level_wnd.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/publishing/hud_mgr.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"
#include "ui/menu_group.h"
#include "ui/ui_mgr.h"

namespace tumble {
namespace {

using Levels = std::set<int32_t>;
using Lines = std::vector<std::string>;
constexpr const char* kKey = LevelUnlockManager::UNLOCKED_LEVELS_KEY;

// The shipped window, in a menu group as the menu scene has it.
class LevelSelection : public testing::EngineFixture {
protected:
    LevelSelection() : EngineFixture(testing::ContentSettings()) {}

    SelectedLevelWnd& Open() {
        SceneNode* group = SceneNode::Create("MenuGroup");
        auto* source = dynamic_cast<SceneNode*>(engine.Resources().Load("UI/Wnds/SelectedLevelWnd"));
        EXPECT_NE(source, nullptr);
        const Ref<SceneNode> copy(Instantiate(*source));
        copy->SetParent(group);
        group->AddComponent<MenuGroup>();
        UIMgr::OpenWnd<SelectedLevelWnd>();
        Frame();
        wnd = copy->GetComponent<SelectedLevelWnd>();
        EXPECT_TRUE(wnd && wnd->Visible());
        return *wnd;
    }
    void Click(int32_t level) { wnd->levelBtnList.at(static_cast<size_t>(level - 2))->onClick.Invoke(); }
    bool LockShown(int32_t level) {
        return wnd->lockImages.at(static_cast<size_t>(level - 2))->Node().ActiveSelf();
    }
    bool UnlockShown(int32_t level) {
        return wnd->unlockImages.at(static_cast<size_t>(level - 2))->Node().ActiveSelf();
    }
    // Runs frames while a rewarded advertisement plays.
    void UntilAdEnds() {
        FramesUntil([] { return !AdMgr::Instance()->IsShowingReward(); }, 200);
    }

    Ref<SelectedLevelWnd> wnd;
};

TEST_F(LevelSelection, EachButtonShowsItsLevelLockedOrUnlockedAndIsLabelledFromTwo) {
    Prefs::SetString(kKey, R"({"unlockedLevels":[4,9]})");
    SelectedLevelWnd& window = Open();
    ASSERT_EQ(window.levelBtnList.size(), 8u);
    for (int32_t level = 2; level <= 9; ++level) {
        SCOPED_TRACE(level);
        const bool unlocked = level == 2 || level == 4 || level == 9;
        EXPECT_EQ(window.levelUnlockManager->IsLevelUnlocked(level), unlocked);
        EXPECT_EQ(LockShown(level), !unlocked);
        EXPECT_EQ(UnlockShown(level), unlocked);
        EXPECT_EQ(window.levelTexts.at(static_cast<size_t>(level - 2))->text,
                  "关卡 " + std::to_string(level));
    }
}

// A locked level plays the advertisement at once; only a completed one unlocks it (stored at once, the
// look updated), and the level does not start: no stamina goes and no switch begins.
TEST_F(LevelSelection, ALockedLevelIsUnlockedByACompletedAdvertisementOnlyAndNotStarted) {
    Open();
    AdMgr& ads = AdMgr::Install();
    const int32_t stamina = CurrencyMgr::GetCurrency(CurrencyType::Power);
    for (const AdOutcome outcome : {AdOutcome::ClosedEarly, AdOutcome::NoFill, AdOutcome::Complete}) {
        SCOPED_TRACE(EnumName(outcome));
        log.Clear();
        ads.ForceNextOutcome(outcome);
        Click(5);
        EXPECT_TRUE(log.Contains("关卡 5 未解锁，是否观看广告解锁？"));
        UntilAdEnds();
        Frames(2);
        const bool unlocked = outcome == AdOutcome::Complete;
        EXPECT_EQ(wnd->levelUnlockManager->IsLevelUnlocked(5), unlocked);
        EXPECT_EQ(LockShown(5), !unlocked);
        EXPECT_EQ(UnlockShown(5), unlocked);
        EXPECT_EQ(Prefs::HasKey(kKey), unlocked);
        EXPECT_EQ(log.Contains("通过广告解锁关卡: 5"), unlocked);
        EXPECT_EQ(log.Contains("关卡 5 解锁成功！"), unlocked);
    }
    EXPECT_EQ(ads.rewardsRequested(), 3);
    EXPECT_EQ(Prefs::GetString(kKey), R"({"unlockedLevels":[2,5]})");
    EXPECT_EQ(LevelUnlockManager().UnlockedLevels(), (Levels{2, 5}));
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Power), stamina);
    EXPECT_FALSE(ScenarioMgr::Instance()->IsSwitching());
    // Unlocked now, the same button starts the level.
    Click(5);
    EXPECT_TRUE(ScenarioMgr::Instance()->IsSwitching());
}

TEST_F(LevelSelection, WithoutTheAdvertisingManagerALockedLevelStaysLocked) {
    Open();
    ASSERT_EQ(AdMgr::Instance(), nullptr);
    Click(3);
    EXPECT_EQ(log.Lines(LogLevel::Warning), (Lines{"广告管理器未初始化，无法显示广告"}));
    EXPECT_FALSE(wnd->levelUnlockManager->IsLevelUnlocked(3));
    EXPECT_FALSE(Prefs::HasKey(kKey));
}

// A double tap spends one stamina and loads once: the second tap meets the running switch.
TEST_F(LevelSelection, AnUnlockedLevelCostsOneStaminaAndLoadsOnceHoweverOftenItIsTapped) {
    Prefs::SetString(kKey, R"({"unlockedLevels":[4]})");
    Open();
    CurrencyMgr::SetCurrency(CurrencyType::Power, 3);
    log.Clear();
    Click(4);
    Click(4);
    Click(2);
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Power), 2);
    EXPECT_TRUE(log.Contains("选择并加载关卡: 4"));
    EXPECT_EQ(log.Count("A scene switch is already running; the request for level3 was ignored"), 1u);
    EXPECT_EQ(log.Count("A scene switch is already running; the request for Level1 was ignored"), 1u);
    FramesUntil([] { return !ScenarioMgr::Instance()->IsSwitching(); }, 400);
    EXPECT_EQ(ScenarioMgr::Instance()->CurrentScenario(), ScenarioEnum::level3);
    EXPECT_EQ(HUDMgr::Current(), nullptr);
}

TEST_F(LevelSelection, WithoutStaminaTheLevelDoesNotLoadAndTheStaminaOfferIsShown) {
    Open();
    CurrencyMgr::SetCurrency(CurrencyType::Power, 0);
    log.Clear();
    Click(2);
    EXPECT_FALSE(ScenarioMgr::Instance()->IsSwitching());
    EXPECT_FALSE(log.Contains("选择并加载关卡: 2"));
    ASSERT_NE(HUDMgr::Current(), nullptr);
    EXPECT_TRUE(HUDMgr::Current()->isVideo);
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Power), 0);
}

// The group's registration and the window's own creation both run OnInit: the buttons still act once.
TEST_F(LevelSelection, ATapActsOnceThoughTheWindowWasInitialisedTwice) {
    Open();
    AdMgr& ads = AdMgr::Install();
    Click(6);
    EXPECT_EQ(ads.rewardsRequested(), 1);
    EXPECT_EQ(log.Count("关卡 6 未解锁，是否观看广告解锁？"), 1u);
}

TEST_F(LevelSelection, UpdatingALevelWithoutAButtonChangesNothing) {
    Open();
    const auto looks = [&] {
        std::vector<bool> shown;
        for (int32_t level = 2; level <= 9; ++level)
            shown.push_back(LockShown(level));
        return shown;
    };
    const std::vector<bool> before = looks();
    for (int32_t level : {1, 10, -5})
        wnd->UpdateLevelUI(level);
    EXPECT_EQ(looks(), before);
    wnd->levelBtnList[1]->interactable = false;
    wnd->UpdateLevelUI(3);
    EXPECT_FALSE(LockShown(3));
    EXPECT_TRUE(UnlockShown(3));
    EXPECT_TRUE(wnd->levelBtnList[1]->interactable);
    EXPECT_FALSE(wnd->levelUnlockManager->IsLevelUnlocked(3));  // the look only
}

// Too short lists are tolerated: levels without an image or a label keep what they have.
TEST_F(LevelSelection, ShortImageAndLabelListsAreTolerated) {
    SelectedLevelWnd& window = Open();
    window.lockImages.resize(2);
    window.unlockImages.clear();
    window.levelTexts.resize(1);
    window.levelTexts[0] = nullptr;
    window.InitializeLevelUI();
    window.UpdateLevelUI(3);
    window.UpdateLevelUI(9);
    EXPECT_FALSE(window.lockImages[1]->Node().ActiveSelf());
}

// A script may call the window's methods by name before the window was ever shown (and initialised).
TEST_F(LevelSelection, AMethodCalledBeforeTheWindowWasInitialisedStillActs) {
    auto* source = dynamic_cast<SceneNode*>(engine.Resources().Load("UI/Wnds/SelectedLevelWnd"));
    ASSERT_NE(source, nullptr);
    const Ref<SceneNode> copy(Instantiate(*source));
    auto* window = copy->GetComponent<SelectedLevelWnd>();
    ASSERT_EQ(window->levelUnlockManager, nullptr);
    window->OnLevelButtonClick(3);
    EXPECT_EQ(log.Lines(LogLevel::Warning), (Lines{"广告管理器未初始化，无法显示广告"}));
    window->UpdateLevelUI(3);
    EXPECT_FALSE(window->lockImages[1]->Node().ActiveSelf());
}

// An advertisement that completes after its window is gone (a scene switch) still unlocks, in the store and
// in the window shown by then, so a later save of that window's set keeps it.
TEST_F(LevelSelection, AnUnlockThatCompletesAfterTheWindowIsGoneIsKept) {
    Open();
    AdMgr& ads = AdMgr::Install();
    Click(7);
    ASSERT_TRUE(ads.IsShowingReward());
    SceneNode* first = &wnd->Node();
    Destroy(first->Parent());
    Frame();
    EXPECT_FALSE(wnd);
    SelectedLevelWnd& second = Open();
    UntilAdEnds();
    Frames(2);
    EXPECT_TRUE(second.levelUnlockManager->IsLevelUnlocked(7));
    EXPECT_FALSE(LockShown(7));
    second.levelUnlockManager->UnlockLevel(3);
    EXPECT_EQ(LevelUnlockManager().UnlockedLevels(), (Levels{2, 3, 7}));
}

}  // namespace
}  // namespace tumble
