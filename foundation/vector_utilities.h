#pragma once

#include "platform/math/math.h"

namespace tumble {

// Angle and vector conversions for 2D aiming; angles in degrees, counter-clockwise from +x.
class VectorUtilities {
public:
    // The direction of `velocity` in (-180, 180]; 0 for a vector of length kNormalizeEpsilon or less.
    static float AngleFromVector2(Vector2 velocity);
    // The unit vector pointing at `angle`.
    static Vector2 Vector2FromAngle(float angle);
};

}  // namespace tumble
