/*
 * Turns the start and stop events of the attack animation into a horizontal velocity on the
 * entity. The two handlers store a velocity and push it at once; each physics step then pushes the
 * stored value again, so it holds against other writes in between. OnEnable subscribes the
 * handlers and OnDisable takes them back.
 */
#include "weapons/attack_movement.h"

#include "entities/movement.h"
#include "platform/content/registration.h"
#include "weapons/weapon_animation_event_handler.h"

namespace tumble {

TUMBLE_REGISTER(AttackMovementStruct) {
    t.Field("AttackName", &AttackMovementStruct::AttackName)
        .Field("Velocity", &AttackMovementStruct::Velocity);
}

TUMBLE_REGISTER(AttackMovementData) {
    DescribeWeaponComponentData<AttackMovementStruct>(t);
}

AttackMovementData::AttackMovementData()
    : WeaponComponentDataOf("AttackMovementData", {&TypeRegistry::Of<AttackMovement>()}) {}

TUMBLE_REGISTER(AttackMovement) {
    t.Base<WeaponComponent>();
}

namespace {

Delegate<void()> StartHandler(AttackMovement* self) {
    return Delegate<void()>::Bind<&AttackMovement::StartMovement>(self);
}
Delegate<void()> StopHandler(AttackMovement* self) {
    return Delegate<void()>::Bind<&AttackMovement::StopMovement>(self);
}

}  // namespace

tumble::Movement* AttackMovement::Movement() {
    return FromCore(movement);
}

void AttackMovement::OnEnable() {
    WeaponComponentOf::OnEnable();
    WeaponAnimationEventHandler* relay = eventHandler.get();
    if (!relay || !Initialised()) return;
    Subscribe(relay->OnStartMovement, StartHandler(this));
    Subscribe(relay->OnStopMovement, StopHandler(this));
}

void AttackMovement::OnDisable() {
    WeaponComponentOf::OnDisable();
    WeaponAnimationEventHandler* relay = eventHandler.get();
    if (!relay) return;
    Unsubscribe(relay->OnStartMovement, StartHandler(this));
    Unsubscribe(relay->OnStopMovement, StopHandler(this));
}

void AttackMovement::StartMovement() {
    const AttackMovementData* record = data();
    // The entry is chosen by counter; without a record the entity is held still.
    velocity = record ? record->GetAttackData(counter).Velocity : 0;
    Push();
}

void AttackMovement::StopMovement() {
    velocity = 0;
    Push();
}

void AttackMovement::OnPhysicsStep() {
    WeaponComponentOf::OnPhysicsStep();
    if (Initialised()) Push();
}

void AttackMovement::Push() {
    // Facing is read at each push, so a turn during the movement flips the direction: velocity 5
    // gives 5 at facing 1 and -5 at facing -1. Without a Movement nothing is written.
    if (tumble::Movement* m = Movement())
        m->SetVelocityX(velocity * static_cast<float>(m->FacingDirection()));
}

}  // namespace tumble
