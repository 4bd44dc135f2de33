/*
 * Registers the on-screen button components and their static resets, and handles the pointer for
 * InteractBtn and SlowBtn. A SlowBtn pressed while locked asks for a reward ad; the reward calls
 * Unlock, after which presses and releases go to the shared MomentaryBtn handling.
 */
#include "input/attack_btn.h"
#include "input/interact_btn.h"
#include "input/jump_btn.h"
#include "input/matey_jump_btn.h"
#include "input/slow_btn.h"
#include "input/ti_btn.h"
#include "platform/content/registration.h"
#include "platform/core/static_state.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/button.h"

namespace tumble {

// Registered from here as well as at construction: tests and pollers may set a class's flags before any
// button of it exists.
[[maybe_unused]] static const bool buttonResetsRegistered =
    detail::RegisterStaticReset(&JumpBtn::ResetClassState) &&
    detail::RegisterStaticReset(&AttackBtn::ResetClassState) &&
    detail::RegisterStaticReset(&MateyJumpBtn::ResetClassState) &&
    detail::RegisterStaticReset(&TiBtn::ResetClassState) &&
    detail::RegisterStaticReset(&SlowBtn::ResetClassState);

// Clearing the event as well as the flag keeps listeners from before a reset from being called
// after it.
TUMBLE_STATIC_RESET {
    InteractBtn::SetIsPressed(false);
    InteractBtn::OnInteractBtnPressed.Clear();
}

TUMBLE_REGISTER(JumpBtn) {
    t.Base<Component>();
}
TUMBLE_REGISTER(AttackBtn) {
    t.Base<Component>();
}
TUMBLE_REGISTER(MateyJumpBtn) {
    t.Base<Component>();
}
TUMBLE_REGISTER(TiBtn) {
    t.Base<Component>();
}
TUMBLE_REGISTER(SlowBtn) {
    t.Base<Component>().Field("canUse", &SlowBtn::canUse).Field("mask", &SlowBtn::mask);
}
TUMBLE_REGISTER(InteractBtn) {
    t.Base<Component>().Field("interactButton", &InteractBtn::interactButton);
}

void InteractBtn::SetVisible(bool visible) {
    if (Button* button = interactButton.get()) button->interactable = visible;
}

void InteractBtn::OnPointerDown(const PointerEventData&) {
    // Set before the event is raised, so a listener that reads the flag already sees the button
    // pressed.
    isPressed = true;
    if (!OnInteractBtnPressed.Empty()) OnInteractBtnPressed.Invoke();
}

void InteractBtn::OnPointerUp(const PointerEventData&) {
    isPressed = false;
}

void SlowBtn::OnPointerDown(const PointerEventData& eventData) {
    if (canUse) {
        MomentaryBtn<SlowBtn>::OnPointerDown(eventData);
        return;
    }
    // The reward may come frames later, when this button may be gone.
    Ref<SlowBtn> self(this);
    AdMgr::Install().ShowReward([self] {
        if (SlowBtn* button = self.get()) button->Unlock();
    });
}

void SlowBtn::OnPointerUp(const PointerEventData& eventData) {
    // The release of a locked press is dropped because its press never reached the base either.
    if (canUse) MomentaryBtn<SlowBtn>::OnPointerUp(eventData);
}

void SlowBtn::Unlock() {
    // The overlay is optional: with no mask the button is unlocked all the same.
    canUse = true;
    if (SceneNode* overlay = mask.get()) overlay->SetActive(false);
}

}  // namespace tumble
