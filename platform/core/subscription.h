#pragma once

#include <new>
#include <utility>

#include "platform/core/event.h"

namespace tumble {

// A handler added to an event by a subscriber that owns the subscription. Drop takes the handler out again
// if the event still lives (an event tells its subscriptions when it dies); destroying a Subscription
// leaves the handler where it is. Components hold theirs through Component::Subscribe.
//
// The handler is kept inside the subscription (every Delegate has the same layout whatever its arguments),
// so subscribing and unsubscribing in enable and disable hooks allocates nothing once the subscriber's list
// has grown.
class Subscription {
public:
    // Adds the handler to the event.
    template <typename... Args>
    Subscription(Event<Args...>& event, Delegate<void(Args...)> handler)
        : anchor_(event.Anchor()), ops_(&kOps<Args...>) {
        using Handler = Delegate<void(Args...)>;
        static_assert(sizeof(Handler) <= sizeof(storage_) && alignof(Handler) <= alignof(Stored),
                      "every delegate is laid out like Delegate<void()>");
        Handler* stored = ::new (static_cast<void*>(storage_)) Handler(std::move(handler));
        ++anchor_->refs;
        event.Add(*stored);
    }
    Subscription(Subscription&& other) noexcept
        : anchor_(std::exchange(other.anchor_, nullptr)), ops_(other.ops_) {
        ops_->move(other.storage_, storage_);
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            detail::EventAnchor::Release(anchor_);
            ops_->destroy(storage_);
            anchor_ = std::exchange(other.anchor_, nullptr);
            ops_ = other.ops_;
            ops_->move(other.storage_, storage_);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() {
        detail::EventAnchor::Release(anchor_);
        ops_->destroy(storage_);
    }

    // Removes the handler's last occurrence from the event, once; nothing if the event is gone.
    void Drop() {
        if (anchor_ && anchor_->event) ops_->removeFrom(anchor_->event, storage_);
        detail::EventAnchor::Release(anchor_);
        anchor_ = nullptr;
    }

    // False once the event died.
    bool EventAlive() const { return anchor_ && anchor_->event; }

    // Whether this subscription put this handler into this event.
    template <typename... Args>
    bool Is(const Event<Args...>& event, const Delegate<void(Args...)>& handler) const {
        return anchor_ && anchor_->event == &event && ops_ == &kOps<Args...> &&
               HandlerIn<Args...>(storage_) == handler;
    }

private:
    using Stored = Delegate<void()>;

    // What the subscription does with its handler, per argument list.
    struct Ops {
        void (*removeFrom)(void* event, const unsigned char* handler);
        void (*move)(unsigned char* from, unsigned char* to);  // leaves `from` empty but destroyable
        void (*destroy)(unsigned char* handler);
    };
    template <typename... Args>
    static Delegate<void(Args...)>& HandlerIn(unsigned char* storage) {
        return *std::launder(reinterpret_cast<Delegate<void(Args...)>*>(storage));
    }
    template <typename... Args>
    static const Delegate<void(Args...)>& HandlerIn(const unsigned char* storage) {
        return *std::launder(reinterpret_cast<const Delegate<void(Args...)>*>(storage));
    }
    template <typename... Args>
    static constexpr Ops kOps{
        [](void* event, const unsigned char* handler) {
            static_cast<Event<Args...>*>(event)->Remove(HandlerIn<Args...>(handler));
        },
        [](unsigned char* from, unsigned char* to) {
            ::new (static_cast<void*>(to)) Delegate<void(Args...)>(std::move(HandlerIn<Args...>(from)));
        },
        [](unsigned char* handler) { HandlerIn<Args...>(handler).~Delegate(); },
    };

    detail::EventAnchor* anchor_;
    const Ops* ops_;
    alignas(Stored) unsigned char storage_[sizeof(Stored)];
};

}  // namespace tumble
