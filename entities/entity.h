#pragma once

#include <cstdint>
#include <vector>

#include "entities/entity_data.h"
#include "entities/entity_data_so.h"
#include "entities/entity_weapon.h"
#include "entities/state_enum.h"
#include "entities/team_id.h"
#include "platform/content/registration_fwd.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class Animator;
class Core;
class EntityAnimationEventHandler;

// A combat character: the only part of an entity the engine drives. Its creation call finds the Core and
// the "Animator" child and initialises the core components (OnInit, then OnShow); before the first frame
// it initialises its weapons in array order; every frame it updates the core. Derived entities may replace
// any of these calls.
class Entity : public Component {
public:
    tumble::Core* Core() const { return core.get(); }
    Animator* Anim() const { return anim.get(); }
    StateEnum CurrentState() const { return currentState; }
    void SetCurrentState(StateEnum state) { currentState = state; }
    virtual int32_t FacingDirection() const { return facingDirection; }
    // Writing the facing does not turn the graphics.
    virtual void SetFacingDirection(int32_t direction) { facingDirection = direction; }
    const std::vector<Ref<EntityWeapon>>& WeaponArr() const { return weaponArr; }
    int32_t AmountOfJumpLeft() const { return amountOfJumpLeft; }
    void SetAmountOfJumpLeft(int32_t amount) { amountOfJumpLeft = amount; }
    const EntityData& Data() const { return data; }
    EntityData_SO* Data_SO() const { return data_SO.get(); }

    virtual void OnInit();   // Core.OnInit(this), then Core.OnShow()
    virtual void OnDeath();  // Core.OnDeath(): the teardown entry for derived entities and scene wiring

    void CheckIfShouldFlip(int32_t xInput);  // flips when xInput is non-zero and differs from the facing
    // Negates the facing and turns the "Animator" child half a turn about its own y axis; the root and the
    // Core keep their orientation.
    void Flip();

    virtual bool CanJump() const { return amountOfJumpLeft > 0; }
    virtual bool CanDash() const { return currentState != StateEnum::Dash; }
    // A new array, one flag per weapon slot: whether that weapon has a data asset. The answer is the
    // caller's own; the entity keeps the last one as well.
    virtual std::vector<bool> CanAttack();

    void SetAnimator();      // "State" := the current state's number
    void ResetJumpAmount();  // 3, not the initial 2

    TeamId TeamID = TeamId::Team1;
    Ref<EntityAnimationEventHandler> EntityAnimEventHandler;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    TUMBLE_REGISTERED(Entity);

    Ref<tumble::Core> core;
    Ref<Animator> anim;
    StateEnum currentState = StateEnum::Default;
    int32_t facingDirection = 1;
    std::vector<Ref<EntityWeapon>> weaponArr;
    int32_t amountOfJumpLeft = 2;
    EntityData data;
    Ref<EntityData_SO> data_SO;
    int32_t stateHash = 0;
    std::vector<bool> canAttack;
};

}  // namespace tumble
