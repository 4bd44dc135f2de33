#pragma once

#include <cstdint>

#include "platform/math/math.h"

namespace tumble::detail {

// A collider's shape, either in the world or in the frame of the body it is attached to.
struct ColliderShape {
    enum class Kind : uint8_t { None, Box, Circle };
    Kind kind = Kind::None;  // None: too small to have a shape (it is neither simulated nor found)
    Vector2 center{0, 0};
    Vector2 halfExtents{0, 0};  // boxes
    float angle = 0;            // boxes, radians
    float radius = 0;           // circles
};

// The world-space shape of a box or circle given in a node's space (centre `offset`) under the node's
// local-to-world matrix. The node's scale applies; a circle takes the larger of its x and y scales.
ColliderShape BoxInWorld(const glm::mat4& nodeToWorld, Vector2 offset, Vector2 size);
ColliderShape CircleInWorld(const glm::mat4& nodeToWorld, Vector2 offset, float radius);

}  // namespace tumble::detail
