#pragma once

#include <cstdint>

#include "platform/math/math.h"

namespace tumble::detail {

// A collider's shape in the world.
struct ColliderShape3D {
    enum class Kind : uint8_t { None, Box, Sphere, Capsule };
    Kind kind = Kind::None;  // None: no volume (neither simulated nor found)
    Vector3 center{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 halfExtents{0, 0, 0};  // boxes
    float radius = 0;              // spheres and capsules
    float halfHeight = 0;          // capsules: from the centre to a cap's centre, along the local axis
    int32_t axis = 1;              // capsules: 0 x, 1 y, 2 z

    friend bool operator==(const ColliderShape3D&, const ColliderShape3D&) = default;
};

}  // namespace tumble::detail
