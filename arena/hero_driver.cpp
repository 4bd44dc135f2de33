/*
 * Turns the player's input into walking, jumping, dashing and attacks. The control state is home:
 * an update walks, then tries jump, dash and the attack slots in that order, and a dash or attack
 * switches state and ends the update. The dash returns by its timer, the attack through the base
 * class, which asks AttackHeld whether the input is still down.
 */
#include "arena/hero_driver.h"

#include "entities/core.h"
#include "entities/entity.h"
#include "entities/movement.h"
#include "input/action_input_handler.h"
#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(HeroDriver) {
    t.Base<FighterDriver>()
        .Field("jumpVelocity", &HeroDriver::jumpVelocity)
        .Field("dashSpeed", &HeroDriver::dashSpeed)
        .Field("dashTime", &HeroDriver::dashTime);
}

void HeroDriver::OnStart() {
    input_ = GetComponent<ActionInputHandler>();
    Machine().GetState<HeroControlState>()->hero = this;
    Machine().GetState<HeroDashState>()->hero = this;
    // Last, since it enters the control state, whose hero must be set by then.
    FighterDriver::OnStart();
}

State* HeroDriver::HomeState() {
    return Machine().GetState<HeroControlState>();
}

bool HeroDriver::AttackHeld(int32_t slot, float /*heldFor*/) {
    if (!input_) return false;
    const std::vector<bool>& hold = input_->AttackInputsHold();
    // A negative slot turns into a huge size_t and fails the bound, so it reads as not held.
    return static_cast<size_t>(slot) < hold.size() && hold[static_cast<size_t>(slot)];
}

namespace {

Movement* MovementOf(const FighterDriver& driver) {
    const tumble::Core* core = driver.Entity() ? driver.Entity()->Core() : nullptr;
    return core ? core->GetCoreComponent<Movement>() : nullptr;
}

}  // namespace

void HeroControlState::OnUpdate() {
    ActionInputHandler* input = hero ? hero->Input() : nullptr;
    if (!input) return;
    hero->Walk(static_cast<float>(ActionInputHandler::XInput()));
    // A jump does not end the update, so a dash or attack can start in the same frame.
    if (input->JumpInput()) {
        input->UseJumpInput();
        if (Movement* m = MovementOf(*hero)) m->SetVelocityY(hero->jumpVelocity);
    }
    if (input->DashInput()) {
        input->UseDashInput();
        curFSM->SwitchState<HeroDashState>();
        return;
    }
    std::vector<bool>& attacks = input->AttackInputs();
    for (int32_t slot = 0; slot < kCombatInputCount && static_cast<size_t>(slot) < attacks.size(); ++slot) {
        // The lowest pressed slot with a weapon wins; a press on an empty slot is skipped without
        // being used.
        if (!attacks[static_cast<size_t>(slot)] || !hero->WeaponAt(slot)) continue;
        input->UseAttackInput(static_cast<CombatInputs>(slot));
        auto* attack = curFSM->GetState<FighterAttackState>();
        attack->Begin(*hero, slot);
        curFSM->SwitchState(attack);
        return;
    }
}

void HeroDashState::OnUpdate() {
    if (!hero || !hero->Entity()) return;
    // Set again on each update: facing left at dashSpeed 12 gives -12, about 1.8 units over 0.15
    // seconds.
    if (Movement* m = MovementOf(*hero))
        m->SetVelocityX(hero->dashSpeed * static_cast<float>(hero->Entity()->FacingDirection()));
    if (curFSM->CurStateTimer() >= hero->dashTime) curFSM->SwitchState(hero->HomeState());
}

}  // namespace tumble
