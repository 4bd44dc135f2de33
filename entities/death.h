#pragma once

#include <vector>

#include "entities/core_component.h"
#include "platform/core/event.h"
#include "platform/scene/scene_node.h"

namespace tumble {

class CoreColorComponent;
class EntityStats;
class ParticleComponent;

// Turns a health total at or below zero into the entity's death event and death effects.
//
// Careful: death is level-triggered, like the health stat's event it listens to. Every evaluation of the
// health total while it stays at or below zero calls Die again (the event and the effects again). Die
// neither tears the entity down nor marks EntityStats as dead.
class Death : public CoreComponent {
public:
    std::vector<Ref<SceneNode>> deathParticles;  // effect templates; unset entries are skipped
    Event<> OnDeathEvent;

    bool IsDeath() const { return isDeath; }
    void SetIsDeath(bool value) { isDeath = value; }

    void OnShow() override;   // Die listens to the health stat reaching zero or below
    void OnDeath() override;  // undoes that
    void Die();

private:
    Delegate<void()> DieHandler() { return Delegate<void()>::Bind<&Death::Die>(this); }

    Ref<EntityStats> stats_;
    Ref<ParticleComponent> particleManager_;
    Ref<CoreColorComponent> colorComponent_;
    bool isDeath = false;
};

}  // namespace tumble
