/*
 * Detects hits with a ray cast from the projectile along its right axis. Init loads the data and
 * may run the launch check with the same layer mask. Detect leaves its results in hits and returns
 * true once the cast was made, even if it hit nothing; false means the data or the projectile is
 * missing.
 */
#include "projectiles/hit_line.h"

#include "platform/content/registration.h"
#include "platform/engine/time.h"
#include "platform/physics2d/physics2d.h"

namespace tumble {

TUMBLE_REGISTER(HitLine) {
    t.Base<ProjectileComponent>();
}

TUMBLE_REGISTER(HitLineData) {
    t.Base<ProjectileComponentData>()
        .Field("LayerMask", &HitLineData::LayerMask)
        .Field("DoInitialCheck", &HitLineData::DoInitialCheck);
}

void HitLine::Init() {
    FetchData();
    const HitLineData* data = Data();
    if (data && data->DoInitialCheck) InitialCheck(data->LayerMask);
}

bool HitLine::Detect() {
    const HitLineData* data = Data();
    tumble::Projectile* owner = Projectile();
    if (!data || !owner) return false;
    Rigidbody2D* body = owner->RB();
    // A speed of 20 and a step of 0.02 s give a ray 0.4 long; without a body its length is 0.
    const float distance = body ? math::Magnitude(body->Velocity()) * Time::fixedDeltaTime() : 0.0f;
    const Vector3 position = Node().Position();
    const Vector3 right = Node().Right();
    Physics2D::RaycastAll(Vector2(position), Vector2(right.x, right.y), distance, data->LayerMask, hits);
    return true;
}

}  // namespace tumble
