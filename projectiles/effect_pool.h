#pragma once

#include <vector>

#include "platform/core/ref.h"
#include "platform/engine/engine_module.h"
#include "platform/math/math.h"

namespace tumble {

class SceneNode;

// Copies of effect templates (trails, removal effects) that are used again once they went inactive: an
// effect whose particle system deactivates its node when played out (stopAction Disable) is taken back by
// the next request for its template instead of a new copy. One per engine (an engine module); the copies
// belong to the scene.
class EffectPool : public EngineModule {
public:
    static EffectPool& Current();

    // An active copy of `effectTemplate` under `parent` at the template's own local placement.
    SceneNode* Acquire(const SceneNode& effectTemplate, SceneNode* parent);
    // An active copy at a world placement.
    SceneNode* Acquire(const SceneNode& effectTemplate, Vector3 position, Quaternion rotation,
                       SceneNode* parent);
    size_t CopyCount(const SceneNode& effectTemplate) const;

private:
    struct Copies {
        Ref<SceneNode> effectTemplate;
        std::vector<Ref<SceneNode>> made;
    };
    SceneNode* Reuse(const SceneNode& effectTemplate, SceneNode* parent);
    void Keep(const SceneNode& effectTemplate, SceneNode* made);

    std::vector<Copies> copies_;
};

}  // namespace tumble
