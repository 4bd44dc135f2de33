/*
 * Receives an entity's hits and passes them on to its stats. A hit goes through the OnDamage
 * event, then the modifiers, then particles and stats, and may end early on the way. The node's
 * collider serves as the hurt box: OnInit enables it, and a handler subscribed to the Death
 * sibling is held from OnShow to OnDeath.
 */
#include "entities/damage_component.h"

#include "entities/core.h"
#include "entities/death.h"
#include "entities/entity.h"
#include "entities/entity_stats.h"
#include "entities/particle_component.h"
#include "platform/content/registration.h"
#include "platform/engine/random.h"
#include "platform/physics2d/collider2d.h"

namespace tumble {

TUMBLE_REGISTER(DamageComponent) {
    t.Base<CoreComponent>()
        .Field("damageParticles", &DamageComponent::damageParticles)
        .Field("popUpText", &DamageComponent::popUpText);
}

void DamageComponent::OnInit(tumble::Core& _core) {
    CoreComponent::OnInit(_core);
    // Read after the base call, which sets Entity. This is a copy, so a later change of the
    // entity's TeamID does not reach it by itself.
    if (const tumble::Entity* owner = Entity.get()) teamID_ = owner->TeamID;
    OpenCombatCollider();
}

void DamageComponent::OnShow() {
    CoreComponent::OnShow();
    if (tumble::Death* d = Sibling(death_)) {
        Subscribe(d->OnDeathEvent, CloseHandler());
    }
}

void DamageComponent::OnDeath() {
    CoreComponent::OnDeath();
    // CloseHandler must yield a handler equal to the one OnShow subscribed, or the subscription
    // would stay.
    if (tumble::Death* d = Sibling(death_)) Unsubscribe(d->OnDeathEvent, CloseHandler());
}

void DamageComponent::SetHurtBoxEnabled(bool enabled) {
    if (Collider2D* hurtBox = GetComponent<Collider2D>()) hurtBox->SetEnabled(enabled);
}

void DamageComponent::OpenCombatCollider() {
    SetHurtBoxEnabled(true);
}
void DamageComponent::CloseCambatCollider() {
    SetHurtBoxEnabled(false);
}

// The damage event's handlers and the modifiers may destroy the entity at once; the hit then ends.
void DamageComponent::Damage(DamageData data) {
    // Tests false once this component is destroyed, so it is checked after each call that can run
    // foreign code, before members are touched again.
    const Ref<DamageComponent> self(this);
    const tumble::Entity* source = data.Source.get();
    // Raised before the modifiers run, so listeners also hear of a hit that is then reduced to 0
    // and has no further effect.
    OnDamage.Invoke(source ? &source->Node() : nullptr);
    if (!self) return;
    const DamageData modified = DamageModifiers.ApplyModifiers(data);
    if (!self || modified.DamageAmount <= 0) return;
    if (ParticleComponent* p = Sibling(particleComponent_))
        p->StartParticlesWithRandomRotation(damageParticles.get());
    if (EntityStats* s = Sibling(stats_)) s->GetDamageFrom(modified);
}

void DamageComponent::CreatDamagePopUpText(const DamageData& /*_data*/) {
    [[maybe_unused]] const float x = Random::Range(-0.5f, 0.5f);
    [[maybe_unused]] const float y = Random::Range(0.0f, 0.5f);
}

}  // namespace tumble
