/*
 * Makes AnimationFinishTrigger callable by its registered name and passes each call on to
 * OnFinishEvent, doing nothing while there are no subscribers.
 */
#include "entities/entity_animation_event_handler.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(EntityAnimationEventHandler) {
    t.Base<Component>().Method("AnimationFinishTrigger",
                               &EntityAnimationEventHandler::AnimationFinishTrigger);
}

void EntityAnimationEventHandler::AnimationFinishTrigger() {
    if (!OnFinishEvent.Empty()) OnFinishEvent.Invoke();
}

}  // namespace tumble
