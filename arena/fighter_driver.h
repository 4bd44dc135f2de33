#pragma once

#include <cstdint>

#include "entities/entity.h"
#include "entities/fsm.h"
#include "platform/content/registration_fwd.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class Movement;
class Weapon;

// The arena's demo fighters: small drivers of our own that run an entity and its weapons on the state
// machine, so the weapons framework can be watched at work. The base holds what every fighter does: walk,
// face, swing one weapon from OnEnter to the end of its animation, and stop when its entity dies. The
// derived drivers choose what to do (HeroDriver from the input, ChaseDriver from a seeded behaviour).
class FighterDriver : public Component {
public:
    float moveSpeed = 4.0f;  // units per second on the ground

    FSM& Machine() { return fsm_; }
    tumble::Entity* Entity() const { return entity_.get(); }
    // The weapon in the entity's slot, or null.
    Weapon* WeaponAt(int32_t slot) const;
    bool IsDead() const;

    // Walks at moveSpeed times `direction` (-1..1) and faces the way it goes.
    void Walk(float direction);
    void Stop();

    // The state the driver goes back to after an attack, a dash and so on.
    virtual State* HomeState() = 0;
    // Whether the attack's input is still held this frame (the weapon's hold and charge read it).
    virtual bool AttackHeld(int32_t slot, float heldFor) = 0;
    // Called when an attack's weapon finished its animation and was left.
    virtual void OnAttackDone(int32_t /*slot*/) {}

protected:
    void OnStart() override;
    void OnFrame() override;
    // A driver destroyed mid-attack takes its attack state's handler off the weapon's relay, which may
    // outlive it.
    void OnDestroyed() override;

private:
    TUMBLE_REGISTERED(FighterDriver);

    FSM fsm_;
    Ref<tumble::Entity> entity_;
    Ref<Movement> movement_;
};

// Swings one weapon: OnEnter, the input as the driver holds it, OnExit when the weapon's animation finishes
// (or its entity dies), then back to the driver's home state.
class FighterAttackState : public State {
public:
    void Begin(FighterDriver& driver, int32_t slot);
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;
    int32_t Slot() const { return slot_; }
    // Stops hearing the weapon's finish.
    void Unhook();

private:
    void OnFinished() { finished_ = true; }

    Ref<FighterDriver> driver_;
    Ref<Weapon> weapon_;
    int32_t slot_ = 0;
    bool finished_ = false;
    bool held_ = false;
};

// Where a dead fighter stays: nothing moves it any more.
class FighterDeadState : public State {};

}  // namespace tumble
