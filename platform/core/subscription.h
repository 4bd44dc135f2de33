#pragma once

#include <memory>
#include <utility>

#include "platform/core/event.h"

namespace tumble {

// A handler added to an event by a subscriber that owns the subscription. Drop takes the handler out again
// if the event still lives (an event tells its subscriptions when it dies); destroying a Subscription
// leaves the handler where it is. Components hold theirs through Component::Subscribe.
class Subscription {
public:
    // Adds the handler to the event.
    template <typename... Args>
    Subscription(Event<Args...>& event, Delegate<void(Args...)> handler)
        : anchor_(event.Anchor()), handler_(std::make_unique<HandlerOf<Args...>>(std::move(handler))) {
        ++anchor_->refs;
        event.Add(static_cast<HandlerOf<Args...>&>(*handler_).handler);
    }
    Subscription(Subscription&& other) noexcept
        : anchor_(std::exchange(other.anchor_, nullptr)), handler_(std::move(other.handler_)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            detail::EventAnchor::Release(anchor_);
            anchor_ = std::exchange(other.anchor_, nullptr);
            handler_ = std::move(other.handler_);
        }
        return *this;
    }
    ~Subscription() { detail::EventAnchor::Release(anchor_); }

    // Removes the handler's last occurrence from the event, once; nothing if the event is gone.
    void Drop() {
        if (anchor_ && anchor_->event && handler_) handler_->RemoveFrom(anchor_->event);
        detail::EventAnchor::Release(anchor_);
        anchor_ = nullptr;
    }

    // False once the event died.
    bool EventAlive() const { return anchor_ && anchor_->event; }

    // Whether this subscription put this handler into this event.
    template <typename... Args>
    bool Is(const Event<Args...>& event, const Delegate<void(Args...)>& handler) const {
        return anchor_ && anchor_->event == &event && handler_ &&
               static_cast<const HandlerOf<Args...>&>(*handler_).handler == handler;
    }

private:
    struct Handler {
        virtual ~Handler() = default;
        virtual void RemoveFrom(void* event) const = 0;
    };
    template <typename... Args>
    struct HandlerOf : Handler {
        explicit HandlerOf(Delegate<void(Args...)> h) : handler(std::move(h)) {}
        void RemoveFrom(void* event) const override { static_cast<Event<Args...>*>(event)->Remove(handler); }
        Delegate<void(Args...)> handler;
    };

    detail::EventAnchor* anchor_;
    std::unique_ptr<Handler> handler_;
};

}  // namespace tumble
