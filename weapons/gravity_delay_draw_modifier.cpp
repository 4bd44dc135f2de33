/*
 * Keeps one handler on the projectile's DelayedGravity that multiplies its delays by the draw
 * value in the projectile's modifier list. OnInit and OnEnable both lead to Attach, and OnDisable
 * leads to Detach. The shared attached_ records where the handler sits.
 */
#include "weapons/gravity_delay_draw_modifier.h"

#include "platform/content/registration.h"
#include "projectiles/attack_modifier_kinds.h"

namespace tumble {

TUMBLE_REGISTER(GravityDelayDrawModifier) {
    t.Base<ProjectileComponent>();
}

TUMBLE_REGISTER(GravityDelayDrawModifierData) {
    t.Base<ProjectileComponentData>();
}

namespace {

Hook<float(float)>::Handler DelayHandler(GravityDelayDrawModifier* self) {
    return Hook<float(float)>::Handler::Bind<&GravityDelayDrawModifier::ModifyDelay>(self);
}

}  // namespace

void GravityDelayDrawModifier::OnInit(Entity* _entity) {
    ProjectileComponentModifier::OnInit(_entity);
    delayedGravity = GetComponent<DelayedGravity>();
    Attach();
}

// Replaces the inherited enable hook: this component has no launch step and reads no record.
void GravityDelayDrawModifier::OnEnable() {
    Component::OnEnable();
    FindModifiers();
    if (!delayedGravity) delayedGravity = GetComponent<DelayedGravity>();
    Attach();
}

void GravityDelayDrawModifier::OnDisable() {
    Detach();
    ProjectileComponentModifier::OnDisable();
}

void GravityDelayDrawModifier::Attach() {
    DelayedGravity* target = delayedGravity.get();
    // Returning when the target is already attached lets both hooks call this without adding the
    // handler twice, which would apply the draw value twice.
    if (!target || attached_ == target) return;
    Detach();
    target->OnSetDelay.Add(DelayHandler(this));
    attached_ = target;
}

void GravityDelayDrawModifier::Detach() {
    if (DelayedGravity* target = attached_.get()) target->OnSetDelay.Remove(DelayHandler(this));
    attached_ = nullptr;
}

float GravityDelayDrawModifier::ModifyDelay(float delay) {
    DrawModifier* draw = nullptr;
    ProjectileModifiers* list = modifiers.get();
    if (!IsActive() || !list || !list->TryGetModifier(draw)) return delay;
    // A draw value of 0.5 turns a delay of 2 into 1, and a value of 1 leaves it as it is.
    return draw->ModifierValue * delay;
}

}  // namespace tumble
