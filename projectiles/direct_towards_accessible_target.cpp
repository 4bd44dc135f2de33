/*
 * Steers a projectile's body towards one target by setting its angular velocity. Init stamps the
 * start time and picks the target; OnPhysicsStep then reads that choice and does not pick again
 * when the target is gone. SetRotationSpeed derives the rate from the time since Init, so the ramp
 * starts anew with each launch.
 */
#include "projectiles/direct_towards_accessible_target.h"

#include "platform/content/registration.h"
#include "platform/engine/time.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "projectiles/attack_modifier_kinds.h"

namespace tumble {

TUMBLE_REGISTER(DirectTowardsAccessibleTarget) {
    t.Base<ProjectileComponent>();
}

TUMBLE_REGISTER(DirectTowardsAccessibleTargetData) {
    t.Base<ProjectileComponentData>()
        .Field("TimeToMaxRotSpeed", &DirectTowardsAccessibleTargetData::TimeToMaxRotSpeed)
        .Field("StartRotSpeed", &DirectTowardsAccessibleTargetData::StartRotSpeed)
        .Field("EndRotSpeed", &DirectTowardsAccessibleTargetData::EndRotSpeed)
        .Field("evaluationCurve", &DirectTowardsAccessibleTargetData::evaluationCurve);
}

// The negated comparison refuses NaN as well as zero and negative times.
std::optional<detail::ContentIssue> DirectTowardsAccessibleTargetData::CheckData() const {
    // The ramp divides by it.
    if (!(TimeToMaxRotSpeed > 0)) {
        return detail::ContentIssue{"/TimeToMaxRotSpeed", "expected a time above 0"};
    }
    return std::nullopt;
}

void DirectTowardsAccessibleTarget::OnCreate() {
    ProjectileComponentModifier::OnCreate();
    rb = GetComponent<Rigidbody2D>();
}

void DirectTowardsAccessibleTarget::Init() {
    FetchData();
    const DirectTowardsAccessibleTargetData* data = Data();
    if (!data) return;
    rotationSpeed = data->StartRotSpeed;
    startTime = Time::time();
    DetermineTarget();
}

// An inactive component, or one without the modifier, keeps the target it had; a modifier whose
// list holds no live collider sets it to null.
void DirectTowardsAccessibleTarget::DetermineTarget() {
    ProjectileModifiers* list = modifiers.get();
    if (!isActive || !list) return;
    AccessibleTargetModifier* targets = nullptr;
    if (!list->TryGetModifier(targets)) return;
    const Vector2 here(Node().Position());
    float best = 0;
    SceneNode* chosen = nullptr;
    for (const Ref<Collider2D>& candidate : targets->ModifierValue) {
        Collider2D* collider = candidate.get();
        if (!collider) continue;  // destroyed since it was found
        const float distance = math::Distance(here, Vector2(collider->Node().Position()));
        // The first live candidate is taken whatever its distance, since best starts at 0. After
        // that only a strictly nearer one wins: distances 5, 3, 3 choose the second.
        if (!chosen || distance < best) {
            chosen = &collider->Node();
            best = distance;
        }
    }
    target = chosen;
}

void DirectTowardsAccessibleTarget::ResetForReuse() {
    ProjectileComponentModifier::ResetForReuse();
    target = nullptr;
    rotationSpeed = 0;
}

void DirectTowardsAccessibleTarget::SetRotationSpeed() {
    const DirectTowardsAccessibleTargetData* data = Data();
    if (!data) return;
    const float ramp = data->evaluationCurve.Evaluate((Time::time() - startTime) / data->TimeToMaxRotSpeed);
    // With rates 0 and 10, a curve value of 0.5 gives 0 + 0.5 * 10 = 5.
    rotationSpeed = data->StartRotSpeed + ramp * (data->EndRotSpeed - data->StartRotSpeed);
}

void DirectTowardsAccessibleTarget::OnPhysicsStep() {
    Rigidbody2D* body = rb.get();
    if (!body) return;
    SceneNode* aim = target.get();
    if (!aim) {
        // Without this the body could go on turning at the velocity set while there still was a
        // target.
        body->SetAngularVelocity(0);
        return;
    }
    SetRotationSpeed();
    const Vector3 d = math::Normalized(aim->Position() - Node().Position());
    const Vector3 r = Node().Right();
    // The z part of the cross product of right and the direction to the target. Facing (1, 0) with
    // the target at (0, 1) gives 1, the full rate counter-clockwise; a target at (0, -1) gives -1,
    // and one on the axis gives 0.
    body->SetAngularVelocity((r.x * d.y - r.y * d.x) * rotationSpeed);
}

}  // namespace tumble
