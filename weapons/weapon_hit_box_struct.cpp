/*
 * Registers an attack's name, debug flag and hit rectangle as named fields with the content
 * registry.
 */
#include "weapons/weapon_hit_box_struct.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(WeaponHitBoxStruct) {
    t.Field("AttackName", &WeaponHitBoxStruct::AttackName)
        .Field("debug", &WeaponHitBoxStruct::debug)
        .Field("Hitbox", &WeaponHitBoxStruct::Hitbox);
}

}  // namespace tumble
