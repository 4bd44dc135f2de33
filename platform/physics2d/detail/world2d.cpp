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
            break;
    }
    return b2_dynamicBody;
}

// The body angle of a node: the direction of its right axis in the xy plane.
float AngleOf(Quaternion rotation) {
    const Vector3 right = math::Rotate(rotation, Vector3(1, 0, 0));
    return std::atan2(right.y, right.x);
}

float WrapAngle(float radians) {
    float a = std::remainder(radians, 2.0f * b2_pi);
    if (a <= -b2_pi) a += 2.0f * b2_pi;
    return a;
}

bool InMask(const Collider2D* collider, uint32_t mask) {
    return ((mask >> static_cast<uint32_t>(collider->Node().Layer())) & 1u) != 0;
}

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
    const float tol = 1e-5f * (1.0f + scale);
    auto near = [tol](float x, float y) { return std::abs(x - y) <= tol; };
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
        const float c = b2Dot(s, s) - circle.m_radius * circle.m_radius;
        if (c <= 0) {
            inside = true;
            return true;
        }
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
    const b2Vec2 p = b2MulT(xf.q, origin - xf.p);
    const b2Vec2 d = b2MulT(xf.q, direction);
    float lower = 0, upper = maxT;
    int32 index = -1;
    for (int32 i = 0; i < polygon.m_count; ++i) {
        const float num = b2Dot(polygon.m_normals[i], polygon.m_vertices[i] - p);
        const float den = b2Dot(polygon.m_normals[i], d);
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
    if (index < 0) {
        inside = true;
        return true;
    }
    t = lower;
    normal = b2Mul(xf.q, polygon.m_normals[index]);
    return true;
}

bool Better(const QueryHit& a, const QueryHit& b) {
    return a.distance < b.distance || (a.distance == b.distance && a.serial < b.serial);
}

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

bool LayerCollisionFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const auto la = static_cast<uint32_t>(ColliderOf(a)->Node().Layer());
    const auto lb = static_cast<uint32_t>(ColliderOf(b)->Node().Layer());
    return ((ignored[la] >> lb) & 1u) == 0;
}

void SortHits(std::vector<QueryHit>& hits) {
    std::sort(hits.begin(), hits.end(), Better);
}

World2D::World2D() : world_(b2Vec2(0.0f, -9.81f)) {
    world_.SetContactFilter(&filter_);
    b2BodyDef def;
    ground_ = world_.CreateBody(&def);
}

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
    SceneNode& node = component.Node();
    BodyEntry entry;
    entry.component = &component;
    entry.link.nodePosition = node.Position();
    entry.link.nodeRotation = node.Rotation();
    entry.link.x = entry.link.nodePosition.x;
    entry.link.y = entry.link.nodePosition.y;
    entry.link.angle = AngleOf(entry.link.nodeRotation);

    b2BodyDef def;
    def.type = ToNative(component.bodyType);
    def.position.Set(entry.link.x, entry.link.y);
    def.angle = entry.link.angle;
    def.linearVelocity.Set(component.pendingVelocity_.x, component.pendingVelocity_.y);
    def.angularVelocity = component.pendingAngularVelocity_;
    def.gravityScale = component.gravityScale;
    def.linearDamping = component.drag;
    def.angularDamping = component.angularDrag;
    def.fixedRotation = component.freezeRotation;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&component);
    entry.body = world_.CreateBody(&def);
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
    bodyOfNode_.emplace(&node, &component);
    ownersDirty_ = dirty_ = true;
}

void World2D::RemoveBody(Rigidbody2D& component) {
    const auto index = static_cast<size_t>(component.worldIndex_);
    for (ColliderEntry& entry : colliders_) {
        if (entry.owner != &component) continue;
        DestroyFixture(entry);
        entry.owner = nullptr;
        entry.dirty = true;
    }
    world_.DestroyBody(bodies_[index].body);
    if (auto it = bodyOfNode_.find(&component.Node()); it != bodyOfNode_.end() && it->second == &component) {
        bodyOfNode_.erase(it);
        // Another body on the same node takes its place.
        for (const BodyEntry& other : bodies_)
            if (other.component != &component && &other.component->Node() == &component.Node())
                bodyOfNode_.emplace(&component.Node(), other.component);
    }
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

void World2D::AddCollider(Collider2D& collider) {
    ColliderEntry entry;
    entry.collider = &collider;
    collider.world_ = this;
    collider.worldIndex_ = static_cast<int32_t>(colliders_.size());
    colliders_.push_back(entry);
    dirty_ = true;
}

void World2D::RemoveCollider(Collider2D& collider) {
    const auto index = static_cast<size_t>(collider.worldIndex_);
    DestroyFixture(colliders_[index]);
    if (index + 1 != colliders_.size()) {
        colliders_[index] = colliders_.back();
        colliders_[index].collider->worldIndex_ = static_cast<int32_t>(index);
    }
    colliders_.pop_back();
    collider.world_ = nullptr;
    collider.worldIndex_ = -1;
}

const ColliderEntry& World2D::EntryOf(const Collider2D& collider) const {
    return colliders_[static_cast<size_t>(collider.worldIndex_)];
}

Rigidbody2D* World2D::NearestBody(const SceneNode& node) const {
    if (bodyOfNode_.empty()) return nullptr;
    for (const SceneNode* n = &node; n; n = n->Parent())
        if (auto it = bodyOfNode_.find(n); it != bodyOfNode_.end()) return it->second;
    return nullptr;
}

Rigidbody2D* World2D::OwnerOf(const Collider2D& collider) const {
    return NearestBody(collider.Node());
}

void World2D::Step(float dt) {
    Sync(true);
    world_.Step(dt, kVelocityIterations, kPositionIterations);
    Pull();
}

void World2D::Sync(bool full) {
    if (full) {
        for (BodyEntry& entry : bodies_) {
            SyncBodyFields(entry);
            PushIfMoved(entry);
        }
    }
    const bool reown = full || ownersDirty_;
    for (ColliderEntry& entry : colliders_) {
        if (reown || entry.dirty) {
            Rigidbody2D* owner = OwnerOf(*entry.collider);
            if (owner != entry.owner) {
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
    if (position == entry.link.nodePosition && rotation == entry.link.nodeRotation) return;
    const float angle = AngleOf(rotation);
    entry.body->SetTransform(b2Vec2(position.x, position.y), angle);
    if (entry.body->GetType() != b2_staticBody) entry.body->SetAwake(true);
    entry.link = BodyLink{position, rotation, position.x, position.y, angle};
}

void World2D::Pull() {
    for (BodyEntry& entry : bodies_) {
        b2Body& body = *entry.body;
        if (body.GetType() == b2_staticBody || !body.IsAwake()) continue;
        const b2Vec2 p = body.GetPosition();
        const float angle = body.GetAngle();
        if (p.x == entry.link.x && p.y == entry.link.y && angle == entry.link.angle) continue;
        SceneNode& node = entry.component->Node();
        node.SetPosition(Vector3(p.x, p.y, node.Position().z));
        if (angle != entry.link.angle) {
            const float half = 0.5f * (angle - entry.link.angle);
            const Quaternion turn(std::cos(half), 0, 0, std::sin(half));
            node.SetRotation(glm::normalize(turn * node.Rotation()));
        }
        entry.link = BodyLink{node.Position(), node.Rotation(), p.x, p.y, angle};
    }
}

void World2D::SyncCollider(ColliderEntry& entry) {
    Collider2D& collider = *entry.collider;
    const ColliderShape world = collider.ShapeInWorld(collider.Node().LocalToWorldMatrix());
    b2Body* body = entry.owner ? entry.owner->body_ : ground_;
    entry.dirty = false;
    if (world.kind == ColliderShape::Kind::None) {
        DestroyFixture(entry);
        return;
    }
    const ColliderShape local = ToBodyFrame(world, body->GetTransform());
    const float scale = std::max({std::abs(world.center.x), std::abs(world.center.y), world.halfExtents.x,
                                  world.halfExtents.y, world.radius});
    if (entry.fixture && SameShape(local, entry.applied, scale)) {
        b2Fixture& fixture = *entry.fixture;
        if (fixture.IsSensor() != collider.isTrigger) {
            fixture.SetSensor(collider.isTrigger);
            fixture.SetDensity(collider.isTrigger ? 0.0f : 1.0f);
            body->ResetMassData();
        }
        if (fixture.GetFriction() != collider.friction) fixture.SetFriction(collider.friction);
        if (fixture.GetRestitution() != collider.bounciness) fixture.SetRestitution(collider.bounciness);
        return;
    }
    DestroyFixture(entry);

    b2FixtureDef def;
    b2PolygonShape simulated;
    if (local.kind == ColliderShape::Kind::Box) {
        const b2Vec2 center(local.center.x, local.center.y);
        simulated.SetAsBox(local.halfExtents.x, local.halfExtents.y, center, local.angle);
        entry.exactBox = simulated;
        entry.exactBox.m_radius = 0;  // the solver keeps its skin; queries see the exact box
        def.shape = &simulated;
    } else {
        entry.exactCircle.m_p.Set(local.center.x, local.center.y);
        entry.exactCircle.m_radius = local.radius;
        def.shape = &entry.exactCircle;
    }
    def.density = collider.isTrigger ? 0.0f : 1.0f;
    def.friction = collider.friction;
    def.restitution = collider.bounciness;
    def.isSensor = collider.isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    entry.fixture = body->CreateFixture(&def);
    entry.applied = local;
}

void World2D::DestroyFixture(ColliderEntry& entry) {
    if (!entry.fixture) return;
    entry.fixture->GetBody()->DestroyFixture(entry.fixture);
    entry.fixture = nullptr;
    entry.applied = ColliderShape{};
}

void World2D::RefilterAll() {
    for (ColliderEntry& entry : colliders_)
        if (entry.fixture) entry.fixture->Refilter();
}

// ----- Queries -----

size_t World2D::IndexOf(const Collider2D& collider) {
    return static_cast<size_t>(collider.worldIndex_);
}

namespace {

// Walks the broad phase along a ray and tests each candidate's exact shape.
template <typename OnHit>
class RayWalker {
public:
    RayWalker(const b2BroadPhase& broadPhase, const std::vector<ColliderEntry>& entries, b2Vec2 origin,
              b2Vec2 direction, float length, uint32_t mask, OnHit onHit)
        : broadPhase_(broadPhase),
          entries_(entries),
          origin_(origin),
          direction_(direction),
          length_(length),
          mask_(mask),
          onHit_(std::move(onHit)) {}

    // Box2D's broad phase callback: the value returned clips the rest of the walk (a fraction of the ray).
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase_.GetUserData(proxyId));
        Collider2D* collider = ColliderOf(proxy->fixture);
        if (!InMask(collider, mask_)) return input.maxFraction;
        const ColliderEntry& entry = entries_[World2D::IndexOf(*collider)];
        float t = 0;
        b2Vec2 normal(0, 0);
        bool inside = false;
        if (!ExactRay(*entry.Exact(), proxy->fixture->GetBody()->GetTransform(), origin_, direction_,
                      input.maxFraction * length_, t, normal, inside))
            return input.maxFraction;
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
    const std::vector<ColliderEntry>& entries_;
    b2Vec2 origin_, direction_;
    float length_;
    uint32_t mask_;
    OnHit onHit_;
};

template <typename OnHit>
void WalkRay(const b2World& world, const std::vector<ColliderEntry>& entries, b2Vec2 origin, b2Vec2 direction,
             float length, uint32_t mask, OnHit onHit) {
    RayWalker<OnHit> walker(world.GetContactManager().m_broadPhase, entries, origin, direction, length, mask,
                            std::move(onHit));
    b2RayCastInput input;
    input.p1 = origin;
    input.p2 = origin + length * direction;
    input.maxFraction = 1.0f;
    world.GetContactManager().m_broadPhase.RayCast(&walker, input);
}

}  // namespace

void World2D::RayCastAll(b2Vec2 origin, b2Vec2 direction, float length, uint32_t mask,
                         std::vector<QueryHit>& out) {
    const size_t first = out.size();
    if (length <= 0 || (direction.x == 0 && direction.y == 0)) {
        b2CircleShape point;
        point.m_radius = 0;
        b2Transform where(origin, b2Rot(0));
        Overlap(point, where, mask, out);
        for (size_t i = first; i < out.size(); ++i)
            out[i].normal = -direction;
        return;
    }
    WalkRay(world_, colliders_, origin, direction, length, mask,
            [&out](const QueryHit& hit, float maxFraction) {
                out.push_back(hit);
                return maxFraction;
            });
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), Better);
}

bool World2D::RayCastClosest(b2Vec2 origin, b2Vec2 direction, float length, uint32_t mask, QueryHit& out) {
    if (length <= 0 || (direction.x == 0 && direction.y == 0)) {
        b2CircleShape point;
        point.m_radius = 0;
        if (!OverlapFirst(point, b2Transform(origin, b2Rot(0)), mask, out)) return false;
        out.normal = -direction;
        return true;
    }
    bool found = false;
    WalkRay(world_, colliders_, origin, direction, length, mask,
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

void World2D::Overlap(const b2Shape& shape, const b2Transform& where, uint32_t mask,
                      std::vector<QueryHit>& out) {
    const size_t first = out.size();
    b2AABB box;
    shape.ComputeAABB(&box, where, 0);
    QueryCallback callback([&](b2Fixture* fixture) {
        Collider2D* collider = ColliderOf(fixture);
        if (!InMask(collider, mask)) return;
        const ColliderEntry& entry = colliders_[IndexOf(*collider)];
        if (b2TestOverlap(entry.Exact(), 0, &shape, 0, fixture->GetBody()->GetTransform(), where))
            out.push_back(QueryHit{collider, collider->Serial(), 0, where.p, b2Vec2(0, 0)});
    });
    world_.QueryAABB(&callback, box);
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), Better);
}

bool World2D::OverlapFirst(const b2Shape& shape, const b2Transform& where, uint32_t mask, QueryHit& out) {
    bool found = false;
    b2AABB box;
    shape.ComputeAABB(&box, where, 0);
    QueryCallback callback([&](b2Fixture* fixture) {
        Collider2D* collider = ColliderOf(fixture);
        if (!InMask(collider, mask) || (found && collider->Serial() > out.serial)) return;
        const ColliderEntry& entry = colliders_[IndexOf(*collider)];
        if (b2TestOverlap(entry.Exact(), 0, &shape, 0, fixture->GetBody()->GetTransform(), where)) {
            out = QueryHit{collider, collider->Serial(), 0, where.p, b2Vec2(0, 0)};
            found = true;
        }
    });
    world_.QueryAABB(&callback, box);
    return found;
}

bool World2D::CastAgainst(const ColliderEntry& entry, const b2PolygonShape& box, const b2Transform& start,
                          b2Vec2 direction, float length, QueryHit& hit) const {
    const b2Transform& target = entry.fixture->GetBody()->GetTransform();
    if (b2TestOverlap(entry.Exact(), 0, &box, 0, target, start)) {
        hit.distance = 0;
        hit.point = start.p;
        hit.normal = -direction;
        return true;
    }
    if (length <= 0 || (direction.x == 0 && direction.y == 0)) return false;

    b2ShapeCastInput cast;
    cast.proxyA.Set(entry.Exact(), 0);
    cast.proxyB.Set(&box, 0);
    cast.transformA = target;
    cast.transformB = start;
    cast.translationB = length * direction;
    b2ShapeCastOutput first;
    if (!b2ShapeCast(&first, &cast)) return false;

    // Box2D's cast stops where the shapes come within its polygon skin of each other. Newton steps on the
    // exact distance finish the approach: the distance along a straight sweep of convex shapes is a convex
    // function of the travel, so each step lands at or before the true contact.
    float t = first.lambda * length;
    b2Vec2 normal = first.normal;
    b2DistanceInput input;
    input.proxyA = cast.proxyA;
    input.proxyB = cast.proxyB;
    input.transformA = target;
    input.useRadii = true;
    b2DistanceOutput output;
    const float tolerance = 1e-6f * (1.0f + length);
    for (int iteration = 0;; ++iteration) {
        input.transformB = b2Transform(start.p + t * direction, start.q);
        b2SimplexCache cache;
        cache.count = 0;
        b2Distance(&output, &cache, &input);
        if (output.distance <= tolerance) break;
        if (iteration == 16) return false;
        b2Vec2 n = output.pointB - output.pointA;
        n *= 1.0f / output.distance;
        const float closing = -b2Dot(direction, n);
        if (closing <= 1e-6f) return false;  // sliding past or moving away: it only came near
        normal = n;
        t += output.distance / closing;
        if (t > length) return false;
    }
    hit.distance = t;
    hit.point = output.pointA;
    hit.normal = normal;
    return true;
}

void World2D::BoxCast(b2Vec2 center, b2Vec2 halfExtents, float angle, b2Vec2 direction, float length,
                      uint32_t mask, std::vector<QueryHit>& out) {
    const size_t first = out.size();
    b2PolygonShape box;
    box.SetAsBox(halfExtents.x, halfExtents.y);
    box.m_radius = 0;
    const b2Transform start(center, b2Rot(angle));
    b2AABB swept;
    box.ComputeAABB(&swept, start, 0);
    b2AABB end;
    box.ComputeAABB(&end, b2Transform(center + length * direction, start.q), 0);
    swept.Combine(end);
    QueryCallback callback([&](b2Fixture* fixture) {
        Collider2D* collider = ColliderOf(fixture);
        if (!InMask(collider, mask)) return;
        QueryHit hit{collider, collider->Serial(), 0, center, b2Vec2(0, 0)};
        if (CastAgainst(colliders_[IndexOf(*collider)], box, start, direction, length, hit))
            out.push_back(hit);
    });
    world_.QueryAABB(&callback, swept);
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), Better);
}

bool World2D::BoxCastClosest(b2Vec2 center, b2Vec2 halfExtents, float angle, b2Vec2 direction, float length,
                             uint32_t mask, QueryHit& out) {
    b2PolygonShape box;
    box.SetAsBox(halfExtents.x, halfExtents.y);
    box.m_radius = 0;
    const b2Transform start(center, b2Rot(angle));
    b2AABB swept;
    box.ComputeAABB(&swept, start, 0);
    b2AABB end;
    box.ComputeAABB(&end, b2Transform(center + length * direction, start.q), 0);
    swept.Combine(end);
    bool found = false;
    QueryCallback callback([&](b2Fixture* fixture) {
        Collider2D* collider = ColliderOf(fixture);
        if (!InMask(collider, mask)) return;
        QueryHit hit{collider, collider->Serial(), 0, center, b2Vec2(0, 0)};
        if (!CastAgainst(colliders_[IndexOf(*collider)], box, start, direction, length, hit)) return;
        if (!found || Better(hit, out)) {
            out = hit;
            found = true;
        }
    });
    world_.QueryAABB(&callback, swept);
    return found;
}

}  // namespace tumble::detail
