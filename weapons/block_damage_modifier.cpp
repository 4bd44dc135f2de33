/*
 * Works on its own copy of the hit and returns it, so a hit that matches no block direction passes
 * on unchanged.
 */
#include "weapons/block_damage_modifier.h"

#include "entities/entity.h"
#include "entities/movement.h"

namespace tumble {

BlockDamageModifier::BlockDamageModifier(BlockStruct _blockStruct, tumble::Movement* _movement,
                                         SceneNode* _transform)
    : blockStruct(std::move(_blockStruct)), movement(_movement), transform(_transform) {}

DamageData BlockDamageModifier::ModifyValue(DamageData value) {
    const std::optional<float> angle = BlockAngle(transform, movement, value.Source);
    if (!angle) return value;
    for (const BlockDirection& direction : blockStruct.BlockDirections) {
        if (!direction.IsBetween(*angle)) continue;
        // 20 damage with DamageAbsorption 0.75 becomes 20 * 0.25 = 5; the break keeps an
        // overlapping later direction from reducing it again.
        value.DamageAmount *= 1.0f - direction.DamageAbsorption;
        const Entity* source = value.Source.get();
        OnBlock.Invoke(source ? &source->Node() : nullptr);
        break;
    }
    return value;
}

}  // namespace tumble
