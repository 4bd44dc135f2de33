/*
 * Mirrors scene nodes and colliders into a Box2D world, and answers ray, overlap and box-sweep
 * queries on it. A step runs in a fixed order: Sync carries edited fields, moved nodes and changed
 * shapes into Box2D, the solver runs, and Pull writes moved bodies back to their nodes. Components
 * store their index into the body and collider lists, so each add or removal has to keep the two
 * in agreement. Colliders without a body are attached to a single static ground body. Queries take
 * candidates from the broad phase, test them without Box2D's polygon skin, and order hits by
 * distance, then serial.
 */
#include "platform/physics2d/detail/world2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_distance.h>

#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/scene/scene_node.h"

namespace tumble::detail {

namespace {

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;

b2BodyType ToNative(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            // Dynamic shares the final return, so a value outside the enum also becomes a dynamic
            // body.
            break;
    }
    return b2_dynamicBody;
}

// The body angle of a node: the direction of its right axis in the xy plane.
float AngleOf(Quaternion rotation) {
    const Vector3 right = math::Rotate(rotation, Vector3(1, 0, 0));
    return std::atan2(right.y, right.x);
}

// Brings an angle into (-pi, pi]. std::remainder can return -pi itself, which is moved to +pi so
// that a half turn has one form; 3*pi/2 becomes -pi/2.
float WrapAngle(float radians) {
    float a = std::remainder(radians, 2.0f * b2_pi);
    if (a <= -b2_pi) a += 2.0f * b2_pi;
    return a;
}

bool InMask(const Collider2D* collider, uint32_t mask) {
    // Bit n of the mask stands for layer n: layer 3 under mask 8 gives (8 >> 3) & 1 = 1. The layer
    // has to be in 0..31 for the shift to be defined.
    return ((mask >> static_cast<uint32_t>(collider->Node().Layer())) & 1u) != 0;
}

// Undoes the body's position and rotation. Extents and radius are copied as they are, because a
// Box2D body has no scale. A centre at (3, 1) under an unturned body at (2, 1) becomes (1, 0).
ColliderShape ToBodyFrame(const ColliderShape& world, const b2Transform& body) {
    ColliderShape local = world;
    const b2Vec2 c = b2MulT(body, b2Vec2(world.center.x, world.center.y));
    local.center = Vector2(c.x, c.y);
    local.angle = WrapAngle(world.angle - body.q.GetAngle());
    return local;
}

// Shapes that differ by no more than float noise count as the same, so a fixture is not rebuilt (and its
// contacts lost) every step only because a child's placement was recomputed through its parent.
bool SameShape(const ColliderShape& a, const ColliderShape& b, float scale) {
    if (a.kind != b.kind) return false;
    // The tolerance widens with the scale because floats get coarser away from zero.
    const float tol = 1e-5f * (1.0f + scale);
    auto near = [tol](float x, float y) { return std::abs(x - y) <= tol; };
    // The angle difference is wrapped before it is compared, so that angles just either side of
    // the half turn count as close.
    return near(a.center.x, b.center.x) && near(a.center.y, b.center.y) &&
           near(a.halfExtents.x, b.halfExtents.x) && near(a.halfExtents.y, b.halfExtents.y) &&
           near(a.radius, b.radius) && std::abs(WrapAngle(a.angle - b.angle)) <= 1e-5f;
}

// A ray against a shape without skin, in distances along the unit direction. Fills `t` and `normal` for a
// hit from outside; `inside` when the origin lies in the shape (its boundary included).
bool ExactRay(const b2Shape& shape, const b2Transform& xf, b2Vec2 origin, b2Vec2 direction, float maxT,
              float& t, b2Vec2& normal, bool& inside) {
    inside = false;
    if (shape.GetType() == b2Shape::e_circle) {
        const auto& circle = static_cast<const b2CircleShape&>(shape);
        const b2Vec2 s = origin - b2Mul(xf, circle.m_p);
        // The squared distance from the circle's centre minus the squared radius: zero or less
        // puts the origin in the circle or on its edge.
        const float c = b2Dot(s, s) - circle.m_radius * circle.m_radius;
        if (c <= 0) {
            inside = true;
            return true;
        }
        // Solves t*t + 2*b*t + c = 0, which needs a unit direction. A positive b means the ray
        // leads away. With s = (-5, 0), radius 1 and direction (1, 0), c is 24, b is -5, disc is 1
        // and t is 4.
        const float b = b2Dot(s, direction);
        const float disc = b * b - c;
        if (b > 0 || disc < 0) return false;
        t = -b - std::sqrt(disc);
        if (t > maxT) return false;
        normal = s + t * direction;
        normal.Normalize();
        return true;
    }
    const auto& polygon = static_cast<const b2PolygonShape&>(shape);
    // The ray is taken into the polygon's frame, so the stored vertices and normals can be used
    // without transforming each one.
    const b2Vec2 p = b2MulT(xf.q, origin - xf.p);
    const b2Vec2 d = b2MulT(xf.q, direction);
    // The part of the ray still inside every edge tested so far. Each edge can raise the lower end
    // or reduce the upper one, and once they cross the ray misses.
    float lower = 0, upper = maxT;
    int32 index = -1;
    for (int32 i = 0; i < polygon.m_count; ++i) {
        // num / den is the distance at which the ray crosses this edge's line. A negative den
        // means it enters through the edge, a positive one that it leaves.
        const float num = b2Dot(polygon.m_normals[i], polygon.m_vertices[i] - p);
        const float den = b2Dot(polygon.m_normals[i], d);
        // A ray parallel to the edge stays on one side of it: outside is a miss, inside sets no
        // limit.
        if (den == 0.0f) {
            if (num < 0.0f) return false;
        } else if (den < 0.0f && num < lower * den) {
            lower = num / den;
            index = i;
        } else if (den > 0.0f && num < upper * den) {
            upper = num / den;
        }
        if (upper < lower) return false;
    }
    // An origin outside some edge would have raised the lower end or returned already, so with no
    // entry edge it lies within the polygon or on its boundary.
    if (index < 0) {
        inside = true;
        return true;
    }
    t = lower;
    normal = b2Mul(xf.q, polygon.m_normals[index]);
    return true;
}

// Serials are unique, so equal distances still give a definite order, whatever order the broad
// phase reports shapes in.
bool Better(const QueryHit& a, const QueryHit& b) {
    return a.distance < b.distance || (a.distance == b.distance && a.serial < b.serial);
}

// Adapts a callable to Box2D's query interface. ReportFixture returns true so that the query goes
// on to the remaining candidates; false would end it.
template <typename F>
class QueryCallback : public b2QueryCallback {
public:
    explicit QueryCallback(F f) : f_(std::move(f)) {}
    bool ReportFixture(b2Fixture* fixture) override {
        f_(fixture);
        return true;
    }

private:
    F f_;
};

}  // namespace

// Replaces Box2D's own category and group test. Just the row of the first fixture's layer is read,
// so the answer is independent of fixture order as long as the table is symmetric.
bool LayerCollisionFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const auto la = static_cast<uint32_t>(ColliderOf(a)->Node().Layer());
    const auto lb = static_cast<uint32_t>(ColliderOf(b)->Node().Layer());
    return ((ignored[la] >> lb) & 1u) == 0;
}

World2D::World2D() : world_(b2Vec2(0.0f, -9.81f)) {
    world_.SetContactFilter(&filter_);
    // A default definition is a static body at the origin without rotation, so for fixtures on the
    // ground body frame and world frame are the same.
    b2BodyDef def;
    ground_ = world_.CreateBody(&def);
}

// Components can outlive the world, so their links are cleared here; a collider destroyed later
// then sees a null world and does not call back. Bodies and fixtures are freed along with the
// Box2D world.
World2D::~World2D() {
    for (BodyEntry& entry : bodies_) {
        entry.component->body_ = nullptr;
        entry.component->world_ = nullptr;
        entry.component->worldIndex_ = -1;
    }
    for (ColliderEntry& entry : colliders_) {
        entry.collider->world_ = nullptr;
        entry.collider->worldIndex_ = -1;
    }
}

void World2D::AddBody(Rigidbody2D& component) {
    TUMBLE_ASSERT(!component.world_, "a body registered twice");
    SceneNode& node = component.Node();
    BodyEntry entry;
    entry.component = &component;
    // The link starts out in agreement with the node, so the first full sync does not take the new
    // body for a moved one.
    entry.link.nodePosition = node.Position();
    entry.link.nodeRotation = node.Rotation();
    entry.link.x = entry.link.nodePosition.x;
    entry.link.y = entry.link.nodePosition.y;
    entry.link.angle = AngleOf(entry.link.nodeRotation);

    b2BodyDef def;
    def.type = ToNative(component.bodyType);
    def.position.Set(entry.link.x, entry.link.y);
    def.angle = entry.link.angle;
    // Pending velocities become the body's starting velocities and are zeroed below, so that
    // registering the component again does not apply them twice.
    def.linearVelocity.Set(component.pendingVelocity_.x, component.pendingVelocity_.y);
    def.angularVelocity = component.pendingAngularVelocity_;
    def.gravityScale = component.gravityScale;
    def.linearDamping = component.drag;
    def.angularDamping = component.angularDrag;
    def.fixedRotation = component.freezeRotation;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&component);
    entry.body = world_.CreateBody(&def);
    // Copies of the fields as applied to the body, against which SyncBodyFields looks for later
    // edits.
    entry.type = component.bodyType;
    entry.gravityScale = component.gravityScale;
    entry.drag = component.drag;
    entry.angularDrag = component.angularDrag;
    entry.freezeRotation = component.freezeRotation;

    component.body_ = entry.body;
    component.world_ = this;
    component.worldIndex_ = static_cast<int32_t>(bodies_.size());
    component.pendingVelocity_ = Vector2(0, 0);
    component.pendingAngularVelocity_ = 0;
    bodies_.push_back(entry);
    MapBody(node, component);
    // A new body can take over colliders on its own node and on nodes below it, so their owners
    // have to be looked up again.
    ownersDirty_ = dirty_ = true;
}

void World2D::MapBody(const SceneNode& node, Rigidbody2D& body) {
    if (bodyOfNode_.contains(&node)) return;  // the first body of a node keeps it
    // Map nodes that RemoveBody extracted are used again here, so a body that is switched off and
    // on does not allocate a new one each time.
    if (spareBodyEntries_.empty()) {
        bodyOfNode_.emplace(&node, &body);
        return;
    }
    auto entry = std::move(spareBodyEntries_.back());
    spareBodyEntries_.pop_back();
    // The key can be changed because the handle is outside the map; insert then files it under the
    // new node.
    entry.key() = &node;
    entry.mapped() = &body;
    bodyOfNode_.insert(std::move(entry));
}

// Finds an entry in constant time from the index stored on the component. This relies on every
// move within a list updating that index, which the assertion checks by comparing the entry's
// pointer with the component.
template <typename Entry, typename C>
size_t World2D::IndexOf(const std::vector<Entry>& entries, C* Entry::*entryOf, const C& component) const {
    const auto index = static_cast<size_t>(component.worldIndex_);
    TUMBLE_ASSERT(component.world_ == this && component.worldIndex_ >= 0 && index < entries.size() &&
                      entries[index].*entryOf == &component,
                  "a body's or collider's index does not name its entry in its 2D world");
    return index;
}

void World2D::RemoveBody(Rigidbody2D& component) {
    const size_t index = IndexOf(bodies_, &BodyEntry::component, component);
    // Fixtures go before the body does: Box2D frees a body's fixtures along with it, which would
    // leave these entries pointing at freed memory. Marked dirty, the colliders find a new owner,
    // or the ground, at the next sync.
    for (ColliderEntry& entry : colliders_) {
        if (entry.owner != &component) continue;
        DestroyFixture(entry);
        entry.owner = nullptr;
        entry.dirty = true;
    }
    world_.DestroyBody(bodies_[index].body);
    if (auto it = bodyOfNode_.find(&component.Node()); it != bodyOfNode_.end() && it->second == &component) {
        // The map node is put aside before the loop, so a replacement can take it up at once.
        // After the first replacement is mapped, MapBody ignores further bodies on the same node.
        spareBodyEntries_.push_back(bodyOfNode_.extract(it));
        // Another body on the same node takes its place.
        for (const BodyEntry& other : bodies_)
            if (other.component != &component && &other.component->Node() == &component.Node())
                MapBody(component.Node(), *other.component);
    }
    // The last entry fills the gap, so removal shifts nothing else: taking out index 1 of 4 moves
    // entry 3 to slot 1. The moved component must learn its new index, or its next lookup would
    // fail.
    if (index + 1 != bodies_.size()) {
        bodies_[index] = bodies_.back();
        bodies_[index].component->worldIndex_ = static_cast<int32_t>(index);
    }
    bodies_.pop_back();
    component.body_ = nullptr;
    component.world_ = nullptr;
    component.worldIndex_ = -1;
    component.pendingVelocity_ = Vector2(0, 0);
    component.pendingAngularVelocity_ = 0;
    ownersDirty_ = dirty_ = true;
}

// Only lists the collider. Its fixture is made by a later sync, once the shape and the owning body
// are worked out.
void World2D::AddCollider(Collider2D& collider) {
    TUMBLE_ASSERT(!collider.world_, "a collider registered twice");
    ColliderEntry entry;
    entry.collider = &collider;
    collider.world_ = this;
    collider.worldIndex_ = static_cast<int32_t>(colliders_.size());
    colliders_.push_back(entry);
    dirty_ = true;
}

void World2D::RemoveCollider(Collider2D& collider) {
    const size_t index = IndexOf(colliders_, &ColliderEntry::collider, collider);
    DestroyFixture(colliders_[index]);
    if (index + 1 != colliders_.size()) {
        // Fixtures carry a pointer to the collider and not to its entry, so moving an entry needs
        // no change in Box2D.
        colliders_[index] = colliders_.back();
        colliders_[index].collider->worldIndex_ = static_cast<int32_t>(index);
    }
    colliders_.pop_back();
    collider.world_ = nullptr;
    collider.worldIndex_ = -1;
}

// The reference holds until a collider is added or removed, since either can move entries.
const ColliderEntry& World2D::EntryOf(const Collider2D& collider) const {
    return colliders_[IndexOf(colliders_, &ColliderEntry::collider, collider)];
}

// Walks from the node itself up to the root, so a body on the collider's own node wins over one
// higher up. The check for an empty map spares scenes without bodies the walk.
Rigidbody2D* World2D::NearestBody(const SceneNode& node) const {
    if (bodyOfNode_.empty()) return nullptr;
    for (const SceneNode* n = &node; n; n = n->Parent())
        if (auto it = bodyOfNode_.find(n); it != bodyOfNode_.end()) return it->second;
    return nullptr;
}

Rigidbody2D* World2D::OwnerOf(const Collider2D& collider) const {
    return NearestBody(collider.Node());
}

// The full sync comes first so that edits made since the last step take part in this one. Pull
// comes last so that nodes show the new poses when the call returns.
void World2D::Step(float dt) {
    Sync(true);
    world_.Step(dt, kVelocityIterations, kPositionIterations);
    Pull();
}

// A full sync covers everything; a partial one handles dirty colliders and changed ownership, and
// leaves body fields and moved nodes to the next step. Bodies go before colliders because a
// fixture is placed relative to its body's current transform.
void World2D::Sync(bool full) {
    if (full) {
        for (BodyEntry& entry : bodies_) {
            SyncBodyFields(entry);
            PushIfMoved(entry);
        }
    }
    // A full sync looks up owners even without the flag, which also catches nodes that were moved
    // under another parent.
    const bool reown = full || ownersDirty_;
    for (ColliderEntry& entry : colliders_) {
        if (reown || entry.dirty) {
            Rigidbody2D* owner = OwnerOf(*entry.collider);
            if (owner != entry.owner) {
                // Box2D cannot hand a fixture from one body to another, so it is destroyed here
                // and built again on the new owner.
                DestroyFixture(entry);
                entry.owner = owner;
                entry.dirty = true;
            }
        }
        if (full || entry.dirty) SyncCollider(entry);
    }
    ownersDirty_ = false;
    dirty_ = false;
}

// Compares each field with the value last applied and calls the setter on a difference. These
// setters do more than store a value: changing the type drops the body's contacts, and changing
// fixed rotation zeroes its angular velocity.
void World2D::SyncBodyFields(BodyEntry& entry) {
    const Rigidbody2D& c = *entry.component;
    b2Body& body = *entry.body;
    if (c.bodyType != entry.type) {
        body.SetType(ToNative(c.bodyType));
        entry.type = c.bodyType;
    }
    if (c.gravityScale != entry.gravityScale) {
        body.SetGravityScale(c.gravityScale);
        entry.gravityScale = c.gravityScale;
    }
    if (c.drag != entry.drag) {
        body.SetLinearDamping(c.drag);
        entry.drag = c.drag;
    }
    if (c.angularDrag != entry.angularDrag) {
        body.SetAngularDamping(c.angularDrag);
        entry.angularDrag = c.angularDrag;
    }
    if (c.freezeRotation != entry.freezeRotation) {
        body.SetFixedRotation(c.freezeRotation);
        entry.freezeRotation = c.freezeRotation;
    }
}

void World2D::PushIfMoved(BodyEntry& entry) {
    const SceneNode& node = entry.component->Node();
    const Vector3 position = node.Position();
    const Quaternion rotation = node.Rotation();
    // Exact comparison works because the link holds values read back from the node. The placement
    // is in world space, so moving a parent also counts as moving the body's node.
    if (position == entry.link.nodePosition && rotation == entry.link.nodeRotation) return;
    const float angle = AngleOf(rotation);
    entry.body->SetTransform(b2Vec2(position.x, position.y), angle);
    // SetTransform does not wake a body, and a sleeping one would stay where it was put, without
    // falling or being simulated.
    if (entry.body->GetType() != b2_staticBody) entry.body->SetAwake(true);
    entry.link = BodyLink{position, rotation, position.x, position.y, angle};
}

void World2D::Pull() {
    for (BodyEntry& entry : bodies_) {
        b2Body& body = *entry.body;
        if (body.GetType() == b2_staticBody || !body.IsAwake()) continue;
        const b2Vec2 p = body.GetPosition();
        const float angle = body.GetAngle();
        // An unchanged pose leaves the node untouched, so rounding cannot build up in its
        // placement.
        if (p.x == entry.link.x && p.y == entry.link.y && angle == entry.link.angle) continue;
        SceneNode& node = entry.component->Node();
        // The simulation has no depth, so the node keeps its own z.
        node.SetPosition(Vector3(p.x, p.y, node.Position().z));
        if (angle != entry.link.angle) {
            // The change in angle is applied as a turn about the world's z axis on top of the
            // present rotation, so a tilt about x or y survives. A change of pi/2 gives half =
            // pi/4 and a turn of about (0.707, 0, 0, 0.707). Normalising stops the length drifting
            // over many steps.
            const float half = 0.5f * (angle - entry.link.angle);
            const Quaternion turn(std::cos(half), 0, 0, std::sin(half));
            node.SetRotation(glm::normalize(turn * node.Rotation()));
        }
        // The node is read back because a placement set through a parent can return slightly
        // rounded. Recording p instead would make PushIfMoved see a move and push the body back.
        entry.link = BodyLink{node.Position(), node.Rotation(), p.x, p.y, angle};
    }
}

// Works out the shape in the owning body's frame, then either keeps the fixture and updates its
// material in place, or rebuilds it. Keeping it matters because a rebuild loses its contacts.
void World2D::SyncCollider(ColliderEntry& entry) {
    Collider2D& collider = *entry.collider;
    const ColliderShape world = collider.ShapeInWorld(collider.Node().LocalToWorldMatrix());
    b2Body* body = entry.owner ? entry.owner->body_ : ground_;
    entry.dirty = false;
    // Contacts already made keep their pair of layers until refiltered.
    const int32_t layer = collider.Node().Layer();
    if (entry.fixture && layer != entry.layer) entry.fixture->Refilter();
    entry.layer = layer;
    // The entry stays listed without a fixture, so a collider that later gains an area gets one at
    // a full sync.
    if (world.kind == ColliderShape::Kind::None) {
        DestroyFixture(entry);
        return;
    }
    const ColliderShape local = ToBodyFrame(world, body->GetTransform());
    // Measured in world coordinates, because that is where the rounding arises. For a collider at
    // x = 1000 the tolerance is about 0.01, even if its centre in the body's frame is near 1.
    const float scale = std::max({std::abs(world.center.x), std::abs(world.center.y), world.halfExtents.x,
                                  world.halfExtents.y, world.radius});
    if (entry.fixture && SameShape(local, entry.applied, scale)) {
        b2Fixture& fixture = *entry.fixture;
        // Density changes together with the trigger flag so that triggers add no mass. SetDensity
        // does not update the body by itself, hence ResetMassData.
        if (fixture.IsSensor() != collider.isTrigger) {
            fixture.SetSensor(collider.isTrigger);
            fixture.SetDensity(collider.isTrigger ? 0.0f : 1.0f);
            body->ResetMassData();
        }
        // Contacts that already exist keep the friction and restitution they were made with; new
        // contacts use these values.
        if (fixture.GetFriction() != collider.friction) fixture.SetFriction(collider.friction);
        if (fixture.GetRestitution() != collider.bounciness) fixture.SetRestitution(collider.bounciness);
        return;
    }
    DestroyFixture(entry);

    // CreateFixture copies the shape it is given, so the shapes can live on the stack.
    b2FixtureDef def;
    b2PolygonShape simulated;
    b2CircleShape circle;
    if (local.kind == ColliderShape::Kind::Box) {
        const b2Vec2 center(local.center.x, local.center.y);
        // The solver keeps Box2D's skin around the box; queries leave it out (see ExactProxy).
        simulated.SetAsBox(local.halfExtents.x, local.halfExtents.y, center, local.angle);
        def.shape = &simulated;
    } else {
        circle.m_p.Set(local.center.x, local.center.y);
        circle.m_radius = local.radius;
        def.shape = &circle;
    }
    // Solid shapes weigh their area: a box of 2 by 3 adds a mass of 6 to a dynamic body.
    def.density = collider.isTrigger ? 0.0f : 1.0f;
    def.friction = collider.friction;
    def.restitution = collider.bounciness;
    def.isSensor = collider.isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    entry.fixture = body->CreateFixture(&def);
    // Recorded when a fixture is built and not when one is kept, so small changes add up against
    // this shape and a slow drift still leads to a rebuild.
    entry.applied = local;
}

// Does nothing without a fixture, so callers need not check. The body is taken from the fixture
// itself, because the entry's owner is null for fixtures on the ground.
void World2D::DestroyFixture(ColliderEntry& entry) {
    if (!entry.fixture) return;
    entry.fixture->GetBody()->DestroyFixture(entry.fixture);
    entry.fixture = nullptr;
    entry.applied = ColliderShape{};
}

// Box2D keeps its earlier answer for pairs already in contact. Refiltering flags those contacts,
// so the next step asks the layer filter again.
void World2D::RefilterAll() {
    for (ColliderEntry& entry : colliders_)
        if (entry.fixture) entry.fixture->Refilter();
}

// ----- Queries -----

namespace {

// A fixture's shape for GJK without the polygon skin: boxes are their exact rectangle, circles their circle.
b2DistanceProxy ExactProxy(const b2Shape* shape) {
    // The proxy points at the shape's own vertices and does not copy them, so the shape has to
    // outlive it.
    b2DistanceProxy proxy;
    proxy.Set(shape, 0);
    if (shape->GetType() == b2Shape::e_polygon) proxy.m_radius = 0;
    return proxy;
}

// Whether two exact shapes overlap or touch (as b2TestOverlap decides, without the skin).
bool Overlaps(const b2DistanceProxy& a, const b2Transform& xfA, const b2DistanceProxy& b,
              const b2Transform& xfB) {
    b2DistanceInput input;
    input.proxyA = a;
    input.proxyB = b;
    input.transformA = xfA;
    input.transformB = xfB;
    // Radii count so that circles keep their size; the polygon proxies already had theirs set to
    // zero.
    input.useRadii = true;
    b2SimplexCache cache;
    // GJK reads the cache as its starting guess, so it has to be marked empty before the call.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    // Touching shapes can come out a few rounding errors apart, so a tiny gap still counts as
    // contact.
    return output.distance < 10.0f * b2_epsilon;
}

// Walks the broad phase along a ray and tests each candidate's exact shape.
template <typename OnHit>
class RayWalker {
public:
    // Walks the broad phase itself, since b2World::RayCast does not report shapes that contain the
    // origin.
    RayWalker(const b2BroadPhase& broadPhase, b2Vec2 origin, b2Vec2 direction, float length, uint32_t mask,
              OnHit onHit)
        : broadPhase_(broadPhase),
          origin_(origin),
          direction_(direction),
          length_(length),
          mask_(mask),
          onHit_(std::move(onHit)) {}

    // Box2D's broad phase callback: the value returned clips the rest of the walk (a fraction of the ray).
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase_.GetUserData(proxyId));
        b2Fixture* fixture = proxy->fixture;
        float t = 0;
        b2Vec2 normal(0, 0);
        bool inside = false;
        // The remaining fraction times the length is the distance still of interest, so shapes
        // past the current clip fail early. Returning the fraction unchanged skips a shape without
        // shortening the walk.
        if (!ExactRay(*fixture->GetShape(), fixture->GetBody()->GetTransform(), origin_, direction_,
                      input.maxFraction * length_, t, normal, inside))
            return input.maxFraction;
        // The layer is looked up only for shapes the ray meets: it lives on the scene node, a few loads away.
        Collider2D* collider = ColliderOf(fixture);
        if (!InMask(collider, mask_)) return input.maxFraction;
        // Filled in for an origin inside the shape: distance 0, the point at the origin and the
        // normal against the ray. A hit from outside overwrites all three.
        QueryHit hit{collider, collider->Serial(), 0, origin_, -direction_};
        if (!inside) {
            hit.distance = t;
            hit.point = origin_ + t * direction_;
            hit.normal = normal;
        }
        return onHit_(hit, input.maxFraction);
    }

private:
    const b2BroadPhase& broadPhase_;
    b2Vec2 origin_, direction_;
    float length_;
    uint32_t mask_;
    OnHit onHit_;
};

template <typename OnHit>
void WalkRay(const b2World& world, b2Vec2 origin, b2Vec2 direction, float length, uint32_t mask,
             OnHit onHit) {
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    RayWalker<OnHit> walker(broadPhase, origin, direction, length, mask, std::move(onHit));
    b2RayCastInput input;
    input.p1 = origin;
    input.p2 = origin + length * direction;
    // Fractions are measured from p1 to p2, so with a unit direction a fraction of 0.25 on a ray
    // of length 20 is a distance of 5.
    input.maxFraction = 1.0f;
    broadPhase.RayCast(&walker, input);
}

// Calls `test` with each fixture in the mask whose fat bounds meet `bounds`.
template <typename Test>
void ForEachCandidate(b2World& world, const b2AABB& bounds, uint32_t mask, Test test) {
    // The fat bounds can let in shapes that do not meet the query, so `test` has to decide. Boxes
    // and circles have one broad phase proxy each, so a fixture comes up once.
    QueryCallback callback([&](b2Fixture* fixture) {
        Collider2D* collider = ColliderOf(fixture);
        if (InMask(collider, mask)) test(fixture, collider);
    });
    world.QueryAABB(&callback, bounds);
}

// A box sliding without turning from `start` along a unit direction, up to `length`. Its meeting with each
// candidate is computed exactly rather than with b2ShapeCast, which stops where the shapes come within
// Box2D's polygon skin of each other.
struct Sweep {
    b2Vec2 halfExtents;
    b2Transform start;
    b2Vec2 direction;
    float length;
    std::array<b2Vec2, 4> corners;  // in the world, at the start
    std::array<b2Vec2, 2> axes;     // the box's own x and y axes
    b2AABB bounds;                  // of the whole sweep

    Sweep(b2Vec2 center, b2Vec2 half, float angle, b2Vec2 dir, float len)
        : halfExtents(half), start(center, b2Rot(angle)), direction(dir), length(len) {
        // Without a direction the box stays put, and just the shapes it meets at the start are
        // hit.
        if (direction.x == 0 && direction.y == 0) length = 0;
        const b2Vec2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
        for (int i = 0; i < 4; ++i)
            corners[i] = b2Mul(start, local[i]);
        axes = {start.q.GetXAxis(), start.q.GetYAxis()};
        // The path is straight, so the start and end positions of the four corners bound
        // everything in between.
        bounds.lowerBound = bounds.upperBound = corners[0];
        for (const b2Vec2& c : corners) {
            bounds.lowerBound = b2Min(bounds.lowerBound, b2Min(c, c + length * direction));
            bounds.upperBound = b2Max(bounds.upperBound, b2Max(c, c + length * direction));
        }
    }

    // Whether the box meets the fixture's exact shape on its way; fills distance, point and normal.
    bool Against(b2Fixture& fixture, QueryHit& hit) const {
        const b2Shape& shape = *fixture.GetShape();
        const b2Transform& xf = fixture.GetBody()->GetTransform();
        if (shape.GetType() == b2Shape::e_circle) {
            const auto& circle = static_cast<const b2CircleShape&>(shape);
            return AgainstCircle(b2Mul(xf, circle.m_p), circle.m_radius, hit);
        }
        const auto& polygon = static_cast<const b2PolygonShape&>(shape);
        // Vertices go to world space to match the box's corners; the normals stay local and are
        // turned as each axis is tested.
        std::array<b2Vec2, b2_maxPolygonVertices> vertices;
        for (int32 i = 0; i < polygon.m_count; ++i)
            vertices[i] = b2Mul(xf, polygon.m_vertices[i]);
        return AgainstPolygon(vertices.data(), polygon.m_count, polygon.m_normals, xf.q, hit);
    }

private:
    // The answer for a box that already overlaps or touches at the start. Such hits all have
    // distance 0, so their serials decide the order.
    void Started(QueryHit& hit) const {
        hit.distance = 0;
        hit.point = start.p;
        hit.normal = -direction;
    }

    // Separating axes over time: on every axis the projections must overlap at once, so the first contact is
    // the latest entry over the axes, provided it comes before the earliest exit.
    bool AgainstPolygon(const b2Vec2* vertices, int32 count, const b2Vec2* localNormals,
                        const b2Rot& rotation, QueryHit& hit) const {
        float enter = -b2_maxFloat, exit = b2_maxFloat;
        b2Vec2 enterAxis(0, 0);
        auto test = [&](b2Vec2 axis) {
            float aMin = b2_maxFloat, aMax = -b2_maxFloat, bMin = b2_maxFloat, bMax = -b2_maxFloat;
            for (int32 i = 0; i < count; ++i) {
                const float p = b2Dot(axis, vertices[i]);
                aMin = std::min(aMin, p);
                aMax = std::max(aMax, p);
            }
            for (const b2Vec2& c : corners) {
                const float p = b2Dot(axis, c);
                bMin = std::min(bMin, p);
                bMax = std::max(bMax, p);
            }
            const float v = b2Dot(axis, direction);
            // With no movement along this axis the projections overlap for the whole sweep or not
            // at all, so it either rules out a hit or sets no time limit.
            if (v == 0.0f) return bMax >= aMin && bMin <= aMax;
            // The distances at which the box reaches the collider's near side and leaves its far
            // side. A box over -1..1 moving at v = 1 towards a collider over 5..7 gives t1 = 4 and
            // t2 = 8. Taking min and max covers a negative v.
            const float t1 = (aMin - bMax) / v, t2 = (aMax - bMin) / v;
            const float axisEnter = std::min(t1, t2), axisExit = std::max(t1, t2);
            // A strict comparison keeps the first axis on a tie, and the collider's own normals
            // are tested before the box's axes.
            if (axisEnter > enter) {
                enter = axisEnter;
                enterAxis = v < 0 ? axis : -axis;  // facing the box as it comes
            }
            exit = std::min(exit, axisExit);
            return enter <= exit;
        };
        for (int32 i = 0; i < count; ++i)
            if (!test(b2Mul(rotation, localNormals[i]))) return false;
        for (const b2Vec2& axis : axes)
            if (!test(axis)) return false;
        // A negative exit means the box is already moving away past the collider; an entry beyond
        // the length means it stops short.
        if (exit < 0 || enter > length) return false;
        if (enter <= 0) {
            Started(hit);
            return true;
        }
        hit.distance = enter;
        hit.normal = enterAxis;
        hit.point = ContactPoint(vertices, count, enterAxis, enter);
        return true;
    }

    // The middle of the stretch where the collider's face (or corner) along `normal` meets the box's.
    b2Vec2 ContactPoint(const b2Vec2* vertices, int32 count, b2Vec2 normal, float t) const {
        const b2Vec2 tangent(-normal.y, normal.x);
        const b2Vec2 offset = t * direction;
        // The collider's furthest extent along the normal, and the box's nearest one once it has
        // moved by t. At contact they agree up to rounding.
        float aTop = -b2_maxFloat, bBottom = b2_maxFloat;
        for (int32 i = 0; i < count; ++i)
            aTop = std::max(aTop, b2Dot(normal, vertices[i]));
        for (const b2Vec2& c : corners)
            bBottom = std::min(bBottom, b2Dot(normal, c + offset));
        // Lets both ends of a flat face count despite rounding. Without it a face contact could be
        // taken for a contact at one corner.
        const float slack = 1e-4f * (1.0f + std::abs(aTop));
        float aLo = b2_maxFloat, aHi = -b2_maxFloat, bLo = b2_maxFloat, bHi = -b2_maxFloat;
        for (int32 i = 0; i < count; ++i) {
            if (b2Dot(normal, vertices[i]) < aTop - slack) continue;
            const float s = b2Dot(tangent, vertices[i]);
            aLo = std::min(aLo, s);
            aHi = std::max(aHi, s);
        }
        for (const b2Vec2& c : corners) {
            if (b2Dot(normal, c + offset) > bBottom + slack) continue;
            const float s = b2Dot(tangent, c + offset);
            bLo = std::min(bLo, s);
            bHi = std::max(bHi, s);
        }
        // The shared part of the two stretches along the tangent. A collider face over 0..4 and a
        // box face over 3..5 share 3..4, so the point is at 3.5. If rounding leaves them apart, as
        // at a corner, the middle of the shorter stretch is used.
        const float lo = std::max(aLo, bLo), hi = std::min(aHi, bHi);
        const float along =
            lo <= hi ? 0.5f * (lo + hi) : (aHi - aLo <= bHi - bLo ? 0.5f * (aLo + aHi) : 0.5f * (bLo + bHi));
        return aTop * normal + along * tangent;
    }

    // The circle's centre moving against the box, in the box's frame, meets the box grown by the radius.
    bool AgainstCircle(b2Vec2 center, float radius, QueryHit& hit) const {
        // Movement is relative, so the box is held still at the origin of its own frame and the
        // circle moves the opposite way along u.
        const b2Vec2 p = b2MulT(start, center);
        const b2Vec2 u = -b2MulT(start.q, direction);
        const b2Vec2 h = halfExtents;
        // Clamping the centre to the box gives the box's nearest point; within the radius, the two
        // meet before any movement.
        const b2Vec2 nearest(b2Clamp(p.x, -h.x, h.x), b2Clamp(p.y, -h.y, h.y));
        if (b2DistanceSquared(p, nearest) <= radius * radius) {
            Started(hit);
            return true;
        }
        float best = b2_maxFloat;
        b2Vec2 bestNormal(0, 0);  // from the circle's centre towards the box, in the box's frame
        // The flat sides, each moved out by the radius. With h.x = 1, radius 0.5, p.x = 5 and u.x
        // = -1, the right side is reached at t = (1.5 - 5) / -1 = 3.5.
        for (int k = 0; k < 2; ++k) {
            const float pk = k == 0 ? p.x : p.y, uk = k == 0 ? u.x : u.y;
            const float po = k == 0 ? p.y : p.x, uo = k == 0 ? u.y : u.x;
            const float hk = k == 0 ? h.x : h.y, ho = k == 0 ? h.y : h.x;
            for (float side : {1.0f, -1.0f}) {
                // Skips a side the circle moves away from or parallel to, which also keeps uk from
                // being zero in the division.
                if (uk * side >= 0) continue;
                const float t = (side * (hk + radius) - pk) / uk;
                // The centre has to be level with the flat part of the side when it arrives;
                // beyond that a corner is met instead.
                if (t < 0 || t >= best || std::abs(po + t * uo) > ho) continue;
                best = t;
                bestNormal = k == 0 ? b2Vec2(-side, 0) : b2Vec2(0, -side);
            }
        }
        // The grown box has rounded corners, so each corner is tested as a circle of the same
        // radius against the path of the centre.
        for (float sx : {1.0f, -1.0f}) {
            for (float sy : {1.0f, -1.0f}) {
                const b2Vec2 corner(sx * h.x, sy * h.y);
                const b2Vec2 s = p - corner;
                const float b = b2Dot(s, u), c = b2Dot(s, s) - radius * radius;
                // Keeps dot(u, u) in the equation, so a direction that is not exactly of unit
                // length after rotation still gives the right distance.
                const float disc = b * b - c * b2Dot(u, u);
                if (b >= 0 || disc < 0) continue;
                const float t = (-b - std::sqrt(disc)) / b2Dot(u, u);
                if (t < 0 || t >= best) continue;
                best = t;
                bestNormal = corner - (p + t * u);
                bestNormal.Normalize();
            }
        }
        // If no side or corner was met, best is still b2_maxFloat, and so beyond an ordinary
        // length.
        if (best > length) return false;
        hit.distance = best;
        hit.normal = b2Mul(start.q, bestNormal);
        // The collider does not move in the world, so the point lies on its edge around the
        // original centre, with no travel added.
        hit.point = center + radius * hit.normal;
        return true;
    }
};

}  // namespace

// Adds its hits to the end of `out` and sorts just those, so earlier contents keep their place.
void World2D::RayCastAll(b2Vec2 origin, b2Vec2 direction, float length, uint32_t mask,
                         std::vector<QueryHit>& out) {
    const size_t first = out.size();
    // Box2D's tree walk needs a ray with some length, so a ray without one is answered as an
    // overlap with a single point, a circle of radius 0.
    if (length <= 0 || (direction.x == 0 && direction.y == 0)) {
        b2CircleShape point;
        point.m_radius = 0;
        Overlap(point, b2Transform(origin, b2Rot(0)), mask, out);
        for (size_t i = first; i < out.size(); ++i)
            out[i].normal = -direction;
        return;
    }
    WalkRay(world_, origin, direction, length, mask, [&out](const QueryHit& hit, float maxFraction) {
        out.push_back(hit);
        // The clip is passed back unchanged, so shapes behind the first hit are reported as well.
        return maxFraction;
    });
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), Better);
}

// Gives the hit that would come first in RayCastAll without building a list. `out` is left as it
// was when nothing is hit.
bool World2D::RayCastClosest(b2Vec2 origin, b2Vec2 direction, float length, uint32_t mask, QueryHit& out) {
    if (length <= 0 || (direction.x == 0 && direction.y == 0)) {
        b2CircleShape point;
        point.m_radius = 0;
        if (!OverlapFirst(point, b2Transform(origin, b2Rot(0)), mask, out)) return false;
        out.normal = -direction;
        return true;
    }
    bool found = false;
    WalkRay(world_, origin, direction, length, mask,
            [&out, &found, length](const QueryHit& hit, float maxFraction) {
                if (!found || Better(hit, out)) {
                    out = hit;
                    found = true;
                }
                // Keep walking up to the best answer so far (inclusive, for ties), never back to zero: a zero
                // would end the walk before other colliders at the same distance were seen.
                const float clip = std::max(out.distance / length * (1.0f + 1e-6f), 1e-30f);
                return std::min(maxFraction, clip);
            });
    return found;
}

// Hits have distance 0, the query's position as their point and a zero normal, so the sort orders
// them by serial alone.
void World2D::Overlap(const b2Shape& shape, const b2Transform& where, uint32_t mask,
                      std::vector<QueryHit>& out) {
    const size_t first = out.size();
    b2AABB bounds;
    shape.ComputeAABB(&bounds, where, 0);
    const b2DistanceProxy query = ExactProxy(&shape);
    ForEachCandidate(world_, bounds, mask, [&](b2Fixture* fixture, Collider2D* collider) {
        if (Overlaps(ExactProxy(fixture->GetShape()), fixture->GetBody()->GetTransform(), query, where))
            out.push_back(QueryHit{collider, collider->Serial(), 0, where.p, b2Vec2(0, 0)});
    });
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), Better);
}

bool World2D::OverlapFirst(const b2Shape& shape, const b2Transform& where, uint32_t mask, QueryHit& out) {
    bool found = false;
    b2AABB bounds;
    shape.ComputeAABB(&bounds, where, 0);
    const b2DistanceProxy query = ExactProxy(&shape);
    ForEachCandidate(world_, bounds, mask, [&](b2Fixture* fixture, Collider2D* collider) {
        // The lowest serial wins, so a later collider cannot replace the one found and is spared
        // the GJK test.
        if (found && collider->Serial() > out.serial) return;
        if (Overlaps(ExactProxy(fixture->GetShape()), fixture->GetBody()->GetTransform(), query, where)) {
            out = QueryHit{collider, collider->Serial(), 0, where.p, b2Vec2(0, 0)};
            found = true;
        }
    });
    return found;
}

void World2D::BoxCast(b2Vec2 center, b2Vec2 halfExtents, float angle, b2Vec2 direction, float length,
                      uint32_t mask, std::vector<QueryHit>& out) {
    const size_t first = out.size();
    const Sweep sweep(center, halfExtents, angle, direction, length);
    ForEachCandidate(world_, sweep.bounds, mask, [&](b2Fixture* fixture, Collider2D* collider) {
        // Against fills in the distance, point and normal when it reports a hit; the collider and
        // serial are set here.
        QueryHit hit{collider, collider->Serial(), 0, center, b2Vec2(0, 0)};
        if (sweep.Against(*fixture, hit)) out.push_back(hit);
    });
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), Better);
}

bool World2D::BoxCastClosest(b2Vec2 center, b2Vec2 halfExtents, float angle, b2Vec2 direction, float length,
                             uint32_t mask, QueryHit& out) {
    const Sweep sweep(center, halfExtents, angle, direction, length);
    bool found = false;
    // The bounds query visits candidates in no order of distance, so the sweep tests every one in
    // the mask and keeps the best, with the same tie rule as BoxCast.
    ForEachCandidate(world_, sweep.bounds, mask, [&](b2Fixture* fixture, Collider2D* collider) {
        QueryHit hit{collider, collider->Serial(), 0, center, b2Vec2(0, 0)};
        if (!sweep.Against(*fixture, hit)) return;
        if (!found || Better(hit, out)) {
            out = hit;
            found = true;
        }
    });
    return found;
}

}  // namespace tumble::detail
