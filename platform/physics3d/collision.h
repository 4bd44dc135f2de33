#pragma once

#include <cstdint>

#include "platform/math/math.h"

namespace tumble {

class Collider;
class Rigidbody;
class SceneNode;

// What a component learns of a contact in OnCollisionEnter/Exit: the other side and where they touch. The
// pointers are valid during the call only (the call itself may destroy either side); keep a Ref to keep one.
class Collision {
public:
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body; null for the static world
    Vector3 point{0, 0, 0};   // a point of the contact, in the world (the middle of the touching points)
    Vector3 normal{0, 0, 0};  // from the other side towards the receiver's
    // The other side's velocity minus the receiver's, before the step that made the contact.
    Vector3 relativeVelocity{0, 0, 0};
    int32_t contactCount = 0;  // touching points at the start (0 in an exit)

    // The other collider's node: its name, tag and layer.
    SceneNode& Node() const;
};

}  // namespace tumble
