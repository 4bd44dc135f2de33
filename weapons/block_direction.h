#pragma once

#include <optional>

#include "platform/core/ref.h"

namespace tumble {

class Entity;
class Movement;
class SceneNode;

// An angle range around the blocking entity's facing (degrees, -180 .. 180; 0 ahead, positive above) and how
// much of each effect a hit from inside it loses (0 .. 1).
struct BlockDirection {
    float MinAngle = 0;
    float MaxAngle = 0;
    float DamageAbsorption = 0;
    float KnockbackAbsorption = 0;
    float PoiseDamageAbsorption = 0;

    // MinAngle .. MaxAngle when MaxAngle is the larger; otherwise the range wraps through +-180 (MinAngle ..
    // 180 and -180 .. MaxAngle), so an equal pair covers the whole circle.
    bool IsBetween(float angle) const;
};

// The angle a block direction is tested with: the source entity seen from the blocking entity's placement,
// against the blocker's facing (CombatUtilities::AngleFromFacingDirection); nothing when a part is gone.
std::optional<float> BlockAngle(const Ref<SceneNode>& blocker, const Ref<Movement>& movement,
                                const Ref<Entity>& source);

}  // namespace tumble
