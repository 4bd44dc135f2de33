#pragma once

#include <cstdint>

#include "platform/core/enum_traits.h"

namespace tumble {

// How an on-screen stick's ring behaves: Fixed stays where it was laid out and is always shown; Floating is
// hidden until a finger touches and then shown under it; Dynamic also follows a finger that drags too far.
enum class StickMode : int32_t { Fixed = 0, Floating = 1, Dynamic = 2 };
TUMBLE_ENUM(StickMode, Fixed, Floating, Dynamic)

// The same modes for JoyStick, which has its own name for them.
enum class JoystickType : int32_t { Fixed = 0, Floating = 1, Dynamic = 2 };
TUMBLE_ENUM(JoystickType, Fixed, Floating, Dynamic)

}  // namespace tumble
