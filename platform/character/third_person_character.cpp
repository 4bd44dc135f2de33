/*
 * Moves an upright capsule body from the state its UserControl holds, setting one velocity per
 * physics step. OnPhysicsStep locates the capsule's feet, probes the ground, turns the node, tries
 * to climb a step and handles a jump, then moves either along the ground without gravity or
 * through the air with it. ProbeGround fills grounded_, groundNormal_ and groundGap_, which the
 * later parts read, so it comes before them. rising_ and lastJump_ carry the jump from one step to
 * the next.
 */
#include "platform/character/third_person_character.h"

#include <algorithm>
#include <cmath>

#include "platform/character/ragdoll_controller.h"
#include "platform/character/user_control.h"
#include "platform/content/registration.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "platform/physics3d/physics.h"
#include "platform/scene/scene_node.h"

namespace tumble {

namespace {

const Vector3 kUp(0, 1, 0);
constexpr float kSkin = 0.02f;       // the gap kept between the probes and the capsule's surface
constexpr float kProbeInset = 0.3f;  // of the radius: how much smaller the ground probe is than the capsule
constexpr float kMaxSnap = 2.0f;     // metres per second the ground pulls a grounded capsule down

// Goes at most maxDelta along the straight line and never past the target: from (0, 0, 0) to (3,
// 0, 4) with 1 gives (0.6, 0, 0.8). The test for 0 guards the division.
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 d = target - current;
    const float length = math::Magnitude(d);
    if (length <= maxDelta || length == 0) return target;
    return current + d * (maxDelta / length);
}

Vector3 Horizontal(Vector3 v) {
    return Vector3(v.x, 0, v.z);
}

}  // namespace

void ThirdPersonCharacter::OnStart() {
    Component::OnStart();
    Ready();
}

bool ThirdPersonCharacter::Ready() {
    // Parts are looked up again whenever their reference is empty, so one added after the start is
    // still found.
    if (!body_) body_ = Ref<Rigidbody>(GetComponent<Rigidbody>());
    if (!capsule_) {
        capsule_ = Ref<CapsuleCollider>(GetComponent<CapsuleCollider>());
        // The velocity is set by this component; friction at the ground and walls would work
        // against it.
        if (capsule_) capsule_->friction = 0;
    }
    if (!control_) control_ = Ref<UserControl>(GetComponent<UserControl>());
    if (body_ && capsule_ && control_) {
        // Keeps contacts from tipping the capsule over; turning is done on the node's rotation
        // instead.
        body_->constraints = body_->constraints | RigidbodyConstraints::FreezeRotation;
        return true;
    }
    // Ready runs every physics step, so the error is logged once only.
    if (!warned_) {
        warned_ = true;
        Log::Error(
            fmt::format("{} needs a Rigidbody, a CapsuleCollider and a UserControl on its node", ToString()),
            this);
    }
    return false;
}

bool ThirdPersonCharacter::Feet(Vector3& bottom, float& radius, float& halfHeight) const {
    const SceneNode& node = Node();
    // Mirrored nodes have negative scales, hence the absolute values. The wider horizontal axis
    // decides the radius.
    const Vector3 scale = glm::abs(node.LossyScale());
    radius = capsule_->radius * std::max(scale.x, scale.z);
    // Written so that a NaN radius fails too.
    if (!(radius > 0)) return false;
    // Distance from the capsule's centre to that of its bottom cap. Height 2 and radius 0.5 give
    // 0.5, so the lowest point is 1 below the centre. A height under the diameter gives 0, a plain
    // ball.
    halfHeight = std::max(0.0f, 0.5f * capsule_->height * scale.y - radius);
    const Vector3 center = node.TransformPoint(capsule_->center);
    bottom = center - kUp * halfHeight;
    return true;
}

void ThirdPersonCharacter::ProbeGround(Vector3 bottom, float radius) {
    // A smaller ball from the bottom cap's centre: it starts inside the capsule, so the capsule itself is
    // never found, and well clear of the ground the capsule rests on (Bullet lets it sink in a little).
    const float inset = kProbeInset * radius;
    const RaycastHit hit =
        Physics::SphereCast(bottom, radius - inset, -kUp, inset + groundCheckDistance, groundLayers);
    grounded_ = false;
    // With nothing below, the upright normal tells the air branch that there is no slope to steer
    // away from.
    groundNormal_ = kUp;
    if (!hit) return;
    const float slope = std::acos(std::clamp(math::Dot(hit.normal, kUp), -1.0f, 1.0f)) * math::kRad2Deg;
    groundNormal_ = hit.normal;
    // The smaller ball travels `inset` further than the capsule would before touching flat ground,
    // so that much is taken off. With radius 0.5 the inset is 0.15, and a hit at 0.2 means a gap
    // of 0.05.
    groundGap_ = std::max(0.0f, hit.distance - inset);
    // The normal above is kept even when the slope is too steep, for steering in the air. During a
    // jump's rise the ground may still be within reach, and counting it would pull the capsule
    // back down.
    grounded_ = slope <= slopeLimit + 1e-3f && !rising_;
}

bool ThirdPersonCharacter::ClimbStep(Vector3 bottom, float radius, Vector3 direction) {
    // Looks ahead of the capsule's side by one step's travel, or 0.1 if that is more: a speed of 5
    // with steps of 0.02 s covers 0.1.
    const float reach = radius + std::max(0.1f, moveSpeed * Time::fixedDeltaTime());
    const Vector3 foot = bottom - kUp * (radius - 2 * kSkin);  // just above the capsule's lowest point
    // Something low ahead, nothing at the step's height: a ledge.
    const RaycastHit low = Physics::Raycast(foot, direction, reach, groundLayers);
    // A normal this close to up belongs to a slope that can be walked, not to a ledge. For a limit
    // of 45 degrees the bound is about 0.707.
    if (!low || math::Dot(low.normal, kUp) >= std::cos(slopeLimit * math::kDeg2Rad)) return false;
    const Vector3 high = foot + kUp * stepHeight;
    if (Physics::Raycast(high, direction, reach, groundLayers)) return false;
    // Its top: down from above it, walkable and no higher than the step height.
    const RaycastHit top = Physics::Raycast(high + direction * reach, -kUp, stepHeight, groundLayers);
    if (!top) return false;
    if (math::Dot(top.normal, kUp) < std::cos(slopeLimit * math::kDeg2Rad)) return false;
    // Measured from the capsule's lowest point. The downward ray starts 2 * kSkin above the step
    // height, so it can also hit a top slightly too high, which the next test rejects.
    const float rise = top.point.y - (bottom.y - radius);
    if (rise <= 0 || rise > stepHeight + 1e-4f) return false;
    SceneNode& node = Node();
    // Lifts the node straight up, a skin's width clear of the top; going forward is left to the
    // velocity set later in the step.
    node.SetPosition(node.Position() + kUp * (rise + kSkin));
    return true;
}

void ThirdPersonCharacter::OnPhysicsStep() {
    Component::OnPhysicsStep();
    if (!Ready()) return;
    Rigidbody& body = *body_;
    const UserControlState& state = control_->state;
    const float dt = Time::fixedDeltaTime();
    Vector3 bottom;
    float radius = 0, halfHeight = 0;
    if (!Feet(bottom, radius, halfHeight)) return;

    Vector3 velocity = body.Velocity();
    // Must come before the probe, which reads rising_, so that a landing counts in the same step.
    if (rising_ && velocity.y <= 0) rising_ = false;
    ProbeGround(bottom, radius);

    // Turning towards the look point, about the world's up axis.
    SceneNode& node = Node();
    const Vector3 look = Horizontal(state.lookPos - node.Position());
    // A look point straight above or below gives no heading to normalize, and the node keeps its
    // rotation.
    if (math::SqrMagnitude(look) > math::kSqrZeroEpsilon) {
        const Quaternion target = math::LookRotation(math::Normalized(look), kUp);
        const Quaternion current = node.Rotation();
        const float angle = math::Angle(current, target);
        const float maxTurn = turnSpeed * dt;
        // A turn larger than one step allows is cut to a fraction: an angle ten times maxTurn goes
        // a tenth of the way.
        if (angle > 0)
            node.SetRotation(angle <= maxTurn ? target : glm::slerp(current, target, maxTurn / angle));
    }

    const Vector3 wish = Horizontal(state.move);
    // Input longer than 1 is cut to 1, so a diagonal of (1, 0, 1) is no faster than straight
    // ahead, while an input of length 0.5 gives half speed.
    const Vector3 desired = math::SqrMagnitude(wish) > math::kSqrZeroEpsilon
                                ? math::Normalized(wish) * std::min(math::Magnitude(wish), 1.0f) * moveSpeed
                                : Vector3(0, 0, 0);

    if (grounded_ && math::SqrMagnitude(desired) > 0) ClimbStep(bottom, radius, math::Normalized(desired));

    // Only the change from released to held counts. Because lastJump_ is also updated in the air,
    // a button held through the landing does not jump again.
    const bool jumpPressed = state.jump && !lastJump_;
    lastJump_ = state.jump;
    if (grounded_ && jumpPressed) {
        const float g = std::abs(Physics::Gravity().y);
        // Drops any vertical speed left from a slope or the ground's pull, so the height does not
        // depend on it. The launch speed is sqrt(2gh): 9.81 and a height of 1 give about 4.43.
        velocity = Horizontal(velocity);
        velocity.y = std::sqrt(2 * g * std::max(jumpHeight, 0.0f));
        grounded_ = false;
        rising_ = true;
    }

    if (grounded_) {
        // Along the ground's plane, held to it.
        const Vector3 n = groundNormal_;
        Vector3 target = desired - n * math::Dot(desired, n);
        // Projecting onto the plane shortens the vector, so its length is restored: straight up a
        // 45 degree slope, 5 shrinks to about 3.54 and is brought back to 5.
        if (math::SqrMagnitude(target) > 0) target = math::Normalized(target) * math::Magnitude(desired);
        const Vector3 along = velocity - n * math::Dot(velocity, n);
        velocity = MoveTowards(along, target, acceleration * dt);
        // Closes the gap within one step, up to the cap: at 0.02 s a gap of 0.01 needs 0.5 m/s,
        // while 0.05 would need 2.5 and gets 2.
        velocity -= n * std::min(groundGap_ / dt, kMaxSnap);
        // Gravity would drag a standing capsule down the slope; the pull above holds it to the
        // ground instead.
        body.useGravity = false;
    } else {
        Vector3 steer = desired;
        // Ground too steep to stand on is not climbed: no push into it.
        if (groundNormal_.y < 0.999f && groundNormal_.y > 0 && math::SqrMagnitude(steer) > 0) {
            const Vector3 away = math::Normalized(Horizontal(groundNormal_));
            const float into = math::Dot(steer, away);
            // Removes just the part that pushes into the slope. With `away` at (1, 0, 0), a steer
            // of (-3, 0, 2) becomes (0, 0, 2), so moving sideways or off the slope still works.
            if (into < 0) steer -= away * into;
        }
        // Steers the horizontal part only; the vertical speed is left to the jump and gravity.
        const Vector3 h = MoveTowards(Horizontal(velocity), steer, acceleration * airControl * dt);
        velocity = Vector3(h.x, velocity.y, h.z);
        body.useGravity = true;
    }
    body.SetVelocity(velocity);
}

namespace {
// NaN fails the comparison, so it is refused here and in the two checks below.
bool NonNegative(const float& v) {
    return v >= 0;
}
bool Fraction(const float& v) {
    return v >= 0 && v <= 1;
}
// Past 90 the cosine used in ClimbStep would turn negative, and overhanging faces would pass as
// walkable.
bool Angle90(const float& v) {
    return v >= 0 && v <= 90;
}
}  // namespace

TUMBLE_REGISTER(UserControl) {
    t.Base<Component>();
}

TUMBLE_REGISTER(RagdollController) {
    t.Base<Component>();
}

TUMBLE_REGISTER(ThirdPersonCharacter) {
    t.Base<Component>()
        .Field("moveSpeed", &ThirdPersonCharacter::moveSpeed, NonNegative, "expected a speed of 0 or more")
        .Field("acceleration", &ThirdPersonCharacter::acceleration, NonNegative,
               "expected an acceleration of 0 or more")
        .Field("airControl", &ThirdPersonCharacter::airControl, Fraction, "expected a fraction from 0 to 1")
        .Field("jumpHeight", &ThirdPersonCharacter::jumpHeight, NonNegative, "expected a height of 0 or more")
        .Field("slopeLimit", &ThirdPersonCharacter::slopeLimit, Angle90, "expected an angle from 0 to 90")
        .Field("stepHeight", &ThirdPersonCharacter::stepHeight, NonNegative, "expected a height of 0 or more")
        .Field("turnSpeed", &ThirdPersonCharacter::turnSpeed, NonNegative, "expected a speed of 0 or more")
        .Field("groundCheckDistance", &ThirdPersonCharacter::groundCheckDistance, NonNegative,
               "expected a distance of 0 or more")
        .Field("groundLayers", &ThirdPersonCharacter::groundLayers);
}

}  // namespace tumble
