/*
 * Resets the node's local transform, at once or through a task that waits and then calls the same
 * ResetTransformFunc.
 */
#include "player/reset_transform.h"

#include "platform/content/registration.h"
#include "platform/log/log.h"

namespace tumble {

TUMBLE_REGISTER(ResetTransform) {
    t.Base<Component>()
        .Method("ResetTransformFunc", &ResetTransform::ResetTransformFunc)
        .Method("ResetTransformWithDelay", &ResetTransform::ResetTransformWithDelay);
}

void ResetTransform::ResetTransformFunc() {
    Log::Info("ResetTransformFunc");
    SceneNode& node = Node();
    node.SetLocalPosition({0, 0, 0});
    // The quaternion is written w first, so this is the identity rotation.
    node.SetLocalRotation({1, 0, 0, 0});
    node.SetLocalScale({1, 1, 1});
}

void ResetTransform::ResetTransformWithDelay(float delaySeconds) {
    // Returns at once; the reset happens later in the started task.
    StartTask(ResetAfterDelay(delaySeconds));
}

Task ResetTransform::ResetAfterDelay(float delaySeconds) {
    co_await WaitSeconds{delaySeconds};
    ResetTransformFunc();
}

}  // namespace tumble
