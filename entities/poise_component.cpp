#include "entities/poise_component.h"

#include <cmath>

#include "entities/core.h"
#include "entities/entity.h"
#include "entities/entity_stats.h"
#include "platform/content/registration.h"
#include "platform/log/log.h"
#include "platform/math/math.h"

namespace tumble {

TUMBLE_REGISTER(PoiseComponent) {
    t.Base<CoreComponent>();
}

void PoiseComponent::OnInit(tumble::Core& _core) {
    CoreComponent::OnInit(_core);
    if (const tumble::Entity* owner = Entity.get()) teamID_ = owner->TeamID;
}

// The modifiers may destroy the entity at once; the poise damage is then not applied.
void PoiseComponent::PoiseDamage(PoiseData data) {
    Log::Info("Poise Damaged");
    const Ref<PoiseComponent> self(this);
    const PoiseData modified = poiseDamageModifiers.ApplyModifiers(data);
    if (!self) return;
    // Truncated toward zero through the saturating rounding: a plain cast of a huge or NaN amount is
    // undefined.
    const int32_t lost = math::RoundToInt(std::trunc(modified.PoiseDamageAmount));
    if (EntityStats* s = Sibling(stats_)) s->Poise.AddModifierValue(Stat::Saturated(-int64_t{lost}));
}

}  // namespace tumble
