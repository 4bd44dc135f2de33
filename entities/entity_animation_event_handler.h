#pragma once

#include "platform/core/event.h"
#include "platform/scene/component.h"

namespace tumble {

// Sits on an entity's "Animator" child; animation clips call AnimationFinishTrigger by name to say that an
// animation has finished.
class EntityAnimationEventHandler : public Component {
public:
    Event<> OnFinishEvent;

    void AnimationFinishTrigger();  // raises OnFinishEvent when it has subscribers
};

}  // namespace tumble
