#pragma once

#include <string>
#include <vector>

#include "platform/content/project_settings.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "projectiles/detector_subscriptions.h"
#include "projectiles/projectile_component_data.h"
#include "projectiles/projectile_component_of.h"

namespace tumble {

class Rigidbody2D;
class SpriteRenderer;
class StickInEnvironmentData;

// Pins the projectile where its detectors first report the level (an arrow in a wall): the body stops
// and turns static, the projectile moves to the hit point with a slight random tilt, and OnStick is raised
// (once per matching hit of that detection, the projectile ending at the last). Stuck in a tilemap, it
// draws just behind the tiles. Later detections change nothing.
class StickInEnvironment : public ProjectileComponentOf<StickInEnvironmentData> {
public:
    Event<> OnStick;

    void OnInit(Entity* _entity) override;
    void CheckHits(const std::vector<RaycastHit2D>& hits);
    bool IsStuck() const { return isStuck; }
    void ResetForReuse() override;

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    Ref<Rigidbody2D> rb;
    Ref<SpriteRenderer> sr;
    bool isStuck = false;
    std::string templateSortingLayer_;  // the sprite's sorting as the template gave it
    int32_t templateSortingOrder_ = 0;
    DetectorSubscriptions hitboxes;
};

class StickInEnvironmentData : public ProjectileComponentDataFor<StickInEnvironmentData, StickInEnvironment> {
public:
    tumble::LayerMask LayerMask;  // the layers the projectile sticks to
};

}  // namespace tumble
