/*
 * Registers the per-attack knockback of a hit box and ties the record to KnockbackOnHitboxAction,
 * whose listening and per-collider delivery come from HitboxAction.
 */
#include "weapons/knockback_on_hitbox_action.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(KnockbackOnHitboxActionData) {
    DescribeWeaponComponentData<WeaponKnockbackStruct>(t);
}

KnockbackOnHitboxActionData::KnockbackOnHitboxActionData()
    : WeaponComponentDataOf("KnockbackOnHitboxActionData", {&TypeRegistry::Of<KnockbackOnHitboxAction>()}) {}

TUMBLE_REGISTER(KnockbackOnHitboxAction) {
    t.Base<WeaponComponent>();
}

}  // namespace tumble
