#pragma once

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "weapons/weapon_attack_phases.h"

namespace tumble {

// Sits next to a weapon's animator: the weapon's clips call its triggers by name, and each trigger raises
// its event for the weapon components (when it has subscribers; otherwise it does nothing).
class WeaponAnimationEventHandler : public Component {
public:
    Event<> OnFinish;
    Event<> OnStartMovement;
    Event<> OnStopMovement;
    Event<> OnAttackAction;
    Event<> OnEnableFlip;
    Event<> OnDisableFlip;
    Event<> OnEnableOptionalSprite;
    Event<> OnDisableOptionalSprite;
    Event<> OnMinHold;
    Event<> OnEnableInterrupt;
    Event<WeaponAttackPhases> OnEnterAttackPhase;

    void AnimationFinishTrigger();
    void StartMovementTrigger();
    void StopMovementTrigger();
    void AttackActionTrigger();
    void EnableFlipTrigger();
    void DisableFlipTrigger();
    void EnableOptionalSpriteTrigger();
    void DisableOptionalSpriteTrigger();
    void MinHoldTrigger();
    void EnableInterruptTrigger();
    void EnterAttackPhaseTrigger(WeaponAttackPhases phase);
};

}  // namespace tumble
