#include "entities/poise_component.h"

#include "entities/core.h"
#include "entities/entity.h"
#include "entities/entity_stats.h"
#include "platform/core/registration.h"
#include "platform/log/log.h"

namespace tumble {

TUMBLE_REGISTER(PoiseComponent) { t.Base<CoreComponent>(); }

EntityStats* PoiseComponent::stats() {
    if (EntityStats* cached = stats_.get()) return cached;
    return Core ? Core->GetCoreComponent(stats_) : nullptr;
}

void PoiseComponent::OnInit(tumble::Core& _core) {
    CoreComponent::OnInit(_core);
    if (const tumble::Entity* owner = Entity.get()) teamID_ = owner->TeamID;
}

void PoiseComponent::PoiseDamage(PoiseData data) {
    Log::Info("Poise Damaged");
    const PoiseData modified = poiseDamageModifiers.ApplyModifiers(data);
    if (EntityStats* s = stats()) s->Poise.AddModifierValue(-static_cast<int32_t>(modified.PoiseDamageAmount));
}

}  // namespace tumble
