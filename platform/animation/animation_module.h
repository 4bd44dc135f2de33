#pragma once

#include <vector>

#include "platform/core/ref.h"
#include "platform/engine/engine_module.h"

namespace tumble {

class Animator;

// The frame's animation step: every enabled animator on an active node advances once, in the order the
// animators became enabled (one enabled during the step waits for the next frame); then the sprite-change
// notifications of the frame are delivered (see SpriteRenderer). Made by the first animator that is
// enabled.
class AnimationModule : public EngineModule {
public:
    AnimationModule();

    void Animate(float deltaTime) override;

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);

    std::vector<Ref<Animator>> animators_;
    size_t holes_ = 0;
};

}  // namespace tumble
