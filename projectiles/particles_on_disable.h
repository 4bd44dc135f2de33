#pragma once

#include "platform/core/ref.h"
#include "projectiles/projectile_component_data.h"
#include "projectiles/projectile_component_of.h"

namespace tumble {

class ParticlesOnDisableData;
class SceneNode;

// Plays the record's removal effect where the projectile is disabled, at a random turn, under the
// scene's particle container.
class ParticlesOnDisable : public ProjectileComponentOf<ParticlesOnDisableData> {
public:
    void OnInit(Entity* _entity) override;
    void StartParticles();

protected:
    void OnDisable() override;

private:
    Ref<SceneNode> particleContainer;
    Ref<tumble::Projectile> listening_;
};

class ParticlesOnDisableData : public ProjectileComponentDataFor<ParticlesOnDisableData, ParticlesOnDisable> {
public:
    Ref<SceneNode> DespawnParticles;  // the removal effect's template

    std::optional<detail::ContentIssue> CheckData() const override;
};

}  // namespace tumble
