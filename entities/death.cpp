/*
 * Ties the health stat's at-or-below-zero event to Die: OnShow subscribes, OnDeath unsubscribes
 * with an equally bound handler. Die sets the flag, raises OnDeathEvent, then passes the set
 * effect templates to the sibling particle component.
 */
#include "entities/death.h"

#include "entities/core.h"
#include "entities/entity_stats.h"
#include "entities/particle_component.h"
#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(Death) {
    t.Base<CoreComponent>().Field("deathParticles", &Death::deathParticles);
}

void Death::OnShow() {
    CoreComponent::OnShow();
    if (EntityStats* s = Sibling(stats_)) {
        Subscribe(s->currentHealth.TotalValueLess_thanOrEqualZeroEvent, DieHandler());
    }
}

void Death::OnDeath() {
    CoreComponent::OnDeath();
    if (EntityStats* s = Sibling(stats_))
        Unsubscribe(s->currentHealth.TotalValueLess_thanOrEqualZeroEvent, DieHandler());
}

// A death handler may destroy the entity at once: then there is nothing left to place effects for.
void Death::Die() {
    const Ref<Death> self(this);
    // Set before the event goes out, so a handler that asks IsDeath already gets true.
    isDeath = true;
    OnDeathEvent.Invoke();
    if (!self) return;
    for (size_t i = 0; self && i < deathParticles.size(); ++i) {
        SceneNode* effect = deathParticles[i].get();
        if (!effect) continue;
        if (ParticleComponent* p = Sibling(particleManager_)) p->StartParticles(effect);
    }
}

}  // namespace tumble
