/*
 * Runs a projectile's trail from launch to hand-over. Init takes a copy from EffectPool and puts
 * it under the projectile. OnBeforeDisable leads to MoveParticles, which stops the trail and gives
 * it to the container, while ResetForReuse ends a trail that never got that far. Both paths empty
 * the two Refs, so a trail is let go only once per launch.
 */
#include "projectiles/particles.h"

#include "platform/content/registration.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/render/particle_system.h"
#include "projectiles/effect_pool.h"
#include "projectiles/particle_container.h"

namespace tumble {

TUMBLE_REGISTER(Particles) {
    t.Base<ProjectileComponent>();
}

TUMBLE_REGISTER(ParticlesData) {
    t.Base<ProjectileComponentData>().Field("trailTemplate", &ParticlesData::trailTemplate);
}

std::optional<detail::ContentIssue> ParticlesData::CheckData() const {
    if (!trailTemplate) {
        return detail::ContentIssue{"/trailTemplate", "expected the trail's template"};
    }
    if (!trailTemplate->GetComponentInChildren<ParticleSystem>(true)) {
        return detail::ContentIssue{"/trailTemplate", "expected a template with a particle system"};
    }
    return std::nullopt;
}

void Particles::OnCreate() {
    ProjectileComponentOf::OnCreate();
    particleContainer = FindParticleContainer(*this);
}

void Particles::OnEnable() {
    ProjectileComponentOf::OnEnable();
    if (tumble::Projectile* owner = Projectile()) {
        Subscribe(owner->OnBeforeDisable, Event<>::Handler::Bind<&Particles::MoveParticles>(this));
        // Remembered so that OnDisable unsubscribes from the very projectile subscribed to here,
        // whatever Projectile() returns by then.
        listening_ = owner;
    }
}

void Particles::OnDisable() {
    if (tumble::Projectile* owner = listening_.get())
        Unsubscribe(owner->OnBeforeDisable, Event<>::Handler::Bind<&Particles::MoveParticles>(this));
    listening_ = nullptr;
    ProjectileComponentOf::OnDisable();
}

void Particles::Init() {
    FetchData();
    const ParticlesData* data = Data();
    if (!data || !data->trailTemplate) return;
    // Acquire activates the copy, and hooks run by that may destroy this component; self tells
    // whether its members may still be written.
    const Ref<Particles> self(this);
    SceneNode* trail = EffectPool::Current().Acquire(*data->trailTemplate, &Node());
    if (!self || !trail) return;
    particles = trail;
    particlesScript = trail->GetComponentInChildren<ParticleSystem>(true);
}

void Particles::ResetForReuse() {
    ProjectileComponentOf::ResetForReuse();
    // A trail still under the projectile (it went without Disable, parried) ends with that flight.
    if (SceneNode* trail = particles.get()) {
        if (ParticleSystem* system = particlesScript.get()) system->Clear(true);
        // EffectPool takes an inactive copy as free, so this one can serve a later request.
        trail->SetActive(false);
        trail->SetParent(particleContainer.get());
    }
    particles = nullptr;
    particlesScript = nullptr;
}

void Particles::MoveParticles() {
    SceneNode* trail = particles.get();
    // Disable raises its event on each call, so a second one ends here: the first has already let
    // the trail go.
    if (!trail) return;
    if (ParticleSystem* system = particlesScript.get()) system->Stop(true);
    trail->SetParent(particleContainer.get());
    particles = nullptr;  // the trail is the container's now
    particlesScript = nullptr;
}

}  // namespace tumble
