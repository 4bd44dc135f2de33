#pragma once

namespace tumble {

class Component;
class SceneNode;

// The scene's node tagged "ParticleContainer", which keeps effects that outlive their projectile; null
// (logged, naming the asking component) when the scene has none.
SceneNode* FindParticleContainer(Component& asking);

}  // namespace tumble
