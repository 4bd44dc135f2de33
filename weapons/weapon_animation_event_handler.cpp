/*
 * Relays calls from the weapon's animation to the components that listen. Each trigger is
 * registered by name and raises one event, and the class decides nothing itself: what an animation
 * event does depends on who has subscribed, such as the hit box on attack actions.
 */
#include "weapons/weapon_animation_event_handler.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(WeaponAnimationEventHandler) {
    t.Base<Component>()
        .Method("AnimationFinishTrigger", &WeaponAnimationEventHandler::AnimationFinishTrigger)
        .Method("StartMovementTrigger", &WeaponAnimationEventHandler::StartMovementTrigger)
        .Method("StopMovementTrigger", &WeaponAnimationEventHandler::StopMovementTrigger)
        .Method("AttackActionTrigger", &WeaponAnimationEventHandler::AttackActionTrigger)
        .Method("EnableFlipTrigger", &WeaponAnimationEventHandler::EnableFlipTrigger)
        .Method("DisableFlipTrigger", &WeaponAnimationEventHandler::DisableFlipTrigger)
        .Method("EnableOptionalSpriteTrigger", &WeaponAnimationEventHandler::EnableOptionalSpriteTrigger)
        .Method("DisableOptionalSpriteTrigger", &WeaponAnimationEventHandler::DisableOptionalSpriteTrigger)
        .Method("MinHoldTrigger", &WeaponAnimationEventHandler::MinHoldTrigger)
        .Method("EnableInterruptTrigger", &WeaponAnimationEventHandler::EnableInterruptTrigger)
        .Method("EnterAttackPhaseTrigger", &WeaponAnimationEventHandler::EnterAttackPhaseTrigger);
}

namespace {

// Leaves the event alone when nobody listens, which is normal for a weapon whose components use
// only some of the triggers.
void RaiseIfHeard(const Event<>& event) {
    if (!event.Empty()) event.Invoke();
}

}  // namespace

// Weapon::OnStart adds the weapon's exit handlers to OnFinish, so this calls them directly,
// without going through Weapon::OnExit.
void WeaponAnimationEventHandler::AnimationFinishTrigger() {
    RaiseIfHeard(OnFinish);
}
void WeaponAnimationEventHandler::StartMovementTrigger() {
    RaiseIfHeard(OnStartMovement);
}
void WeaponAnimationEventHandler::StopMovementTrigger() {
    RaiseIfHeard(OnStopMovement);
}
// WeaponActionHitbox runs its box query from this event, so the moment of the call decides where
// the weapon is when it hits.
void WeaponAnimationEventHandler::AttackActionTrigger() {
    RaiseIfHeard(OnAttackAction);
}
void WeaponAnimationEventHandler::EnableFlipTrigger() {
    RaiseIfHeard(OnEnableFlip);
}
void WeaponAnimationEventHandler::DisableFlipTrigger() {
    RaiseIfHeard(OnDisableFlip);
}
void WeaponAnimationEventHandler::EnableOptionalSpriteTrigger() {
    RaiseIfHeard(OnEnableOptionalSprite);
}
void WeaponAnimationEventHandler::DisableOptionalSpriteTrigger() {
    RaiseIfHeard(OnDisableOptionalSprite);
}
void WeaponAnimationEventHandler::MinHoldTrigger() {
    RaiseIfHeard(OnMinHold);
}
void WeaponAnimationEventHandler::EnableInterruptTrigger() {
    RaiseIfHeard(OnEnableInterrupt);
}
// Tests for listeners itself because RaiseIfHeard takes only events without an argument, and this
// one passes the phase on.
void WeaponAnimationEventHandler::EnterAttackPhaseTrigger(WeaponAttackPhases phase) {
    if (!OnEnterAttackPhase.Empty()) OnEnterAttackPhase.Invoke(phase);
}

}  // namespace tumble
