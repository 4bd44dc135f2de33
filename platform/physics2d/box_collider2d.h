#pragma once

#include "platform/physics2d/collider2d.h"

namespace tumble {

// A rectangle centred on `offset`, turned with its node.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};  // in the node's space; the node's scale applies

    detail::ColliderShape ShapeInWorld(const glm::mat4& nodeToWorld) const override;
};

}  // namespace tumble
