#include "entities/death.h"

#include "entities/core.h"
#include "entities/entity_stats.h"
#include "entities/particle_component.h"
#include "platform/core/registration.h"

namespace tumble {

TUMBLE_REGISTER(Death) {
    t.Base<CoreComponent>().Field("deathParticles", &Death::deathParticles);
}

EntityStats* Death::stats() {
    if (EntityStats* cached = stats_.get()) return cached;
    return Core ? Core->GetCoreComponent(stats_) : nullptr;
}

ParticleComponent* Death::particleManager() {
    if (ParticleComponent* cached = particleManager_.get()) return cached;
    return Core ? Core->GetCoreComponent(particleManager_) : nullptr;
}

void Death::OnShow() {
    CoreComponent::OnShow();
    if (EntityStats* s = stats()) {
        s->currentHealth.TotalValueLess_thanOrEqualZeroEvent.Add(DieHandler());
        subscribedTo_ = s;
    }
}

void Death::OnDeath() {
    CoreComponent::OnDeath();
    if (EntityStats* s = stats()) s->currentHealth.TotalValueLess_thanOrEqualZeroEvent.Remove(DieHandler());
    subscribedTo_ = nullptr;
}

// Stats outliving this component must not call into a destroyed object.
void Death::OnDestroyed() {
    if (EntityStats* s = subscribedTo_.get())
        while (s->currentHealth.TotalValueLess_thanOrEqualZeroEvent.Remove(DieHandler())) {
        }
    CoreComponent::OnDestroyed();
}

void Death::Die() {
    isDeath = true;
    OnDeathEvent.Invoke();
    for (const Ref<SceneNode>& entry : deathParticles) {
        SceneNode* effect = entry.get();
        if (!effect) continue;
        if (ParticleComponent* p = particleManager()) p->StartParticles(effect);
    }
}

}  // namespace tumble
