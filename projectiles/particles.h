#pragma once

#include "platform/core/ref.h"
#include "projectiles/projectile_component_data.h"
#include "projectiles/projectile_component_of.h"

namespace tumble {

class ParticleSystem;
class ParticlesData;
class SceneNode;

// Gives the projectile a trail at launch (a copy of the record's template under the projectile) that
// outlives it: when the projectile is disabled the trail stops emitting, its particles live on, and it
// moves under the scene's particle container (to the scene root without one).
class Particles : public ProjectileComponentOf<ParticlesData> {
public:
    void Init() override;
    void MoveParticles();
    void ResetForReuse() override;

    SceneNode* Trail() const { return particles.get(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<SceneNode> particleContainer;
    Ref<SceneNode> particles;
    Ref<ParticleSystem> particlesScript;
    Ref<tumble::Projectile> listening_;  // whose OnBeforeDisable MoveParticles listens to
};

class ParticlesData : public ProjectileComponentDataFor<ParticlesData, Particles> {
public:
    Ref<SceneNode> trailTemplate;  // carries a particle system

    std::optional<detail::ContentIssue> CheckData() const override;
};

}  // namespace tumble
