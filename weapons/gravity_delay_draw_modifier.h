#pragma once

#include "platform/core/ref.h"
#include "projectiles/delayed_gravity.h"
#include "projectiles/projectile_component_data.h"
#include "projectiles/projectile_component_modifier.h"

namespace tumble {

class GravityDelayDrawModifierData;

// A projectile component: scales the projectile's gravity delays (distance and time) by the draw strength
// the weapon published, so a fully drawn arrow flies straight for longer. It answers DelayedGravity's
// OnSetDelay; without a DrawModifier (exact class) the delay stays.
//
// It finds the DelayedGravity when enabled as well as at OnInit, so a pair the template carries is wired
// before the launch step asks for the delays.
class GravityDelayDrawModifier : public ProjectileComponentModifier<GravityDelayDrawModifierData> {
public:
    void OnInit(Entity* _entity) override;
    float ModifyDelay(float delay);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Attach();
    void Detach();
    Ref<DelayedGravity> delayedGravity;
    Ref<DelayedGravity> attached_;
};

class GravityDelayDrawModifierData
    : public ProjectileComponentDataFor<GravityDelayDrawModifierData, GravityDelayDrawModifier> {};

}  // namespace tumble
