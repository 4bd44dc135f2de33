#pragma once

#include "platform/content/project_settings.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace tumble {

class CapsuleCollider;
class Rigidbody;
class UserControl;

// Walks a capsule body around the world from its node's UserControl state. Sits on the character's root with
// a Rigidbody (dynamic; its rotation is frozen, so only this component turns it) and an upright
// CapsuleCollider (direction y; its friction is set to 0 so that it slides along walls). Each physics step,
// before the world steps:
// - the ground is probed under the capsule: it is grounded when walkable ground (no steeper than slopeLimit)
//   lies within groundCheckDistance below it and it is not rising from a jump;
// - on the ground its velocity goes towards `move` x moveSpeed along the ground's plane at `acceleration`,
//   held to the ground without gravity (so it neither slides down walkable slopes nor bounces off them); in
//   the air gravity acts and `move` steers at acceleration x airControl. Ground steeper than slopeLimit is
//   not ground: the character slides off it and cannot walk up it;
// - walking into a ledge no higher than stepHeight with walkable ground on top lifts the capsule onto it;
// - a jump starts when `jump` goes from false to true while grounded: the rise is jumpHeight under the
//   world's gravity. Holding it does nothing more; a press in the air is spent and not remembered;
// - it turns about the world's up axis towards `lookPos` at turnSpeed.
// Being a dynamic body, it pushes other dynamic bodies by its mass and is pushed by them. Without its
// Rigidbody, CapsuleCollider or UserControl it logs once and does nothing.
class ThirdPersonCharacter : public Component {
public:
    // Content fields (metres, seconds, degrees).
    float moveSpeed = 4;
    float acceleration = 30;
    float airControl = 0.3f;
    float jumpHeight = 1.2f;
    float slopeLimit = 45;
    float stepHeight = 0.3f;
    float turnSpeed = 720;
    float groundCheckDistance = 0.1f;
    LayerMask groundLayers = ~(1 << 2);  // every layer but "Ignore Raycast"

    bool IsGrounded() const { return grounded_; }
    Vector3 GroundNormal() const { return groundNormal_; }

protected:
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    bool Ready();
    // The capsule's bottom cap centre and its radius, in the world.
    bool Feet(Vector3& bottom, float& radius, float& halfHeight) const;
    void ProbeGround(Vector3 bottom, float radius);
    bool ClimbStep(Vector3 bottom, float radius, Vector3 direction);

    Ref<Rigidbody> body_;
    Ref<CapsuleCollider> capsule_;
    Ref<UserControl> control_;
    bool warned_ = false;
    bool grounded_ = false;
    Vector3 groundNormal_{0, 1, 0};
    float groundGap_ = 0;  // from the capsule's bottom down to the ground
    bool lastJump_ = false;
    bool rising_ = false;  // jumped and not yet coming down
};

}  // namespace tumble
