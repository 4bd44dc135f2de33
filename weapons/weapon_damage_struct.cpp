/*
 * Registers the fields of a damage entry by name; the strings are the keys that content has to
 * use.
 */
#include "weapons/weapon_damage_struct.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(WeaponDamageStruct) {
    t.Field("AttackName", &WeaponDamageStruct::AttackName)
        .Field("DamageAmount", &WeaponDamageStruct::DamageAmount)
        .Field("PhysicalDamageModifier", &WeaponDamageStruct::PhysicalDamageModifier)
        .Field("DamageType", &WeaponDamageStruct::DamageType);
}

}  // namespace tumble
