#include "entities/particle_component.h"

#include "entities/entity.h"
#include "platform/content/registration.h"
#include "platform/engine/random.h"

namespace tumble {

TUMBLE_REGISTER(ParticleComponent) {
    t.Base<CoreComponent>();
}

Vector2 ParticleComponent::OwnPosition() const {
    const Vector3 p = Node().Position();
    return Vector2(p.x, p.y);
}

Vector2 ParticleComponent::FindOffset(Vector2 offset) const {
    const tumble::Entity* owner = Entity.get();
    const float facing = static_cast<float>(owner ? owner->FacingDirection() : 1);
    const Vector2 at = OwnPosition();
    return Vector2(at.x + offset.x * facing, at.y + offset.y);
}

SceneNode* ParticleComponent::StartParticles(const SceneNode* particlesPrefab, Vector2 position,
                                             Quaternion rotation) {
    SceneNode* effect =
        SceneNode::Create(particlesPrefab ? std::string(particlesPrefab->Name()) : "New Node");
    effect->SetPositionAndRotation(Vector3(position.x, position.y, 0), rotation);
    return effect;
}

SceneNode* ParticleComponent::StartParticles(const SceneNode* particlesPrefab) {
    return StartParticles(particlesPrefab, OwnPosition(), Quaternion(1, 0, 0, 0));
}

SceneNode* ParticleComponent::StartParticles(const SceneNode* particlesPrefab, Vector2 offset) {
    return StartParticles(particlesPrefab, FindOffset(offset), Quaternion(1, 0, 0, 0));
}

SceneNode* ParticleComponent::StartParticlesWithRandomRotation(const SceneNode* particlesPrefab) {
    return StartParticles(particlesPrefab, OwnPosition(), math::Euler(0, 0, Random::Range(0.0f, 360.0f)));
}

SceneNode* ParticleComponent::StartParticlesWithRandomRotation(const SceneNode* particlesPrefab,
                                                               Vector2 offset) {
    return StartParticles(particlesPrefab, FindOffset(offset),
                          math::Euler(0, 0, Random::Range(0.0f, 360.0f)));
}

}  // namespace tumble
