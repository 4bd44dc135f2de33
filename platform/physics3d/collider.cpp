/*
 * Turns the fields of the box, ball and capsule components and their node's matrix into
 * world-space shapes, and ties the components to the 3D world. Enabling registers a collider, and
 * disabling or destruction removes it; in between, the world calls ShapeInWorld when it syncs and
 * compares the answer with the shape it applied last. The shapes share Frame for their placement
 * and answer with kind None when they have no volume. The registrations attach value checks to the
 * content fields, while ShapeInWorld handles values set by code.
 */
#include "platform/physics3d/collider.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/content/registration.h"
#include "platform/core/static_state.h"
#include "platform/log/log.h"
#include "platform/physics3d/box_collider.h"
#include "platform/physics3d/capsule_collider.h"
#include "platform/physics3d/collision.h"
#include "platform/physics3d/detail/world3d.h"
#include "platform/physics3d/physics_world.h"
#include "platform/physics3d/raycast_hit.h"
#include "platform/physics3d/sphere_collider.h"

namespace tumble {

namespace {
// Atomic, so two colliders constructed at the same moment on different threads still get different
// serials.
std::atomic<uint64_t> nextSerial{1};
}  // namespace

// Every run numbers its colliders from 1, so that the same content orders its ties the same way.
TUMBLE_STATIC_RESET {
    nextSerial = 1;
}

namespace {

// The node's placement without its scale: the world position of `local` and the rotation of the axes.
// Scales along the axes come back in `scale` (a mirrored node gives the same shape as an unmirrored one).
bool Frame(const glm::mat4& m, Vector3 local, Vector3& center, Quaternion& rotation, Vector3& scale) {
    // The first three columns are the node's axes in the world, still carrying its scale; the
    // fourth is its position.
    const Vector3 ax(m[0]), ay(m[1]), az(m[2]);
    scale = Vector3(glm::length(ax), glm::length(ay), glm::length(az));
    // Written as a negated test so that a NaN scale fails as well. A zero scale would divide by
    // zero below.
    if (!(scale.x > 0 && scale.y > 0 && scale.z > 0)) return false;
    // Uses the axes with their scale: a local x of 1 under a scale of 2 lands 2 units from the
    // node.
    center = Vector3(m[3]) + ax * local.x + ay * local.y + az * local.z;
    const Vector3 r0 = ax / scale.x;
    // Scaled parents can skew the axes, and a mirrored node has a left-handed set; neither is a
    // rotation. Keeping x and rebuilding z, then y, from cross products gives a right-handed,
    // perpendicular frame. With y flipped to (0, -1, 0), z becomes (0, 0, -1): a half turn about
    // x, which leaves a box, ball or capsule looking the same.
    const Vector3 r2 = glm::normalize(glm::cross(r0, ay / scale.y));
    const Vector3 r1 = glm::cross(r2, r0);
    rotation = glm::normalize(glm::quat_cast(glm::mat3(r0, r1, r2)));
    return true;
}

}  // namespace

Collider::Collider() : serial_(nextSerial.fetch_add(1)) {}

Collider::~Collider() {
    // RemoveCollider clears world_, so this does nothing after a regular OnDisable.
    if (world_) world_->RemoveCollider(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (!world_) return nullptr;
    // Asks for the owner the world has recorded instead of walking up the parents here.
    return world_->AttachedBodyOf(*this);
}

Bounds Collider::Bounds() const {
    if (!IsActiveAndEnabled()) return {};
    // Computed from the node directly, not from the shape last applied to the simulation, so a
    // move made a moment ago counts.
    const detail::ColliderShape3D shape = ShapeInWorld(Node().LocalToWorldMatrix());
    const glm::mat3 r = glm::mat3_cast(shape.rotation);
    Vector3 local(0, 0, 0);  // half size in the shape's own frame, before turning
    switch (shape.kind) {
        case detail::ColliderShape3D::Kind::None:
            return {};
        case detail::ColliderShape3D::Kind::Box:
            local = shape.halfExtents;
            break;
        case detail::ColliderShape3D::Kind::Sphere:
            return {shape.center, Vector3(shape.radius)};
        case detail::ColliderShape3D::Kind::Capsule: {
            // The segment between the caps' centres, turned, grown by the radius.
            Vector3 half(0, 0, 0);
            // For an upright capsule with half height 0.5 and radius 0.5, the segment is (0, 0.5,
            // 0) and the extents come out as (0.5, 1, 0.5).
            half[shape.axis] = shape.halfHeight;
            const Vector3 segment = glm::abs(r * half);
            return {shape.center, segment + Vector3(shape.radius)};
        }
    }
    // The rotation matrix with absolute entries, times the half size, gives the reach of the
    // farthest corner along each world axis. A box of half size (1, 1, 1) turned 45 degrees about
    // z reaches about 1.414 along x and y, and 1 along z.
    const glm::mat3 a(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
    return {shape.center, a * local};
}

void Collider::OnEnable() {
    Component::OnEnable();
    PhysicsWorld::Current().Internal().AddCollider(*this);
}

void Collider::OnDisable() {
    // Leaves the world before the base class finishes disabling, the reverse of the order in
    // OnEnable.
    if (world_) world_->RemoveCollider(*this);
    Component::OnDisable();
}

void Collider::WarnNegativeSize(const char* field) const {
    // The shape is computed again at every full sync, so without this flag a negative size would
    // fill the log. One flag serves all fields: after a warning about the radius, a negative
    // height is not reported.
    if (warned_) return;
    warned_ = true;
    Log::Warning(fmt::format("{} has a negative {}; it counts as zero", ToString(), field), this);
}

detail::ColliderShape3D BoxCollider::ShapeInWorld(const glm::mat4& nodeToWorld) const {
    // Starts with kind None, so the early returns below mean "no volume" even when the centre and
    // rotation have been filled in.
    detail::ColliderShape3D shape;
    if (size.x < 0 || size.y < 0 || size.z < 0) {
        WarnNegativeSize("size");
        return shape;
    }
    Vector3 scale;
    if (!Frame(nodeToWorld, center, shape.center, shape.rotation, scale)) return shape;
    // Half of the scaled size: a size of 2 under a scale of 3 gives a half extent of 3.
    shape.halfExtents = size * scale * 0.5f;
    // A box flat along one axis has no volume and stays None; the negated test catches NaN too.
    if (!(shape.halfExtents.x > 0 && shape.halfExtents.y > 0 && shape.halfExtents.z > 0)) return shape;
    shape.kind = detail::ColliderShape3D::Kind::Box;
    return shape;
}

detail::ColliderShape3D SphereCollider::ShapeInWorld(const glm::mat4& nodeToWorld) const {
    detail::ColliderShape3D shape;
    if (radius < 0) {
        WarnNegativeSize("radius");
        return shape;
    }
    Vector3 scale;
    if (!Frame(nodeToWorld, center, shape.center, shape.rotation, scale)) return shape;
    // A ball stays a ball under uneven scale, so the largest factor counts: radius 0.5 under scale
    // (1, 2, 1) becomes 1.
    shape.radius = radius * std::max({scale.x, scale.y, scale.z});
    if (!(shape.radius > 0)) return shape;
    shape.kind = detail::ColliderShape3D::Kind::Sphere;
    return shape;
}

detail::ColliderShape3D CapsuleCollider::ShapeInWorld(const glm::mat4& nodeToWorld) const {
    detail::ColliderShape3D shape;
    if (radius < 0 || height < 0) {
        // When both are negative, the radius is the one named.
        WarnNegativeSize(radius < 0 ? "radius" : "height");
        return shape;
    }
    Vector3 scale;
    if (!Frame(nodeToWorld, center, shape.center, shape.rotation, scale)) return shape;
    // Code can set any number, and the axis indexes the scale below, so 5 is taken as 2 (z).
    const int32_t axis = std::clamp(direction, 0, 2);
    // The larger scale of the two axes that the capsule does not lie along.
    const float across = axis == 0 ? std::max(scale.y, scale.z)
                                   : (axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y));
    shape.radius = radius * across;
    if (!(shape.radius > 0)) return shape;
    shape.axis = axis;
    // Half the scaled length less one cap. Height 2 and radius 0.5 at scale 1 give 0.5; height 0.8
    // would give -0.1 and is cut to 0, which makes a ball.
    shape.halfHeight = std::max(0.0f, 0.5f * height * scale[axis] - shape.radius);
    shape.kind = detail::ColliderShape3D::Kind::Capsule;
    return shape;
}

SceneNode& Collision::Node() const {
    TUMBLE_ASSERT(collider, "a collision without its other collider");
    return collider->Node();
}

SceneNode* RaycastHit::Node() const {
    // Null when nothing was hit or the collider has been destroyed since.
    Collider* hit = collider.get();
    return hit ? &hit->Node() : nullptr;
}

namespace {
bool NonNegative(const float& v) {
    // NaN fails this comparison too, so it is refused along with negative values.
    return v >= 0;
}
bool NonNegativeVector(const Vector3& v) {
    return v.x >= 0 && v.y >= 0 && v.z >= 0;
}
bool IsAxis(const int32_t& v) {
    return v >= 0 && v <= 2;
}
}  // namespace

TUMBLE_REGISTER(Collider) {
    t.Base<Component>()
        .Field("center", &Collider::center)
        .Field("isTrigger", &Collider::isTrigger)
        .Field("friction", &Collider::friction, NonNegative, "expected a friction of 0 or more")
        .Field("bounciness", &Collider::bounciness, NonNegative, "expected a bounciness of 0 or more");
}

TUMBLE_REGISTER(BoxCollider) {
    t.Base<Collider>().Field("size", &BoxCollider::size, NonNegativeVector, "expected a size of 0 or more");
}

TUMBLE_REGISTER(SphereCollider) {
    t.Base<Collider>().Field("radius", &SphereCollider::radius, NonNegative,
                             "expected a radius of 0 or more");
}

TUMBLE_REGISTER(CapsuleCollider) {
    t.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius, NonNegative, "expected a radius of 0 or more")
        .Field("height", &CapsuleCollider::height, NonNegative, "expected a height of 0 or more")
        .Field("direction", &CapsuleCollider::direction, IsAxis, "expected an axis: 0 (x), 1 (y) or 2 (z)");
}

}  // namespace tumble
