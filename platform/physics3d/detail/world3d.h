#pragma once

// Internal: the Bullet side of the 3D physics. Included by the physics sources and by benchmarks that compare
// against direct Bullet calls; never by game code.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/physics3d/detail/collider_shape3d.h"

namespace tumble {

class Collider;
class Component;
class Rigidbody;
class SceneNode;

namespace detail {

inline btVector3 ToBt(Vector3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(Quaternion q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

// What a Bullet object stands for: its user index says which, its user pointer points at it.
enum class ObjectKind3D : int { Collider = 1, Body = 2, Query = 3 };

// A query's answer before it becomes a RaycastHit.
struct QueryHit3D {
    Collider* collider = nullptr;
    float distance = 0;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
};

// A registered collider and what the world made of it.
struct ColliderEntry3D {
    Collider* collider = nullptr;
    Rigidbody* owner = nullptr;               // the body it moves with; null: part of the static world
    std::unique_ptr<btCollisionShape> shape;  // null while it has no volume (or has not been taken up yet)
    // Triggers and static solids are objects of their own; solids of a body are children of its compound.
    std::unique_ptr<btCollisionObject> object;
    int32_t childIndex = -1;
    ColliderShape3D applied;  // the shape Bullet has: in the world (own object) or the body's frame (child)
    int32_t layer = 0;        // the node's layer at the last sync
    bool trigger = false;     // as last taken up
    bool dirty = true;        // registered or re-owned since the last sync
};

// A registered body and the field values it was last given.
struct BodyEntry3D {
    Rigidbody* component = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> children;  // by compound child index
    Vector3 nodePosition{0, 0, 0};    // the node's world placement when both sides last agreed
    Quaternion nodeRotation{1, 0, 0, 0};
    int32_t layer = 0;
    bool kinematic = false, useGravity = true;
    float mass = 1;
    int32_t constraints = 0;
    bool massDirty = true;            // colliders came or went: the inertia is computed again
    Vector3 velocityBefore{0, 0, 0};  // before the last step: contacts report the velocity they met
};

// One contact between two colliders, a < b by serial.
struct ContactPair3D {
    Ref<Collider> a, b;
    uint64_t serialA = 0, serialB = 0;
    bool trigger = false;
    int32_t points = 0;
    btVector3 point{0, 0, 0};   // sum of the touching points, then their middle
    btVector3 normal{0, 0, 0};  // from b towards a
};

// Owns the Bullet world and keeps it in line with the components. Components register while they are
// enabled on an active node; the raw pointers held here are dropped in their OnDisable, which always runs
// before a registered component is destroyed.
class World3D : public btOverlapFilterCallback {
public:
    World3D();
    ~World3D() override;
    World3D(const World3D&) = delete;
    World3D& operator=(const World3D&) = delete;

    btDiscreteDynamicsWorld& Native() { return *world_; }

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    Rigidbody* OwnerOf(const Collider& collider) const;  // nearest registered body on its node or above
    Rigidbody* AttachedBodyOf(const Collider& collider);
    const BodyEntry3D& EntryOf(const Rigidbody& body) const;

    // Full sync, drag, simulation, poses back into nodes, then the contacts of the step are delivered.
    void Step(float dt);
    void SyncTransforms() { Sync(true); }
    void PrepareQuery() {
        if (dirty_) Sync(false);
    }

    // Layers whose pairs the simulation skips (bit j of ignored[i]); a change takes effect at once.
    void SetIgnored(int32_t a, int32_t b, bool ignore);
    bool Ignored(int32_t a, int32_t b) const { return ((ignored_[a] >> b) & 1u) != 0; }
    void SetGravity(Vector3 gravity);
    Vector3 Gravity() const { return FromBt(world_->getGravity()); }

    // Queries (see Physics for the rules). `direction` has unit length; `length` is finite and > 0.
    bool RayCast(const btVector3& origin, const btVector3& direction, float length, uint32_t mask,
                 QueryHit3D& out);
    bool SphereCast(const btVector3& origin, float radius, const btVector3& direction, float length,
                    uint32_t mask, QueryHit3D& out);
    void OverlapSphere(const btVector3& center, float radius, uint32_t mask, std::vector<Collider*>& out);

    // Whether any part of a Bullet object is a collider in the mask that a query could report: with `from`,
    // one that does not already hold that point (grown by `pad`), as the casts require.
    bool MayAnswer(const btCollisionObject& object, uint32_t mask, const btVector3* from, float pad) const;

    // The collider a Bullet object (and a compound child index) stands for; null for none.
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;

    // Broad-phase filter: layers, and at least one side that moves.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    template <typename Entry, typename C>
    size_t IndexOf(const std::vector<Entry>& entries, C* Entry::*entryOf, const C& component) const;
    void Sync(bool full);
    void SyncCollider(ColliderEntry3D& entry);
    void SyncBodyFields(BodyEntry3D& entry);
    void PushIfMoved(BodyEntry3D& entry);
    void Pull();
    void FollowBodies();  // triggers of bodies take their nodes' placements
    void DetachShape(ColliderEntry3D& entry);
    void AddToWorld(BodyEntry3D& entry);
    void ApplyGravity(BodyEntry3D& entry);
    void ApplyConstraints(BodyEntry3D& entry);
    void UpdateMass(BodyEntry3D& entry);
    void Refilter(btCollisionObject& object);
    void WakeAll();
    void GatherContacts();
    bool StillTouching(const ContactPair3D& pair) const;
    bool WorldShapeOf(const Collider& collider, const btConvexShape*& shape, btTransform& xf) const;
    void DeliverContacts();
    Vector3 VelocityBefore(
        const Collider& collider);  // of its body before the step; zero for the static world

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::array<uint32_t, 32> ignored_{};
    std::vector<BodyEntry3D> bodies_;
    std::vector<ColliderEntry3D> colliders_;
    std::unordered_map<const SceneNode*, Rigidbody*> bodyOfNode_;
    bool dirty_ = false;
    bool ownersDirty_ = false;

    // Contacts: the pairs touching after the last step (sorted), this step's, and the calls they make.
    std::vector<ContactPair3D> touching_, current_, kept_;
    struct ContactEvent {
        ContactPair3D pair;
        bool enter;
    };
    std::vector<ContactEvent> events_;
    std::vector<Ref<Component>> receivers_;

    // Query scratch: the shape and object overlap tests use.
    std::unique_ptr<btSphereShape> querySphere_;
    std::unique_ptr<btCollisionObject> queryObject_;
};

}  // namespace detail
}  // namespace tumble
