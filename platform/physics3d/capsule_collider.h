#pragma once

#include <cstdint>

#include "platform/physics3d/collider.h"

namespace tumble {

// A cylinder with a half ball at each end, centred on `center` and lying along one of the node's axes.
// `height` is the whole length, caps included; one shorter than the diameter makes a ball. The radius grows
// with the larger scale across the axis, the height with the scale along it.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int32_t direction = 1;  // 0: x, 1: y, 2: z

    detail::ColliderShape3D ShapeInWorld(const glm::mat4& nodeToWorld) const override;
};

}  // namespace tumble
