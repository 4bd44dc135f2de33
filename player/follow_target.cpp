/*
 * Copies position one axis at a time, once the frame's updates have run, so the target has
 * normally moved already.
 */
#include "player/follow_target.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(FollowTarget) {
    t.Base<Component>()
        .Field("target", &FollowTarget::target)
        .Field("followX", &FollowTarget::followX)
        .Field("followY", &FollowTarget::followY);
}

void FollowTarget::OnAfterFrame() {
    Component::OnAfterFrame();
    const SceneNode* followed = target.get();
    // The reference can be empty, and the node then stays where it is.
    if (!followed) return;
    SceneNode& node = Node();
    if (followX) {
        Vector3 position = node.Position();
        position.x = followed->Position().x;
        node.SetPosition(position);
    }
    if (followY) {
        // Read afresh so that the x written above is kept.
        Vector3 position = node.Position();
        position.y = followed->Position().y;
        node.SetPosition(position);
    }
}

}  // namespace tumble
