/*
 * Ties a weapon component to its weapon: OnInit resolves the references, and the enable and
 * disable hooks add and remove the same two handlers. OnInit has to run before the component is
 * enabled, since the hooks reach the events through the weapon it finds.
 */
#include "weapons/weapon_component.h"

#include "entities/core.h"
#include "entities/entity.h"
#include "platform/content/registration.h"
#include "platform/engine/time.h"
#include "weapons/weapon.h"
#include "weapons/weapon_animation_event_handler.h"

namespace tumble {

TUMBLE_REGISTER(WeaponComponent) {
    t.Base<Component>();
}

namespace {

Delegate<void(int32_t)> CounterHandler(WeaponComponent* self) {
    return Delegate<void(int32_t)>::Bind<&WeaponComponent::SetCounter>(self);
}
// SetStartTime is virtual, so this one subscription also runs a derived class's override, which
// needs no subscription of its own.
Delegate<void()> StartTimeHandler(WeaponComponent* self) {
    return Delegate<void()>::Bind<&WeaponComponent::SetStartTime>(self);
}

}  // namespace

// The weapon's node is inactive here, so the relay is looked up among inactive nodes too.
void WeaponComponent::OnInit() {
    counter = 0;
    weapon = GetComponent<tumble::Weapon>();
    const tumble::Weapon* w = weapon.get();
    core = w ? w->Core() : nullptr;
    Entity = w ? w->Entity() : nullptr;
    eventHandler = GetComponentInChildren<WeaponAnimationEventHandler>(true);
}

void WeaponComponent::SetStartTime() {
    attackStartTime = Time::time();
}

void WeaponComponent::OnEnable() {
    Component::OnEnable();
    tumble::Weapon* w = weapon.get();
    if (!w) return;
    Subscribe(w->OnCounterChangeEvent, CounterHandler(this));
    Subscribe(w->OnEnterEvent, StartTimeHandler(this));
}

void WeaponComponent::OnDisable() {
    Component::OnDisable();
    tumble::Weapon* w = weapon.get();
    // The weapon may already be gone, and its events with it, which leaves nothing to unsubscribe
    // from.
    if (!w) return;
    Unsubscribe(w->OnCounterChangeEvent, CounterHandler(this));
    Unsubscribe(w->OnEnterEvent, StartTimeHandler(this));
}

}  // namespace tumble
