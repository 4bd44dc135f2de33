#pragma once

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace tumble {

class SceneNode;

// Brings the player back after a revive: when PlayerRevive is raised, its node goes to the respawn point (or,
// without one, where it stood at its first frame), at rest. Without it a revived player would still lie on
// the death line it fell onto.
class PlayerRespawn : public Component {
public:
    Ref<SceneNode> respawnPoint;
    Vector3 startPosition{0, 0, 0};  // taken at the first frame
    Quaternion startRotation{1, 0, 0, 0};

    void Respawn();

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tumble
