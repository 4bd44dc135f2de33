#pragma once

#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class SceneNode;

// The level's hook from a switch to what it works: content wires a switch's events to these methods to
// open a door (deactivate it) or lay a bridge (activate it). The target is another node, so the activator
// keeps working when its target goes inactive.
class ObjectActivator : public Component {
public:
    Ref<SceneNode> target;

    void Activate() { SetTargetActive(true); }
    void Deactivate() { SetTargetActive(false); }
    void SetTargetActive(bool active);  // nothing without a target
};

}  // namespace tumble
