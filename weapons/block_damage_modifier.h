#pragma once

#include "entities/modifier.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "weapons/block_struct.h"

namespace tumble {

class Movement;
class SceneNode;

// Installed in the blocking entity's damage pipeline while a block window is open: the first block
// direction that holds the hit's source scales the damage by (1 - DamageAbsorption) and announces the
// block with the source entity's node. A hit without a source is not blocked.
class BlockDamageModifier : public DamageModifier {
public:
    BlockDamageModifier(BlockStruct blockStruct, tumble::Movement* movement, SceneNode* transform);

    Event<SceneNode*> OnBlock;

    DamageData ModifyValue(DamageData value) override;

private:
    BlockStruct blockStruct;
    Ref<tumble::Movement> movement;
    Ref<SceneNode> transform;
};

}  // namespace tumble
