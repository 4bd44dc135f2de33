/*
 * Passes parry calls and parent queries on to a handler held by Ref, so a handler that was
 * destroyed or never set makes them do nothing or return null.
 */
#include "projectiles/parryable_collider.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(ParryableCollider) {
    t.Base<Component>();
}

void ParryableCollider::Parry(ParryData data) {
    if (IParryable* target = handler.get()) target->Parry(std::move(data));
}

Entity* ParryableCollider::GetParent() {
    IParryable* target = handler.get();
    return target ? target->GetParent() : nullptr;
}

}  // namespace tumble
