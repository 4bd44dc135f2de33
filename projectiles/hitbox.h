#pragma once

#include "platform/content/project_settings.h"
#include "platform/core/ref.h"
#include "platform/ui/rect.h"
#include "projectiles/projectile_component_data.h"
#include "projectiles/projectile_detector.h"

namespace tumble {

class Rigidbody2D;
class HitboxData;

// Finds what the projectile hits with a box: every physics step the record's box, turned with the
// projectile and mirrored through its position for a shooter facing -1, is tested where the projectile
// is, or swept over the distance its velocity covers in one step when the record compensates for it.
class Hitbox : public ProjectileDetector<HitboxData> {
public:
    void Init() override;  // the launch check, when the record asks for it

protected:
    void OnCreate() override;
    bool Detect() override;

private:
    Ref<Rigidbody2D> rb;
};

class HitboxData : public ProjectileComponentDataFor<HitboxData, Hitbox> {
public:
    tumble::Rect Hitbox;  // its centre is the offset from the projectile, its size the box's
    bool CompensateForVelocity = false;
    tumble::LayerMask LayerMask;
    bool DoInitialCheck = true;

    std::optional<detail::ContentIssue> CheckData() const override;
};

}  // namespace tumble
