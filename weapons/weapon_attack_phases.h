#pragma once

#include <cstdint>

#include "platform/core/enum_traits.h"

namespace tumble {

// The phase an attack animation is in, announced by its EnterAttackPhaseTrigger events.
enum class WeaponAttackPhases : int32_t {
    Anticipation = 0,
    Idle = 1,
    Action = 2,
    Cancel = 3,
    Break = 4,
    Parry = 5
};
TUMBLE_ENUM(WeaponAttackPhases, Anticipation, Idle, Action, Cancel, Break, Parry)

}  // namespace tumble
