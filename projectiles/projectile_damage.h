#pragma once

#include "entities/combat_records.h"
#include "platform/content/project_settings.h"
#include "projectiles/detector_subscriptions.h"
#include "projectiles/projectile_component_data.h"
#include "projectiles/projectile_component_of.h"

namespace tumble {

class ProjectileDamageData;

// Deals the record's damage, in the shooter's name, to every damageable receiver the projectile's
// detectors report on the record's layers, and removes the projectile for each delivery. Hits while the
// projectile may not damage (before Init, after it stuck) do nothing.
class ProjectileDamage : public ProjectileComponentOf<ProjectileDamageData> {
public:
    void OnInit(Entity* _entity) override;
    void CheckHits(const std::vector<RaycastHit2D>& hits);

    const DamageData& Damage() const { return damageData; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    DetectorSubscriptions hitboxes;
    DamageData damageData;
};

class ProjectileDamageData : public ProjectileComponentDataFor<ProjectileDamageData, ProjectileDamage> {
public:
    float DamageAmount = 0;
    tumble::LayerMask LayerMask;
};

}  // namespace tumble
