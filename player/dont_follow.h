#pragma once

#include "platform/scene/component.h"

namespace tumble {

// Keeps its node's world x and/or y where they were at its creation, whatever its parent does; the other
// coordinates follow the parent as usual.
class DontFollow : public Component {
public:
    bool dontFollowX = false;
    bool dontFollowY = false;
    float xLocalPos = 0;  // the world x at creation (the name is the content's)
    float yLocalPos = 0;  // the world y at creation

protected:
    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace tumble
