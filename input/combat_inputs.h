#pragma once

#include <cstdint>

#include "platform/core/enum_traits.h"

namespace tumble {

// The two attack inputs of the combat side; they index the attack flags of ActionInputHandler and name
// a weapon's attack input.
enum class CombatInputs : int32_t { primary = 0, secondary = 1 };
TUMBLE_ENUM(CombatInputs, primary, secondary)

inline constexpr int32_t kCombatInputCount = 2;

}  // namespace tumble
