#pragma once

#include "platform/content/project_settings.h"
#include "projectiles/projectile_component_data.h"
#include "projectiles/projectile_detector.h"

namespace tumble {

class HitLineData;

// Finds what the projectile hits with a ray along its right axis, as long as the distance its velocity
// covers in one physics step.
class HitLine : public ProjectileDetector<HitLineData> {
public:
    void Init() override;  // the launch check, when the record asks for it

protected:
    bool Detect() override;
};

class HitLineData : public ProjectileComponentDataFor<HitLineData, HitLine> {
public:
    tumble::LayerMask LayerMask;
    bool DoInitialCheck = true;
};

}  // namespace tumble
