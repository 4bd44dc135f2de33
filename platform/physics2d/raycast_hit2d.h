#pragma once

#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace tumble {

class Collider2D;

// One answer of a 2D ray, line or box cast. A record without a collider means "nothing was hit"; it also
// reads as nothing once the collider is destroyed.
struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vector2 point{0, 0};  // where the cast first touched the collider (the cast origin if it started inside)
    Vector2 normal{
        0, 0};  // the collider's surface normal there, facing the cast (-direction if it started inside)
    float distance = 0;  // along the cast direction, from the origin

    explicit operator bool() const { return static_cast<bool>(collider); }
};

}  // namespace tumble
