#pragma once

#include <optional>

#include "foundation/timer_notifier.h"
#include "projectiles/projectile_component_data.h"
#include "projectiles/projectile_component_of.h"
#include "projectiles/stick_listener.h"

namespace tumble {

class DespawnProjectileOnStickData;

// Removes a stuck projectile the record's time after its last stick.
class DespawnProjectileOnStick : public ProjectileComponentOf<DespawnProjectileOnStickData> {
public:
    void OnInit(Entity* _entity) override;
    void HandleStick();  // (re)starts the despawn timer
    void Despawn();      // the projectile's Disable()
    void ResetForReuse() override;

protected:
    void OnFrame() override;
    void OnDisable() override;

private:
    StickListener stickInEnvironment;
    std::optional<TimerNotifier> despawnTimer;
};

class DespawnProjectileOnStickData
    : public ProjectileComponentDataFor<DespawnProjectileOnStickData, DespawnProjectileOnStick> {
public:
    float DespawnTime = 0;  // seconds after sticking

    std::optional<detail::ContentIssue> CheckData() const override;
};

}  // namespace tumble
