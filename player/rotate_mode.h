#pragma once

#include <cstdint>

#include "platform/core/enum_traits.h"

namespace tumble {

// How RotateMono turns its node: Continuous spins for ever, PingPong swings between -maxAngle and +maxAngle.
enum class RotateMode : int32_t { Continuous = 0, PingPong = 1 };
TUMBLE_ENUM(RotateMode, Continuous, PingPong)

}  // namespace tumble
