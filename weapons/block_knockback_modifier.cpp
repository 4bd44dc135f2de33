/*
 * Cuts the strength of an incoming knockback by the angle BlockAngle gives for its source. The
 * value passes through unchanged when there is no angle or no direction contains it.
 */
#include "weapons/block_knockback_modifier.h"

#include "entities/movement.h"

namespace tumble {

BlockKnockbackModifier::BlockKnockbackModifier(BlockStruct _blockStruct, tumble::Movement* _movement,
                                               SceneNode* _transform)
    : blockStruct(std::move(_blockStruct)), movement(_movement), transform(_transform) {}

KnockbackData BlockKnockbackModifier::ModifyValue(KnockbackData value) {
    const std::optional<float> angle = BlockAngle(transform, movement, value.Source);
    if (!angle) return value;
    for (const BlockDirection& direction : blockStruct.BlockDirections) {
        if (!direction.IsBetween(*angle)) continue;
        value.Strength *= 1.0f - direction.KnockbackAbsorption;
        // Stopping at the first match keeps overlapping directions from compounding: absorptions
        // of 0.5 and 0.4 turn a strength of 10 into 5, not 3.
        break;
    }
    return value;
}

}  // namespace tumble
