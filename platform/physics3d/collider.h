#pragma once

#include <cstdint>

#include "platform/math/math.h"
#include "platform/physics3d/bounds.h"
#include "platform/physics3d/detail/collider_shape3d.h"
#include "platform/scene/component.h"

namespace tumble {

class Rigidbody;
namespace detail {
class World3D;
}

// The base of the 3D shapes. A solid collider belongs to the nearest Rigidbody that is in the world, on its
// own node or above, and moves with it; without one it is a fixed part of the world. A trigger never pushes
// anything: it reports what enters and leaves it (OnTriggerEnter/Exit) and follows its node, moved by its
// body if it has one. The layer is the collider's own node's layer, read when a query runs.
//
// The collider is in the world while it is enabled on an active node. Its shape follows the node's world
// placement and scale (centre and size are in the node's space) and is taken up at the first query or step
// after it is enabled, then again before every step, so fields written right after AddComponent count. A
// shape of no volume (a zero size or radius) is neither simulated nor found; a negative size set by code is
// logged once and counts as zero.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // Content fields.
    Vector3 center{0, 0, 0};  // the shape's centre in the node's space
    bool isTrigger = false;
    float friction = 0.6f;
    float bounciness = 0;

    // The Rigidbody this collider moves with, or null when it is fixed in the world (or out of it).
    Rigidbody* AttachedRigidbody() const;

    // The world-space box around the shape as its node stands now; empty (all zero) while the collider is
    // disabled or its node inactive.
    ::tumble::Bounds Bounds() const;

    // Creation order, unique per run: breaks ties between equally distant query answers.
    uint64_t Serial() const { return serial_; }

    // The shape in the world, given the node's local-to-world matrix.
    virtual detail::ColliderShape3D ShapeInWorld(const glm::mat4& nodeToWorld) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Reports a negative size once per collider; the shape then counts as empty.
    void WarnNegativeSize(const char* field) const;

private:
    friend class detail::World3D;

    uint64_t serial_;
    detail::World3D* world_ = nullptr;  // set while registered
    int32_t worldIndex_ = -1;
    mutable bool warned_ = false;
};

}  // namespace tumble
