/*
 * Keeps a weapon's attack modifiers in a shared list and passes it to projectiles as they spawn.
 * OnInit looks up the AttackRanged on which the spawn subscription in OnEnable depends. OnDisable
 * ends that subscription and the one to the weapon's exit, which resets the list between attacks.
 */
#include "weapons/weapon_modifiers.h"

#include "platform/content/registration.h"
#include "projectiles/projectile_modifiers.h"
#include "weapons/attack_ranged.h"
#include "weapons/weapon.h"

namespace tumble {

TUMBLE_REGISTER(WeaponModifierData) {
    t.Base<WeaponComponentData>();
}

WeaponModifierData::WeaponModifierData()
    : WeaponComponentData("WeaponModifierData", {&TypeRegistry::Of<WeaponModifiers>()}) {}

TUMBLE_REGISTER(WeaponModifiers) {
    t.Base<WeaponComponent>();
}

namespace {

Delegate<void()> ResetHandler(WeaponModifiers* self) {
    return Delegate<void()>::Bind<&WeaponModifiers::ResetModifiers>(self);
}
Delegate<void(SceneNode*)> SendHandler(WeaponModifiers* self) {
    return Delegate<void(SceneNode*)>::Bind<&WeaponModifiers::SendModifiersToProjectiles>(self);
}

}  // namespace

WeaponModifiers::WeaponModifiers() : modifiers(std::make_shared<AttackModifierList>()) {}

// The pointer must never become null, because adding, searching and resetting dereference it
// unchecked. Only projectiles spawned after the call are handed the new list.
void WeaponModifiers::SetModifiers(std::shared_ptr<AttackModifierList> list) {
    modifiers = list ? std::move(list) : std::make_shared<AttackModifierList>();
}

void WeaponModifiers::OnInit() {
    WeaponComponentOf::OnInit();
    attackRanged = GetComponent<AttackRanged>();
}

void WeaponModifiers::OnEnable() {
    WeaponComponentOf::OnEnable();
    if (!Initialised()) return;
    Subscribe(weapon->OnExitEvent, ResetHandler(this));
    if (AttackRanged* ranged = attackRanged.get()) {
        Subscribe(ranged->OnProjectileSpawned, SendHandler(this));
        // Remembers the sender actually subscribed to, so OnDisable unsubscribes from that one
        // even if attackRanged has been reassigned since.
        listening_ = ranged;
    }
}

void WeaponModifiers::OnDisable() {
    WeaponComponentOf::OnDisable();
    if (tumble::Weapon* w = weapon.get()) Unsubscribe(w->OnExitEvent, ResetHandler(this));
    if (AttackRanged* ranged = listening_.get()) Unsubscribe(ranged->OnProjectileSpawned, SendHandler(this));
    listening_ = nullptr;
}

void WeaponModifiers::SendModifiersToProjectiles(SceneNode* proj) {
    if (!proj) return;
    if (auto* target = proj->GetComponent<ProjectileModifiers>()) target->SetModifiers(modifiers);
}

}  // namespace tumble
