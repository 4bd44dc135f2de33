#pragma once

#include "input/momentary_btn.h"
#include "platform/core/ref.h"

namespace tumble {

class SceneNode;

// The slow-motion button. It is locked until the player has watched a rewarded advertisement: while
// locked, a touch sets no flag and asks the advertising layer for one; when the reward is granted the
// button unlocks (for the rest of its life; the unlock is not stored) and its overlay `mask` is hidden.
// Unlocked, it is a momentary button like JumpBtn.
class SlowBtn : public MomentaryBtn<SlowBtn> {
public:
    bool canUse = false;
    Ref<SceneNode> mask;  // hidden when the button unlocks

    static inline Event<> OnBtnPressed;  // raised every frame while held
    static Event<>& PressedEvent() { return OnBtnPressed; }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;

private:
    void Unlock();
};

}  // namespace tumble
