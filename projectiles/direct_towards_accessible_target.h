#pragma once

#include "platform/animation/animation_curve.h"
#include "platform/core/ref.h"
#include "projectiles/projectile_component_data.h"
#include "projectiles/projectile_component_modifier.h"
#include "projectiles/projectile_modifiers.h"

namespace tumble {

class DirectTowardsAccessibleTargetData;
class Rigidbody2D;
class SceneNode;

// Homing: at launch it picks the nearest of the targets the weapon's targeter saw with a clear line, then
// every physics step turns the body towards it at a rate that ramps along the record's curve. The turn is
// the sine of the angle off target times the rate; the path bends only if the velocity follows the body.
// Without a target (none at launch, or destroyed since) the angular velocity is held at 0.
class DirectTowardsAccessibleTarget : public ProjectileComponentModifier<DirectTowardsAccessibleTargetData> {
public:
    void Init() override;
    void DetermineTarget();
    void SetRotationSpeed();
    void ResetForReuse() override;

    SceneNode* Target() const { return target.get(); }
    float RotationSpeed() const { return rotationSpeed; }

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    Ref<Rigidbody2D> rb;
    Ref<SceneNode> target;
    float rotationSpeed = 0;  // degrees per second
    float startTime = 0;
};

class DirectTowardsAccessibleTargetData
    : public ProjectileComponentDataFor<DirectTowardsAccessibleTargetData, DirectTowardsAccessibleTarget,
                                        ProjectileModifiers> {
public:
    float TimeToMaxRotSpeed = 1;  // seconds
    float StartRotSpeed = 0;      // degrees per second
    float EndRotSpeed = 10;       // degrees per second
    AnimationCurve evaluationCurve;

    std::optional<detail::ContentIssue> CheckData() const override;
};

}  // namespace tumble
