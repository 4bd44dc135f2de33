/*
 * Builds a weapon's components from its data asset and runs its attacks. OnInit or SetWeaponData
 * leads to GenerateWeapon, which resets the counter, finds the child parts, sets the animator's
 * controller and initialises the components. OnEnter then activates the node and raises the enter
 * and input events, and OnExit raises the exit event, advances the counter and deactivates the
 * node. Handlers may destroy the weapon at each of these events, so methods hold a Ref to
 * themselves and stop when it empties.
 */
#include "weapons/weapon.h"

#include <string>
#include <vector>

#include "entities/core.h"
#include "entities/entity.h"
#include "foundation/scene_node_utilities.h"
#include "platform/animation/animator.h"
#include "platform/content/registration.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene/scene_node.h"
#include "weapons/weapon_anim_parameters.h"
#include "weapons/weapon_animation_event_handler.h"
#include "weapons/weapon_component.h"
#include "weapons/weapon_data_so.h"

namespace tumble {

TUMBLE_REGISTER(Weapon) {
    t.Base<EntityWeapon>()
        .Field("core", &Weapon::core)
        .Field("weaponData", &Weapon::weaponData)
        .Method("OnEnter", &Weapon::OnEnter)
        .Method("OnExit", &Weapon::OnExit)
        .Method("SetInput", &Weapon::SetInput)
        .Method("GenerateWeapon", &Weapon::GenerateWeapon);
}

namespace {

// The controller's parameter ids, from the enumerators' names.
int32_t ActiveId() {
    // Hashed once, at the first call, and reused by every weapon.
    static const int32_t id = Animator::StringToHash(EnumName(WeaponBoolAnimParameters::Active));
    return id;
}
int32_t CounterId() {
    static const int32_t id = Animator::StringToHash(EnumName(WeaponIntAnimParameters::Counter));
    return id;
}

}  // namespace

void Weapon::SetCore(tumble::Core* value) {
    core = value;
}

void Weapon::SetAnim(Animator* value) {
    anim = value;
}

void Weapon::SetBaseGO(SceneNode* value) {
    baseGO = value;
}

void Weapon::OnCreate() {
    EntityWeapon::OnCreate();
    baseGO = Node().Find("Base");
    anim = GetComponentInChildren<Animator>(true);
    animEventHandler = GetComponentInChildren<WeaponAnimationEventHandler>(true);
    Node().SetActive(false);
}

// Runs once, after the first OnEnter activated the node and the components subscribed: the exit handlers
// present now also end the animation (a copy, later subscriptions are not added).
void Weapon::OnStart() {
    EntityWeapon::OnStart();
    WeaponAnimationEventHandler* relay = AnimEventHandler();
    if (!relay) return;
    const auto exitHandlers = OnExitEvent.Hold();
    for (const Event<>::Handler& handler : exitHandlers)
        relay->OnFinish.Add(handler);
}

void Weapon::OnInit(tumble::Core& _core) {
    // Later calls are ignored, even with another core; a new asset comes in through SetWeaponData
    // instead.
    if (init) return;
    core = &_core;
    init = true;
    entity = _core.Entity();
    GenerateWeapon();
}

bool Weapon::HasWeaponData() const {
    return weaponData.get() != nullptr;
}

void Weapon::SetWeaponData(WeaponDataSO* value) {
    weaponData = value;
    GenerateWeapon();
}

WeaponAnimationEventHandler* Weapon::AnimEventHandler() {
    // Searches again whenever the Ref is empty, so a relay added after OnCreate is still found.
    if (!animEventHandler) animEventHandler = GetComponentInChildren<WeaponAnimationEventHandler>(true);
    return animEventHandler.get();
}

void Weapon::FindParts() {
    if (!anim) anim = GetComponentInChildren<Animator>(true);
    if (!baseGO) baseGO = Node().Find("Base");
    if (!animEventHandler) animEventHandler = GetComponentInChildren<WeaponAnimationEventHandler>(true);
}

// Components added while the weapon is active (its data asset written mid-attack) subscribe from the next
// attack on: they were enabled before they were initialised.
void Weapon::GenerateWeapon() {
    const Ref<WeaponDataSO> data = weaponData;
    if (!data) {
        Log::Error(ToString() + " has no associated data", this);
        return;
    }
    const Ref<Weapon> self(this);
    // Starts the new asset at its first attack. This raises OnCounterChangeEvent, whose handlers
    // may destroy the weapon, hence the test that follows.
    SetCurrentAttackCounter(0);
    if (!self) return;
    FindParts();
    if (Animator* a = anim.get()) a->SetController(data->AnimationController.get());

    // Held as Refs because one component's OnInit may destroy another, which then reads null and
    // is skipped.
    std::vector<Ref<WeaponComponent>> components;
    for (WeaponComponent* c :
         SceneNodeUtilities::AddDependenciesToGO<WeaponComponent>(&Node(), data->GetAllDependencies()))
        components.emplace_back(c);
    for (const Ref<WeaponComponent>& component : components) {
        if (!self) return;
        if (WeaponComponent* c = component.get()) c->OnInit();
    }
}

void Weapon::RemoveWeapon() {
    // The list is gathered before anything is destroyed, so the loop does not walk the node's
    // components while they change.
    std::vector<Ref<WeaponComponent>> components;
    for (WeaponComponent* c : Node().GetComponents<WeaponComponent>())
        components.emplace_back(c);
    for (const Ref<WeaponComponent>& component : components)
        if (WeaponComponent* c = component.get()) DestroyImmediate(c);
}

void Weapon::OnEnter() {
    const Ref<Weapon> self(this);
    // Activation comes first: components subscribe in their OnEnable, and would miss the two
    // events below if the node were still inactive.
    Node().SetActive(true);
    if (!self) return;
    if (Animator* a = anim.get()) {
        a->SetBool(ActiveId(), true);
        a->SetInteger(CounterId(), currentAttackCounter);
    }
    OnEnterEvent.Invoke();
    if (!self) return;
    // Raised even when the input has not changed, so components learn the button's state at the
    // start of each attack.
    OnInputChangeEvent.Invoke(currentInput);
}

void Weapon::OnExit() {
    const Ref<Weapon> self(this);
    // Exit handlers run before the counter moves, so they still see the number of the attack that
    // is ending.
    OnExitEvent.Invoke();
    if (!self) return;
    SetCurrentAttackCounter(currentAttackCounter + 1);
    if (!self) return;
    if (Animator* a = anim.get()) a->SetBool(ActiveId(), false);
    Node().SetActive(false);
}

void Weapon::SetInput(bool input) {
    if (input != currentInput) {
        const Ref<Weapon> self(this);
        // Handlers get the new value as their argument, while CurrentInput() returns the old one
        // until they have all run.
        OnInputChangeEvent.Invoke(input);
        if (!self) return;
    }
    currentInput = input;
}

void Weapon::SetCurrentAttackCounter(int32_t value) {
    const WeaponDataSO* data = weaponData.get();
    const int32_t attacks = data ? data->NumberOfAttacks : 0;
    // With 3 attacks, leaving attack 2 asks for 3, which is out of range and becomes 0. Without
    // data the number of attacks is 0, so every value becomes 0.
    currentAttackCounter = value >= 0 && value < attacks ? value : 0;
    OnCounterChangeEvent.Invoke(currentAttackCounter);
}

}  // namespace tumble
