/*
 * Connects a component to its node and to the engine. Naming goes to the node when there is one, a
 * change of the enabled flag goes to the life cycle, and tasks and delayed calls go to the engine
 * with this component as their owner. Event subscriptions are kept here and dropped at teardown. A
 * task started on an inactive node or a call to an unknown method is logged and ignored, not
 * thrown.
 */
#include "platform/scene/component.h"

#include <fmt/format.h>

#include "platform/core/type_info.h"
#include "platform/engine/engine.h"
#include "platform/engine/lifecycle.h"
#include "platform/log/log.h"
#include "platform/scene/scene_node.h"

namespace tumble {

Component::~Component() {
    DropSubscriptions();  // a component freed without the life cycle's teardown (the engine's end)
}

void Component::DropSubscriptions() {
    // Moved out first, so that anything a Drop sets off finds the member list empty and cannot
    // change the one being walked.
    std::vector<Subscription> subscriptions = std::move(subscriptions_);
    subscriptions_.clear();
    for (Subscription& s : subscriptions)
        s.Drop();
}

void Component::ForgetDeadSubscriptions() {
    // Amortised: a subscriber of many short-lived events keeps a list the size of the live ones.
    size_t n = subscriptions_.size();
    // Sweeps only when the size is a power of two from 16 up: 16 & 15 is 0, while 17 & 16 is 16
    // and returns.
    if (n < 16 || (n & (n - 1)) != 0) return;
    std::erase_if(subscriptions_, [](const Subscription& s) { return !s.EventAlive(); });
}

std::string_view Component::Name() const {
    return node_ ? node_->Name() : Object::Name();
}

// On a node this renames the node, and with it what Name() returns for every component attached
// there.
void Component::SetName(std::string name) {
    if (node_) {
        node_->SetName(std::move(name));
    } else {
        Object::SetName(std::move(name));
    }
}

std::string Component::ToString() const {
    return fmt::format("{} ({})", Name(), GetType().name);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive node only the flag is stored, as the component is not live there whatever its
    // value.
    if (node_ && node_->ActiveInHierarchy()) detail::Lifecycle::Update(*this);
}

bool Component::CompareTag(std::string_view tag) const {
    return node_->CompareTag(tag);
}

void Component::StartTask(Task task) {
    // Only the node's activity counts, not the enabled flag, so a disabled component can still
    // start tasks.
    if (!node_ || !node_->ActiveInHierarchy() || destroying_) {
        Log::Error(fmt::format("A task could not be started because {} is not active", ToString()), this);
        return;
    }
    Engine::Current().Tasks().Start(*this, std::move(task));
}

void Component::StopAllTasks() {
    Engine::Current().Tasks().StopOwnedBy(*this);
}

namespace {
// Resolves the name when the call is scheduled, so a wrong one is logged at once and not after the
// delay; null tells the caller to schedule nothing.
const MethodInfo* FindInvokable(const Component& self, std::string_view method) {
    const MethodInfo* info = self.GetType().FindMethod(method);
    if (!info || info->takesArgument) {
        Log::Error(
            fmt::format("Invoke: {} has no method '{}' that takes no argument", self.ToString(), method),
            &self);
        return nullptr;
    }
    return info;
}
}  // namespace

// Passes -1 where InvokeRepeating passes its interval, as this call does not repeat.
void Component::Invoke(std::string_view method, float delaySeconds) {
    if (const MethodInfo* info = FindInvokable(*this, method))
        Engine::Current().Invoke(*this, *info, delaySeconds, -1);
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    if (const MethodInfo* info = FindInvokable(*this, method))
        Engine::Current().Invoke(*this, *info, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke() {
    Engine::Current().CancelInvoke(*this, {});
}
void Component::CancelInvoke(std::string_view method) {
    Engine::Current().CancelInvoke(*this, method);
}
bool Component::IsInvoking(std::string_view method) const {
    return Engine::Current().IsInvoking(*this, method);
}

}  // namespace tumble
