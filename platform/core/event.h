#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/delegate.h"

namespace tumble {

// Ordered multicast list. Invoke calls the handlers present when the raise began, in order, even if a
// handler adds or removes handlers meanwhile; an exception from a handler ends the raise and propagates.
// The list is shared copy-on-write with running raises, so raising allocates nothing while it is unchanged.
template <typename... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    Event() = default;
    // Copies take the handler list as it is now (used to hand one event's handlers to another).
    Event(const Event& other) : handlers_(other.handlers_) {}
    Event& operator=(const Event& other) {
        handlers_ = other.handlers_;
        return *this;
    }

    void Add(Handler handler) { Mutable().push_back(std::move(handler)); }  // a handler may be present twice

    // Removes the last occurrence, if any; returns whether one was removed.
    bool Remove(const Handler& handler) {
        if (!handlers_) return false;
        auto& list = *handlers_;
        auto it = std::find(list.rbegin(), list.rend(), handler);
        if (it == list.rend()) return false;
        auto& mutableList = Mutable();
        mutableList.erase(mutableList.begin() + (std::distance(it, list.rend()) - 1));
        return true;
    }

    void Invoke(Args... args) const {
        if (!handlers_ || handlers_->empty()) return;
        // Holding the list keeps it alive and unchanged for this raise: changes made meanwhile copy it.
        std::shared_ptr<const List> snapshot = handlers_;
        for (const Handler& handler : *snapshot)
            handler(args...);
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

    void Clear() { handlers_.reset(); }
    bool Empty() const { return !handlers_ || handlers_->empty(); }
    size_t Count() const { return handlers_ ? handlers_->size() : 0; }
    bool Contains(const Handler& handler) const {
        return handlers_ && std::find(handlers_->begin(), handlers_->end(), handler) != handlers_->end();
    }

    Event& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }

private:
    using List = std::vector<Handler>;

    List& Mutable() {
        if (!handlers_) {
            handlers_ = std::make_shared<List>();
        } else if (handlers_.use_count() > 1) {
            handlers_ = std::make_shared<List>(*handlers_);  // a raise or a copy still holds the old list
        }
        return *handlers_;
    }

    std::shared_ptr<List> handlers_;
};

}  // namespace tumble
