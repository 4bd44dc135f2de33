/*
 * Flips a two-state switch and tells observers, wired content and the animator about it. Toggle
 * changes the state first, then raises the events, plays the animation and starts
 * WaitForAnimation, which holds isAnimating until the next toggle may come.
 */
#include "player/switch.h"

#include "platform/animation/animator.h"
#include "platform/content/registration.h"
#include "platform/core/static_state.h"
#include "platform/engine/time.h"

namespace tumble {

// The event is static and outlives each switch, so its handlers are dropped with the other static
// state.
TUMBLE_STATIC_RESET {
    Switch::OnAnyToggled.Clear();
}

TUMBLE_REGISTER(Switch) {
    t.Base<Highlightable>()
        .Field("switchMode", &Switch::switchMode)
        .Field("isOn", &Switch::isOn)
        .Field("onSwitchOn", &Switch::onSwitchOn)
        .Field("onSwitchOff", &Switch::onSwitchOff)
        .Field("onSwitchStateChanged", &Switch::onSwitchStateChanged)
        .Method("Toggle", &Switch::Toggle)
        .Method("ResetSwitch", &Switch::ResetSwitch)
        .Method("Highlight", &Switch::Highlight);
}

void Switch::OnStart() {
    Highlightable::OnStart();
    // hasTriggered is not set here, so a OneWay switch that starts on can still be toggled once.
    if (!isOn) return;
    const Ref<Switch> self(this);
    onSwitchOn.Invoke();
    if (!self) return;
    if (Animator* animator = anim.get()) animator->Play("SwitchOn");
}

void Switch::OnDisable() {
    isAnimating = false;
    Highlightable::OnDisable();
}

void Switch::Toggle() {
    if ((switchMode == SwitchMode::OneWay && hasTriggered) || isAnimating) return;
    const Ref<Switch> self(this);
    const bool wasOn = isOn;
    // The state is complete before any handler runs, so a handler that calls Toggle again is
    // refused by isAnimating.
    hasTriggered = true;
    isOn = !isOn;
    isAnimating = true;
    // Chosen from wasOn, as handlers may change isOn before the animation is played.
    const char* state = wasOn ? "SwitchOff" : "SwitchOn";
    OnAnyToggled.Invoke(*this);
    // Handlers may destroy this switch, so self is tested after each round of them before a member
    // is used.
    if (!self) return;
    (wasOn ? onSwitchOff : onSwitchOn).Invoke();
    if (!self) return;
    if (Animator* animator = anim.get()) {
        animator->Play(state);
        StartTask(WaitForAnimation(state));
        if (!self) return;
    } else {
        isAnimating = false;  // toggled before its first frame: no animation to wait for
    }
    onSwitchStateChanged.Invoke(isOn);
}

void Switch::ResetSwitch() {
    isOn = false;
    hasTriggered = false;
    isAnimating = false;
    if (Animator* animator = anim.get()) animator->Play("SwitchOff");
}

Task Switch::WaitForAnimation(std::string stateName) {
    float timer = 0;
    while (true) {
        const Animator* animator = anim.get();
        // The wait also ends if the animator is gone. The time limit frees a switch whose state
        // never changes: at 0.02 seconds a frame, after about 150 frames.
        if (!animator || !animator->IsCurrentState(stateName) || timer >= kMaxAnimationWait) break;
        timer += Time::deltaTime();
        co_await NextFrame{};
    }
    isAnimating = false;
}

}  // namespace tumble
