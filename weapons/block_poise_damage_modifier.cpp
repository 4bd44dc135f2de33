/*
 * Cuts incoming poise damage by the angle BlockAngle gives for its source; without an angle the
 * value passes through unchanged.
 */
#include "weapons/block_poise_damage_modifier.h"

#include "entities/movement.h"

namespace tumble {

BlockPoiseDamageModifier::BlockPoiseDamageModifier(BlockStruct _blockStruct, tumble::Movement* _movement,
                                                   SceneNode* _entityTransform)
    : blockStruct(std::move(_blockStruct)), movement(_movement), entityTransform(_entityTransform) {}

PoiseData BlockPoiseDamageModifier::ModifyValue(PoiseData value) {
    const std::optional<float> angle = BlockAngle(entityTransform, movement, value.Source);
    if (!angle) return value;
    // There is no break, so each match scales what the previous one left: absorptions of 0.5 and
    // 0.4 turn 10 into 5 and then 3.
    for (const BlockDirection& direction : blockStruct.BlockDirections)
        if (direction.IsBetween(*angle)) value.PoiseDamageAmount *= 1.0f - direction.PoiseDamageAbsorption;
    return value;
}

}  // namespace tumble
