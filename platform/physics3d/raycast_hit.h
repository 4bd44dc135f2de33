#pragma once

#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace tumble {

class Collider;
class SceneNode;

// The answer of a 3D ray or sphere cast. A record without a collider means "nothing was hit"; it also reads
// as nothing once the collider is destroyed.
struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point{0, 0, 0};   // where the cast touched the collider's surface
    Vector3 normal{0, 0, 0};  // the surface normal there, facing the cast
    float distance = 0;       // how far the ray (or the sphere's centre) went, from the origin

    explicit operator bool() const { return static_cast<bool>(collider); }
    // The hit collider's node, null when nothing was hit.
    SceneNode* Node() const;
};

}  // namespace tumble
