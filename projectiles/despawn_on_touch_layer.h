#pragma once

#include <vector>

#include "platform/content/project_settings.h"
#include "projectiles/detector_subscriptions.h"
#include "projectiles/projectile_component_data.h"
#include "projectiles/projectile_component_of.h"

namespace tumble {

class DespawnOnTouchLayerData;

// Removes the projectile as soon as its detectors report one of the record's layers (once per such hit).
class DespawnOnTouchLayer : public ProjectileComponentOf<DespawnOnTouchLayerData> {
public:
    void OnInit(Entity* _entity) override;
    void HandleDetected(const std::vector<RaycastHit2D>& hits);

protected:
    void OnDisable() override;

private:
    DetectorSubscriptions hitboxes;
};

class DespawnOnTouchLayerData
    : public ProjectileComponentDataFor<DespawnOnTouchLayerData, DespawnOnTouchLayer> {
public:
    LayerMask Layer;
};

}  // namespace tumble
