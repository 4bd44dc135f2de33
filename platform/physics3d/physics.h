#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/content/project_settings.h"
#include "platform/math/math.h"
#include "platform/physics3d/box_collider.h"
#include "platform/physics3d/capsule_collider.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/collision.h"
#include "platform/physics3d/raycast_hit.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/physics3d/sphere_collider.h"
#include "platform/render/camera.h"

namespace tumble {

// Questions to the current engine's 3D physics world, and its settings.
//
// Every query takes a layer mask and only considers colliders whose own node's layer is in it; disabled
// colliders (and those on inactive nodes) are never found; triggers are.
//
// Rules shared by the casts:
// - They answer the nearest collider met; equal distances go by the colliders' creation order
//   (Collider::Serial).
// - Directions need not be unit length; a zero direction, a distance of zero (or less) or NaN casts nothing
//   and answers nothing. Infinite distances stop at kMaxDistance.
// - A collider that already contains the ray's origin, or that the sphere already overlaps (or touches) where
//   it starts, is not reported: the cast looks for what it runs into. So a camera's sphere that starts inside
//   the player's own capsule is not blocked by it.
// - Queries see the world as the last physics step left it, plus colliders and bodies enabled since (at
//   their nodes' placements when first queried). SyncTransforms brings every moved node in at once.
// - The world's gravity is (0, -9.81, 0) metres per second squared, or the project's (content/project.json
//   "physics"), until SetGravity changes it.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr float kMaxDistance = 100000.0f;
    // Every layer but 2 ("Ignore Raycast").
    static constexpr int32_t kDefaultRaycastLayers = ~(1 << 2);
    static constexpr int32_t kAllLayers = -1;

    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);

    // Which pairs of layers the simulation lets touch (as the project says; all by default). Queries ignore
    // it.
    static void IgnoreLayerCollision(int32_t layerA, int32_t layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int32_t layerA, int32_t layerB);

    // Pushes nodes moved by code and changed collider fields into the world now rather than at the next step.
    static void SyncTransforms();

    // A ray from origin along direction, up to maxDistance: the nearest collider it enters.
    static RaycastHit Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                              LayerMask mask = kDefaultRaycastLayers);
    static RaycastHit Raycast(const Ray& ray, float maxDistance = kInfinity,
                              LayerMask mask = kDefaultRaycastLayers);

    // A ball of `radius` sliding from origin along direction, up to maxDistance: the nearest collider it runs
    // into. The distance is how far its centre went; the point lies on the collider's surface.
    static RaycastHit SphereCast(Vector3 origin, float radius, Vector3 direction,
                                 float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers);

    // Colliders that overlap or touch the ball, in creation order, into `results` (cleared first, its storage
    // kept). Pointers are valid until a collider is destroyed.
    static void OverlapSphere(Vector3 center, float radius, LayerMask mask, std::vector<Collider*>& results);
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask mask = kAllLayers);
};

}  // namespace tumble
