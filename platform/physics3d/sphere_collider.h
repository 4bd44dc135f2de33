#pragma once

#include "platform/physics3d/collider.h"

namespace tumble {

// A ball centred on `center`. Under a non-uniform scale it grows with the largest of the node's scales.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    detail::ColliderShape3D ShapeInWorld(const glm::mat4& nodeToWorld) const override;
};

}  // namespace tumble
