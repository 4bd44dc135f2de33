/*
 * Registers an attack's name and poise damage amount as named fields with the content registry.
 */
#include "weapons/weapon_poise_struct.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(WeaponPoiseStruct) {
    t.Field("attackName", &WeaponPoiseStruct::attackName)
        .Field("PoiseDamageAmount", &WeaponPoiseStruct::PoiseDamageAmount);
}

}  // namespace tumble
