/*
 * Launches an item on a solved arc, previews that arc as a line and sees the item through to its
 * removal. OnStart prepares the body and the line the rest relies on. ThrowTo and the preview
 * share the same angle, speed and direction functions, so both start from the same launch.
 * isThrowing ties a flight to its end: OnFrame (lifetime) or OnCollisionEnter (contact), whichever
 * comes first, clears it and so shuts out the other. Event handlers may destroy the item, so code
 * that continues after raising the event tests a Ref to it first.
 */
#include "player/throwable_item.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_mgr.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/registration.h"
#include "platform/core/static_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "platform/physics3d/collision.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/text/text_form.h"
#include "player/content_checks.h"

namespace tumble {

// The event is static and outlives the items, so its handlers have to be dropped here or they
// would carry over past the reset.
TUMBLE_STATIC_RESET {
    ThrowableItem::OnAnyThrowStage.Clear();
}

TUMBLE_REGISTER(ThrowableItem) {
    using T = ThrowableItem;
    t.Base<Component>()
        .Field("throwForce", &T::throwForce)
        .Field("throwHeight", &T::throwHeight)
        .Field("gravity", &T::gravity)
        .Field("usePhysics", &T::usePhysics)
        .Field("bounceForce", &T::bounceForce)
        .Field("drag", &T::drag, player_checks::NonNegative, "expected a drag of 0 or more")
        .Field("mass", &T::mass, player_checks::Positive, "expected a mass above 0")
        .Field("angularDrag", &T::angularDrag, player_checks::NonNegative, "expected a drag of 0 or more")
        .Field("trajectoryLine", &T::trajectoryLine)
        .Field("trajectoryPoints", &T::trajectoryPoints, player_checks::NonNegativeCount,
               "expected 0 or more points")
        .Field("trajectoryTime", &T::trajectoryTime, player_checks::NonNegative,
               "expected a time of 0 or more")
        .Field("trajectoryMaterial", &T::trajectoryMaterial)
        .Field("enableTrajectoryFade", &T::enableTrajectoryFade)
        .Field("fadeStartDistance", &T::fadeStartDistance)
        .Field("enableBoundaryCheck", &T::enableBoundaryCheck)
        .Field("boundaryX", &T::boundaryX)
        .Field("boundaryZ", &T::boundaryZ)
        .Field("enableAutoDestroy", &T::enableAutoDestroy)
        .Field("destroyDelay", &T::destroyDelay, player_checks::NonNegative, "expected a delay of 0 or more")
        .Field("maxLifetime", &T::maxLifetime, player_checks::NonNegative, "expected a lifetime of 0 or more")
        .Field("clipLight", &T::clipLight)
        .Field("clipMedium", &T::clipMedium)
        .Field("clipHeavy", &T::clipHeavy)
        .Field("lightThreshold", &T::lightThreshold)
        .Field("mediumThreshold", &T::mediumThreshold)
        .Field("impactVolume", &T::impactVolume)
        .Method("ThrowTo", &T::ThrowTo)
        .Method("ShowTrajectory", &T::ShowTrajectory)
        .Method("UpdateTrajectory", &T::UpdateTrajectory)
        .Method("HideTrajectory", &T::HideTrajectory)
        .Method("SetMass", &T::SetMass);
}

namespace {

// Compares the squared length, which spares a root. The world origin itself therefore cannot be
// aimed at.
bool IsNoTarget(Vector3 point) {
    return math::SqrMagnitude(point) < math::kSqrZeroEpsilon;
}

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

constexpr Color kRed{1, 0, 0, 1};

}  // namespace

void ThrowableItem::OnStart() {
    Component::OnStart();
    Rigidbody* body = GetComponent<Rigidbody>();
    // A body already on the node is reused, but its mass, drags and flags are overwritten below
    // from this component's fields.
    if (!body) body = Node().AddComponent<Rigidbody>();
    rb = body;
    body->SetMass(mass);
    body->drag = drag;
    body->angularDrag = angularDrag;
    body->useGravity = true;
    body->isKinematic = false;
    body->constraints = RigidbodyConstraints::None;

    // A line assigned in content is kept; its widths, point count and visibility are still set
    // below.
    if (!trajectoryLine) {
        SceneNode* child = SceneNode::Create("TrajectoryLine", &Node());
        trajectoryLine = child->AddComponent<LineRenderer>();
    }
    LineRenderer* line = trajectoryLine.get();
    if (Material* look = trajectoryMaterial.get()) {
        line->SetSharedMaterial(look);
    } else {
        // The line's own material, freed with the line.
        line->GetMaterial("Sprites/Default")->color = kRed;
    }
    line->SetStartWidth(0.05f);
    line->SetEndWidth(0.02f);
    // The clamp comes before the cast: a negative count turned into size_t would be enormous.
    line->SetPositionCount(static_cast<size_t>(std::max(trajectoryPoints, 0)));
    // The samples are computed from world positions, so the line must not be moved again by its
    // node's transform.
    line->useWorldSpace = true;
    line->SetEnabled(false);
}

bool ThrowableItem::IsValidTargetPosition(Vector3 target) const {
    if (IsNoTarget(target)) {
        Log::Info("目标位置为零向量");
        return false;
    }
    // Has to precede the range tests: comparisons with NaN are false, so a NaN target would pass
    // both the distance and the boundary check.
    if (!IsFinite(target)) {
        Log::Info("目标位置包含无效数值");
        return false;
    }
    const float distance = math::Distance(Node().Position(), target);
    if (distance < 0.5f) {
        Log::Info("目标位置过近: " + TextForm(distance));
        return false;
    }
    // The limits are inclusive and centred on the world origin, not on the thrower: with boundaryX
    // 50, x = -50 passes and x = 50.1 is refused. Height is not limited.
    if (enableBoundaryCheck && (std::fabs(target.x) > boundaryX || std::fabs(target.z) > boundaryZ)) {
        Log::Info("目标位置超出边界: " + TextForm(target));
        return false;
    }
    return true;
}

float ThrowableItem::SelectLaunchAngle(Vector3, Vector3) {
    return kLaunchAngleRad;
}

// Solves the drag-free arc h = d tan(a) - g d² / (2 v² cos²(a)) for v, with d the horizontal
// distance and h the rise. For d = 10, h = 0 and gravity 9.8 at 45 degrees, denom is 2 * 0.5 * 10
// = 10, squared is 980 / 10 = 98 and the speed is about 9.9.
float ThrowableItem::SolveInitialSpeed(Vector3 start, Vector3 target, float angleRad) const {
    const float dx = target.x - start.x;
    const float dz = target.z - start.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    const float h = target.y - start.y;
    const float cosine = std::cos(angleRad);
    const float denom = 2 * cosine * cosine * (d * std::tan(angleRad) - h);
    // At 45 degrees the tangent is 1, so a target at least as high as it is far away lies on or
    // above the launch line and no speed reaches it: d = 10, h = 12 gives denom -2. The small
    // margin also keeps the division from blowing up.
    if (denom <= 0.0001f) return 0;
    const float squared = gravity * d * d / denom;
    // Gravity of 0 or less, or a target straight below, ends here as 0, which ThrowTo refuses.
    return squared > 0 ? std::sqrt(squared) : 0;
}

// Height differences are left out of the heading, so the angle alone sets the climb. With a
// horizontal offset the result has length 1, and multiplying it by the speed gives the launch
// velocity.
Vector3 ThrowableItem::LaunchDirection(Vector3 start, Vector3 target, float angleRad) {
    const Vector3 horizontal = math::Normalized(Vector3(target.x - start.x, 0, target.z - start.z));
    return horizontal * std::cos(angleRad) + Vector3(0, 1, 0) * std::sin(angleRad);
}

Vector3 ThrowableItem::CalculateTrajectoryPoint(Vector3 startPos, Vector3 dir, float speed, float, float time,
                                                float bodyMass) const {
    // Drag is approximated by shrinking the distance covered, less so for heavy items: drag 0.1,
    // mass 10 and time 1 give 0.99. The floor of 0 stops a long time from pulling the point back
    // behind the start, and the mass floor avoids dividing by zero.
    const float k = std::max(0.0f, 1 - drag / std::max(bodyMass, 0.0001f) * time);
    // From the origin at speed 9.9 and 45 degrees, after 1 second: 7 * 0.99 = 6.93 along the
    // ground, and 6.93 - 4.9 = 2.03 up.
    Vector3 p = startPos + dir * speed * time * k + Vector3(0, -1, 0) * 0.5f * gravity * time * time;
    p.y = std::max(p.y, 0.0f);
    return p;
}

bool ThrowableItem::ShouldStopTrajectory(const std::vector<Vector3>& points, size_t index) const {
    // The first sample has no predecessor to tell rising from falling.
    if (index < 1 || index >= points.size()) return false;
    const Vector3 cur = points[index];
    const Vector3 prev = points[index - 1];
    if (cur.y <= 0.1f && prev.y > cur.y) return true;
    if (cur.y > prev.y && prev.y <= 0.1f) return true;
    return enableBoundaryCheck && (std::fabs(cur.x) > boundaryX || std::fabs(cur.z) > boundaryZ);
}

void ThrowableItem::DrawTrajectory() {
    LineRenderer* line = trajectoryLine.get();
    if (!line) return;
    const Vector3 start = Node().Position();
    const float angle = SelectLaunchAngle(start, targetPosition);
    const float speed = SolveInitialSpeed(start, targetPosition, angle);
    const Vector3 direction = LaunchDirection(start, targetPosition, angle);
    const float bodyMass = GetMass();
    const size_t count = static_cast<size_t>(std::max(trajectoryPoints, 0));
    // One sample has no span of time to cover: it is the start.
    const float span = count > 1 ? static_cast<float>(count - 1) : 1.0f;
    points_.clear();
    for (size_t i = 0; i < count; ++i) {
        // Samples are spread evenly with the last one exactly at trajectoryTime: 50 points over 3
        // seconds lie 3 / 49, about 0.061 seconds, apart.
        const float t = static_cast<float>(i) / span * trajectoryTime;
        points_.push_back(CalculateTrajectoryPoint(start, direction, speed, angle, t, bodyMass));
        if (i >= 1 && ShouldStopTrajectory(points_, i)) {
            points_[i].y = 0;
            break;
        }
    }
    line->positions.assign(points_.begin(), points_.end());
    if (enableTrajectoryFade) ApplyFade(*line);
    line->SetEnabled(true);
}

void ThrowableItem::ApplyFade(LineRenderer& line) const {
    // The colour stays red from end to end; the second list takes the opacity from 1 at the item
    // to 0 at the far end.
    line.colorGradient.SetKeys({{kRed, 0}, {kRed, 1}}, {{1, 0}, {0, 1}});
    line.widthCurve = AnimationCurve{Keyframe{0, 0.05f}, Keyframe{1, 0.01f}};
}

void ThrowableItem::ShowTrajectory(Vector3 targetPos) {
    // Kept so that SetMass can redraw the preview without being given the target again.
    targetPosition = targetPos;
    isShowingTrajectory = true;
    Log::Info("ShowTrajectory target=" + TextForm(targetPos));
    DrawTrajectory();
}

void ThrowableItem::UpdateTrajectory(Vector3 newTargetPos) {
    if (!isShowingTrajectory) return;
    targetPosition = newTargetPos;
    Log::Info("UpdateTrajectory target=" + TextForm(newTargetPos));
    DrawTrajectory();
}

void ThrowableItem::HideTrajectory() {
    isShowingTrajectory = false;
    if (LineRenderer* line = trajectoryLine.get()) line->SetEnabled(false);
}

void ThrowableItem::ThrowTo(Vector3 target) {
    // Both refusals come before any state is written, so a rejected throw leaves an earlier flight
    // as it was.
    if (!IsValidTargetPosition(target)) {
        Log::Info("目标位置无效，取消抛出: " + TextForm(target));
        return;
    }
    const Vector3 start = Node().Position();
    const float angle = SelectLaunchAngle(start, target);
    const float speed = SolveInitialSpeed(start, target, angle);
    // Written as a negated comparison so that NaN is refused along with 0.
    if (!(speed > 0) || !std::isfinite(speed)) {
        Log::Info("计算出无效的抛掷速度，取消抛出: " + TextForm(speed));
        return;
    }
    const Vector3 direction = LaunchDirection(start, target, angle);
    Log::Info(FormatComposite("ThrowTo target={0}, speed={1:F2}, angleDeg={2:F1}",
                              {target, speed, kLaunchAngleDeg}));
    hasCollided = false;
    throwStartTime = Time::time();
    isThrowing = true;
    throwDirection = direction;
    throwSpeed = speed;
    if (usePhysics)
        if (Rigidbody* body = rb.get()) body->SetVelocity(direction * speed);
    // Raised last, when the flight's fields are all set for handlers to read; nothing here touches
    // the item afterwards, so a handler may destroy it.
    OnAnyThrowStage.Invoke(*this, Stage::Launched, {});
}

void ThrowableItem::OnFrame() {
    Component::OnFrame();
    if (!isThrowing) return;
    if (!usePhysics)
        if (Rigidbody* body = rb.get())
            body->SetVelocity(body->Velocity() + Vector3(0, -1, 0) * gravity * Time::deltaTime());
    if (enableAutoDestroy && Time::time() - throwStartTime >= maxLifetime) {
        Log::Info("物品达到最大存活时间，自动销毁");
        // Cleared before the event, so the lifetime cannot run out twice for one throw.
        isThrowing = false;
        // Reads as empty if a handler destroys the item, in which case Node() must not be called.
        const Ref<ThrowableItem> self(this);
        OnAnyThrowStage.Invoke(*this, Stage::Destroyed, {});
        if (self) Destroy(&Node());
    }
}

void ThrowableItem::OnCollisionEnter(const Collision& collision) {
    Component::OnCollisionEnter(collision);
    // Read first: the pointers of a contact are good for this call only, and the calls below reach out.
    const SceneNode& other = collision.Node();
    const std::string otherName(other.Name());
    const bool enemy = other.CompareTag("Enemy");
    // Later contacts of the same throw skip this block, so the landing is announced and the
    // removal scheduled once; the enemy sound below is outside it.
    if (isThrowing) {
        if (Rigidbody* body = rb.get()) {
            body->SetVelocity({0, 0, 0});
            body->SetAngularVelocity({0, 0, 0});
        }
        isThrowing = false;
        hasCollided = true;
        Log::Info("物品碰撞到: " + otherName);
        const Ref<ThrowableItem> self(this);
        OnAnyThrowStage.Invoke(*this, Stage::Landed, otherName);
        // Destroyed by a handler: neither the removal task nor the sound may use the item now.
        if (!self) return;
        if (enableAutoDestroy) StartTask(DestroyAfterDelay());
    }
    if (enemy)
        if (AudioClip* clip = GetImpactClipByMass())
            if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayFxByAudioClip(clip);
}

Task ThrowableItem::DestroyAfterDelay() {
    co_await WaitSeconds{destroyDelay};
    Log::Info("物品碰撞后延迟 " + TextForm(destroyDelay) + " 秒销毁");
    const Ref<ThrowableItem> self(this);
    // Raised before the node is destroyed, so handlers still receive a live item.
    OnAnyThrowStage.Invoke(*this, Stage::Destroyed, {});
    if (self) Destroy(&Node());
}

void ThrowableItem::SetMass(float newMass) {
    Rigidbody* body = rb.get();
    if (!body) return;
    body->SetMass(newMass);
    mass = newMass;
    Log::Info("设置物品质量: " + TextForm(newMass));
    // The preview's drag factor depends on the mass, so a visible line would be out of date.
    if (isShowingTrajectory) DrawTrajectory();
}

void ThrowableItem::SetMassAndUpdateTrajectory(float newMass, Vector3 targetPos) {
    // Mass goes first so that the last redraw has both new values. Without a body the mass is
    // ignored, yet a visible preview still moves to targetPos.
    SetMass(newMass);
    if (isShowingTrajectory) UpdateTrajectory(targetPos);
}

float ThrowableItem::GetMass() const {
    const Rigidbody* body = rb.get();
    return body ? body->Mass() : 1.0f;
}

// A mass equal to a threshold belongs to the heavier class: with 20 and 30, a mass of 10 is light,
// 20 medium and 30 heavy. An unassigned clip comes back null and the caller plays nothing.
AudioClip* ThrowableItem::GetImpactClipByMass() const {
    const float m = GetMass();
    if (m < lightThreshold) return clipLight.get();
    if (m < mediumThreshold) return clipMedium.get();
    return clipHeavy.get();
}

}  // namespace tumble
