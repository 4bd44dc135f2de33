/*
 * Converts between 2D vectors and angles in degrees; length is dropped, so (0, 2) gives 90 and 90
 * gives back roughly (0, 1).
 */
#include "foundation/vector_utilities.h"

#include <cmath>

namespace tumble {

float VectorUtilities::AngleFromVector2(Vector2 velocity) {
    if (math::Magnitude(velocity) <= math::kNormalizeEpsilon) return 0.0f;
    const Vector2 direction = math::Normalized(velocity);
    return math::Atan2Deg(direction.y, direction.x);
}

Vector2 VectorUtilities::Vector2FromAngle(float angle) {
    const float radians = angle * math::kDeg2Rad;
    return Vector2(std::cos(radians), std::sin(radians));
}

}  // namespace tumble
