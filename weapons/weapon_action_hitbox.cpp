/*
 * Turns the animation's attack action into a box query and announces the colliders found. While
 * enabled and initialised it listens to the relay, and each action runs CheckHitbox with the entry
 * that SetCurrentAttackData copied for the current attack.
 */
#include "weapons/weapon_action_hitbox.h"

#include "entities/entity.h"
#include "platform/content/registration.h"
#include "platform/physics2d/collider2d.h"
#include "weapons/weapon_animation_event_handler.h"
#include "weapons/weapon_box_query.h"

namespace tumble {

TUMBLE_REGISTER(WeaponHitBoxData) {
    DescribeWeaponComponentData<WeaponHitBoxStruct>(t).Field("DamageableLayers",
                                                             &WeaponHitBoxData::DamageableLayers);
}

WeaponHitBoxData::WeaponHitBoxData()
    : WeaponComponentDataOf("WeaponHitBoxData", {&TypeRegistry::Of<WeaponActionHitbox>()}) {}

TUMBLE_REGISTER(WeaponActionHitbox) {
    t.Base<WeaponComponent>();
}

namespace {

Delegate<void()> HitboxHandler(WeaponActionHitbox* self) {
    return Delegate<void()>::Bind<&WeaponActionHitbox::CheckHitbox>(self);
}

}  // namespace

void WeaponActionHitbox::OnEnable() {
    WeaponComponentOf::OnEnable();
    if (WeaponAnimationEventHandler* relay = eventHandler.get(); relay && Initialised())
        Subscribe(relay->OnAttackAction, HitboxHandler(this));
}

void WeaponActionHitbox::OnDisable() {
    WeaponComponentOf::OnDisable();
    if (WeaponAnimationEventHandler* relay = eventHandler.get())
        Unsubscribe(relay->OnAttackAction, HitboxHandler(this));
}

void WeaponActionHitbox::SetCurrentAttackData() {
    WeaponComponentOf::SetCurrentAttackData();
    CopyAttackData(currentAttackData);
}

void WeaponActionHitbox::CheckHitbox() {
    const tumble::Entity* entity = Entity.get();
    const WeaponHitBoxData* record = data();
    // Without an entity or a record no query runs, and Detected() keeps its previous list.
    if (!entity || !record) return;
    const Rect& box = currentAttackData.Hitbox;
    // The rectangle's x and y serve as the offset from the weapon, not as a corner.
    offset = QueryWeaponBox(Node(), entity->FacingDirection(), Vector2(box.x, box.y),
                            Vector2(box.width, box.height), record->DamageableLayers, query_, detected);
    // Listeners get the member list itself, which the next query rewrites; ForEachDetected
    // therefore checks the size again at every step.
    if (!detected.empty()) OnDetected.Invoke(detected);
}

}  // namespace tumble
