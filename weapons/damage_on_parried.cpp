/*
 * Registers the per-attack counter damage for parries and ties the record to DamageOnParried,
 * which CounterAction subscribes to Parry's OnParry event.
 */
#include "weapons/damage_on_parried.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(DamageOnParriedData) {
    DescribeWeaponComponentData<WeaponDamageStruct>(t);
}

DamageOnParriedData::DamageOnParriedData()
    : WeaponComponentDataOf("DamageOnParriedData", {&TypeRegistry::Of<DamageOnParried>()}) {}

TUMBLE_REGISTER(DamageOnParried) {
    t.Base<WeaponComponent>();
}

}  // namespace tumble
