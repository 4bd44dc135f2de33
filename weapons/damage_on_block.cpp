/*
 * Registers the per-attack counter damage for blocks and ties the record to DamageOnBlock, whose
 * listening and delivery come from CounterAction.
 */
#include "weapons/damage_on_block.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(DamageOnBlockData) {
    DescribeWeaponComponentData<WeaponDamageStruct>(t);
}

DamageOnBlockData::DamageOnBlockData()
    : WeaponComponentDataOf("DamageOnBlockData", {&TypeRegistry::Of<DamageOnBlock>()}) {}

TUMBLE_REGISTER(DamageOnBlock) {
    t.Base<WeaponComponent>();
}

}  // namespace tumble
