/*
 * Turns changes of node activity, and destruction, into component hook calls. Refresh settles
 * activeInHierarchy_ for whole subtrees, then hands the components of the changed nodes to Update,
 * which compares the wanted state with created_ and live_ and calls just the hooks that are due.
 * The DestroyNow overloads run the closing hooks and then take the object out of its owner. State
 * flags are written before the matching hook runs, so a hook that re-enters these methods sees the
 * new state and does not repeat the step.
 */
#include "platform/engine/lifecycle.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "platform/core/scratch.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_node.h"

namespace tumble::detail {

// One flipped node, with the value it flipped to. The Ref reads as null once a hook has destroyed
// the node, and the stored value lets Refresh notice that the node has flipped again.
struct Lifecycle::Change {
    Ref<SceneNode> node;
    bool active;
};

void Lifecycle::Refresh(std::span<SceneNode* const> roots) {
    // Kept lists: activating and deactivating nodes every frame (weapons, pooled projectiles) allocates
    // nothing, also when a hook activates other nodes from inside this call.
    ScratchList<Change> changeList;
    std::vector<Change>& changes = *changeList;
    ScratchList<Ref<Component>> componentList;
    std::vector<Ref<Component>>& components = *componentList;
    for (SceneNode* root : roots) {
        if (!root) continue;
        // A root without a parent counts as under an active parent as long as it is in a scene.
        bool parentActive = root->parent_ ? root->parent_->activeInHierarchy_ : root->scene_ != nullptr;
        CollectChanges(*root, parentActive, changes);
    }
    Engine* engine = Engine::TryCurrent();
    for (const Change& change : changes) {
        SceneNode* node = change.node.get();
        // A hook may have destroyed the node or flipped it back meanwhile; that call ran its own hooks.
        if (!node || node->activeInHierarchy_ != change.active) continue;
        // Hooks may add or remove components, which would invalidate a walk over components_
        // itself, so the walk uses a copy made of Refs.
        components.clear();
        for (const auto& c : node->components_)
            components.emplace_back(c.get());
        for (const Ref<Component>& ref : components) {
            if (Component* c = ref.get()) Update(*c);
            // The Ref is read again because Update may have destroyed the component. Tasks stop
            // here when the node goes inactive; clearing enabled_ and calling Update alone leaves
            // them running.
            if (Component* c = ref.get(); c && !change.active && engine) engine->Tasks().StopOwnedBy(*c);
        }
    }
}

void Lifecycle::CollectChanges(SceneNode& node, bool parentActive, std::vector<Change>& changes) {
    bool active = parentActive && node.activeSelf_ && node.scene_ != nullptr && !node.destroying_;
    if (active == node.activeInHierarchy_) return;  // then nothing below changes either
    node.activeInHierarchy_ = active;
    // A parent is recorded before its children, which makes the hooks run parent first. If A turns
    // on with children B (activeSelf_ true) and C (false), the list becomes A, B; C was inactive
    // and stays so.
    changes.push_back({Ref<SceneNode>(&node), active});
    for (const auto& child : node.children_)
        CollectChanges(*child, active, changes);
}

void Lifecycle::Update(Component& component) {
    if (component.destroying_) return;
    Engine& engine = Engine::Current();
    Ref<Component> alive(&component);
    SceneNode& node = *component.node_;
    if (node.activeInHierarchy_ && !component.created_) {
        component.created_ = true;
        Call(component, "OnCreate", [&] { component.OnCreate(); });
        // OnCreate may have destroyed the component, and then neither it nor its flags may be
        // touched.
        if (!alive || component.destroying_) return;
    }
    // Computed after OnCreate, so a hook that disables its component or deactivates the node gets
    // no OnEnable.
    bool want = node.activeInHierarchy_ && component.enabled_ && !component.destroying_;
    if (want && !component.live_) {
        component.live_ = true;
        engine.GoLive(component);
        // Being disabled and enabled again before the start has run must not queue the component
        // twice.
        if (!component.started_ && !component.pendingStart_) {
            component.pendingStart_ = true;
            engine.pendingStart_.emplace_back(&component);
        }
        Call(component, "OnEnable", [&] { component.OnEnable(); });
    } else if (!want && component.live_) {
        component.live_ = false;
        engine.LeaveLive(component);
        Call(component, "OnDisable", [&] { component.OnDisable(); });
    }
}

void Lifecycle::DestroyNow(Component& component) {
    if (component.destroying_) return;
    Engine& engine = Engine::Current();
    component.destroying_ = true;
    if (component.live_) {
        component.live_ = false;
        engine.LeaveLive(component);
        Call(component, "OnDisable", [&] { component.OnDisable(); });
    }
    engine.Tasks().StopOwnedBy(component);
    if (component.created_) Call(component, "OnDestroyed", [&] { component.OnDestroyed(); });
    component.DropSubscriptions();
    SceneNode& node = *component.node_;
    auto it = std::find_if(node.components_.begin(), node.components_.end(),
                           [&](const auto& c) { return c.get() == &component; });
    // The position is looked up after the hooks, since they may have changed components_.
    if (it != node.components_.end()) {
        // Ownership moves out before the erase, so the destructor runs when the list no longer
        // holds the component. The reference passed in dangles after this block.
        std::unique_ptr<Component> owned = std::move(*it);
        node.components_.erase(it);
    }
}

void Lifecycle::DestroyNow(SceneNode& root) {
    if (root.destroying_) return;
    Engine& engine = Engine::Current();
    std::vector<Ref<SceneNode>> nodes;
    auto collect = [&](auto& self, SceneNode& node) -> void {
        // The whole subtree is marked before any hook runs: a nested DestroyNow on one of these
        // nodes returns at once, and CollectChanges treats them as inactive.
        node.destroying_ = true;
        nodes.emplace_back(&node);
        for (const auto& child : node.children_)
            self(self, *child);
    };
    collect(collect, root);

    auto forEachComponent = [&](auto&& visit) {
        for (size_t n = 0; n < nodes.size(); ++n) {
            SceneNode* node = nodes[n].get();
            if (!node) continue;
            // Indexes and a fresh size each round keep the walk valid when a hook appends a
            // component.
            for (size_t i = 0; i < node->components_.size(); ++i)
                visit(*node->components_[i]);
        }
    };
    forEachComponent([&](Component& c) {
        if (c.destroying_) return;
        c.destroying_ = true;
        if (c.live_) {
            c.live_ = false;
            engine.LeaveLive(c);
            Call(c, "OnDisable", [&] { c.OnDisable(); });
        }
        engine.Tasks().StopOwnedBy(c);
    });
    // A separate pass, so OnDisable has run across the subtree before the first OnDestroyed.
    forEachComponent([&](Component& c) {
        if (c.created_) {
            c.created_ = false;  // once only, even if a hook adds to this teardown
            Call(c, "OnDestroyed", [&] { c.OnDestroyed(); });
        }
    });
    forEachComponent([](Component& c) { c.DropSubscriptions(); });
    for (const Ref<SceneNode>& ref : nodes)
        if (SceneNode* node = ref.get()) node->activeInHierarchy_ = false;
    if (SceneNode* node = nodes.front().get()) {
        std::unique_ptr<SceneNode> owned = node->DetachFromOwner();
    }
}

void Lifecycle::LogFailure(const Ref<Component>& component, const char* hook, const char* what) {
    // A hook can destroy its own component and then throw, which leaves the Ref empty here.
    std::string who = component ? component->ToString() : std::string("a destroyed component");
    Log::Error(fmt::format("{} of {} failed: {}", hook, who, what), component.get());
}

namespace {

// The function a virtual call of `hook` on `object` reaches, read from its vtable as the Itanium C++ ABI lays
// it out (g++ and clang alike): a pointer to a virtual member function holds the slot's byte offset, marked
// virtual by the low bit of the pointer word (x86) or of the adjustment word (ARM). Null elsewhere.
const void* HookTarget(const Component& object, void (Component::*hook)()) {
#if defined(__GNUC__) && \
    (defined(__x86_64__) || defined(__i386__) || defined(__aarch64__) || defined(__arm__))
    struct Representation {
        uintptr_t ptr;
        ptrdiff_t adj;
    };
    // Stops the build if member pointers are not the two words read below.
    static_assert(sizeof(hook) == sizeof(Representation));
    Representation pmf;
    std::memcpy(&pmf, &hook, sizeof pmf);
#if defined(__aarch64__) || defined(__arm__)
    if ((pmf.adj & 1) == 0) return nullptr;
    const uintptr_t offset = pmf.ptr;
    // ARM keeps the flag in the low bit of the adjustment, which is therefore stored doubled; the
    // offset word is used as it is.
    const ptrdiff_t adjust = pmf.adj >> 1;
#else
    if ((pmf.ptr & 1) == 0) return nullptr;
    // Removes the flag bit: with 8-byte slots the third slot has offset 16 and is stored as 17.
    const uintptr_t offset = pmf.ptr - 1;
    const ptrdiff_t adjust = pmf.adj;
#endif
    const char* self = reinterpret_cast<const char*>(&object) + adjust;
    const char* vtable;
    // The first word of a polymorphic object is its vtable pointer.
    std::memcpy(&vtable, self, sizeof vtable);
    const void* target;
    std::memcpy(&target, vtable + offset, sizeof target);
    return target;
#else
    (void)object;
    (void)hook;
    return nullptr;
#endif
}

}  // namespace

bool Lifecycle::Overrides(const Component& component, FrameHook hook) {
    void (Component::*member)() = nullptr;
    switch (hook) {
        case FrameHook::PhysicsStep:
            member = &Component::OnPhysicsStep;
            break;
        case FrameHook::Frame:
            member = &Component::OnFrame;
            break;
        case FrameHook::AfterFrame:
            member = &Component::OnAfterFrame;
            break;
    }
    // Serves as the reference: a class that does not override the hook reaches the same function
    // as this plain object.
    static const Component plain;
    const void* target = HookTarget(component, member);
    // An unreadable slot counts as overridden, so the hook is called needlessly rather than
    // missed.
    return !target || target != HookTarget(plain, member);
}

}  // namespace tumble::detail
