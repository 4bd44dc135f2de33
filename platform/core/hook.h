#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/core/event.h"

namespace tumble {

template <typename Signature>
class Hook;

// A multicast call that answers a value: every handler present when the call began runs in order with the
// same arguments, and the answer is the result of the last one that ran; none (no handler, or every target
// dead) gives no answer, so the caller keeps its own value. It shares Event's rules: a handler may be
// present twice, Remove takes the last occurrence, handlers whose target Object died are skipped, and a
// call holds its list, so a handler may destroy the hook's owner.
template <typename R, typename... Args>
class Hook<R(Args...)> {
public:
    using Handler = Delegate<R(Args...)>;

    void Add(Handler handler) { Mutable().push_back(std::move(handler)); }
    bool Remove(const Handler& handler) {
        if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end()) return false;
        auto& list = Mutable();
        auto it = std::find(list.rbegin(), list.rend(), handler);
        if (it != list.rend()) list.erase(std::next(it).base());
        return true;
    }
    bool Empty() const { return handlers_.Empty(); }
    size_t Count() const { return handlers_.Size(); }
    void Clear() { handlers_.Reset(); }

    std::optional<R> Invoke(Args... args) const {
        std::optional<R> answer;
        if (handlers_.Empty()) return answer;
        const auto hold = handlers_.Take();
        for (const Handler& handler : hold) {
            if (handler.TargetAlive()) {
                answer = handler(args...);
            } else {
                handler.ReportSkipped();
                hold.MarkSawDead();
            }
        }
        return answer;
    }
    // The answer, or `fallback` when no handler answered.
    R InvokeOr(R fallback, Args... args) const {
        std::optional<R> answer = Invoke(args...);
        return answer ? std::move(*answer) : std::move(fallback);
    }

private:
    std::vector<Handler>& Mutable() {
        return handlers_.Mutable([](const Handler& h) { return !h.TargetAlive(); });
    }

    detail::SharedList<Handler> handlers_;
};

}  // namespace tumble
