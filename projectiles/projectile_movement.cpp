/*
 * Sets the body's velocity from the record at launch, and again at each physics step if the record
 * asks for it.
 */
#include "projectiles/projectile_movement.h"

#include "platform/content/registration.h"
#include "platform/physics2d/rigidbody2d.h"

namespace tumble {

TUMBLE_REGISTER(ProjectileMovement) {
    t.Base<ProjectileComponent>();
}

TUMBLE_REGISTER(ProjectileMovementData) {
    t.Base<ProjectileComponentData>()
        .Field("ApplyContinuously", &ProjectileMovementData::ApplyContinuously)
        .Field("Velocity", &ProjectileMovementData::Velocity);
}

void ProjectileMovement::OnCreate() {
    ProjectileComponentOf::OnCreate();
    rb = GetComponent<Rigidbody2D>();
}

void ProjectileMovement::Init() {
    // The asset may have been set or changed since the component was enabled, and Init runs before
    // OnInit would fetch the record.
    FetchData();
    ApplyVelocity();
}

void ProjectileMovement::OnPhysicsStep() {
    const ProjectileMovementData* data = Data();
    if (data && data->ApplyContinuously) ApplyVelocity();
}

void ProjectileMovement::ApplyVelocity() {
    const ProjectileMovementData* data = Data();
    Rigidbody2D* body = rb.get();
    if (!data || !body) return;
    // Turned a quarter turn to point up, with Velocity 10, the body gets (0, 10).
    const Vector3 right = Node().Right();
    body->SetVelocity(Vector2(right.x, right.y) * data->Velocity);
}

}  // namespace tumble
