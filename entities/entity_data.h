#pragma once

#include <cstdint>

#include "platform/math/math.h"

namespace tumble {

// The movement and behaviour tuning of an entity, set in content. Nothing in the combat core reads it; it
// serves the entity behaviours built on top.
struct EntityData {
    float walkSpeed = 5;
    float runSpeed = 7;
    int32_t amountofJump = 2;
    float jumpVelocity = 15;
    float jumpBackXVelocity = -5;
    float jumpBackYVelocity = 7;
    float dashSpeed = 20;
    float dashTime = 0.2f;
    float dashCoolDown = 0.4f;
    float minIdleTime = 2;
    float maxIdleTime = 4;
    float minWalkTime = 0.5f;
    float maxWalkTime = 5;
    Vector3 teleportOffset{5, 0, 0};
    int32_t amountOfTurn = 3;
    float lookForPlayerTime = 0.5f;
    float attackCoolTime = 2;
    float wallJumpVelocity = 20;
    Vector2 wallJumpAngle{1, 1};
    float wallSlideVelocity = 3;
};

}  // namespace tumble
