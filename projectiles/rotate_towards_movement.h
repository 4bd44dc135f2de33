#pragma once

#include "platform/core/ref.h"
#include "projectiles/projectile_component_data.h"
#include "projectiles/projectile_component_of.h"

namespace tumble {

class Rigidbody2D;
class RotateTowardsMovementData;

// Turns the projectile every physics step so that its right axis points along its velocity; a projectile
// slower than 0.00001 units per second keeps its rotation.
class RotateTowardsMovement : public ProjectileComponentOf<RotateTowardsMovementData> {
protected:
    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    Ref<Rigidbody2D> rb;
};

class RotateTowardsMovementData
    : public ProjectileComponentDataFor<RotateTowardsMovementData, RotateTowardsMovement> {};

}  // namespace tumble
