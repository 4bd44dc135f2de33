/*
 * Forwards each life-cycle hook of the component to the matching wired action. Every hook calls
 * the base class first, so the wired calls run after the base's own work for that moment.
 */
#include "foundation/action_mono_life.h"

#include "platform/content/registration.h"

namespace tumble {

// Content finds the actions by these strings, so renaming one detaches the calls wired to it.
TUMBLE_REGISTER(ActionMonoLife) {
    t.Base<Component>()
        .Field("AwakeAction", &ActionMonoLife::AwakeAction)
        .Field("OnEnableAction", &ActionMonoLife::OnEnableAction)
        .Field("StartAction", &ActionMonoLife::StartAction)
        .Field("OnDisableAction", &ActionMonoLife::OnDisableAction)
        .Field("OnDestroyAction", &ActionMonoLife::OnDestroyAction);
}

namespace {
void InvokeIfSet(const WiredEvent<>& action) {
    // A moment with nothing wired to it costs only this test.
    if (!action.Empty()) action.Invoke();
}
}  // namespace

void ActionMonoLife::OnCreate() {
    Component::OnCreate();
    InvokeIfSet(AwakeAction);
}

void ActionMonoLife::OnEnable() {
    Component::OnEnable();
    InvokeIfSet(OnEnableAction);
}

void ActionMonoLife::OnStart() {
    Component::OnStart();
    InvokeIfSet(StartAction);
}

void ActionMonoLife::OnDisable() {
    Component::OnDisable();
    InvokeIfSet(OnDisableAction);
}

void ActionMonoLife::OnDestroyed() {
    Component::OnDestroyed();
    InvokeIfSet(OnDestroyAction);
}

}  // namespace tumble
