#pragma once

#include "platform/physics2d/collider2d.h"

namespace tumble {

// A circle centred on `offset`. Under a non-uniform scale it grows with the larger of the x and y scales.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    detail::ColliderShape ShapeInWorld(const glm::mat4& nodeToWorld) const override;
};

}  // namespace tumble
