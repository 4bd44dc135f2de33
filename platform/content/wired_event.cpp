#include "platform/content/wired_event.h"

#include <fmt/format.h>

#include "platform/log/log.h"
#include "platform/scene/scene_node.h"

namespace tumble::detail {

void InvokeWiredCall(const WiredCall& call, const Json* dynamicArgument) {
    Object* target = call.target.get();
    if (!target || !call.resolved) return;  // the target is gone: like an unset slot, nothing to call
    const MethodInfo& method = *call.resolved;
    if (!method.takesArgument) {
        method.call(*target, nullptr);
    } else if (!call.argument.is_null()) {
        method.call(*target, &call.argument);
    } else {
        method.call(*target, dynamicArgument);
    }
}

std::string ResolveWiredCall(WiredCall& call, bool eventHasArgument) {
    Object* target = call.target.get();
    if (!target) return "a wired call needs a target";
    const MethodInfo* method = target->GetType().FindMethod(call.method);
    if (!method) {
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
        std::string error = method->checkArgument(call.argument);
        if (!error.empty())
            return fmt::format("bad argument for '{}' ({}): {}", call.method, method->argumentType, error);
    } else if (method->takesArgument && !eventHasArgument) {
        return fmt::format("the method '{}' needs an argument ({})", call.method, method->argumentType);
    }
    call.resolved = method;
    return {};
}

}  // namespace tumble::detail
