#pragma once

#include "entities/core_component.h"
#include "platform/core/event.h"
#include "platform/math/math.h"
#include "platform/scene/scene_node.h"

namespace tumble {

// Places effect objects at the entity, offsets mirrored by its facing. Each call hands out an empty node at
// the place (named after the template) and returns it; the template itself is not copied. Nothing removes
// the node, so from the next frame on it is handed out again while it is still empty.
class ParticleComponent : public CoreComponent {
public:
    SceneNode* StartParticles(const SceneNode* particlesPrefab, Vector2 position, Quaternion rotation);
    SceneNode* StartParticles(const SceneNode* particlesPrefab);                  // at this node, no rotation
    SceneNode* StartParticles(const SceneNode* particlesPrefab, Vector2 offset);  // at FindOffset(offset)
    // About z by a random angle drawn from 0 to 360 degrees.
    SceneNode* StartParticlesWithRandomRotation(const SceneNode* particlesPrefab);
    SceneNode* StartParticlesWithRandomRotation(const SceneNode* particlesPrefab, Vector2 offset);

    // This node's position plus the offset, x times the entity's facing.
    Vector2 FindOffset(Vector2 offset) const;

    // Every effect placed, game-wide, with its node as placed: for observers such as tests and reports.
    static inline Event<const SceneNode&> OnAnyStarted;

private:
    Vector2 OwnPosition() const;
};

}  // namespace tumble
