#pragma once

#include "arena/fighter_driver.h"

namespace tumble {

class ActionInputHandler;

// The arena hero, driven by the player's input through the action map: move walks, jump jumps from the
// ground, dash bursts ahead, attack swings the primary weapon (pressing again continues its combo) and block
// raises the secondary weapon for as long as it is held.
class HeroDriver : public FighterDriver {
public:
    float jumpVelocity = 9.0f;
    float dashSpeed = 12.0f;
    float dashTime = 0.15f;  // seconds

    ActionInputHandler* Input() const { return input_.get(); }
    State* HomeState() override;
    bool AttackHeld(int32_t slot, float heldFor) override;

protected:
    void OnStart() override;

private:
    TUMBLE_REGISTERED(HeroDriver);

    Ref<ActionInputHandler> input_;
};

// On the ground or in the air under the player's control.
class HeroControlState : public State {
public:
    void OnUpdate() override;
    Ref<HeroDriver> hero;
};

// A short burst in the facing direction.
class HeroDashState : public State {
public:
    void OnUpdate() override;
    Ref<HeroDriver> hero;
};

}  // namespace tumble
