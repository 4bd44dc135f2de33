#pragma once

#include "entities/modifier.h"
#include "platform/core/ref.h"
#include "weapons/block_struct.h"

namespace tumble {

class Movement;
class SceneNode;

// The knockback side of a block window: the first matching direction scales the strength by
// (1 - KnockbackAbsorption).
class BlockKnockbackModifier : public KnockbackModifier {
public:
    BlockKnockbackModifier(BlockStruct blockStruct, tumble::Movement* movement, SceneNode* transform);

    KnockbackData ModifyValue(KnockbackData value) override;

private:
    BlockStruct blockStruct;
    Ref<tumble::Movement> movement;
    Ref<SceneNode> transform;
};

}  // namespace tumble
