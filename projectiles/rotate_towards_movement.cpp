/*
 * Steers the projectile's rotation from its body's velocity, once per physics step.
 */
#include "projectiles/rotate_towards_movement.h"

#include "platform/content/registration.h"
#include "platform/physics2d/rigidbody2d.h"

namespace tumble {

TUMBLE_REGISTER(RotateTowardsMovement) {
    t.Base<ProjectileComponent>();
}

TUMBLE_REGISTER(RotateTowardsMovementData) {
    t.Base<ProjectileComponentData>();
}

void RotateTowardsMovement::OnCreate() {
    ProjectileComponentOf::OnCreate();
    rb = GetComponent<Rigidbody2D>();
}

void RotateTowardsMovement::OnPhysicsStep() {
    Rigidbody2D* body = rb.get();
    if (!body) return;
    const Vector2 v = body->Velocity();
    // Squares are compared, so no root is needed; a body at rest has no direction to turn to.
    if (math::SqrMagnitude(v) < math::kNormalizeEpsilon * math::kNormalizeEpsilon) return;
    // Velocity (0, -5) gives -90, straight down; (3, 3) gives 45.
    Node().SetRotation(math::Euler(0, 0, math::Atan2Deg(v.y, v.x)));
}

}  // namespace tumble
