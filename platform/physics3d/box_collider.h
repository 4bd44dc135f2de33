#pragma once

#include "platform/physics3d/collider.h"

namespace tumble {

// A box centred on `center`, turned with its node.
class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};  // in the node's space; the node's scale applies

    detail::ColliderShape3D ShapeInWorld(const glm::mat4& nodeToWorld) const override;
};

}  // namespace tumble
