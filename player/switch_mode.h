#pragma once

#include <cstdint>

#include "platform/core/enum_traits.h"

namespace tumble {

// OneWay switches once (until reset); TwoWay back and forth.
enum class SwitchMode : int32_t { OneWay = 0, TwoWay = 1 };
TUMBLE_ENUM(SwitchMode, OneWay, TwoWay)

}  // namespace tumble
