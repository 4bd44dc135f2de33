/*
 * Stores the node's world position at creation and writes the chosen coordinates back every frame.
 */
#include "player/dont_follow.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(DontFollow) {
    t.Base<Component>()
        .Field("dontFollowX", &DontFollow::dontFollowX)
        .Field("dontFollowY", &DontFollow::dontFollowY);
}

// Both coordinates are stored whatever the flags say, so a flag switched on later still pins the
// node to its place at creation.
void DontFollow::OnCreate() {
    Component::OnCreate();
    const Vector3 position = Node().Position();
    xLocalPos = position.x;
    yLocalPos = position.y;
}

void DontFollow::OnFrame() {
    Component::OnFrame();
    SceneNode& node = Node();
    if (dontFollowX) {
        Vector3 position = node.Position();
        position.x = xLocalPos;
        node.SetPosition(position);
    }
    if (dontFollowY) {
        Vector3 position = node.Position();
        position.y = yLocalPos;
        node.SetPosition(position);
    }
}

}  // namespace tumble
