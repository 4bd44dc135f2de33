#pragma once

#include "platform/core/ref.h"
#include "projectiles/projectile_component_data.h"
#include "projectiles/projectile_component_of.h"

namespace tumble {

class Rigidbody2D;
class ProjectileMovementData;

// Launches the projectile along its right axis at the record's speed and, when the record says so, keeps
// its velocity there every physics step (so a turning projectile flies where it points).
class ProjectileMovement : public ProjectileComponentOf<ProjectileMovementData> {
public:
    void Init() override;

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    void ApplyVelocity();
    Ref<Rigidbody2D> rb;
};

class ProjectileMovementData : public ProjectileComponentDataFor<ProjectileMovementData, ProjectileMovement> {
public:
    bool ApplyContinuously = false;
    float Velocity = 0;  // world units per second
};

}  // namespace tumble
