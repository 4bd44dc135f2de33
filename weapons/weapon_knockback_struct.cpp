/*
 * Registers the name, angle and strength of one attack's knockback as named fields with the
 * content registry.
 */
#include "weapons/weapon_knockback_struct.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(WeaponKnockbackStruct) {
    t.Field("attackName", &WeaponKnockbackStruct::attackName)
        .Field("KnockbackAngle", &WeaponKnockbackStruct::KnockbackAngle)
        .Field("KnockbackStrength", &WeaponKnockbackStruct::KnockbackStrength);
}

}  // namespace tumble
