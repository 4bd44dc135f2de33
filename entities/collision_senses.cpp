/*
 * Answers an entity's questions about nearby ground, walls, ledges, ceiling and player with
 * physics queries from probe nodes. Single-ray sensors go through Ray, the ground and edge sensors
 * through BothFeetHit, and PlayerCircle tests an overlap. The level sensors share whatIsGround,
 * and some share a reach: groundCheckDistance serves ground and edge, wallCheckDistance serves
 * walls and ledges, so tuning one sensor can shift another.
 */
#include "entities/collision_senses.h"

#include "entities/entity.h"
#include "platform/content/registration.h"
#include "platform/physics2d/physics2d.h"

namespace tumble {

TUMBLE_REGISTER(CollisionSenses) {
    t.Base<CoreComponent>()
        .Field("groundCheck", &CollisionSenses::groundCheck)
        .Field("edgeCheck", &CollisionSenses::edgeCheck)
        .Field("wallCheck", &CollisionSenses::wallCheck)
        .Field("ledgeCheckHorizontal", &CollisionSenses::ledgeCheckHorizontal)
        .Field("ledgeCheckVertical", &CollisionSenses::ledgeCheckVertical)
        .Field("ceilingCheck", &CollisionSenses::ceilingCheck)
        .Field("groundCheckDistance", &CollisionSenses::groundCheckDistance)
        .Field("groundCheckOffset", &CollisionSenses::groundCheckOffset)
        .Field("edgeCheckOffset", &CollisionSenses::edgeCheckOffset)
        .Field("wallCheckDistance", &CollisionSenses::wallCheckDistance)
        .Field("ceilingCheckDistance", &CollisionSenses::ceilingCheckDistance)
        .Field("whatIsGround", &CollisionSenses::whatIsGround)
        .Field("playerCheck", &CollisionSenses::playerCheck)
        .Field("playerFrontDistance", &CollisionSenses::playerFrontDistance)
        .Field("playerFrontCircleRadius", &CollisionSenses::playerFrontCircleRadius)
        .Field("playerCircleOffset", &CollisionSenses::playerCircleOffset)
        .Field("whatIsPlayer", &CollisionSenses::whatIsPlayer);
}

namespace {
Vector2 Position2(const SceneNode& node) {
    const Vector3 p = node.Position();
    return Vector2(p.x, p.y);
}
}  // namespace

// Without an entity, as before OnInit, the facing counts as 1, so the forward sensors still have a
// direction.
float CollisionSenses::Facing() const {
    // The type is qualified because the inherited member Entity hides its name here.
    const tumble::Entity* owner = Entity.get();
    return static_cast<float>(owner ? owner->FacingDirection() : 1);
}

bool CollisionSenses::Ray(const Ref<SceneNode>& probe, Vector2 direction, float distance, LayerMask mask) {
    const SceneNode* node = probe.get();
    return node && static_cast<bool>(Physics2D::Raycast(Position2(*node), direction, distance, mask));
}

// With the probe at x = 5 and an offset of 0.2, the rays start at x = 5.2 and then 4.8. The offset
// is not mirrored by facing, so the right-hand ray goes first for either facing.
bool CollisionSenses::BothFeetHit(const Ref<SceneNode>& probe, float offset, bool& firstHit) const {
    // Cleared before the probe test because callers pass an uninitialised flag.
    firstHit = false;
    const SceneNode* node = probe.get();
    if (!node) return false;
    const Vector2 at = Position2(*node);
    const Vector2 down(0, -1);
    firstHit = static_cast<bool>(
        Physics2D::Raycast(at + Vector2(offset, 0), down, groundCheckDistance, whatIsGround));
    return firstHit && static_cast<bool>(Physics2D::Raycast(at - Vector2(offset, 0), down,
                                                            groundCheckDistance, whatIsGround));
}

bool CollisionSenses::Ground() const {
    bool first;
    return BothFeetHit(groundCheck, groundCheckOffset, first);
}

// With the probe at x = 5, an offset of 0.3 and ground that ends at x = 5.1, the ray at 5.3 misses
// and the answer is true.
bool CollisionSenses::OnEdge() const {
    bool first;
    return !BothFeetHit(edgeCheck, edgeCheckOffset, first);
}

bool CollisionSenses::WallFront() const {
    return Ray(wallCheck, Vector2(Facing(), 0), wallCheckDistance, whatIsGround);
}

bool CollisionSenses::WallBack() const {
    return Ray(wallCheck, Vector2(-Facing(), 0), wallCheckDistance, whatIsGround);
}

bool CollisionSenses::LedgeHorizontal() const {
    return Ray(ledgeCheckHorizontal, Vector2(Facing(), 0), wallCheckDistance, whatIsGround);
}

bool CollisionSenses::LedgeVertical() const {
    // The downward reach is wallCheckDistance, not groundCheckDistance.
    return Ray(ledgeCheckVertical, Vector2(0, -1), wallCheckDistance, whatIsGround);
}

bool CollisionSenses::Ceiling() const {
    return Ray(ceilingCheck, Vector2(0, 1), ceilingCheckDistance, whatIsGround);
}

bool CollisionSenses::PlayerFrontLine() const {
    return Ray(playerCheck, Vector2(Facing(), 0), playerFrontDistance, whatIsPlayer);
}

bool CollisionSenses::PlayerCircle() const {
    const SceneNode* node = playerCheck.get();
    if (!node) return false;
    // Only x is mirrored: a probe at (10, 0) with offset (2, 1) and facing -1 puts the centre at
    // (8, 1).
    const Vector2 centre = Position2(*node) + Vector2(playerCircleOffset.x * Facing(), playerCircleOffset.y);
    return Physics2D::OverlapCircle(centre, playerFrontCircleRadius, whatIsPlayer) != nullptr;
}

}  // namespace tumble
