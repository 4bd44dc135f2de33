#pragma once

#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/tasks/task.h"

namespace tumble {

class AudioClip;
class LineRenderer;
class Material;
class Rigidbody;

// An item the player throws at a point: it owns its 3D body and a preview line of its arc. The launch is
// always at 45 degrees, with the speed that reaches the target under `gravity`; the body then flies under
// the physics world's own gravity and drag (content keeps them alike so the item lands near the aim). The
// first contact stops it and destroys it destroyDelay seconds later; one that touches nothing is destroyed
// maxLifetime seconds after launch. Touching an "Enemy" plays an impact clip chosen by mass, every time.
//
// Every step writes its log line; rejected targets and speeds are reported only there.
class ThrowableItem : public Component {
public:
    // What became of a thrown item, for observers of the whole game.
    enum class Stage : int32_t { Launched = 0, Landed = 1, Destroyed = 2 };
    // Raised with each item when it is launched, when it first touches something after the launch (with
    // the other node's name) and when it goes by itself (after the delay or its lifetime; "" for both).
    // Handlers keep no reference to it.
    static inline Event<const ThrowableItem&, Stage, std::string_view> OnAnyThrowStage;

    static constexpr float kLaunchAngleRad = math::kPi / 4;
    static constexpr float kLaunchAngleDeg = 45.0f;

    float throwForce = 100;  // carried for the selection's force scaling; the launch does not use it
    float throwHeight = 20;  // not used by the launch
    float gravity = 9.8f;
    bool usePhysics = true;
    float bounceForce = 0.5f;  // not used
    float drag = 0.1f;
    float mass = 10;
    float angularDrag = 0.05f;
    Ref<LineRenderer> trajectoryLine;  // made on a child "TrajectoryLine" before the first frame if absent
    int32_t trajectoryPoints = 50;
    float trajectoryTime = 3;
    Ref<Material> trajectoryMaterial;
    bool enableTrajectoryFade = true;
    float fadeStartDistance = 5;  // not used
    bool enableBoundaryCheck = true;
    float boundaryX = 50;
    float boundaryZ = 50;
    bool enableAutoDestroy = true;
    float destroyDelay = 3;
    float maxLifetime = 10;
    Ref<AudioClip> clipLight;
    Ref<AudioClip> clipMedium;
    Ref<AudioClip> clipHeavy;
    float lightThreshold = 20;
    float mediumThreshold = 30;
    float impactVolume = 1;  // not used

    // Run-time state.
    bool isThrowing = false;
    Vector3 throwDirection{0, 0, 0};
    float throwSpeed = 0;
    Ref<Rigidbody> rb;
    bool isShowingTrajectory = false;
    Vector3 targetPosition{0, 0, 0};
    bool hasCollided = false;
    float throwStartTime = 0;

    void ShowTrajectory(Vector3 targetPos);
    void UpdateTrajectory(Vector3 newTargetPos);  // only while shown
    void HideTrajectory();
    void ThrowTo(Vector3 targetPosition);
    void SetMass(float newMass);  // only with a body
    void SetMassAndUpdateTrajectory(float mass, Vector3 targetPos);
    float GetMass() const;  // the body's mass, 1 without a body
    AudioClip* GetImpactClipByMass() const;

    // The launch computation, also used by the preview.
    bool IsValidTargetPosition(Vector3 target) const;  // logs why not
    static float SelectLaunchAngle(Vector3 start, Vector3 target);
    float SolveInitialSpeed(Vector3 start, Vector3 target, float angleRad) const;  // 0: out of reach
    static Vector3 LaunchDirection(Vector3 start, Vector3 target, float angleRad);
    Vector3 CalculateTrajectoryPoint(Vector3 startPos, Vector3 dir, float speed, float anglePlaceholder,
                                     float time, float mass) const;
    bool ShouldStopTrajectory(const std::vector<Vector3>& points, size_t index) const;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    void DrawTrajectory();
    void ApplyFade(LineRenderer& line) const;
    Task DestroyAfterDelay();

    std::vector<Vector3> points_;  // the preview's samples, kept to draw without allocating
};

}  // namespace tumble
