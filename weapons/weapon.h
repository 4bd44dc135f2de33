#pragma once

#include <cstdint>

#include "entities/entity_weapon.h"
#include "platform/content/registration_fwd.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace tumble {

class Animator;
class Core;
class Entity;
class SceneNode;
class WeaponAnimationEventHandler;
class WeaponDataSO;

// Turns a weapon data asset into a working weapon and runs one attack at a time for the entity's attack
// logic: OnEnter starts an attack, SetInput feeds the attack button, OnExit ends it. Between the two the
// weapon's animation drives its components through the animation-event relay. Every exit advances the combo
// counter, which wraps to 0 after the last attack.
//
// The weapon's node carries this component, a "Base" child (the sprite the body animation changes), an
// animator below and the relay next to it. The node is inactive (its components disabled) except between
// OnEnter and OnExit.
class Weapon : public EntityWeapon {
public:
    tumble::Core* Core() const { return core.get(); }
    void SetCore(tumble::Core* value);
    tumble::Entity* Entity() const { return entity.get(); }
    WeaponDataSO* WeaponData() const { return weaponData.get(); }
    void SetWeaponData(WeaponDataSO* value);  // regenerates, also for the same asset
    bool Init() const { return init; }
    bool CurrentInput() const { return currentInput; }
    void SetCurrentInput(bool input) { SetInput(input); }
    int32_t CurrentAttackCounter() const { return currentAttackCounter; }
    // Stores the value when it is an attack of the data asset, else 0; raises OnCounterChangeEvent either
    // way.
    void SetCurrentAttackCounter(int32_t value);
    WeaponAnimationEventHandler* AnimEventHandler();  // found on the weapon's node or below on first use
    Animator* Anim() const { return anim.get(); }
    void SetAnim(Animator* value);
    SceneNode* BaseGO() const { return baseGO.get(); }
    void SetBaseGO(SceneNode* value);

    Event<> OnEnterEvent;
    Event<> OnExitEvent;
    Event<> OnGenerateWeaponEvent;  // declared for listeners; generation does not raise it
    Event<int32_t> OnCounterChangeEvent;
    Event<bool> OnInputChangeEvent;

    void OnInit(tumble::Core& _core) override;  // once: stores the core and its entity, then generates
    bool HasWeaponData() const override;
    // Builds the component set from the data asset (logs "<weapon> has no associated data" without one).
    void GenerateWeapon();
    void RemoveWeapon();  // destroys every weapon component at once
    void OnEnter();
    void OnUpdate() {}
    void OnExit();
    void SetInput(bool input);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    TUMBLE_REGISTERED(Weapon);

    void FindParts();  // fills whichever of Anim, BaseGO and the relay is missing

    Ref<tumble::Core> core;
    Ref<tumble::Entity> entity;
    Ref<WeaponDataSO> weaponData;
    bool init = false;
    bool currentInput = false;
    int32_t currentAttackCounter = 0;
    Ref<WeaponAnimationEventHandler> animEventHandler;
    Ref<Animator> anim;
    Ref<SceneNode> baseGO;
};

}  // namespace tumble
