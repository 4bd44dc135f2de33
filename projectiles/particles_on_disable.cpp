/*
 * Plays a pooled effect when a projectile raises OnBeforeDisable. OnInit looks up the container
 * and subscribes StartParticles, so the component reacts only once CreateProjectile has reached
 * it; OnDisable ends the subscription. StartParticles does not keep the copy it acquires, which
 * becomes reusable when its node goes inactive.
 */
#include "projectiles/particles_on_disable.h"

#include "platform/content/registration.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "projectiles/effect_pool.h"
#include "projectiles/particle_container.h"

namespace tumble {

TUMBLE_REGISTER(ParticlesOnDisable) {
    t.Base<ProjectileComponent>();
}

TUMBLE_REGISTER(ParticlesOnDisableData) {
    t.Base<ProjectileComponentData>().Field("DespawnParticles", &ParticlesOnDisableData::DespawnParticles);
}

std::optional<detail::ContentIssue> ParticlesOnDisableData::CheckData() const {
    if (!DespawnParticles) {
        return detail::ContentIssue{"/DespawnParticles", "expected the removal effect's template"};
    }
    return std::nullopt;
}

void ParticlesOnDisable::OnInit(Entity* _entity) {
    ProjectileComponentOf::OnInit(_entity);
    particleContainer = FindParticleContainer(*this);
    tumble::Projectile* owner = Projectile();
    if (!owner) return;
    // OnInit can run again without an OnDisable in between. The earlier subscription goes first,
    // otherwise one event could play the effect twice.
    if (tumble::Projectile* before = listening_.get())
        Unsubscribe(before->OnBeforeDisable,
                    Event<>::Handler::Bind<&ParticlesOnDisable::StartParticles>(this));
    Subscribe(owner->OnBeforeDisable, Event<>::Handler::Bind<&ParticlesOnDisable::StartParticles>(this));
    listening_ = owner;
}

void ParticlesOnDisable::OnDisable() {
    if (tumble::Projectile* owner = listening_.get())
        Unsubscribe(owner->OnBeforeDisable,
                    Event<>::Handler::Bind<&ParticlesOnDisable::StartParticles>(this));
    listening_ = nullptr;
    ProjectileComponentOf::OnDisable();
}

void ParticlesOnDisable::StartParticles() {
    const ParticlesOnDisableData* data = Data();
    if (!data || !data->DespawnParticles) return;
    const float turn = Random::Range(0.0f, 360.0f);
    // The node still stands where the flight ended, because Projectile::Disable raises the event
    // before it calls Remove. The turn is about z alone, so 90 rotates the effect a quarter within
    // the plane.
    EffectPool::Current().Acquire(*data->DespawnParticles, Node().Position(), math::Euler(0, 0, turn),
                                  particleContainer.get());
}

}  // namespace tumble
