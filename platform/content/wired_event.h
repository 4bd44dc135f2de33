#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "platform/content/field_codec.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/type_info.h"
#include "platform/scene/scene_node.h"

namespace tumble {

// One call wired in content: a method, by name, of a target object, with an optional fixed argument.
struct WiredCall {
    Ref<Object> target;
    std::string method;
    Json argument;  // null: none (the event's own argument, if any, is passed instead)
    const MethodInfo* resolved = nullptr;
};

namespace detail {
void InvokeWiredCall(const WiredCall& call, const Json* dynamicArgument);
// Resolves the method of a wired call once its target is known; a node target picks its first component
// that has the method. Returns an error text or "".
std::string ResolveWiredCall(WiredCall& call, bool eventHasArgument);
}  // namespace detail

// An editor-wired event: the calls set in content, then listeners added at run time, in that order.
// Args is empty or one argument, which wired calls without a fixed argument receive.
template <typename... Args>
class WiredEvent {
    static_assert(sizeof...(Args) <= 1, "wired events carry at most one argument");

public:
    std::vector<WiredCall> calls;

    void AddListener(Delegate<void(Args...)> listener) { listeners_.Add(std::move(listener)); }
    void RemoveListener(const Delegate<void(Args...)>& listener) { listeners_.Remove(listener); }
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t PersistentCount() const { return calls.size(); }
    bool Empty() const { return calls.empty() && listeners_.Empty(); }

    void Invoke(Args... args) const {
        // A wired call may change the list it belongs to; walk a copy of the targets as they are now.
        std::vector<WiredCall> snapshot = calls;
        for (const WiredCall& call : snapshot) {
            if constexpr (sizeof...(Args) == 1) {
                Json dynamic = (FieldCodec<std::remove_cvref_t<Args>>::Write(args), ...);
                detail::InvokeWiredCall(call, &dynamic);
            } else {
                detail::InvokeWiredCall(call, nullptr);
            }
        }
        listeners_.Invoke(args...);
    }

private:
    Event<Args...> listeners_;
};

template <typename... Args>
struct HasCustomCodec<WiredEvent<Args...>> : std::true_type {};

// Content form: [ {"target": "#id" | {"ref": ..}, "method": "Name", "argument": value}, ... ].
template <typename... Args>
struct FieldCodec<WiredEvent<Args...>> {
    static void Read(const Json& j, WiredEvent<Args...>& out, LoadContext& c) {
        if (!j.is_array()) c.Fail("expected an array of wired calls, found " + detail::JsonKind(j));
        out.calls.clear();
        out.calls.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope s(c, i);
            const Json& e = j[i];
            WiredCall& call = out.calls[i];
            if (!e.is_object() || !e.contains("target") || !e.contains("method") || !e["method"].is_string())
                c.Fail("expected {\"target\": reference, \"method\": \"Name\"}");
            for (auto it = e.begin(); it != e.end(); ++it)
                if (it.key() != "target" && it.key() != "method" && it.key() != "argument") {
                    LoadContext::Scope k(c, it.key());
                    c.Fail("unknown member of a wired call");
                }
            call.method = e["method"].get<std::string>();
            if (e.contains("argument")) call.argument = e["argument"];
            {
                LoadContext::Scope t(c, "target");
                FieldCodec<Ref<Object>>::Read(e["target"], call.target, c);
            }
            WiredCall* slot = &call;
            c.DeferCheck([slot, &c] {
                std::string error = detail::ResolveWiredCall(*slot, sizeof...(Args) == 1);
                if (!error.empty()) c.Fail(error);
            });
        }
    }
    static Json Write(const WiredEvent<Args...>&) { return Json::array(); }
    static void Copy(const WiredEvent<Args...>& s, WiredEvent<Args...>& d, CloneContext& c) {
        d.calls.clear();
        d.calls.resize(s.calls.size());
        for (size_t i = 0; i < s.calls.size(); ++i) {
            d.calls[i] = s.calls[i];
            FieldCodec<Ref<Object>>::Copy(s.calls[i].target, d.calls[i].target, c);
        }
    }
};

}  // namespace tumble
