/*
 * Runs the 3D simulation on Bullet and keeps it matched to the scene. A step takes nodes and
 * fields into Bullet, applies drag, simulates, writes moving bodies back to their nodes and turns
 * contact points into enter and exit calls. Solid colliders with a body become children of its
 * compound shape; triggers and colliders without a body get collision objects of their own.
 * Components find their entries through worldIndex_, which removal keeps right when it moves the
 * last entry into the gap. Registration mostly sets dirty flags, and Sync does the work later.
 */
#include "platform/physics3d/detail/world3d.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/assert.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/collision.h"
#include "platform/physics3d/detail/contact_hooks.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/scene/scene_node.h"

namespace tumble::detail {

namespace {

// Points closer than this (or overlapping) count as touching: Bullet keeps points a little apart too.
constexpr float kTouchDistance = 0.01f;
// Bullet's default margin around boxes; thinner boxes get a thinner one.
constexpr float kBoxMargin = 0.04f;

btTransform TransformOf(Vector3 position, Quaternion rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// Placements that differ by no more than float noise count as the same, so a shape is not moved (and its
// contacts not disturbed) every step only because a child's placement was recomputed through its parent.
bool Near(Vector3 a, Vector3 b, float tolerance) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
           std::abs(a.z - b.z) <= tolerance;
}
bool SameRotation(Quaternion a, Quaternion b) {
    // q and -q describe the same turn, hence the absolute value.
    return std::abs(glm::dot(a, b)) >= 1.0f - 1e-9f;
}
bool SameSize(const ColliderShape3D& a, const ColliderShape3D& b) {
    // The tolerance grows with the largest measure: a half extent of 1 allows 0.00002, one of 99
    // allows 0.001.
    const float tol =
        1e-5f *
        (1.0f + std::max({a.radius, a.halfHeight, a.halfExtents.x, a.halfExtents.y, a.halfExtents.z}));
    return a.kind == b.kind && a.axis == b.axis && Near(a.halfExtents, b.halfExtents, tol) &&
           std::abs(a.radius - b.radius) <= tol && std::abs(a.halfHeight - b.halfHeight) <= tol;
}
bool SamePlace(const ColliderShape3D& a, const ColliderShape3D& b) {
    // Floats get coarser far from the origin, so the tolerance follows the largest coordinate: at
    // 999 units it is 0.01.
    const float scale = std::max({std::abs(a.center.x), std::abs(a.center.y), std::abs(a.center.z)});
    return Near(a.center, b.center, 1e-5f * (1.0f + scale)) && SameRotation(a.rotation, b.rotation);
}

// Builds the Bullet primitive for a shape's kind and size. Its placement is not part of it; that
// goes to the collision object or the compound child. The result is null for kind None, which
// SyncCollider turns away beforehand.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape3D& s) {
    switch (s.kind) {
        case ColliderShape3D::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            const float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            // The margin has to fit inside the box: a smallest half extent of 0.02 gives a margin
            // of 0.01 instead of 0.04.
            box->setMargin(std::min(kBoxMargin, 0.5f * smallest));
            return box;
        }
        case ColliderShape3D::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ColliderShape3D::Kind::Capsule:
            // Without a straight part the capsule is a ball.
            if (s.halfHeight <= 0) return std::make_unique<btSphereShape>(s.radius);
            // Bullet's capsule height runs between the centres of the caps. A capsule 2 long with
            // radius 0.5 has a halfHeight of 0.5 and is given a height of 1.
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, 2 * s.halfHeight);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, 2 * s.halfHeight);
            return std::make_unique<btCapsuleShape>(s.radius, 2 * s.halfHeight);
        case ColliderShape3D::Kind::None:
            break;
    }
    return nullptr;
}

// The distance from a point to a primitive shape's surface when the point is outside, 0 or less inside;
// `pad` grows the shape (a sphere's radius, for a ball's overlap).
float OutsideDistance(const btCollisionShape& shape, const btTransform& xf, const btVector3& point) {
    // Measured in the shape's own frame, where boxes are aligned with the axes and centred on the
    // origin.
    const btVector3 p = xf.invXform(point);
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            const btVector3 q(std::abs(p.x()) - h.x(), std::abs(p.y()) - h.y(), std::abs(p.z()) - h.z());
            const btVector3 outside(std::max(q.x(), 0.0f), std::max(q.y(), 0.0f), std::max(q.z(), 0.0f));
            // The first term counts outside the box, the second inside. For half extents (1, 1,
            // 1), the point (3, 0, 0) gives q = (2, -1, -1) and a distance of 2; the point (0.5,
            // 0, 0) gives q = (-0.5, -1, -1) and -0.5.
            return outside.length() + std::min(std::max({q.x(), q.y(), q.z()}), 0.0f);
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return p.length() - static_cast<const btSphereShape&>(shape).getRadius();
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const int axis = capsule.getUpAxis();
            btVector3 onAxis(0, 0, 0);
            // The nearest point on the segment between the caps' centres. With half height 0.5 and
            // radius 0.5, a point 2 up the axis is 1.5 from it and so 1 from the surface.
            onAxis[axis] = std::clamp(p[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
            return (p - onAxis).length() - capsule.getRadius();
        }
        default:
            // MakeShape builds no other kinds; a positive value reports the point as outside.
            return 1;
    }
}

// The primitive shape a hit object (and compound child) stands for, and where it is.
const btCollisionShape* PartOf(const btCollisionObject& object, int child, btTransform& xf) {
    const btCollisionShape* shape = object.getCollisionShape();
    xf = object.getWorldTransform();
    if (shape->isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(*shape);
        // Without a valid child index a compound hit cannot be traced to one collider's shape.
        if (child < 0 || child >= compound.getNumChildShapes()) return nullptr;
        xf = xf * compound.getChildTransform(child);
        return compound.getChildShape(child);
    }
    return shape;
}

bool InMask(const Collider* collider, uint32_t mask) {
    // Bit n of the mask stands for layer n: layer 3 answers when the mask contains 8. The shift
    // needs layers from 0 to 31.
    return ((mask >> static_cast<uint32_t>(collider->Node().Layer())) & 1u) != 0;
}

// Nearer wins, and at equal distance the collider created first. This makes the answer independent
// of the order in which Bullet reports hits.
bool Better(const QueryHit3D& a, const QueryHit3D& b) {
    return a.distance < b.distance ||
           (a.distance == b.distance && a.collider->Serial() < b.collider->Serial());
}

}  // namespace

namespace {

// Bullet's default pools hold 4096 contact manifolds and collision algorithms, about 3.6 MB made when a
// level's first body enters; a level of boxes uses a few dozen. Past the pool Bullet takes blocks from its
// allocation hook, which keeps them for reuse.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return info;
}

}  // namespace

// The dispatcher and the dynamics world keep raw pointers to the parts made before them, so those
// parts must be constructed first and outlive them.
World3D::World3D()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())),
      querySphere_(std::make_unique<btSphereShape>(1.0f)),
      queryObject_(std::make_unique<btCollisionObject>()) {
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Has Bullet ask needBroadphaseCollision before it makes a pair.
    world_->getPairCache()->setOverlapFilterCallback(this);
    // One ball and one object are reused by the sphere queries, which set radius and position for
    // each call. The Query tag lets the filters and Overlaps tell this object from bodies and
    // colliders.
    queryObject_->setCollisionShape(querySphere_.get());
    queryObject_->setUserIndex(static_cast<int>(ObjectKind3D::Query));
}

// Components can outlive the world, so their back pointers are cleared; their own destructors and
// OnDisable then skip the removal.
World3D::~World3D() {
    for (ColliderEntry3D& entry : colliders_) {
        // The object must leave Bullet before the entry that owns it is destroyed. Solid children
        // of a body have no object of their own.
        if (entry.object) world_->removeCollisionObject(entry.object.get());
        entry.collider->world_ = nullptr;
        entry.collider->worldIndex_ = -1;
    }
    for (BodyEntry3D& entry : bodies_) {
        world_->removeRigidBody(entry.body.get());
        entry.component->body_ = nullptr;
        entry.component->world_ = nullptr;
        entry.component->worldIndex_ = -1;
    }
    colliders_.clear();
    bodies_.clear();
}

// Turns a component's stored index into its slot and asserts that the slot names the component
// back. The swap removals below keep that rule. `entryOf` tells which member of the entry holds
// the component.
template <typename Entry, typename C>
size_t World3D::IndexOf(const std::vector<Entry>& entries, C* Entry::*entryOf, const C& component) const {
    const auto index = static_cast<size_t>(component.worldIndex_);
    TUMBLE_ASSERT(component.world_ == this && component.worldIndex_ >= 0 && index < entries.size() &&
                      entries[index].*entryOf == &component,
                  "a body's or collider's index does not name its entry in its 3D world");
    return index;
}

// ----- Registration -----

void World3D::AddBody(Rigidbody& component) {
    TUMBLE_ASSERT(!component.world_, "a body registered twice");
    SceneNode& node = component.Node();
    BodyEntry3D entry;
    entry.component = &component;
    entry.nodePosition = node.Position();
    entry.nodeRotation = node.Rotation();
    entry.compound = std::make_unique<btCompoundShape>();
    // The mass of 1 is a placeholder until UpdateMass runs below. The compound starts empty and
    // gets its children in SyncCollider.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, entry.compound.get());
    entry.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *entry.body;
    body.setWorldTransform(TransformOf(entry.nodePosition, entry.nodeRotation));
    // Both placements start out equal. Otherwise a kinematic body would be given the velocity of a
    // jump from the origin.
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setUserIndex(static_cast<int>(ObjectKind3D::Body));
    body.setUserPointer(&component);
    body.setFriction(0.6f);
    body.setDamping(0, 0);  // drag is ours (see Step)
    // The entry keeps copies of the component's fields; SyncBodyFields compares them with the
    // component to find what changed.
    entry.kinematic = component.isKinematic;
    entry.useGravity = component.useGravity;
    entry.mass = component.mass_;
    entry.constraints = static_cast<int32_t>(component.constraints);
    entry.layer = node.Layer();

    component.body_ = entry.body.get();
    component.world_ = this;
    component.worldIndex_ = static_cast<int32_t>(bodies_.size());
    bodies_.push_back(std::move(entry));
    // `entry` has been moved from, so work goes on with the stored one. `body` stays valid because
    // the Bullet body is a separate heap object.
    BodyEntry3D& added = bodies_.back();
    // The mass comes before the entry into the world: addRigidBody chooses the collision group by
    // whether the body is static or kinematic, and mass decides the static flag.
    UpdateMass(added);
    AddToWorld(added);
    if (!added.kinematic) {
        // AddToWorld has set the factors by now, so a frozen axis takes no part of the waiting
        // velocity.
        body.setLinearVelocity(ToBt(component.pendingVelocity_) * body.getLinearFactor());
        body.setAngularVelocity(ToBt(component.pendingAngularVelocity_) * body.getAngularFactor());
    }
    // Cleared for kinematic bodies too, so that nothing old is applied at a later entry.
    component.pendingVelocity_ = Vector3(0, 0, 0);
    component.pendingAngularVelocity_ = Vector3(0, 0, 0);
    // emplace keeps an existing entry: of two bodies on one node, the first owns the colliders
    // until it is removed.
    bodyOfNode_.emplace(&node, &component);
    // The new body may take over colliders on its node or below it, so owners have to be looked up
    // again.
    ownersDirty_ = dirty_ = true;
}

void World3D::AddToWorld(BodyEntry3D& entry) {
    btRigidBody& body = *entry.body;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (entry.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Set before addRigidBody, which reads the flags to choose the collision group.
    body.setCollisionFlags(flags);
    world_->addRigidBody(&body);
    // Bullet puts kinematic bodies to sleep as they enter; ours move whenever their nodes do.
    body.forceActivationState(entry.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    // Comes after addRigidBody, which may set a gravity of its own.
    ApplyGravity(entry);
    ApplyConstraints(entry);
}

void World3D::ApplyGravity(BodyEntry3D& entry) {
    btRigidBody& body = *entry.body;
    // The flag keeps Bullet from putting the world's gravity back. setFlags replaces the whole
    // set, so no other rigid body flag, the gyroscopic ones included, is on in either case.
    body.setFlags(entry.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    // Bullet stores gravity as a force worked out from the body's current mass, so this has to run
    // again after the mass changes, as UpdateMass does.
    body.setGravity(entry.useGravity ? world_->getGravity() : btVector3(0, 0, 0));
}

void World3D::ApplyConstraints(BodyEntry3D& entry) {
    btRigidBody& body = *entry.body;
    const int32_t c = entry.constraints;
    // Bits 2, 4 and 8 freeze movement along x, y and z; 16, 32 and 64 freeze turning about them. A
    // value of 66 (2 + 64) stops movement along x and turning about z.
    body.setLinearFactor(btVector3((c & 2) ? 0.0f : 1.0f, (c & 4) ? 0.0f : 1.0f, (c & 8) ? 0.0f : 1.0f));
    body.setAngularFactor(btVector3((c & 16) ? 0.0f : 1.0f, (c & 32) ? 0.0f : 1.0f, (c & 64) ? 0.0f : 1.0f));
    // The factors act on later forces and impulses, so the velocity already present along a frozen
    // axis is removed here.
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
}

void World3D::UpdateMass(BodyEntry3D& entry) {
    entry.massDirty = false;
    btRigidBody& body = *entry.body;
    if (entry.kinematic) {
        // Bullet marks a body of mass 0 static; ours still moves with its node.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
        return;
    }
    btVector3 inertia(0, 0, 0);
    if (entry.compound->getNumChildShapes() > 0) {
        // The mass is that of the whole body; the children only shape how it resists turning. The
        // centre of mass stays at the body's origin, wherever the children lie.
        entry.compound->calculateLocalInertia(entry.mass, inertia);
    } else {
        // 2/5 of mass times radius squared: 0.4 * 0.25 = 0.1 per unit of mass. With an inertia of
        // zero Bullet would not let the body turn at all.
        inertia = btVector3(1, 1, 1) * (0.1f * entry.mass);  // a ball of radius 0.5
    }
    body.setMassProps(entry.mass, inertia);
    // setMassProps changes the local inertia; the world-space tensor the solver uses is derived
    // from it here.
    body.updateInertiaTensor();
    ApplyGravity(entry);
}

void World3D::RemoveBody(Rigidbody& component) {
    const size_t index = IndexOf(bodies_, &BodyEntry3D::component, component);
    // Its colliders are detached while the body still has its slot, because DetachShape reaches
    // the compound through the owner's index. Marked dirty, they are rebuilt at the next sync
    // under another body or as fixed objects.
    for (ColliderEntry3D& entry : colliders_) {
        if (entry.owner != &component) continue;
        DetachShape(entry);
        entry.owner = nullptr;
        entry.dirty = true;
    }
    world_->removeRigidBody(bodies_[index].body.get());
    // If the node's record names this body, another body on the same node takes its place; the
    // first one found in bodies_ wins.
    if (auto it = bodyOfNode_.find(&component.Node()); it != bodyOfNode_.end() && it->second == &component) {
        bodyOfNode_.erase(it);
        for (const BodyEntry3D& other : bodies_)
            if (other.component != &component && &other.component->Node() == &component.Node())
                bodyOfNode_.emplace(&component.Node(), other.component);
    }
    if (index + 1 != bodies_.size()) {
        // Fills the gap with the last entry: removing slot 1 of 4 moves slot 3 there and changes
        // that component's index to 1. The assignment also destroys the removed Bullet body, which
        // therefore had to leave the world above.
        bodies_[index] = std::move(bodies_.back());
        bodies_[index].component->worldIndex_ = static_cast<int32_t>(index);
    }
    bodies_.pop_back();
    component.body_ = nullptr;
    component.world_ = nullptr;
    component.worldIndex_ = -1;
    // A body that comes back starts at rest unless new velocities are set in the meantime.
    component.pendingVelocity_ = Vector3(0, 0, 0);
    component.pendingAngularVelocity_ = Vector3(0, 0, 0);
    // Sleeping bodies that leaned on this one would otherwise hang where they are.
    WakeAll();
    ownersDirty_ = dirty_ = true;
}

void World3D::AddCollider(Collider& collider) {
    TUMBLE_ASSERT(!collider.world_, "a collider registered twice");
    ColliderEntry3D entry;
    entry.collider = &collider;
    collider.world_ = this;
    collider.worldIndex_ = static_cast<int32_t>(colliders_.size());
    // No Bullet shape is made yet: SyncCollider reads the fields and the node when the entry is
    // taken up.
    colliders_.push_back(std::move(entry));
    dirty_ = true;
}

void World3D::RemoveCollider(Collider& collider) {
    const size_t index = IndexOf(colliders_, &ColliderEntry3D::collider, collider);
    const bool wasStatic = !colliders_[index].owner;
    // Done before the swap, since DetachShape follows other colliders' worldIndex_ and those must
    // still match their slots.
    DetachShape(colliders_[index]);
    if (index + 1 != colliders_.size()) {
        colliders_[index] = std::move(colliders_.back());
        colliders_[index].collider->worldIndex_ = static_cast<int32_t>(index);
    }
    colliders_.pop_back();
    collider.world_ = nullptr;
    collider.worldIndex_ = -1;
    // Its contacts end without calls: the collider left the world.
    const uint64_t serial = collider.Serial();
    std::erase_if(touching_,
                  [serial](const ContactPair3D& p) { return p.serialA == serial || p.serialB == serial; });
    if (wasStatic) WakeAll();  // bodies resting on it fall
}

const BodyEntry3D& World3D::EntryOf(const Rigidbody& body) const {
    return bodies_[IndexOf(bodies_, &BodyEntry3D::component, body)];
}

Rigidbody* World3D::OwnerOf(const Collider& collider) const {
    // Saves the walk up the parents in scenes without bodies.
    if (bodyOfNode_.empty()) return nullptr;
    for (const SceneNode* n = &collider.Node(); n; n = n->Parent())
        if (auto it = bodyOfNode_.find(n); it != bodyOfNode_.end()) return it->second;
    return nullptr;
}

Rigidbody* World3D::AttachedBodyOf(const Collider& collider) {
    // The recorded owner can be out of date after a body was added or removed, which merely marks
    // owners dirty.
    PrepareQuery();
    return colliders_[IndexOf(colliders_, &ColliderEntry3D::collider, collider)].owner;
}

// Finds the collider behind a Bullet object. An object of its own carries the pointer directly;
// for a body, the compound's child index selects from `children`, which is kept in the same order
// as the compound's shapes. The query object gives null.
Collider* World3D::ColliderOf(const btCollisionObject* object, int childIndex) const {
    if (!object) return nullptr;
    switch (static_cast<ObjectKind3D>(object->getUserIndex())) {
        case ObjectKind3D::Collider:
            return static_cast<Collider*>(object->getUserPointer());
        case ObjectKind3D::Body: {
            const auto* component = static_cast<const Rigidbody*>(object->getUserPointer());
            const BodyEntry3D& entry = bodies_[static_cast<size_t>(component->worldIndex_)];
            // An index of -1 means that no child was named.
            if (childIndex < 0 || static_cast<size_t>(childIndex) >= entry.children.size()) return nullptr;
            return entry.children[static_cast<size_t>(childIndex)];
        }
        case ObjectKind3D::Query:
            break;
    }
    return nullptr;
}

// ----- Filtering -----

bool World3D::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    // Queries do their own filtering in their callbacks.
    if (a->getUserIndex() == static_cast<int>(ObjectKind3D::Query) ||
        b->getUserIndex() == static_cast<int>(ObjectKind3D::Query))
        return true;
    // A pair needs a side that moves: a dynamic body for touching, any body (or a trigger following one) for
    // a trigger's report.
    const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
    const bool dynamicA = !a->isStaticOrKinematicObject(), dynamicB = !b->isStaticOrKinematicObject();
    const bool movingA = !a->isStaticObject(), movingB = !b->isStaticObject();
    // A dynamic body on a fixed floor passes, two kinematic bodies do not. A kinematic body with a
    // fixed trigger passes, two fixed triggers do not.
    if (trigger ? !(movingA || movingB) : !(dynamicA || dynamicB)) return false;
    auto layerOf = [](const btCollisionObject* o) {
        // A body is filtered by the layer of its own node, for all its solid colliders together.
        if (o->getUserIndex() == static_cast<int>(ObjectKind3D::Body))
            return static_cast<const Rigidbody*>(o->getUserPointer())->Node().Layer();
        return static_cast<const Collider*>(o->getUserPointer())->Node().Layer();
    };
    return !Ignored(layerOf(a), layerOf(b));
}

void World3D::Refilter(btCollisionObject& object) {
    // An object outside the world has no broadphase handle and no pairs to renew.
    if (!object.getBroadphaseHandle()) return;
    world_->getPairCache()->cleanProxyFromPairs(object.getBroadphaseHandle(), dispatcher_.get());
    // Pairs are made again only for proxies that move in the broad phase: take it out and put it back.
    const int group = object.getBroadphaseHandle()->m_collisionFilterGroup;
    // Group and mask are read before the removal, which gives up the handle.
    const int mask = object.getBroadphaseHandle()->m_collisionFilterMask;
    if (auto* body = btRigidBody::upcast(&object)) {
        const int state = body->getActivationState();
        world_->removeRigidBody(body);
        world_->addRigidBody(body, group, mask);
        // Keeps the DISABLE_DEACTIVATION of kinematic bodies across the re-entry, while a sleeping
        // body comes back awake, as its contacts may have changed.
        body->forceActivationState(state == ISLAND_SLEEPING ? ACTIVE_TAG : state);
    } else {
        world_->removeCollisionObject(&object);
        world_->addCollisionObject(&object, group, mask);
    }
    object.activate(true);
}

// Keeps the table symmetric: ignoring layers 3 and 5 sets bit 5 in row 3 and bit 3 in row 5. Both
// layers must lie between 0 and 31 for the shifts.
void World3D::SetIgnored(int32_t a, int32_t b, bool ignore) {
    const auto ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
    const uint32_t before = ignored_[ua];
    if (ignore) {
        ignored_[ua] |= 1u << ub;
        ignored_[ub] |= 1u << ua;
    } else {
        ignored_[ua] &= ~(1u << ub);
        ignored_[ub] &= ~(1u << ua);
    }
    // With symmetric rows, comparing one is enough. An unchanged setting saves the costly renewal
    // of the pairs.
    if (ignored_[ua] == before) return;
    // The filter is asked when a pair is made, so existing pairs have to be thrown away and made
    // again under the new rule.
    for (BodyEntry3D& entry : bodies_)
        Refilter(*entry.body);
    for (ColliderEntry3D& entry : colliders_)
        if (entry.object) Refilter(*entry.object);
}

void World3D::SetGravity(Vector3 gravity) {
    world_->setGravity(ToBt(gravity));
    // Bullet's own setGravity passes over sleeping bodies, so those that use gravity are set and
    // woken here.
    for (BodyEntry3D& entry : bodies_) {
        if (!entry.useGravity) continue;
        entry.body->setGravity(ToBt(gravity));
        entry.body->activate(true);
    }
}

void World3D::WakeAll() {
    for (BodyEntry3D& entry : bodies_)
        if (!entry.kinematic) entry.body->activate(true);
}

// ----- Sync and step -----

void World3D::Step(float dt) {
    Sync(true);
    for (BodyEntry3D& entry : bodies_) {
        btRigidBody& body = *entry.body;
        // Recorded for kinematic and sleeping bodies too, before drag and solver change it;
        // CollisionEnter reports relative velocities from it.
        entry.velocityBefore = FromBt(body.getLinearVelocity());
        if (entry.kinematic || !body.isActive()) continue;
        const Rigidbody& c = *entry.component;
        // Dividing cannot reverse the motion, however strong the drag. With a dt of 0.02, drag 1
        // turns a speed of 10 into about 9.8, and drag 100 divides it by 3.
        if (c.drag > 0) body.setLinearVelocity(body.getLinearVelocity() / (1.0f + c.drag * dt));
        if (c.angularDrag > 0)
            body.setAngularVelocity(body.getAngularVelocity() / (1.0f + c.angularDrag * dt));
    }
    // With 0 substeps Bullet advances once by exactly dt, without collecting leftover time or
    // interpolating.
    world_->stepSimulation(dt, 0, dt);
    // The order matters: nodes get their new poses first, triggers then follow those nodes, and
    // contacts are gathered before any game code runs. Delivery comes last because its calls may
    // change the world.
    Pull();
    FollowBodies();
    GatherContacts();
    DeliverContacts();
}

// Carries scene changes into Bullet. The full form, used before a step, examines all bodies and
// colliders; the other one handles dirty colliders, owners after a change of bodies, and pending
// masses.
void World3D::Sync(bool full) {
    if (full) {
        // Bodies go first, because SyncCollider places a solid collider relative to its body's
        // current transform.
        for (BodyEntry3D& entry : bodies_) {
            SyncBodyFields(entry);
            PushIfMoved(entry);
        }
    }
    const bool reown = full || ownersDirty_;
    for (ColliderEntry3D& entry : colliders_) {
        if (reown || entry.dirty) {
            Rigidbody* owner = OwnerOf(*entry.collider);
            if (owner != entry.owner) {
                // Detached under the old owner, since DetachShape finds the compound through
                // entry.owner.
                DetachShape(entry);
                entry.owner = owner;
                entry.dirty = true;
            }
        }
        if (full || entry.dirty) SyncCollider(entry);
    }
    // Left until the shapes are done: ten colliders added to one body cost one inertia
    // calculation.
    for (BodyEntry3D& entry : bodies_)
        if (entry.massDirty) UpdateMass(entry);
    ownersDirty_ = false;
    dirty_ = false;
}

// Only a change of kind takes the body out of the world and back (its contacts start again); the other
// fields change in place, so a character that turns its gravity off on the ground keeps its contacts.
void World3D::SyncBodyFields(BodyEntry3D& entry) {
    const Rigidbody& c = *entry.component;
    btRigidBody& body = *entry.body;
    const int32_t layer = c.Node().Layer();
    if (c.isKinematic != entry.kinematic) {
        world_->removeRigidBody(&body);
        entry.kinematic = c.isKinematic;
        entry.useGravity = c.useGravity;
        entry.constraints = static_cast<int32_t>(c.constraints);
        entry.layer = layer;
        // Mass and flags have to match the new kind before AddToWorld enters the body again.
        UpdateMass(entry);
        if (entry.kinematic) {
            // Movement from its dynamic time must not carry on now that the node places the body.
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        AddToWorld(entry);
        body.activate(true);
    }
    if (c.useGravity != entry.useGravity) {
        entry.useGravity = c.useGravity;
        ApplyGravity(entry);
        body.activate(true);
    }
    if (static_cast<int32_t>(c.constraints) != entry.constraints) {
        entry.constraints = static_cast<int32_t>(c.constraints);
        ApplyConstraints(entry);
        body.activate(true);
    }
    if (layer != entry.layer) {
        entry.layer = layer;
        // Pairs were filtered by the old layer and have to be made again.
        Refilter(body);
    }
    if (c.mass_ != entry.mass) {
        entry.mass = c.mass_;
        // UpdateMass runs at the end of Sync, after changes of shape have been taken up as well.
        entry.massDirty = true;
    }
}

void World3D::PushIfMoved(BodyEntry3D& entry) {
    const SceneNode& node = entry.component->Node();
    const Vector3 position = node.Position();
    const Quaternion rotation = node.Rotation();
    // An exact comparison works because Pull stores what the node itself returned. A node nobody
    // touched compares equal, and its body is left alone.
    if (position == entry.nodePosition && rotation == entry.nodeRotation) return;
    btRigidBody& body = *entry.body;
    // A kinematic body keeps its last placement as the interpolation one, so Bullet gives it the velocity of
    // the move and the bodies it pushes feel it.
    body.setWorldTransform(TransformOf(position, rotation));
    // A dynamic body is simply put there; the jump must not count as movement.
    if (!entry.kinematic) body.setInterpolationWorldTransform(body.getWorldTransform());
    body.activate(true);
    world_->updateSingleAabb(&body);  // for queries before the next step
    entry.nodePosition = position;
    entry.nodeRotation = rotation;
}

void World3D::Pull() {
    for (BodyEntry3D& entry : bodies_) {
        btRigidBody& body = *entry.body;
        // Kinematic bodies are placed by their nodes, and sleeping ones have not moved.
        if (entry.kinematic || !body.isActive()) continue;
        const btTransform& xf = body.getWorldTransform();
        const Vector3 position = FromBt(xf.getOrigin());
        const Quaternion rotation = FromBt(xf.getRotation());
        SceneNode& node = entry.component->Node();
        node.SetPositionAndRotation(position, rotation);
        // Read back instead of keeping the values written: going through a parent may round them,
        // and PushIfMoved compares exactly.
        entry.nodePosition = node.Position();
        entry.nodeRotation = node.Rotation();
    }
}

// Moves the triggers that belong to a body to where their nodes stand after the simulation.
// Without it they would lag a step behind, since Sync ran before the bodies moved.
void World3D::FollowBodies() {
    for (ColliderEntry3D& entry : colliders_) {
        // Solid children move with their compound, and colliders without an owner are not carried
        // by a body.
        if (!entry.object || !entry.owner || !entry.shape) continue;
        const ColliderShape3D world =
            entry.collider->ShapeInWorld(entry.collider->Node().LocalToWorldMatrix());
        if (world.kind == ColliderShape3D::Kind::None || SamePlace(world, entry.applied)) continue;
        entry.object->setWorldTransform(TransformOf(world.center, world.rotation));
        world_->updateSingleAabb(entry.object.get());
        // The applied size stays as it was, so that a size changed in the meantime is still
        // noticed at the next sync.
        entry.applied.center = world.center;
        entry.applied.rotation = world.rotation;
    }
}

// Takes a collider's shape out of Bullet, whether it is an object of its own or a compound child,
// and resets the entry so that SyncCollider builds it anew. Calling it on an entry without a shape
// changes nothing in Bullet.
void World3D::DetachShape(ColliderEntry3D& entry) {
    if (entry.object) {
        world_->removeCollisionObject(entry.object.get());
        entry.object.reset();
    } else if (entry.childIndex >= 0 && entry.owner) {
        BodyEntry3D& body = bodies_[static_cast<size_t>(entry.owner->worldIndex_)];
        const auto index = static_cast<size_t>(entry.childIndex);
        body.compound->removeChildShapeByIndex(entry.childIndex);
        // Bullet moved its last child into the freed place.
        body.children[index] = body.children.back();
        body.children.pop_back();
        // Taking the first of children A, B, C leaves C, B, so C's childIndex becomes 0. When the
        // last child is removed, nothing has moved.
        if (index < body.children.size())
            colliders_[static_cast<size_t>(body.children[index]->worldIndex_)].childIndex = entry.childIndex;
        body.massDirty = true;
        // Its support may be gone with the shape, so a sleeping body has to wake.
        body.body->activate(true);
        world_->updateSingleAabb(body.body.get());
    }
    entry.childIndex = -1;
    // Freed after the object or compound has let go of it, because Bullet holds a plain pointer.
    entry.shape.reset();
    entry.applied = ColliderShape3D{};
}

// Brings one collider's Bullet side up to date with the least disturbance: nothing when neither
// size nor place changed, a move when the place did, and a new shape when the size or the trigger
// flag did. A new shape loses its contact points, so moving is preferred.
void World3D::SyncCollider(ColliderEntry3D& entry) {
    Collider& collider = *entry.collider;
    const ColliderShape3D world = collider.ShapeInWorld(collider.Node().LocalToWorldMatrix());
    entry.dirty = false;
    const int32_t layer = collider.Node().Layer();
    const bool layerChanged = layer != entry.layer;
    entry.layer = layer;
    // Switching the trigger flag may turn a compound child into an object of its own or back, so
    // the old form goes first.
    if (world.kind == ColliderShape3D::Kind::None || collider.isTrigger != entry.trigger) DetachShape(entry);
    entry.trigger = collider.isTrigger;
    if (world.kind == ColliderShape3D::Kind::None) return;
    // A trigger has its own object even with a body: the no-response flag belongs to a whole
    // collision object, not to one child of a compound.
    const bool child = entry.owner && !collider.isTrigger;

    if (child) {
        BodyEntry3D& body = bodies_[static_cast<size_t>(entry.owner->worldIndex_)];
        // The shape in the body's frame.
        const btTransform local =
            body.body->getWorldTransform().inverse() * TransformOf(world.center, world.rotation);
        // Compared in the body's frame, so a body that moves with its colliders does not count as
        // a change.
        ColliderShape3D placed = world;
        placed.center = FromBt(local.getOrigin());
        placed.rotation = FromBt(local.getRotation());
        if (entry.shape && SameSize(placed, entry.applied)) {
            if (!SamePlace(placed, entry.applied)) {
                body.compound->updateChildTransform(entry.childIndex, local);
                entry.applied = placed;
                body.massDirty = true;
            }
        } else {
            DetachShape(entry);
            entry.shape = MakeShape(placed);
            // The count before adding is the index the new child gets; `children` grows along with
            // it to keep both lists parallel.
            entry.childIndex = body.compound->getNumChildShapes();
            body.compound->addChildShape(local, entry.shape.get());
            body.children.push_back(&collider);
            entry.applied = placed;
            body.massDirty = true;
            body.body->activate(true);
        }
        world_->updateSingleAabb(body.body.get());
        if (layerChanged) Refilter(*body.body);
        // Bullet holds friction and restitution for the whole body, so they are written there from
        // the solid child being synced.
        body.body->setFriction(collider.friction);
        body.body->setRestitution(collider.bounciness);
        return;
    }

    if (entry.shape && SameSize(world, entry.applied)) {
        if (!SamePlace(world, entry.applied)) {
            entry.object->setWorldTransform(TransformOf(world.center, world.rotation));
            world_->updateSingleAabb(entry.object.get());
            entry.applied = world;
            // Sleeping bodies may have rested on the collider at its old place.
            if (!entry.owner) WakeAll();
        }
        if (layerChanged) Refilter(*entry.object);
    } else {
        DetachShape(entry);
        entry.shape = MakeShape(world);
        entry.object = std::make_unique<btCollisionObject>();
        btCollisionObject& object = *entry.object;
        object.setCollisionShape(entry.shape.get());
        object.setWorldTransform(TransformOf(world.center, world.rotation));
        object.setUserIndex(static_cast<int>(ObjectKind3D::Collider));
        object.setUserPointer(&collider);
        int flags =
            entry.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        // Contacts are still found and reported, but they push nothing.
        if (collider.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object.setCollisionFlags(flags);
        // Bullet skips a pair when both sides sleep; staying awake keeps the trigger's contacts
        // with sleeping bodies current.
        if (entry.owner) object.setActivationState(DISABLE_DEACTIVATION);
        world_->addCollisionObject(&object);
        entry.applied = world;
        if (!entry.owner) WakeAll();
    }
    entry.object->setFriction(collider.friction);
    entry.object->setRestitution(collider.bounciness);
}

// ----- Contacts -----

void World3D::GatherContacts() {
    current_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& manifold = *dispatcher_->getManifoldByIndexInternal(i);
        for (int k = 0; k < manifold.getNumContacts(); ++k) {
            const btManifoldPoint& point = manifold.getContactPoint(k);
            // Bullet keeps points that are still some way apart; those beyond the limit are not
            // touches.
            if (point.getDistance() > kTouchDistance) continue;
            Collider* a = ColliderOf(manifold.getBody0(), point.m_index0);
            Collider* b = ColliderOf(manifold.getBody1(), point.m_index1);
            if (!a || !b || a == b) continue;
            ContactPair3D pair;
            btVector3 normal = point.m_normalWorldOnB;  // from b towards a
            // The collider with the smaller serial becomes `a`, so a pair looks the same whichever
            // way Bullet lists it. The normal is turned along with the swap and still points from
            // b to a.
            if (b->Serial() < a->Serial()) {
                std::swap(a, b);
                normal = -normal;
            }
            // Serials are kept beside the Refs because sorting and removal must not depend on the
            // colliders still being alive.
            pair.serialA = a->Serial();
            pair.serialB = b->Serial();
            pair.a = Ref<Collider>(a);
            pair.b = Ref<Collider>(b);
            pair.trigger = a->isTrigger || b->isTrigger;
            pair.points = 1;
            pair.point = 0.5f * (point.getPositionWorldOnA() + point.getPositionWorldOnB());
            pair.normal = normal;
            current_.push_back(pair);
        }
    }
    auto bySerials = [](const ContactPair3D& x, const ContactPair3D& y) {
        return x.serialA < y.serialA || (x.serialA == y.serialA && x.serialB < y.serialB);
    };
    // Brings the points of one pair next to each other for the merge below.
    std::sort(current_.begin(), current_.end(), bySerials);
    // One entry per pair: points summed, then their middle.
    size_t out = 0;
    for (size_t i = 0; i < current_.size(); ++i) {
        // Merges in place, with `out` never ahead of `i`: points of the pairs (1,2), (1,2), (1,5)
        // leave two entries, the first with 2 points.
        if (out > 0 && current_[out - 1].serialA == current_[i].serialA &&
            current_[out - 1].serialB == current_[i].serialB) {
            current_[out - 1].points += 1;
            current_[out - 1].point += current_[i].point;
            current_[out - 1].normal += current_[i].normal;
        } else {
            current_[out++] = current_[i];
        }
    }
    current_.resize(out);
    for (ContactPair3D& pair : current_) {
        pair.point /= static_cast<float>(pair.points);
        // Opposing normals can cancel out, and a sum of zero cannot be normalized.
        pair.normal = pair.normal.fuzzyZero() ? btVector3(0, 0, 0) : pair.normal.normalized();
    }

    // Ends, then starts, each in the order of the pairs' serials.
    events_.clear();
    kept_.clear();
    // Walks both sorted lists together. With (1,2) and (1,3) touching before and (1,3) and (2,4)
    // found now, (1,2) ends unless it is measured as still touching, and (1,3) goes on without an
    // event.
    size_t i = 0, j = 0;
    while (i < touching_.size() || j < current_.size()) {
        if (j == current_.size() || (i < touching_.size() && bySerials(touching_[i], current_[j]))) {
            if (StillTouching(touching_[i]))
                kept_.push_back(touching_[i]);
            else
                events_.push_back({touching_[i], false});
            ++i;
        } else if (i == touching_.size() || bySerials(current_[j], touching_[i])) {
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    // A second walk finds the new pairs, such as (2,4) above, so that the starts come after all
    // the ends.
    for (i = 0, j = 0; j < current_.size(); ++j) {
        while (i < touching_.size() && bySerials(touching_[i], current_[j]))
            ++i;
        // touching_[i] is not before current_[j] here; if it is not after it either, the pair was
        // touching already.
        if (i < touching_.size() && !bySerials(current_[j], touching_[i])) continue;
        events_.push_back({current_[j], true});
    }
    if (!kept_.empty()) {
        // Kept pairs join the new state, or the next step would report them as beginning again.
        // Both lists are sorted, but the joined one is not.
        current_.insert(current_.end(), kept_.begin(), kept_.end());
        std::sort(current_.begin(), current_.end(), bySerials);  // not inplace_merge: it takes a buffer
    }
    // Swapping keeps the buffers of both vectors for the next step.
    touching_.swap(current_);
}

// Bullet drops the points of a body's part whose bounding box only just touches the other side's (a
// character held exactly on the ground, with float noise either way), so a pair can vanish for a step while
// its shapes still touch. Such a pair is measured before it ends: it ends only once they are apart.
bool World3D::StillTouching(const ContactPair3D& pair) const {
    const Collider* a = pair.a.get();
    const Collider* b = pair.b.get();
    const btConvexShape *shapeA = nullptr, *shapeB = nullptr;
    btTransform xfA, xfB;
    // A pair has ended when a collider is destroyed, out of this world or without a convex shape
    // to measure.
    if (!a || !b || !WorldShapeOf(*a, shapeA, xfA) || !WorldShapeOf(*b, shapeB, xfB)) return false;
    btGjkEpaSolver2::sResults result;
    // The line between the centres is the solver's starting direction.
    const btVector3 guess = xfB.getOrigin() - xfA.getOrigin();
    // The solver measures between the shapes less their margins (a ball's or capsule's radius, a box's skin).
    return btGjkEpaSolver2::SignedDistance(shapeA, xfA, shapeB, xfB, guess, result) &&
           result.distance - shapeA->getMargin() - shapeB->getMargin() <= kTouchDistance;
}

// Gives the Bullet shape of a registered collider and its place in the world, or false when there
// is none. `xf` comes from the collider's own object, or from its body's transform combined with
// that of the compound child.
bool World3D::WorldShapeOf(const Collider& collider, const btConvexShape*& shape, btTransform& xf) const {
    if (collider.world_ != this) return false;
    const ColliderEntry3D& entry = colliders_[static_cast<size_t>(collider.worldIndex_)];
    if (!entry.shape || !entry.shape->isConvex()) return false;
    shape = static_cast<const btConvexShape*>(entry.shape.get());
    if (entry.object) {
        xf = entry.object->getWorldTransform();
        return true;
    }
    if (!entry.owner || entry.childIndex < 0) return false;
    const BodyEntry3D& body = bodies_[static_cast<size_t>(entry.owner->worldIndex_)];
    xf = body.body->getWorldTransform() * body.compound->getChildTransform(entry.childIndex);
    return true;
}

// The linear velocity of the collider's body as noted at the start of the step, or zero without a
// body. The body's turning is not included.
Vector3 World3D::VelocityBefore(const Collider& collider) {
    Rigidbody* body = collider.world_ ? AttachedBodyOf(collider) : nullptr;
    return body ? bodies_[static_cast<size_t>(body->worldIndex_)].velocityBefore : Vector3(0, 0, 0);
}

void World3D::DeliverContacts() {
    // The calls may destroy anything, load a scene or add colliders: each event holds Refs, and every call
    // checks that both colliders and its receiver are still there.
    for (size_t e = 0; e < events_.size(); ++e) {
        // A copy, so the event stays whole whatever the calls do to the list.
        const ContactEvent event = events_[e];
        // Each collider is `self` once, with the other as its counterpart, so both sides hear of
        // the contact.
        for (int side = 0; side < 2; ++side) {
            Collider* self = (side == 0 ? event.pair.a : event.pair.b).get();
            Collider* other = (side == 0 ? event.pair.b : event.pair.a).get();
            // The other side would need the same two colliders, so it is skipped as well.
            if (!self || !other) break;
            // The collider's own node, then its body's node when that is another one.
            receivers_.clear();
            auto gather = [this](SceneNode& node) {
                // Receivers are collected as Refs before the first call, because a call may add or
                // remove components on the node.
                for (size_t k = 0; k < node.ComponentCount(); ++k) {
                    Component* c = node.ComponentAt(k);
                    if (c->IsActiveAndEnabled()) receivers_.emplace_back(c);
                }
            };
            gather(self->Node());
            // An earlier call may have taken the collider out of the world, and AttachedBodyOf
            // needs a registered one.
            Rigidbody* selfBody = self->world_ ? AttachedBodyOf(*self) : nullptr;
            if (selfBody && &selfBody->Node() != &self->Node()) gather(selfBody->Node());
            const size_t count = receivers_.size();
            for (size_t r = 0; r < count; ++r) {
                Component* receiver = receivers_[r].get();
                // Resolved again before each call: the receiver before this one may have destroyed
                // either collider.
                self = (side == 0 ? event.pair.a : event.pair.b).get();
                other = (side == 0 ? event.pair.b : event.pair.a).get();
                if (!self || !other) break;
                if (!receiver || !receiver->IsActiveAndEnabled()) continue;
                if (event.pair.trigger) {
                    if (event.enter)
                        ContactHooks::TriggerEnter(*receiver, *other);
                    else
                        ContactHooks::TriggerExit(*receiver, *other);
                    continue;
                }
                Collision collision;
                collision.collider = other;
                collision.rigidbody = other->world_ ? AttachedBodyOf(*other) : nullptr;
                // An exit names the other collider and its body; point, normal and count keep
                // their zero defaults.
                if (event.enter) {
                    collision.point = FromBt(event.pair.point);
                    // The stored normal points from b to a, which suits a receiver on a's side;
                    // for b it is turned round.
                    collision.normal = FromBt(side == 0 ? event.pair.normal : -event.pair.normal);
                    collision.contactCount = event.pair.points;
                    // A body falling at (0, -5, 0) onto a fixed floor is told (0, 5, 0): zero
                    // minus its own velocity.
                    collision.relativeVelocity = VelocityBefore(*other) - VelocityBefore(*self);
                    ContactHooks::CollisionEnter(*receiver, collision);
                } else {
                    ContactHooks::CollisionExit(*receiver, collision);
                }
            }
        }
    }
    events_.clear();
}

// ----- Queries -----

bool World3D::MayAnswer(const btCollisionObject& object, uint32_t mask, const btVector3* from,
                        float pad) const {
    // One suitable part is enough for a yes: its collider is in the mask and, when a start point
    // is given, its surface is farther than `pad` from that point. The exact callbacks test the
    // single part again.
    const btCollisionShape& whole = *object.getCollisionShape();
    const bool compound = whole.isCompound();
    const int parts = compound ? static_cast<const btCompoundShape&>(whole).getNumChildShapes() : 1;
    for (int child = 0; child < parts; ++child) {
        const int index = compound ? child : -1;
        const Collider* collider = ColliderOf(&object, index);
        if (!collider || !InMask(collider, mask)) continue;
        if (!from) return true;
        btTransform xf;
        const btCollisionShape* shape = PartOf(object, index, xf);
        if (!shape || OutsideDistance(*shape, xf, *from) > pad) return true;
    }
    return false;
}

namespace {

// The nearest hit of a ray whose collider is in the mask and does not contain the origin.
class NearestRay : public btCollisionWorld::RayResultCallback {
public:
    // `from` and `length` must be those given to rayTest: they decide which parts contain the
    // origin and turn Bullet's fractions into distances.
    NearestRay(const World3D& world, const btVector3& from, float length, uint32_t mask)
        : world_(world), from_(from), length_(length), mask_(mask) {
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // exact to float noise
    }

    // Before the exact test: objects that cannot answer (such as a caster's own body) cost nothing more.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world_.MayAnswer(*static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_, &from_,
                                0);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound, Bullet passes the child's index in m_triangleIndex; a plain object has
        // no shape info.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = world_.ColliderOf(result.m_collisionObject, child);
        // Returning the current fraction leaves the search range as it was, so the hit is ignored.
        if (!collider || !InMask(collider, mask_)) return m_closestHitFraction;
        btTransform xf;
        const btCollisionShape* shape = PartOf(*result.m_collisionObject, child, xf);
        // Repeated for this part because needsCollision lets a whole body through when any of its
        // parts qualifies.
        if (shape && OutsideDistance(*shape, xf, from_) <= 0) return m_closestHitFraction;
        QueryHit3D hit;
        hit.collider = collider;
        // Bullet reports a fraction of the path: 0.25 of a length of 8 is a distance of 2.
        hit.distance = result.m_hitFraction * length_;
        hit.normal = normalInWorldSpace
                         ? result.m_hitNormalLocal
                         : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (found && !Better(hit, best)) return m_closestHitFraction;
        best = hit;
        found = true;
        m_collisionObject = result.m_collisionObject;
        // Keep walking up to the best answer (inclusive, for ties).
        m_closestHitFraction = std::min(1.0f, result.m_hitFraction * (1.0f + 1e-6f));
        return m_closestHitFraction;
    }

    QueryHit3D best;
    bool found = false;

private:
    const World3D& world_;
    btVector3 from_;
    float length_;
    uint32_t mask_;
};

// The counterpart of NearestRay for a moving ball. It leaves out parts within the ball's radius of
// the start and takes the point of contact from Bullet, since that does not lie on the path of the
// centre.
class NearestSweep : public btCollisionWorld::ConvexResultCallback {
public:
    NearestSweep(const World3D& world, const btVector3& from, float radius, float length, uint32_t mask)
        : world_(world), from_(from), radius_(radius), length_(length), mask_(mask) {}

    // A ball that starts inside or against an object is never stopped by it: Bullet's penetration solver,
    // the dearest part of a sweep, then never runs for it.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world_.MayAnswer(*static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_, &from_,
                                radius_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = world_.ColliderOf(result.m_hitCollisionObject, child);
        if (!collider || !InMask(collider, mask_)) return m_closestHitFraction;
        btTransform xf;
        const btCollisionShape* shape = PartOf(*result.m_hitCollisionObject, child, xf);
        // With a radius of 0.5, a surface 0.4 from the start is ignored and one 0.6 away can be
        // hit.
        if (shape && OutsideDistance(*shape, xf, from_) <= radius_) return m_closestHitFraction;
        QueryHit3D hit;
        hit.collider = collider;
        hit.distance = result.m_hitFraction * length_;
        hit.point = result.m_hitPointLocal;
        hit.normal = normalInWorldSpace ? result.m_hitNormalLocal
                                        : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                              result.m_hitNormalLocal;
        if (found && !Better(hit, best)) return m_closestHitFraction;
        best = hit;
        found = true;
        // A hair beyond the hit, as in NearestRay: a collider at the same distance is still
        // reported and the tie goes to the lower serial.
        m_closestHitFraction = std::min(1.0f, result.m_hitFraction * (1.0f + 1e-6f));
        return m_closestHitFraction;
    }

    QueryHit3D best;
    bool found = false;

private:
    const World3D& world_;
    btVector3 from_;
    float radius_;
    float length_;
    uint32_t mask_;
};

// Collects the colliders that the query ball overlaps. Bullet calls it per contact point, so one
// collider can be added several times; OverlapSphere removes the repeats.
class Overlaps : public btCollisionWorld::ContactResultCallback {
public:
    Overlaps(const World3D& world, uint32_t mask, std::vector<Collider*>& out)
        : world_(world), mask_(mask), out_(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // No start point is passed: here a shape around the ball's centre is a wanted answer.
        return world_.MayAnswer(*static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_, nullptr,
                                0);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override {
        // Bullet also reports points with a small gap; overlap needs a distance of 0 or less.
        if (point.getDistance() > 0) return 0;
        // The query object can come as either side, and the collider is on the other one.
        const bool queryFirst =
            wrap0->getCollisionObject()->getUserIndex() == static_cast<int>(ObjectKind3D::Query);
        Collider* collider = queryFirst ? world_.ColliderOf(wrap1->getCollisionObject(), index1)
                                        : world_.ColliderOf(wrap0->getCollisionObject(), index0);
        if (collider && InMask(collider, mask_)) out_.push_back(collider);
        return 0;
    }

private:
    const World3D& world_;
    uint32_t mask_;
    std::vector<Collider*>& out_;
};

}  // namespace

bool World3D::RayCast(const btVector3& origin, const btVector3& direction, float length, uint32_t mask,
                      QueryHit3D& out) {
    // `direction` must have unit length for the distance to be in world units. The cast reads the
    // world as last synced and runs no Sync itself.
    const btVector3 to = origin + direction * length;
    NearestRay callback(*this, origin, length, mask);
    world_->rayTest(origin, to, callback);
    if (!callback.found) return false;
    out = callback.best;
    // Worked out from the distance, so the point lies on the ray.
    out.point = origin + direction * out.distance;
    // If Bullet gives no usable normal, the one facing the cast stands in.
    out.normal = out.normal.fuzzyZero() ? -direction : out.normal.normalized();
    return true;
}

bool World3D::SphereCast(const btVector3& origin, float radius, const btVector3& direction, float length,
                         uint32_t mask, QueryHit3D& out) {
    // The ball is shared with OverlapSphere, so its radius is set before each use.
    querySphere_->setUnscaledRadius(radius);
    const btTransform from(btQuaternion::getIdentity(), origin);
    const btTransform to(btQuaternion::getIdentity(), origin + direction * length);
    NearestSweep callback(*this, origin, radius, length, mask);
    world_->convexSweepTest(querySphere_.get(), from, to, callback);
    if (!callback.found) return false;
    out = callback.best;
    out.normal = out.normal.fuzzyZero() ? -direction : out.normal.normalized();
    return true;
}

void World3D::OverlapSphere(const btVector3& center, float radius, uint32_t mask,
                            std::vector<Collider*>& out) {
    querySphere_->setUnscaledRadius(radius);
    queryObject_->setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
    // The callback appends to `out` and does not clear it first.
    Overlaps callback(*this, mask, out);
    world_->contactTest(queryObject_.get(), callback);
    // Sorting by serial puts repeats side by side for unique and gives the same order whatever the
    // memory addresses. It covers the whole vector, including anything the caller had in it.
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->Serial() < b->Serial(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace tumble::detail
