/*
 * Decides whether a hit comes from inside a block direction: BlockAngle computes the angle of its
 * source and IsBetween tests that angle against one range.
 */
#include "weapons/block_direction.h"

#include "entities/combat_utilities.h"
#include "entities/entity.h"
#include "entities/movement.h"
#include "platform/content/registration.h"
#include "platform/scene/scene_node.h"

namespace tumble {

TUMBLE_REGISTER(BlockDirection) {
    t.Field("MinAngle", &BlockDirection::MinAngle)
        .Field("MaxAngle", &BlockDirection::MaxAngle)
        .Field("DamageAbsorption", &BlockDirection::DamageAbsorption)
        .Field("KnockbackAbsorption", &BlockDirection::KnockbackAbsorption)
        .Field("PoiseDamageAbsorption", &BlockDirection::PoiseDamageAbsorption);
}

bool BlockDirection::IsBetween(float angle) const {
    if (MaxAngle > MinAngle) return MinAngle <= angle && angle <= MaxAngle;
    // MinAngle 150 with MaxAngle -150 covers the 60 degrees behind: 170 passes the first half,
    // -170 the second, and 0 fails both.
    return (MinAngle <= angle && angle <= 180.0f) || (-180.0f <= angle && angle <= MaxAngle);
}

std::optional<float> BlockAngle(const Ref<SceneNode>& blocker, const Ref<Movement>& movement,
                                const Ref<Entity>& source) {
    const SceneNode* receiver = blocker.get();
    const Movement* m = movement.get();
    const Entity* attacker = source.get();
    // No angle is returned rather than 0, because 0 means straight ahead and could fall inside a
    // range.
    if (!receiver || !m || !attacker) return std::nullopt;
    return CombatUtilities::AngleFromFacingDirection(*receiver, attacker->Node(), m->FacingDirection());
}

}  // namespace tumble
