#pragma once

#include "platform/scene/component.h"
#include "platform/tasks/task.h"

namespace tumble {

// Puts its node back to the parent's origin: local position zero, no local rotation, local scale one. Content
// calls it from UI or animation events, at once or after a delay in game time.
class ResetTransform : public Component {
public:
    void ResetTransformFunc();
    // Resets `delaySeconds` of scaled time from now (a time scale of 0 holds it); each call waits on its own.
    void ResetTransformWithDelay(float delaySeconds);
    Task ResetAfterDelay(float delaySeconds);
};

}  // namespace tumble
