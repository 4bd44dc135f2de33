#pragma once

#include <exception>
#include <span>
#include <vector>

#include "platform/core/ref.h"

namespace tumble {

class Component;
class SceneNode;

namespace detail {

enum class FrameHook { PhysicsStep, Frame, AfterFrame };

// The one place that runs life-cycle hooks and keeps activity flags true. Everything that activates,
// deactivates, attaches or destroys goes through here, so the hook order is decided once.
class Lifecycle {
public:
    // Recomputes "active in hierarchy" below each root (flags for all roots first, so every node is
    // visible to lookups before any hook runs), then runs the hooks the changes call for, depth-first.
    static void Refresh(std::span<SceneNode* const> roots);
    static void Refresh(SceneNode& root) {
        SceneNode* const roots[] = {&root};
        Refresh(roots);
    }

    // Brings one component in line with its node and its enabled flag: OnCreate, OnEnable or OnDisable.
    static void Update(Component& component);

    // Tears down at once: OnDisable of every live component, then OnDestroyed of every created one, then
    // drops every component's subscriptions, then frees. Destroying something already being torn down does
    // nothing.
    static void DestroyNow(SceneNode& node);
    static void DestroyNow(Component& component);

    // Whether the component's class (or a base below Component) overrides the hook, so that a frame pass
    // may skip the others. Read from the vtable where the C++ ABI is known (g++ and clang); true elsewhere.
    static bool Overrides(const Component& component, FrameHook hook);

    // Runs a hook, logging a failure instead of letting it escape into the engine.
    template <typename F>
    static void Call(Component& component, const char* hook, F&& f);

private:
    struct Change;
    static void CollectChanges(SceneNode& node, bool parentActive, std::vector<Change>& changes);
    static void LogFailure(const Ref<Component>& component, const char* hook, const char* what);
};

template <typename F>
void Lifecycle::Call(Component& component, const char* hook, F&& f) {
    Ref<Component> alive(&component);  // the hook may destroy its own component
    try {
        f();
    } catch (const std::exception& e) {
        LogFailure(alive, hook, e.what());
    }
}

}  // namespace detail
}  // namespace tumble
