/*
 * Registers the per-attack damage of a hit box and ties the record to DamageOnHitboxAction, whose
 * listening and per-collider delivery come from HitboxAction.
 */
#include "weapons/damage_on_hitbox_action.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(DamageOnHitboxActionData) {
    DescribeWeaponComponentData<WeaponDamageStruct>(t);
}

DamageOnHitboxActionData::DamageOnHitboxActionData()
    : WeaponComponentDataOf("DamageOnHitboxActionData", {&TypeRegistry::Of<DamageOnHitboxAction>()}) {}

TUMBLE_REGISTER(DamageOnHitboxAction) {
    t.Base<WeaponComponent>();
}

}  // namespace tumble
