#pragma once

#include "platform/content/wired_event.h"
#include "platform/scene/scene_node.h"  // the wired-call codec needs the complete node class

namespace tumble {

// Exposes the component's own life-cycle moments as editor-wired actions, so that level designers can
// hang calls on them without code. Each list runs, if it has calls, at the matching hook.
class ActionMonoLife : public Component {
public:
    WiredEvent<> AwakeAction;      // creation (OnCreate)
    WiredEvent<> OnEnableAction;   // each time it becomes enabled and active
    WiredEvent<> StartAction;      // before its first frame
    WiredEvent<> OnDisableAction;  // each time it stops being so, also before destruction
    WiredEvent<> OnDestroyAction;  // destruction

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroyed() override;
};

}  // namespace tumble
