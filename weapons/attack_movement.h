#pragma once

#include "platform/core/ref.h"
#include "weapons/attack_movement_data.h"
#include "weapons/weapon_component_of.h"

namespace tumble {

class Movement;

// Pushes the entity along its facing between the start- and stop-movement events of the attack animation,
// and holds its horizontal speed at that velocity (0 outside the window) every physics step while the
// weapon is active, so the entity cannot walk during an attack. The velocity is not reset at enter or
// exit: an attack that ended before its stop event moves the next one from its first step.
class AttackMovement : public WeaponComponentOf<AttackMovementData> {
public:
    tumble::Movement* Movement();

    void StartMovement();
    void StopMovement();

    float Velocity() const { return velocity; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

private:
    void Push();  // horizontal velocity := velocity x facing

    Ref<tumble::Movement> movement;
    float velocity = 0;
};

}  // namespace tumble
