/*
 * Registers EntityWeapon as a kind of Component, with no fields of its own.
 */
#include "entities/entity_weapon.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(EntityWeapon) {
    t.Base<Component>();
}

}  // namespace tumble
