#pragma once

#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class SceneNode;

// After every frame's updates, copies the target's world x and/or y onto its node; without a target it
// does nothing.
class FollowTarget : public Component {
public:
    Ref<SceneNode> target;
    bool followX = false;
    bool followY = false;

protected:
    void OnAfterFrame() override;
};

}  // namespace tumble
