#pragma once

#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/scene/scene_node.h"
#include "weapons/block_direction.h"
#include "weapons/nameable.h"
#include "weapons/phase_time.h"

namespace tumble {

// One attack's block window: it opens BlockWindowStart after its phase is entered and closes BlockWindowEnd
// after that edge's phase; while open it absorbs hits from the BlockDirections (tested in order). A
// successful block plays BlockParticles at the entity plus the offset (x mirrored by facing).
struct BlockStruct : INameable {
    std::string AttackName;
    PhaseTime BlockWindowStart;
    PhaseTime BlockWindowEnd;
    Ref<SceneNode> BlockParticles;
    Vector2 BlockParticlesOffset{0, 0};
    std::vector<BlockDirection> BlockDirections;

    void SetName(std::string value) override { AttackName = std::move(value); }
};

}  // namespace tumble
