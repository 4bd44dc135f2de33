#pragma once

#include "entities/core_component.h"
#include "platform/content/project_settings.h"
#include "platform/math/math.h"
#include "platform/scene/scene_node.h"

namespace tumble {

// An entity's sense of the level: yes/no answers from 2D physics queries cast afresh at every read from
// probe nodes in the entity's hierarchy. Directions in front follow the entity's facing, so a flip mirrors
// them without moving the probes. A sensor whose probe is not set answers false.
class CollisionSenses : public CoreComponent {
public:
    SceneNode* GroundCheck() const { return groundCheck.get(); }
    void SetGroundCheck(SceneNode* node) { groundCheck = node; }
    SceneNode* EdgeChek() const { return edgeCheck.get(); }
    void SetEdgeChek(SceneNode* node) { edgeCheck = node; }
    SceneNode* WallCheck() const { return wallCheck.get(); }
    void SetWallCheck(SceneNode* node) { wallCheck = node; }
    SceneNode* LedgeCheckHorizontal() const { return ledgeCheckHorizontal.get(); }
    void SetLedgeCheckHorizontal(SceneNode* node) { ledgeCheckHorizontal = node; }
    SceneNode* LedgeCheckVertical() const { return ledgeCheckVertical.get(); }
    void SetLedgeCheckVertical(SceneNode* node) { ledgeCheckVertical = node; }
    SceneNode* CeilingCheck() const { return ceilingCheck.get(); }
    void SetCeilingCheck(SceneNode* node) { ceilingCheck = node; }
    float GroundCheckDistance() const { return groundCheckDistance; }
    void SetGroundCheckDistance(float distance) { groundCheckDistance = distance; }
    float WallCheckDistance() const { return wallCheckDistance; }
    void SetWallCheckDistance(float distance) { wallCheckDistance = distance; }
    float CeilingCheckDistance() const { return ceilingCheckDistance; }
    void SetCeilingCheckDistance(float distance) { ceilingCheckDistance = distance; }
    LayerMask WhatIsGround() const { return whatIsGround; }
    void SetWhatIsGround(LayerMask mask) { whatIsGround = mask; }

    bool Ground() const;           // both foot rays hit (the second is cast only if the first hits)
    bool OnEdge() const;           // at least one of the two edge rays misses
    bool WallFront() const;        // a ray along the facing from wallCheck
    bool WallBack() const;         // the same ray against the facing
    bool LedgeHorizontal() const;  // a ray along the facing from ledgeCheckHorizontal
    bool LedgeVertical() const;    // a ray down from ledgeCheckVertical
    bool Ceiling() const;          // a ray up from ceilingCheck
    bool PlayerFrontLine() const;  // a ray along the facing from playerCheck, on the player layers
    bool PlayerCircle() const;     // a circle at playerCheck + offset (x mirrored by facing)

    Ref<SceneNode> groundCheck;
    Ref<SceneNode> edgeCheck;
    Ref<SceneNode> wallCheck;
    Ref<SceneNode> ledgeCheckHorizontal;
    Ref<SceneNode> ledgeCheckVertical;
    Ref<SceneNode> ceilingCheck;
    float groundCheckDistance = 0.2f;
    float groundCheckOffset = 0.2f;
    float edgeCheckOffset = 0.3f;
    float wallCheckDistance = 0.5f;
    float ceilingCheckDistance = 0.2f;
    LayerMask whatIsGround;
    Ref<SceneNode> playerCheck;
    float playerFrontDistance = 3;
    float playerFrontCircleRadius = 2;
    Vector3 playerCircleOffset{0, 0, 0};
    LayerMask whatIsPlayer;

protected:
    float Facing() const;
    // Two downward rays spread by `offset` either side of the probe; the second only if the first hits.
    bool BothFeetHit(const Ref<SceneNode>& probe, float offset, bool& firstHit) const;
    static bool Ray(const Ref<SceneNode>& probe, Vector2 direction, float distance, LayerMask mask);
};

}  // namespace tumble
