#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/content/project_settings.h"
#include "platform/math/math.h"
#include "platform/physics2d/box_collider2d.h"
#include "platform/physics2d/circle_collider2d.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/raycast_hit2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace tumble {

// Questions to the current engine's 2D physics world, and its settings.
//
// Every query takes a layer mask and only considers colliders whose own node's layer is in it; disabled
// colliders (and those on inactive nodes) are never found; triggers are. Shapes are exact: Box2D's polygon
// skin is not part of any answer, and shapes that merely touch count as overlapping.
//
// Rules shared by the queries:
// - Directions need not be unit length; a zero direction or a distance of zero (or less) casts nothing
//   and answers what overlaps the cast shape where it stands. Infinite distances stop at kMaxDistance.
// - A collider that already contains (or overlaps) the cast shape at its origin is reported, for rays and
//   lines too, with distance 0, the origin as point and the reverse of the direction as normal. A
//   projectile that starts a step inside an enemy thus still hits it.
// - "All" answers hold each collider once, by ascending distance; equal distances (and overlap answers,
//   which have none) go by the colliders' creation order (Collider2D::Serial). The single-answer forms
//   return the first of that order.
// - Queries see the world as the last physics step left it, plus colliders and bodies enabled since (at
//   their nodes' placements when first queried). SyncTransforms brings every moved node in at once.
// - The world's gravity is (0, -9.81) metres per second squared until SetGravity changes it.
class Physics2D {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr float kMaxDistance = 100000.0f;
    // Every layer but 2 ("Ignore Raycast").
    static constexpr int32_t kDefaultRaycastLayers = ~(1 << 2);
    static constexpr int32_t kAllLayers = -1;

    static Vector2 Gravity();
    static void SetGravity(Vector2 gravity);

    // Which pairs of layers the simulation lets collide (all by default). Queries ignore this.
    static void IgnoreLayerCollision(int32_t layerA, int32_t layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int32_t layerA, int32_t layerB);

    // Pushes nodes moved by code and changed collider fields into the world now rather than at the next step.
    static void SyncTransforms();

    // Rays: from origin along direction, up to distance.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                LayerMask mask = kDefaultRaycastLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                                LayerMask mask = kDefaultRaycastLayers);
    // Fills `results` (cleared first), reusing its storage.
    static void RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                           std::vector<RaycastHit2D>& results);

    // Lines: rays from start to end; distances are measured from start.
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, LayerMask mask = kDefaultRaycastLayers);
    static std::vector<RaycastHit2D> LinecastAll(Vector2 start, Vector2 end,
                                                 LayerMask mask = kDefaultRaycastLayers);
    static void LinecastAll(Vector2 start, Vector2 end, LayerMask mask, std::vector<RaycastHit2D>& results);

    // Overlaps. Pointers are valid until a collider is destroyed.
    static Collider2D* OverlapCircle(Vector2 center, float radius, LayerMask mask = kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                     LayerMask mask = kDefaultRaycastLayers);
    // A box of `size` centred on `center`, turned counter-clockwise by `angle` degrees.
    static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle,
                                  LayerMask mask = kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle,
                                                  LayerMask mask = kDefaultRaycastLayers);
    static void OverlapBoxAll(Vector2 center, Vector2 size, float angle, LayerMask mask,
                              std::vector<Collider2D*>& results);

    // Box casts: the box (as for OverlapBox) slides without turning along direction, up to distance. The
    // point is a point of the collider's surface where the box first touches it.
    static RaycastHit2D BoxCast(Vector2 center, Vector2 size, float angle, Vector2 direction,
                                float distance = kInfinity, LayerMask mask = kDefaultRaycastLayers);
    static std::vector<RaycastHit2D> BoxCastAll(Vector2 center, Vector2 size, float angle, Vector2 direction,
                                                float distance = kInfinity,
                                                LayerMask mask = kDefaultRaycastLayers);
    static void BoxCastAll(Vector2 center, Vector2 size, float angle, Vector2 direction, float distance,
                           LayerMask mask, std::vector<RaycastHit2D>& results);
};

}  // namespace tumble
