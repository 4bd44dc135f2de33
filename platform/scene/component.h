#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/assert.h"
#include "platform/core/object.h"
#include "platform/core/subscription.h"

namespace tumble {

class SceneNode;
class Engine;
class Task;
class Collision2D;
class Collider2D;
class Collision;
class Collider;
namespace detail {
struct TaskState;
class Lifecycle;
class ContactHooks;
}  // namespace detail

// Behaviour attached to one scene node. The engine calls the hooks below; overrides call the base first.
//
// Life cycle, in order:
//   OnCreate      once, the first time the node is active in the hierarchy (inside AddComponent, Instantiate
//                 or the scene load when the node is active), whether or not the component is enabled;
//   OnEnable      each time the component becomes enabled on a node active in the hierarchy; within one
//                 AddComponent / Instantiate / activation, OnCreate then OnEnable run per component before
//                 the next component's, in attach order, nodes depth-first;
//   OnStart       once, before the component's first OnPhysicsStep / OnFrame / OnAfterFrame and before the
//                 pointer events of the frame, never inside the activation that enabled it (also for
//                 components made during a frame);
//   OnPhysicsStep every fixed step, before the physics worlds step;
//   OnFrame       every frame; OnAfterFrame after every OnFrame, task resume and animation of the frame;
//   OnDisable     each time it stops being enabled-and-active, also before destruction;
//   OnDestroyed   when destroyed, after OnDisable (only if OnCreate ran); then its subscriptions are dropped.
// Nothing is called on a component once it is destroyed.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneNode& Node() const {
        TUMBLE_ASSERT(node_, "a component used without its node");
        return *node_;
    }
    std::string_view Name() const override;
    void SetName(std::string name) override;
    std::string ToString() const override;  // "node name (ClassName)"

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return live_; }
    // Destroy was called (it takes effect at the end of the frame) or the teardown is under way.
    bool IsBeingDestroyed() const { return destroyQueued_ || destroying_; }
    bool CompareTag(std::string_view tag) const;

    // Lookups on the node (see SceneNode).
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    // Frame-spanning tasks owned by this component: they stop when it is destroyed or its node leaves the
    // active hierarchy. Starting runs the task's body up to its first wait.
    void StartTask(Task task);
    void StopAllTasks();

    // Event subscriptions owned by this component: the handler stays in the event until Unsubscribe or the
    // component's teardown (after OnDestroyed), whichever comes first; an event that dies first simply lets
    // go. A handler without a target Object of its own (a lambda) counts as bound to this component, so no
    // raise calls it once the component is gone, not even one that began before.
    template <typename... Args>
    void Subscribe(Event<Args...>& event, typename Event<Args...>::Handler handler);
    // Takes the handler's last occurrence out of the event (as Event::Remove does) and forgets the
    // subscription that added it; returns whether one was removed.
    template <typename... Args>
    bool Unsubscribe(Event<Args...>& event, const typename Event<Args...>::Handler& handler);

    // Delayed calls of a registered method by name, in scaled time. A pending call survives deactivation
    // and is dropped when the component is destroyed. An unknown name is logged and ignored.
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelInvoke();                         // every pending call of this component
    void CancelInvoke(std::string_view method);  // the pending calls of one method
    bool IsInvoking(std::string_view method) const;

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroyed() {}

    // Contact hooks, delivered after a physics step.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

private:
    void DropSubscriptions();  // at teardown
    void ForgetDeadSubscriptions();

    friend class SceneNode;
    friend class Engine;
    friend class detail::Lifecycle;
    friend class detail::ContactHooks;
    friend class ContentLoader;
    friend class Cloner;

    SceneNode* node_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;  // OnCreate ran
    bool live_ = false;     // OnEnable ran and OnDisable has not since
    bool started_ = false;  // OnStart ran
    bool pendingStart_ = false;
    bool destroying_ = false;  // being torn down: no more hooks but the teardown's own
    bool destroyQueued_ = false;
    int32_t liveIndex_ = -1;  // slot in the engine's list of live components
    std::vector<Subscription> subscriptions_;
};

template <typename... Args>
void Component::Subscribe(Event<Args...>& event, typename Event<Args...>::Handler handler) {
    ForgetDeadSubscriptions();
    subscriptions_.emplace_back(event, handler.OwnedBy(*this));
}

template <typename... Args>
bool Component::Unsubscribe(Event<Args...>& event, const typename Event<Args...>::Handler& handler) {
    Delegate<void(Args...)> owned = handler.OwnedBy(*this);
    for (size_t i = subscriptions_.size(); i-- > 0;) {
        if (subscriptions_[i].Is(event, owned)) {
            subscriptions_.erase(subscriptions_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    return event.Remove(owned);
}

}  // namespace tumble

// The lookups above are defined with the node. Including it here means every caller sees their definitions:
// an optimised build that inlines them elsewhere emits no symbol for a file that saw only the declarations.
#include "platform/scene/scene_node.h"  // IWYU pragma: export
