/*
 * Turns button changes and the animation's min-hold event into the Animator's Hold flag. Both
 * handlers store their part of the state and then call SetParams, which decides whether the flag
 * is written. Entering an attack clears the min-hold mark but writes nothing, so the flag changes
 * only on a button change or at the min-hold point.
 */
#include "weapons/weapon_input_hold.h"

#include "platform/animation/animator.h"
#include "platform/content/registration.h"
#include "weapons/weapon_anim_parameters.h"
#include "weapons/weapon_animation_event_handler.h"

namespace tumble {

TUMBLE_REGISTER(WeaponInputHoldData) {
    t.Base<WeaponComponentData>();
}

WeaponInputHoldData::WeaponInputHoldData()
    : WeaponComponentData("WeaponInputHoldData", {&TypeRegistry::Of<WeaponInputHold>()}) {}

TUMBLE_REGISTER(WeaponInputHold) {
    t.Base<WeaponComponent>();
}

namespace {

// Used for both subscribing and unsubscribing, so OnDisable names the same object and method that
// OnEnable bound.
Delegate<void(bool)> InputHandler(WeaponInputHold* self) {
    return Delegate<void(bool)>::Bind<&WeaponInputHold::HandleInputChange>(self);
}
Delegate<void()> EnterHandler(WeaponInputHold* self) {
    return Delegate<void()>::Bind<&WeaponInputHold::Enter>(self);
}
Delegate<void()> MinHoldHandler(WeaponInputHold* self) {
    return Delegate<void()>::Bind<&WeaponInputHold::MinHoldPassed>(self);
}

// Hashed once, on the first call, and reused by every later write.
int32_t HoldId() {
    static const int32_t id = Animator::StringToHash(EnumName(WeaponBoolAnimParameters::Hold));
    return id;
}

}  // namespace

void WeaponInputHold::OnEnable() {
    WeaponComponentOf::OnEnable();
    if (!Initialised()) return;
    Subscribe(weapon->OnInputChangeEvent, InputHandler(this));
    Subscribe(weapon->OnEnterEvent, EnterHandler(this));
    if (WeaponAnimationEventHandler* relay = eventHandler.get())
        Subscribe(relay->OnMinHold, MinHoldHandler(this));
}

void WeaponInputHold::OnDisable() {
    WeaponComponentOf::OnDisable();
    if (tumble::Weapon* w = weapon.get()) {
        Unsubscribe(w->OnInputChangeEvent, InputHandler(this));
        Unsubscribe(w->OnEnterEvent, EnterHandler(this));
    }
    if (WeaponAnimationEventHandler* relay = eventHandler.get())
        Unsubscribe(relay->OnMinHold, MinHoldHandler(this));
}

void WeaponInputHold::HandleInputChange(bool value) {
    input = value;
    SetParams();
}

void WeaponInputHold::Enter() {
    minHoldPassed = false;
}

void WeaponInputHold::MinHoldPassed() {
    minHoldPassed = true;
    SetParams();
}

void WeaponInputHold::SetParams() {
    // An early release leaves Hold true but has already stored input as false, so MinHoldPassed
    // can write it later. Press, release, min-hold point gives true, no write, false.
    if (!input && !minHoldPassed) return;
    if (Animator* a = weapon ? weapon->Anim() : nullptr) a->SetBool(HoldId(), input);
}

}  // namespace tumble
