#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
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
    std::shared_ptr<const void>
        fixedValue;  // the argument as the method's parameter type, read when resolved
};

namespace detail {
// Calls the resolved method with the fixed argument or else with the event's own (`eventValue`, of the
// method's parameter type, checked when resolved); a call whose target is gone does nothing.
void InvokeWiredCall(const WiredCall& call, const void* eventValue);
// Resolves the method of a wired call once its target is known; a node target picks its first component
// that has the method. `eventArgument` is the type the event passes (null: none); a method that receives it
// must take exactly that type. Returns an error text or "".
std::string ResolveWiredCall(WiredCall& call, const std::type_info* eventArgument);
}  // namespace detail

// An editor-wired event: the calls set in content, then listeners added at run time, in that order.
// Args is empty or one argument, which wired calls without a fixed argument receive.
//
// A raise holds both lists as they were when it began (see Event), so a call may change them or destroy the
// event's owner: the raise then goes on over what it holds and never reads the freed event.
template <typename... Args>
class WiredEvent {
    static_assert(sizeof...(Args) <= 1, "wired events carry at most one argument");

public:
    // The wired calls, in order.
    const WiredCall* begin() const { return calls_.begin(); }
    const WiredCall* end() const { return calls_.end(); }
    size_t PersistentCount() const { return calls_.Size(); }
    void SetCalls(std::vector<WiredCall> calls) { MutableCalls() = std::move(calls); }
    void AddCall(WiredCall call) { MutableCalls().push_back(std::move(call)); }
    std::vector<WiredCall>& MutableCalls() {
        return calls_.Mutable([](const WiredCall&) { return false; });
    }

    void AddListener(Delegate<void(Args...)> listener) { listeners_.Add(std::move(listener)); }
    void RemoveListener(const Delegate<void(Args...)>& listener) { listeners_.Remove(listener); }
    void RemoveAllListeners() { listeners_.Clear(); }
    bool Empty() const { return calls_.Empty() && listeners_.Empty(); }

    void Invoke(Args... args) const {
        auto calls = calls_.Take();
        auto listeners = listeners_.Hold();
        for (const WiredCall& call : calls)
            detail::InvokeWiredCall(call, EventValue(args...));
        Event<Args...>::Raise(listeners, args...);
    }

    // The type wired calls receive (null: the event passes nothing).
    static const std::type_info* ArgumentType() {
        if constexpr (sizeof...(Args) == 1) {
            return &typeid(std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>);
        } else {
            return nullptr;
        }
    }

private:
    static const void* EventValue() { return nullptr; }
    template <typename A>
    static const void* EventValue(const A& value) {
        return std::addressof(value);
    }

    detail::SharedList<WiredCall> calls_;
    Event<Args...> listeners_;
};

template <typename... Args>
struct HasCustomCodec<WiredEvent<Args...>> : std::true_type {};

// Content form: [ {"target": "#id" | {"ref": ..}, "method": "Name", "argument": value}, ... ].
template <typename... Args>
struct FieldCodec<WiredEvent<Args...>> {
    static void Read(const Json& j, WiredEvent<Args...>& out, LoadContext& c) {
        if (!j.is_array()) c.Fail("expected an array of wired calls, found " + detail::JsonKind(j));
        std::vector<WiredCall>& calls = out.MutableCalls();
        calls.clear();
        calls.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope s(c, i);
            const Json& e = j[i];
            WiredCall& call = calls[i];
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
            WiredEvent<Args...>* event = &out;
            c.DeferCheck([event, i, &c] {
                std::string error =
                    detail::ResolveWiredCall(event->MutableCalls()[i], WiredEvent<Args...>::ArgumentType());
                if (!error.empty()) c.Fail(error);
            });
        }
    }
    static Json Write(const WiredEvent<Args...>&) { return Json::array(); }
    static void Copy(const WiredEvent<Args...>& s, WiredEvent<Args...>& d, CloneContext& c) {
        std::vector<WiredCall> calls(s.begin(), s.end());
        for (size_t i = 0; i < calls.size(); ++i)
            FieldCodec<Ref<Object>>::Copy(s.begin()[i].target, calls[i].target, c);
        d.SetCalls(std::move(calls));
    }
};

}  // namespace tumble
