/*
 * Keeps one list of life-cycle calls that tests compare to check hook order. Each Probe hook
 * passes through a single function that appends its entry and then runs the optional action. The
 * list is cleared with the rest of the class-level state, so entries do not leak from one case to
 * the next.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/static_state.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_node.h"

namespace tumble::testing {

// The calls seen by Probe components, as "label.Hook", in order.
inline std::vector<std::string>& Calls() {
    // Built on first use, so it is ready even during static initialisation.
    static std::vector<std::string> calls;
    return calls;
}
inline void ClearCalls() {
    Calls().clear();
}
[[maybe_unused]] inline const bool callsResetRegistered = ::tumble::detail::RegisterStaticReset(&ClearCalls);

// A component that records every life-cycle hook under its label, and can run an action inside one.
class Probe : public Component {
public:
    Probe() = default;
    explicit Probe(std::string name) : label(std::move(name)) {}

    std::string label = "probe";
    // An empty function means the hook is only recorded.
    std::function<void(Probe&)> onCreate, onEnable, onStart, onFrame, onAfterFrame, onDisable, onDestroyed,
        onPhysicsStep;

protected:
    void OnCreate() override { Record("OnCreate", onCreate); }
    void OnEnable() override { Record("OnEnable", onEnable); }
    void OnStart() override { Record("OnStart", onStart); }
    void OnPhysicsStep() override { Record("OnPhysicsStep", onPhysicsStep); }
    void OnFrame() override { Record("OnFrame", onFrame); }
    void OnAfterFrame() override { Record("OnAfterFrame", onAfterFrame); }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroyed() override { Record("OnDestroyed", onDestroyed); }

private:
    void Record(const char* hook, const std::function<void(Probe&)>& action) {
        // Recorded before the action runs, so hooks that the action triggers are listed after this
        // one.
        Calls().push_back(label + "." + hook);
        if (action) action(*this);
    }
};

}  // namespace tumble::testing
