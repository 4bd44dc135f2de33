/*
 * Registers the poise hit action and its data record for content, and ties the record to the
 * component type it depends on.
 */
#include "weapons/poise_on_hitbox_action.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(PoiseOnHitboxActionData) {
    DescribeWeaponComponentData<WeaponPoiseStruct>(t);
}

PoiseOnHitboxActionData::PoiseOnHitboxActionData()
    : WeaponComponentDataOf("PoiseOnHitboxActionData", {&TypeRegistry::Of<PoiseOnHitboxAction>()}) {}

TUMBLE_REGISTER(PoiseOnHitboxAction) {
    t.Base<WeaponComponent>();
}

}  // namespace tumble
