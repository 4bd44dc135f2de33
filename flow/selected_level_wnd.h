#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "flow/level_unlock_manager.h"
#include "platform/content/registration_fwd.h"
#include "platform/core/ref.h"
#include "ui/ui_window_entity.h"

namespace tumble {

class Button;
class Image;
class Text;

// The level selection: button i stands for level i + 2 (Level1 is 2). An unlocked level costs one stamina
// and loads (see LevelStart); a locked one plays a rewarded advertisement at once, and only a completed one
// unlocks it, without starting it. The image and label lists may be shorter than the button list.
class SelectedLevelWnd : public UIWindowEntity {
public:
    std::vector<Ref<Button>> levelBtnList;
    std::vector<Ref<Image>> lockImages;                      // shown while its level is locked
    std::vector<Ref<Image>> unlockImages;                    // shown once its level is unlocked
    std::vector<Ref<Text>> levelTexts;                       // "关卡 N"
    std::unique_ptr<LevelUnlockManager> levelUnlockManager;  // made, and loaded, by OnInit

    // Makes the manager, shows each level's state and attaches the buttons' click handlers (once: the
    // group's registration runs OnInit a second time).
    void OnInit() override;
    void InitializeLevelUI();
    void OnLevelButtonClick(int32_t levelIndex);
    void ShowUnlockOptions(int32_t levelIndex);
    void ShowAdUnlockDialog(int32_t levelIndex);  // logs the offer, then UnlockLevelWithAd at once
    void UnlockLevelWithAd(int32_t levelIndex);
    void UpdateLevelUI(int32_t levelIndex);  // the unlocked look; a level without a button changes nothing
    void ShowUnlockSuccessMessage(int32_t levelIndex);

private:
    TUMBLE_REGISTERED(SelectedLevelWnd);
    LevelUnlockManager& Unlocks();  // the manager, made on first use when a method runs before OnInit
    bool clicksAttached_ = false;
};

}  // namespace tumble
