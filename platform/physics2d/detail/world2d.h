#pragma once

// Internal: the Box2D side of the 2D physics. Included by the physics sources and by benchmarks that compare
// against direct Box2D calls; never by game code.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/assert.h"
#include "platform/math/math.h"
#include "platform/physics2d/detail/body_link.h"
#include "platform/physics2d/detail/collider_shape.h"
#include "platform/physics2d/rigidbody2d.h"

namespace tumble {

class Collider2D;
class Rigidbody2D;
class SceneNode;

namespace detail {

// The collider a fixture stands for.
inline Collider2D* ColliderOf(b2Fixture* fixture) {
    auto* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
    TUMBLE_ASSERT(collider, "a fixture that stands for no collider");
    return collider;
}

// Lets the simulation skip pairs of layers (queries never consult it).
class LayerCollisionFilter : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    std::array<uint32_t, 32> ignored{};  // bit j of ignored[i]: layers i and j do not collide
};

// A query's answer before it becomes a RaycastHit2D.
struct QueryHit {
    Collider2D* collider;
    uint64_t serial;
    float distance;
    b2Vec2 point;
    b2Vec2 normal;
};

// A registered collider and what the world made of it.
struct ColliderEntry {
    Collider2D* collider = nullptr;
    b2Fixture* fixture = nullptr;  // null while it has no shape (or has not been taken up yet)
    Rigidbody2D* owner = nullptr;  // the body it is attached to; null: the shared static body
    ColliderShape applied;         // the fixture's shape, in its body's frame
    int32_t layer = 0;             // its node's layer at the last sync
    bool dirty = true;             // registered or re-owned since the last sync
};

// A registered body and the field values it was last given.
struct BodyEntry {
    Rigidbody2D* component = nullptr;
    b2Body* body = nullptr;
    BodyLink link;
    RigidbodyType2D type{};
    float gravityScale = 1, drag = 0, angularDrag = 0;
    bool freezeRotation = false;
};

// Owns the b2World and keeps it in line with the components. Components register while they are enabled
// on an active node; the raw pointers held here are dropped in their OnDisable, which always runs before
// a registered component is destroyed.
class World2D {
public:
    World2D();
    ~World2D();
    World2D(const World2D&) = delete;
    World2D& operator=(const World2D&) = delete;

    b2World& Native() { return world_; }
    LayerCollisionFilter& Filter() { return filter_; }

    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    Rigidbody2D* OwnerOf(const Collider2D& collider) const;
    Rigidbody2D* NearestBody(
        const SceneNode& node) const;  // the nearest registered Rigidbody2D on node or above

    // Full sync (placements, fields, shapes), simulation, then poses back into nodes.
    void Step(float dt);
    void SyncTransforms() { Sync(true); }
    // Brings colliders and bodies registered since the last sync into the world (cheap when none were).
    void PrepareQuery() {
        if (dirty_) Sync(false);
    }
    void RefilterAll();

    // Queries (see Physics2D for the rules). `direction` is unit length or zero; `length` is finite and >= 0.
    // The answers are appended to `out`, sorted by distance then collider serial.
    void RayCastAll(b2Vec2 origin, b2Vec2 direction, float length, uint32_t mask, std::vector<QueryHit>& out);
    bool RayCastClosest(b2Vec2 origin, b2Vec2 direction, float length, uint32_t mask, QueryHit& out);
    // Overlaps of a query shape at rest, with the answers' distance 0 and point `center`.
    void Overlap(const b2Shape& shape, const b2Transform& where, uint32_t mask, std::vector<QueryHit>& out);
    bool OverlapFirst(const b2Shape& shape, const b2Transform& where, uint32_t mask, QueryHit& out);
    void BoxCast(b2Vec2 center, b2Vec2 halfExtents, float angle, b2Vec2 direction, float length,
                 uint32_t mask, std::vector<QueryHit>& out);
    bool BoxCastClosest(b2Vec2 center, b2Vec2 halfExtents, float angle, b2Vec2 direction, float length,
                        uint32_t mask, QueryHit& out);

    const ColliderEntry& EntryOf(const Collider2D& collider) const;

private:
    void MapBody(const SceneNode& node, Rigidbody2D& body);  // into bodyOfNode_, reusing a kept entry
    // The entry index of a registered body or collider (asserted to be its own).
    template <typename Entry, typename C>
    size_t IndexOf(const std::vector<Entry>& entries, C* Entry::*entryOf, const C& component) const;
    void Sync(bool full);
    void SyncCollider(ColliderEntry& entry);
    void SyncBodyFields(BodyEntry& entry);
    void PushIfMoved(BodyEntry& entry);
    void Pull();
    void DestroyFixture(ColliderEntry& entry);

    b2World world_;
    b2Body* ground_ = nullptr;  // the static body of every collider without a Rigidbody2D
    LayerCollisionFilter filter_;
    std::vector<BodyEntry> bodies_;
    std::vector<ColliderEntry> colliders_;
    std::unordered_map<const SceneNode*, Rigidbody2D*> bodyOfNode_;
    // Entries taken out of bodyOfNode_, kept for the next body, so pooled bodies coming and going
    // allocate nothing.
    std::vector<std::unordered_map<const SceneNode*, Rigidbody2D*>::node_type> spareBodyEntries_;
    bool dirty_ = false;        // something registered since the last sync
    bool ownersDirty_ = false;  // a body came or went: every collider looks for its owner again
};

}  // namespace detail
}  // namespace tumble
