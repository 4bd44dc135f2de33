/*
 * Registers the per-attack counter knockback for parries and ties the record to
 * KnockbackOnParried, which CounterAction subscribes to Parry's OnParry event.
 */
#include "weapons/knockback_on_parried.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(KnockbackOnParriedData) {
    DescribeWeaponComponentData<WeaponKnockbackStruct>(t);
}

KnockbackOnParriedData::KnockbackOnParriedData()
    : WeaponComponentDataOf("KnockbackOnParriedData", {&TypeRegistry::Of<KnockbackOnParried>()}) {}

TUMBLE_REGISTER(KnockbackOnParried) {
    t.Base<WeaponComponent>();
}

}  // namespace tumble
