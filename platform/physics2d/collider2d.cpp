/*
 * Turns a collider's fields and its node's matrix into a world-space shape, and keeps the collider
 * listed in the 2D world while it is enabled. Enabling adds it to the current world; disabling or
 * destruction removes it through its stored world pointer, which is null while it is unregistered.
 * The shape functions keep no state: World2D calls them during a sync and builds fixtures from the
 * result.
 */
#include "platform/physics2d/collider2d.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/content/registration.h"
#include "platform/core/static_state.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/detail/world2d.h"
#include "platform/physics2d/physics2d_world.h"

namespace tumble {

namespace {
// Atomic, so two colliders made at the same time on different threads still get different serials.
std::atomic<uint64_t> nextSerial{1};
}  // namespace

// Every run numbers its colliders from 1, so that the same content orders its ties the same way.
TUMBLE_STATIC_RESET {
    nextSerial = 1;
}

namespace {

Vector2 Column(const glm::mat4& m, int i) {
    return Vector2(m[i].x, m[i].y);
}
}  // namespace

namespace detail {

ColliderShape BoxInWorld(const glm::mat4& nodeToWorld, Vector2 offset, Vector2 size) {
    const Vector2 ax = Column(nodeToWorld, 0), ay = Column(nodeToWorld, 1);
    ColliderShape shape;
    shape.halfExtents =
        Vector2(std::abs(size.x) * math::Magnitude(ax), std::abs(size.y) * math::Magnitude(ay)) * 0.5f;
    // Written as a negated test so that a NaN extent also leaves the kind at None.
    if (!(shape.halfExtents.x > 0 && shape.halfExtents.y > 0)) return shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = Column(nodeToWorld, 3) + ax * offset.x + ay * offset.y;
    // The angle follows the x axis alone. A mirrored x scale gives ax = (-1, 0) and so an angle of
    // pi, which leaves a rectangle unchanged about its centre.
    shape.angle = std::atan2(ax.y, ax.x);
    return shape;
}

ColliderShape CircleInWorld(const glm::mat4& nodeToWorld, Vector2 offset, float radius) {
    const Vector2 ax = Column(nodeToWorld, 0), ay = Column(nodeToWorld, 1);
    ColliderShape shape;
    shape.radius = std::abs(radius) * std::max(math::Magnitude(ax), math::Magnitude(ay));
    if (!(shape.radius > 0)) return shape;
    shape.kind = ColliderShape::Kind::Circle;
    shape.center = Column(nodeToWorld, 3) + ax * offset.x + ay * offset.y;
    return shape;
}

}  // namespace detail

Collider2D::Collider2D() : serial_(nextSerial.fetch_add(1)) {}

Collider2D::~Collider2D() {
    if (world_) world_->RemoveCollider(*this);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    if (!world_) return nullptr;
    // The owner is cached in the world's entry and assigned during a sync, so the world is
    // prepared before it is read.
    world_->PrepareQuery();
    return world_->EntryOf(*this).owner;
}

void Collider2D::OnEnable() {
    Component::OnEnable();
    Physics2DWorld::Current().Internal().AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
    Component::OnDisable();
}

detail::ColliderShape BoxCollider2D::ShapeInWorld(const glm::mat4& nodeToWorld) const {
    return detail::BoxInWorld(nodeToWorld, offset, size);
}

detail::ColliderShape CircleCollider2D::ShapeInWorld(const glm::mat4& nodeToWorld) const {
    return detail::CircleInWorld(nodeToWorld, offset, radius);
}

TUMBLE_REGISTER(Collider2D) {
    t.Base<Component>()
        .Field("offset", &Collider2D::offset)
        .Field("isTrigger", &Collider2D::isTrigger)
        .Field("friction", &Collider2D::friction)
        .Field("bounciness", &Collider2D::bounciness);
}

TUMBLE_REGISTER(BoxCollider2D) {
    t.Base<Collider2D>().Field("size", &BoxCollider2D::size);
}

TUMBLE_REGISTER(CircleCollider2D) {
    t.Base<Collider2D>().Field("radius", &CircleCollider2D::radius);
}

}  // namespace tumble
