#pragma once

#include <cstdint>

#include "platform/math/math.h"
#include "platform/physics2d/detail/collider_shape.h"
#include "platform/scene/component.h"

namespace tumble {

class Rigidbody2D;
namespace detail {
class World2D;
}

// The base of the 2D shapes. A collider belongs to the nearest Rigidbody2D that is in the world, on its
// own node or above; without one it is a fixed part of the world. Its layer is its own node's layer, read
// when a query runs (so a trigger on a child can sit on another layer than its body).
//
// The collider is in the world while it is enabled on an active node. Its shape follows the node's world
// placement and scale (its offset and size are in the node's space) and is taken up at the first query or
// physics step after it is enabled, then again before every step, so fields written right after
// AddComponent are the ones that count. Triggers are found by queries but never push bodies and weigh
// nothing. A shape with no area (a zero size or radius) is neither simulated nor found.
class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    // Content fields.
    Vector2 offset{0, 0};  // the shape's centre in the node's space
    bool isTrigger = false;
    float friction = 0.4f;
    float bounciness = 0;

    // The Rigidbody2D this collider moves with, or null when it is fixed in the world (or out of it).
    Rigidbody2D* AttachedRigidbody() const;

    // Creation order, unique per process: breaks ties between equally distant query answers.
    uint64_t Serial() const { return serial_; }

    // The shape in the world, given the node's local-to-world matrix.
    virtual detail::ColliderShape ShapeInWorld(const glm::mat4& nodeToWorld) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::World2D;

    uint64_t serial_;
    detail::World2D* world_ = nullptr;  // set while registered
    int32_t worldIndex_ = -1;
};

}  // namespace tumble
