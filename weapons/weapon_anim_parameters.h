#pragma once

#include <cstdint>

#include "platform/core/enum_traits.h"

namespace tumble {

// The parameters of a weapon's animation controller. The controller's parameter names are these enumerator
// names (EnumName), so content and code must spell them alike.
enum class WeaponBoolAnimParameters : int32_t { Active = 0, Hold = 1, Cancel = 2 };
TUMBLE_ENUM(WeaponBoolAnimParameters, Active, Hold, Cancel)

enum class WeaponTriggerAnimParameters : int32_t { Parry = 0 };
TUMBLE_ENUM(WeaponTriggerAnimParameters, Parry)

enum class WeaponIntAnimParameters : int32_t { Counter = 0 };
TUMBLE_ENUM(WeaponIntAnimParameters, Counter)

}  // namespace tumble
