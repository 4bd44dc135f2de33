/*
 * Detects hits with a box cast. OnCreate caches the body, Init loads the record and may run the
 * launch check, and Detect leaves its results in hits, returning true even when the cast found
 * nothing. Without velocity compensation, or without a body, the sweep distance stays 0 and the
 * box is tested in place.
 */
#include "projectiles/hitbox.h"

#include "platform/content/registration.h"
#include "platform/engine/time.h"
#include "platform/physics2d/physics2d.h"

namespace tumble {

TUMBLE_REGISTER(Hitbox) {
    t.Base<ProjectileComponent>();
}

TUMBLE_REGISTER(HitboxData) {
    t.Base<ProjectileComponentData>()
        .Field("Hitbox", &HitboxData::Hitbox)
        .Field("CompensateForVelocity", &HitboxData::CompensateForVelocity)
        .Field("LayerMask", &HitboxData::LayerMask)
        .Field("DoInitialCheck", &HitboxData::DoInitialCheck);
}

std::optional<detail::ContentIssue> HitboxData::CheckData() const {
    if (Hitbox.width < 0 || Hitbox.height < 0) {
        return detail::ContentIssue{"/Hitbox", "expected a box whose width and height are not negative"};
    }
    return std::nullopt;
}

void Hitbox::OnCreate() {
    ProjectileDetector::OnCreate();
    rb = GetComponent<Rigidbody2D>();
}

void Hitbox::Init() {
    FetchData();
    const HitboxData* data = Data();
    if (data && data->DoInitialCheck) InitialCheck(data->LayerMask);
}

bool Hitbox::Detect() {
    const HitboxData* data = Data();
    if (!data) return false;
    float distance = 0;
    if (data->CompensateForVelocity && rb)
        distance = math::Magnitude(rb->Velocity()) * Time::fixedDeltaTime();
    const float f = static_cast<float>(facingDirection);
    const Vector3 position = Node().Position();
    const Vector2 centre = data->Hitbox.Center();
    // The facing multiplies both parts of the offset, which is added along the world axes: a
    // centre of (2, 1) at position (10, 5) gives (12, 6) when facing 1 and (8, 4) when facing -1.
    // The node's angle is applied to the box itself.
    const Vector2 origin(position.x + centre.x * f, position.y + centre.y * f);
    const float angle = Node().EulerAngles().z;
    const Vector3 right = Node().Right();
    Physics2D::BoxCastAll(origin, data->Hitbox.Size(), angle, Vector2(right.x, right.y), distance,
                          data->LayerMask, hits);
    return true;
}

}  // namespace tumble
