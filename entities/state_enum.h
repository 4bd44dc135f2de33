#pragma once

#include <cstdint>

#include "platform/core/enum_traits.h"

namespace tumble {

// The entity states that Entity::CurrentState holds and that Entity::SetAnimator writes into the animation
// controller's integer parameter "State". Controllers are built against these numbers.
enum class StateEnum : int32_t {
    Spawn = -1,
    Default = 0,
    Idle = 1,
    Walk = 2,
    Run = 3,
    CrouchIdle = 4,
    CrouchWalk = 5,
    CrouchRun = 6,
    Jump = 7,
    Fall = 8,
    Land = 9,
    WallClimb = 10,
    WallGrab = 11,
    WallJump = 12,
    WallSlider = 13,
    LedgeHold = 14,
    LedgeClimb = 15,
    Chase = 16,
    Dash = 17,
    Hit = 18,
    Death = 19,
    Attack = 20,
    Skill = 21,
};
TUMBLE_ENUM(StateEnum, Spawn, Default, Idle, Walk, Run, CrouchIdle, CrouchWalk, CrouchRun, Jump, Fall, Land,
            WallClimb, WallGrab, WallJump, WallSlider, LedgeHold, LedgeClimb, Chase, Dash, Hit, Death, Attack,
            Skill)

}  // namespace tumble
