/*
 * Turns a hit into one velocity write on Movement followed by a lock, then polls for the moment to
 * lift that lock. Knockback folds the data through the modifiers, announces the result and starts
 * the timer; CheckKnockback, reached from OnUpdate, ends it.
 */
#include "entities/knockback_component.h"

#include "entities/core.h"
#include "entities/entity.h"
#include "entities/movement.h"
#include "platform/content/registration.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "platform/text/text_form.h"

namespace tumble {

TUMBLE_REGISTER(KnockbackComponent) {
    t.Base<CoreComponent>().Field("maxKnockbackTime", &KnockbackComponent::maxKnockbackTime);
}

void KnockbackComponent::OnInit(tumble::Core& _core) {
    CoreComponent::OnInit(_core);
    if (const tumble::Entity* owner = Entity.get()) teamID_ = owner->TeamID;
}

void KnockbackComponent::OnUpdate() {
    CoreComponent::OnUpdate();
    CheckKnockback();
}

// The modifiers may destroy the entity at once; the knockback is then not applied.
void KnockbackComponent::Knockback(KnockbackData data) {
    const Ref<KnockbackComponent> self(this);
    const KnockbackData modified = KnockbackModifiers.ApplyModifiers(data);
    if (!self) return;
    OnKnockback.Invoke(modified);
    // OnKnockback handlers run arbitrary code too, so survival is tested again before another
    // member is read.
    if (!self) return;
    const tumble::Entity* owner = Entity.get();
    Log::Compose(LogLevel::Info, nullptr, owner ? owner->Node().Name() : Node().Name(), " 被击退 ",
                 modified.Strength);
    tumble::Movement* m = Sibling(movement_);
    if (!m) return;
    // The velocity must go in before the lock: Movement drops writes while locked, so the reverse
    // order would lose the push.
    m->SetVelocity(modified.Strength, modified.Angle, modified.Direction);
    m->SetCanSetVelocity(false);
    isKnockbackActive = true;
    knockbackStartTime = Time::time();
}

void KnockbackComponent::CheckKnockback() {
    if (!isKnockbackActive) return;
    tumble::Movement* m = Sibling(movement_);
    if (!m) return;
    // Both conditions must hold: with a start at 5.0 and a limit of 0.2, a body still rising at
    // 5.2 stays locked until its vertical speed is 0.01 or less.
    if (m->CurrentVelocity().y <= 0.01f && Time::time() >= knockbackStartTime + maxKnockbackTime) {
        isKnockbackActive = false;
        m->SetCanSetVelocity(true);
    }
}

}  // namespace tumble
