#pragma once

#include <optional>

#include "foundation/distance_notifier.h"
#include "foundation/timer_notifier.h"
#include "platform/core/hook.h"
#include "platform/core/ref.h"
#include "projectiles/projectile_component_data.h"
#include "projectiles/projectile_component_of.h"
#include "projectiles/projectile_modifiers.h"

namespace tumble {

class Rigidbody2D;
class DelayedGravityData;

// Switches the projectile's gravity scale to the record's value once it has flown a distance from its
// launch point or once a time has passed, whichever comes first (the other sets the same value again).
// A delay below 0 disables that trigger, 0 switches at launch. Both delays pass through OnSetDelay first,
// where another component may scale them.
class DelayedGravity : public ProjectileComponentOf<DelayedGravityData> {
public:
    Hook<float(float)> OnSetDelay;  // the last handler's answer counts

    void Init() override;
    void SetDistanceDelay();
    void SetTimeDelay();
    void ResetForReuse() override;

protected:
    void OnCreate() override;
    void OnFrame() override;  // polls the armed triggers

private:
    float AskDelay(float delay) const { return OnSetDelay.InvokeOr(delay, delay); }
    void SwitchGravity();

    Ref<Rigidbody2D> rb;
    std::optional<TimerNotifier> timerNotifier;
    std::optional<DistanceNotifier> distanceNotifier;
};

class DelayedGravityData
    : public ProjectileComponentDataFor<DelayedGravityData, DelayedGravity, ProjectileModifiers> {
public:
    float Gravity = 4;         // the gravity scale switched to
    float DistanceDelay = -1;  // world units
    float TimeDelay = -1;      // seconds of scaled time
};

}  // namespace tumble
