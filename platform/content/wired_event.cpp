/*
 * Binds the calls wired in content to real methods and runs them when their event is raised.
 * Resolving finds the method by name, settles its argument and stores both in the call. Invoking
 * relies on that work and checks no types itself; a call not yet resolved does nothing.
 */
#include "platform/content/wired_event.h"

#include <fmt/format.h>

#include "platform/content/content_error.h"
#include "platform/log/log.h"
#include "platform/scene/scene_node.h"

namespace tumble::detail {

void InvokeWiredCall(const WiredCall& call, const void* eventValue) {
    Object* target = call.target.get();
    if (!target || !call.resolved) return;  // the target is gone: like an unset slot, nothing to call
    const MethodInfo& method = *call.resolved;
    if (!method.takesArgument) {
        method.call(*target, nullptr);
    } else {
        // The value travels as an untyped address, so a mismatch must be caught on resolving; here
        // nothing could notice it.
        method.callWith(*target, call.fixedValue ? call.fixedValue.get() : eventValue);
    }
}

std::string ResolveWiredCall(WiredCall& call, const std::type_info* eventArgument) {
    Object* target = call.target.get();
    if (!target) return "a wired call needs a target";
    const MethodInfo* method = target->GetType().FindMethod(call.method);
    if (!method) {
        // The node's own type was searched first, so its method hides a component's of the same
        // name. The target moves to the component found, since the method is later called on the
        // target.
        if (auto* node = dynamic_cast<SceneNode*>(target)) {
            for (size_t i = 0; i < node->ComponentCount() && !method; ++i) {
                Component* c = node->ComponentAt(i);
                if ((method = c->GetType().FindMethod(call.method))) call.target.Reset(c);
            }
        }
    }
    if (!method) return fmt::format("'{}' has no method '{}'", target->ToString(), call.method);
    if (!call.argument.is_null()) {
        if (!method->takesArgument) return fmt::format("the method '{}' takes no argument", call.method);
        try {
            call.fixedValue = method->readArgument(call.argument);
        } catch (const ContentError& e) {
            return fmt::format("bad argument for '{}' ({}): {}", call.method, method->argumentType,
                               e.Message());
        }
    } else if (method->takesArgument && !eventArgument) {
        return fmt::format("the method '{}' needs an argument ({})", call.method, method->argumentType);
    } else if (method->takesArgument && std::type_index(*eventArgument) != method->argumentTypeId) {
        return fmt::format("the method '{}' takes {}, but the event passes {}", call.method,
                           method->argumentType, TypeRegistry::Of(*eventArgument).name);
    }
    // Set last, so a call that fails its first resolving stays inert.
    call.resolved = method;
    return {};
}

}  // namespace tumble::detail
