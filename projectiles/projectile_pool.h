#pragma once

#include <vector>

#include "platform/core/ref.h"
#include "platform/engine/engine_module.h"
#include "platform/math/math.h"

namespace tumble {

class Projectile;
class SceneNode;

// Projectiles come from here, so a steady fight does not build a scene object per arrow: a removed
// projectile (Disable, a parry) is deactivated at the end of its frame, reset and kept per template, and
// the next spawn of that template takes it back instead of copying the template again. One pool per
// engine (an engine module, made on first use); what it keeps belongs to the scene, so a scene unload
// simply empties it.
class ProjectilePool : public EngineModule {
public:
    static ProjectilePool& Current();

    // A copy of `projectileTemplate` placed as asked and active: a kept one if there is one (null if the
    // template's copy has no Projectile), else a new copy. Null when the new copy destroyed itself.
    SceneNode* Acquire(const SceneNode& projectileTemplate, Vector3 position, Quaternion rotation,
                       SceneNode* parent);
    // Takes the projectile back at the end of this frame (once however often it is asked).
    void Release(Projectile& projectile);
    size_t KeptCount(const SceneNode& projectileTemplate) const;

    void EndFrame() override;

private:
    struct Kept {
        Ref<SceneNode> projectileTemplate;
        std::vector<Ref<Projectile>> free;
    };
    Kept* Find(const SceneNode& projectileTemplate);

    std::vector<Kept> kept_;  // a few templates: searched in order
    std::vector<Ref<Projectile>> pending_;
    std::vector<Ref<Projectile>> releasing_;  // swapped with pending_ at the end of the frame
};

}  // namespace tumble
