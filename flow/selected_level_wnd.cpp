/*
 * Shows which levels are unlocked and turns clicks into a level start or an unlock by
 * advertisement. OnInit makes the unlock manager, paints each entry from it and attaches the click
 * handlers. A completed advertisement records the unlock first and then repaints just that entry.
 * The lists are addressed by position from 0, while methods taking levelIndex expect a scenario
 * value; kFirstLevel converts between the two.
 */
#include "flow/selected_level_wnd.h"

#include <fmt/format.h>

#include "flow/level_start.h"
#include "flow/scenario_mgr.h"
#include "platform/content/registration.h"
#include "platform/log/log.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/ui_mgr.h"

namespace tumble {

TUMBLE_REGISTER(SelectedLevelWnd) {
    t.Base<UIWindowEntity>()
        .Field("levelBtnList", &SelectedLevelWnd::levelBtnList)
        .Field("lockImages", &SelectedLevelWnd::lockImages)
        .Field("unlockImages", &SelectedLevelWnd::unlockImages)
        .Field("levelTexts", &SelectedLevelWnd::levelTexts)
        .Method("OnLevelButtonClick", &SelectedLevelWnd::OnLevelButtonClick)
        .Method("UnlockLevelWithAd", &SelectedLevelWnd::UnlockLevelWithAd)
        .Method("UpdateLevelUI", &SelectedLevelWnd::UpdateLevelUI);
}

namespace {

constexpr int32_t kFirstLevel = static_cast<int32_t>(ScenarioEnum::Level1);

// The entry of a per-level list, or null when the list is too short or the entry unset.
template <typename T>
T* Entry(const std::vector<Ref<T>>& list, int32_t i) {
    // The range is tested before the subscript, so lists of different lengths can share one
    // position.
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].get() : nullptr;
}

template <typename T>
void SetShown(const std::vector<Ref<T>>& list, int32_t i, bool shown) {
    if (T* widget = Entry(list, i)) widget->Node().SetActive(shown);
}

}  // namespace

void SelectedLevelWnd::OnInit() {
    UIWindowEntity::OnInit();
    // A repeated OnInit replaces the manager, and the entries are then painted again from the new
    // one.
    levelUnlockManager = std::make_unique<LevelUnlockManager>();
    InitializeLevelUI();
    // Without this check the second OnInit would add a second listener, and one click would run
    // OnLevelButtonClick twice.
    if (clicksAttached_) return;
    clicksAttached_ = true;
    for (size_t i = 0; i < levelBtnList.size(); ++i) {
        Button* button = levelBtnList[i].get();
        if (!button) continue;
        // Taken from the position, so an unset button does not shift the others: with entry 1
        // missing, entry 2 still stands for level 4.
        const int32_t level = static_cast<int32_t>(i) + kFirstLevel;
        // Captures the level by value and the window by Ref, so a click that arrives after the
        // window is destroyed does nothing.
        button->onClick.AddListener([self = Ref<SelectedLevelWnd>(this), level] {
            if (self) self->OnLevelButtonClick(level);
        });
    }
}

LevelUnlockManager& SelectedLevelWnd::Unlocks() {
    if (!levelUnlockManager) levelUnlockManager = std::make_unique<LevelUnlockManager>();
    return *levelUnlockManager;
}

void SelectedLevelWnd::InitializeLevelUI() {
    for (size_t i = 0; i < levelBtnList.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        const int32_t level = index + kFirstLevel;
        const bool unlocked = Unlocks().IsLevelUnlocked(level);
        SetShown(lockImages, index, !unlocked);
        SetShown(unlockImages, index, unlocked);
        if (Text* label = Entry(levelTexts, index)) label->text = fmt::format("关卡 {}", level);
    }
}

void SelectedLevelWnd::OnLevelButtonClick(int32_t levelIndex) {
    // Asks the manager and not the images, so a level unlocked since the last repaint counts at
    // once.
    if (!Unlocks().IsLevelUnlocked(levelIndex)) {
        ShowAdUnlockDialog(levelIndex);
        return;
    }
    // When the start is refused, the log line is left out too.
    if (!LevelStart::TryStart(static_cast<ScenarioEnum>(levelIndex))) return;
    Log::Info(fmt::format("选择并加载关卡: {}", levelIndex));
}

void SelectedLevelWnd::ShowUnlockOptions(int32_t levelIndex) {
    ShowAdUnlockDialog(levelIndex);
}

void SelectedLevelWnd::ShowAdUnlockDialog(int32_t levelIndex) {
    Log::Info(fmt::format("关卡 {} 未解锁，是否观看广告解锁？", levelIndex));
    UnlockLevelWithAd(levelIndex);
}

void SelectedLevelWnd::UnlockLevelWithAd(int32_t levelIndex) {
    AdMgr* ads = AdMgr::Instance();
    if (!ads) {
        Log::Warning("广告管理器未初始化，无法显示广告");
        return;
    }
    // The reward is the player's even when this window is gone by the time the advertisement completes (a
    // scene switch): the unlock then goes to the window shown now, or straight to the store, so no window's
    // set misses it and a later save of that set cannot drop it.
    ads->ShowReward([self = Ref<SelectedLevelWnd>(this), levelIndex] {
        Ref<SelectedLevelWnd> wnd = self ? self : Ref<SelectedLevelWnd>(UIMgr::GetWindow<SelectedLevelWnd>());
        if (!wnd) {
            LevelUnlockManager().UnlockLevel(levelIndex);
            Log::Info(fmt::format("通过广告解锁关卡: {}", levelIndex));
            return;
        }
        // Goes through Unlocks() because the window found by UIMgr may not have a manager yet.
        wnd->Unlocks().UnlockLevel(levelIndex);
        Log::Info(fmt::format("通过广告解锁关卡: {}", levelIndex));
        wnd->UpdateLevelUI(levelIndex);
        // Switching the image nodes on and off can run hooks that destroy the window, hence the
        // second check.
        if (wnd) wnd->ShowUnlockSuccessMessage(levelIndex);
    });
}

void SelectedLevelWnd::UpdateLevelUI(int32_t levelIndex) {
    // Back from scenario value to position: level 5 gives 3, while Menu (1) gives -1 and is turned
    // away below.
    const int32_t i = levelIndex - kFirstLevel;
    if (i < 0 || static_cast<size_t>(i) >= levelBtnList.size()) return;
    SetShown(lockImages, i, false);
    SetShown(unlockImages, i, true);
    // InitializeLevelUI leaves interactable alone, so a button that content made inactive becomes
    // clickable only here.
    if (Button* button = Entry(levelBtnList, i)) button->interactable = true;
}

void SelectedLevelWnd::ShowUnlockSuccessMessage(int32_t levelIndex) {
    Log::Info(fmt::format("关卡 {} 解锁成功！", levelIndex));
}

}  // namespace tumble
