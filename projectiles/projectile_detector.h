#pragma once

#include <vector>

#include "entities/combat_interfaces.h"
#include "platform/content/project_settings.h"
#include "platform/core/ref.h"
#include "platform/physics2d/raycast_hit2d.h"
#include "projectiles/projectile_component_of.h"

namespace tumble {

// The shared part of the projectile's detectors (Hitbox, HitLine): the last detection, its announcement
// and the launch check along the line back to where the shooter stood, so that a target standing between
// the shooter and the muzzle is not skipped. Hit consumers subscribe to OnDetected of every detector.
//
// The launch check runs in the launch step, before CreateProjectile lets the consumers subscribe, so what
// it found is announced again at the detector's first physics step, before its first detection of flight.
// A projectile already removed this frame (it hit and was disabled) detects nothing more, so a frame of two
// physics steps cannot deliver its hit twice.
template <typename TData>
class ProjectileDetector : public ProjectileComponentOf<TData>, public IHitbox {
public:
    const std::vector<RaycastHit2D>& Hits() const { return hits; }
    // Announces the last detection again.
    void CheckHits() { Announce(); }

protected:
    // hits := every collider on `mask` crossed by the line from the projectile to SpawningEntityPos.
    void InitialCheck(LayerMask mask);
    // Raises OnDetected when the last detection found anything.
    void Announce() {
        if (!hits.empty()) OnDetected.Invoke(hits);
    }
    // One detection of flight into `hits`; false when the detector cannot detect (no record).
    virtual bool Detect() = 0;

    void OnPhysicsStep() override {
        ProjectileComponentOf<TData>::OnPhysicsStep();
        const Ref<ProjectileDetector> self(this);
        if (Removed()) return;
        if (launchPending_) {
            launchPending_ = false;
            Announce();
            if (!self || Removed()) return;
        }
        if (Detect()) Announce();
    }

    bool Removed() {
        tumble::Projectile* owner = this->Projectile();
        return !owner || owner->IsRemoved();
    }
    void ResetForReuse() override {
        ProjectileComponentOf<TData>::ResetForReuse();
        hits.clear();
        launchPending_ = false;
    }

    std::vector<RaycastHit2D> hits;  // storage kept between steps

private:
    bool launchPending_ = false;
};

}  // namespace tumble

#include "platform/physics2d/physics2d.h"

namespace tumble {

template <typename TData>
void ProjectileDetector<TData>::InitialCheck(LayerMask mask) {
    tumble::Projectile* owner = this->Projectile();
    if (!owner) return;
    const Vector3 from = this->Node().Position();
    Physics2D::LinecastAll(Vector2(from), Vector2(owner->SpawningEntityPos), mask, hits);
    launchPending_ = !hits.empty();
    Announce();
}

}  // namespace tumble
