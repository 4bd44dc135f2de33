#include "entities/entity_weapon.h"

#include "platform/core/registration.h"

namespace tumble {

TUMBLE_REGISTER(EntityWeapon) {
    t.Base<Component>();
}

}  // namespace tumble
