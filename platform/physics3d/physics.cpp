/*
 * Answers the static physics calls by checking their arguments, turning vectors into Bullet's
 * types and handing the work to the current engine's World3D. Queries reach it through World(),
 * which first takes up pending registrations, while the settings calls go to it directly. Refused
 * arguments return before the world is looked up, so such a call neither syncs anything nor needs
 * an engine.
 */
#include "platform/physics3d/physics.h"

#include <cmath>

#include "platform/physics3d/detail/world3d.h"
#include "platform/physics3d/physics_world.h"

namespace tumble {

namespace {

// PrepareQuery does its partial sync only while the world is marked dirty, so a run of queries
// pays for it once.
detail::World3D& World() {
    detail::World3D& world = PhysicsWorld::Current().Internal();
    world.PrepareQuery();
    return world;
}

// Unsigned, so that a mask of -1 becomes 0xFFFFFFFF and layer 31 is a plain bit like the others.
uint32_t Bits(LayerMask mask) {
    return static_cast<uint32_t>(mask.value);
}

// A cast's length: infinite and huge ones stop at kMaxDistance; negative, zero and NaN ones cast nothing.
float Length(float distance) {
    // Written as a negation because comparisons with NaN are false: `distance <= 0` would let NaN
    // through.
    if (!(distance > 0)) return 0;
    return std::min(distance, Physics::kMaxDistance);
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

RaycastHit ToHit(const detail::QueryHit3D& hit) {
    RaycastHit out;
    out.collider = Ref<Collider>(hit.collider);
    out.point = detail::FromBt(hit.point);
    out.normal = detail::FromBt(hit.normal);
    out.distance = hit.distance;
    return out;
}

// Layers index a table of 32 words and shift within one, so anything outside 0 to 31 must stop
// here.
bool ValidLayer(int32_t layer) {
    return layer >= 0 && layer <= 31;
}

}  // namespace

Vector3 Physics::Gravity() {
    return PhysicsWorld::Current().Internal().Gravity();
}

void Physics::SetGravity(Vector3 gravity) {
    if (!Finite(gravity)) return;
    PhysicsWorld::Current().Internal().SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int32_t layerA, int32_t layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
    PhysicsWorld::Current().Internal().SetIgnored(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int32_t layerA, int32_t layerB) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return PhysicsWorld::Current().Internal().Ignored(layerA, layerB);
}

void Physics::SyncTransforms() {
    PhysicsWorld::Current().Internal().SyncTransforms();
}

RaycastHit Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask) {
    const float length = Length(maxDistance);
    const Vector3 unit = math::Normalized(direction);
    // RayCast requires a unit direction and a finite length above 0. As the direction is
    // normalized, its size does not stretch the cast: (0, 0, 5) with a distance of 10 reaches 10
    // units, not 50.
    if (length <= 0 || unit == Vector3(0, 0, 0) || !Finite(origin) || !Finite(unit)) return {};
    detail::QueryHit3D hit;
    if (!World().RayCast(detail::ToBt(origin), detail::ToBt(unit), length, Bits(mask), hit)) return {};
    return ToHit(hit);
}

RaycastHit Physics::Raycast(const Ray& ray, float maxDistance, LayerMask mask) {
    return Raycast(ray.origin, ray.direction, maxDistance, mask);
}

RaycastHit Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                               LayerMask mask) {
    // Zero, negative and NaN radii become a plain ray; an infinite one passes here and is refused
    // below.
    if (!(radius > 0)) return Raycast(origin, direction, maxDistance, mask);
    const float length = Length(maxDistance);
    const Vector3 unit = math::Normalized(direction);
    if (length <= 0 || unit == Vector3(0, 0, 0) || !Finite(origin) || !Finite(unit) || !std::isfinite(radius))
        return {};
    detail::QueryHit3D hit;
    if (!World().SphereCast(detail::ToBt(origin), radius, detail::ToBt(unit), length, Bits(mask), hit))
        return {};
    return ToHit(hit);
}

void Physics::OverlapSphere(Vector3 center, float radius, LayerMask mask, std::vector<Collider*>& results) {
    // Cleared before the checks, so a refused call leaves an empty list rather than the previous
    // answer.
    results.clear();
    // A radius of 0 is allowed here, unlike in SphereCast, where it turns into a ray.
    if (!(radius >= 0) || !std::isfinite(radius) || !Finite(center)) return;
    World().OverlapSphere(detail::ToBt(center), radius, Bits(mask), results);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, LayerMask mask) {
    std::vector<Collider*> results;
    OverlapSphere(center, radius, mask, results);
    return results;
}

}  // namespace tumble
