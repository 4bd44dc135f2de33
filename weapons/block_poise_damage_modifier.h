#pragma once

#include "entities/modifier.h"
#include "platform/core/ref.h"
#include "weapons/block_struct.h"

namespace tumble {

class Movement;
class SceneNode;

// The poise side of a block window: every matching direction scales the poise damage by
// (1 - PoiseDamageAbsorption), so overlapping directions compound.
class BlockPoiseDamageModifier : public PoiseModifier {
public:
    BlockPoiseDamageModifier(BlockStruct blockStruct, tumble::Movement* movement, SceneNode* entityTransform);

    PoiseData ModifyValue(PoiseData value) override;

private:
    BlockStruct blockStruct;
    Ref<tumble::Movement> movement;
    Ref<SceneNode> entityTransform;
};

}  // namespace tumble
