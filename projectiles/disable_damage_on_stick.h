/*
 * Pairs a component that ends a projectile's damage with a data record that adds no settings of
 * its own.
 */
#pragma once

#include "projectiles/projectile_component_data.h"
#include "projectiles/projectile_component_of.h"
#include "projectiles/stick_listener.h"

namespace tumble {

// Declared ahead because the component's base takes it as a template argument, while the full
// class below names the component in turn.
class DisableDamageOnStickData;

// A stuck projectile deals no more damage.
class DisableDamageOnStick : public ProjectileComponentOf<DisableDamageOnStickData> {
public:
    void OnInit(Entity* _entity) override;
    void HandleStick();

protected:
    void OnDisable() override;

private:
    StickListener stickInEnvironment;
};

class DisableDamageOnStickData
    : public ProjectileComponentDataFor<DisableDamageOnStickData, DisableDamageOnStick> {};

}  // namespace tumble
