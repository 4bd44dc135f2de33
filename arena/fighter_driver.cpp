/*
 * Runs an entity through a state machine stepped once a frame and swings its weapons from there. A
 * derived driver names a slot with Begin and switches to the attack state, which enters the
 * weapon, feeds it the input the driver reports and waits for its finish event. Leaving that state
 * exits the weapon, then tells the driver. Death is checked before the machine is stepped, so it
 * can interrupt an attack.
 */
#include "arena/fighter_driver.h"

#include <cmath>

#include "entities/core.h"
#include "entities/death.h"
#include "entities/entity.h"
#include "entities/movement.h"
#include "platform/content/registration.h"
#include "platform/engine/time.h"
#include "weapons/weapon.h"
#include "weapons/weapon_animation_event_handler.h"

namespace tumble {

TUMBLE_REGISTER(FighterDriver) {
    t.Base<Component>().Field("moveSpeed", &FighterDriver::moveSpeed);
}

void FighterDriver::OnStart() {
    Component::OnStart();
    entity_ = GetComponent<tumble::Entity>();
    fsm_.SetOwner(entity_.get());
    if (entity_ && entity_->Core()) movement_ = entity_->Core()->GetCoreComponent<Movement>();
    fsm_.SwitchState(HomeState());
}

void FighterDriver::OnFrame() {
    const Ref<FighterDriver> self(this);
    // The type check keeps a dead fighter from entering the state again; leaving an attack here
    // runs weapon code, so the driver itself is checked afterwards.
    if (IsDead() && !dynamic_cast<FighterDeadState*>(fsm_.CurState())) {
        Stop();
        fsm_.SwitchState<FighterDeadState>();
        if (!self) return;
    }
    fsm_.OnUpdate(Time::deltaTime());
}

void FighterDriver::OnDestroyed() {
    // This removes the handler without running the weapon's OnExit or OnAttackDone.
    if (auto* attack = dynamic_cast<FighterAttackState*>(fsm_.CurState())) attack->Unhook();
    Component::OnDestroyed();
}

Weapon* FighterDriver::WeaponAt(int32_t slot) const {
    if (!entity_ || slot < 0 || static_cast<size_t>(slot) >= entity_->WeaponArr().size()) return nullptr;
    return dynamic_cast<Weapon*>(entity_->WeaponArr()[static_cast<size_t>(slot)].get());
}

bool FighterDriver::IsDead() const {
    const tumble::Core* core = entity_ ? entity_->Core() : nullptr;
    const Death* death = core ? core->GetCoreComponent<Death>() : nullptr;
    return death && death->IsDeath();
}

void FighterDriver::Walk(float direction) {
    if (!movement_ || !entity_) return;
    const int32_t facing = direction > 0.01f ? 1 : direction < -0.01f ? -1 : 0;
    entity_->CheckIfShouldFlip(facing);
    // At moveSpeed 4, a direction of -0.5 gives a velocity of -2.
    movement_->SetVelocityX(moveSpeed * direction);
}

void FighterDriver::Stop() {
    if (movement_) movement_->SetVelocityX(0);
}

void FighterAttackState::Begin(FighterDriver& driver, int32_t slot) {
    driver_ = &driver;
    slot_ = slot;
}

// Begin must have set the driver and slot. Without a weapon nothing is hooked, and the next update
// goes home.
void FighterAttackState::OnEnter() {
    finished_ = false;
    held_ = false;
    weapon_ = driver_ ? driver_->WeaponAt(slot_) : nullptr;
    if (!weapon_) return;
    // Hooked before the weapon enters, so a finish raised during its OnEnter still counts.
    if (WeaponAnimationEventHandler* relay = weapon_->AnimEventHandler())
        relay->OnFinish.Add(Delegate<void()>::Bind<&FighterAttackState::OnFinished>(this));
    driver_->Stop();
    // The input goes in first: a weapon that holds or charges reads it as it enters.
    held_ = driver_->AttackHeld(slot_, 0);
    weapon_->SetInput(held_);
    const Ref<Weapon> weapon = weapon_;
    weapon->OnEnter();
}

// The weapon and the driver are held by Ref: a hit may kill and recycle either fighter mid-frame.
void FighterAttackState::OnUpdate() {
    // The finish event only sets a flag, so the state changes here and not inside the weapon's
    // callback.
    if (!driver_ || !weapon_ || finished_ || driver_->IsDead()) {
        if (driver_)
            curFSM->SwitchState(driver_->IsDead() ? curFSM->GetState<FighterDeadState>()
                                                  : driver_->HomeState());
        return;
    }
    const bool held = driver_->AttackHeld(slot_, curFSM->CurStateTimer());
    // Passes on changes alone: input held for half a second sends true on entry and false once
    // later.
    if (held != held_) {
        held_ = held;
        weapon_->SetInput(held);
    }
}

void FighterAttackState::Unhook() {
    if (Weapon* weapon = weapon_.get())
        if (WeaponAnimationEventHandler* relay = weapon->AnimEventHandler())
            relay->OnFinish.Remove(Delegate<void()>::Bind<&FighterAttackState::OnFinished>(this));
}

void FighterAttackState::OnExit() {
    if (!weapon_) return;
    Unhook();
    const Ref<Weapon> weapon = weapon_;
    // Cleared before the call, so an exit reached again from the weapon's own OnExit returns at
    // once.
    weapon_ = nullptr;
    weapon->OnExit();
    if (driver_) driver_->OnAttackDone(slot_);
}

}  // namespace tumble
