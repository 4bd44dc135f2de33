#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/delegate.h"

namespace tumble {

namespace detail {

// A list shared copy-on-write between an owner, its copies and the raises running over it. The count is not
// atomic: events are raised on the main thread only.
template <typename T>
class SharedList {
    struct Block {
        uint32_t refs = 1;
        bool sawDead = false;  // a raise skipped an entry whose target died; the next change compacts
        std::vector<T> items;
    };

public:
    // A raise's hold on the list as it is now: the items stay alive and unchanged while it is held, also if
    // the owner changes its list or is destroyed meanwhile.
    class Hold {
    public:
        explicit Hold(Block* block) : block_(block) {
            if (block_) ++block_->refs;
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { Drop(block_); }
        const T* begin() const { return block_ ? block_->items.data() : nullptr; }
        const T* end() const { return block_ ? block_->items.data() + block_->items.size() : nullptr; }
        void MarkSawDead() const { block_->sawDead = true; }

    private:
        Block* block_;
    };

    SharedList() = default;
    SharedList(const SharedList& other) : block_(other.block_) {
        if (block_) ++block_->refs;
    }
    SharedList& operator=(const SharedList& other) {
        SharedList copy(other);
        std::swap(block_, copy.block_);
        return *this;
    }
    ~SharedList() { Drop(block_); }

    bool Empty() const { return !block_ || block_->items.empty(); }
    size_t Size() const { return block_ ? block_->items.size() : 0; }
    const T* begin() const { return block_ ? block_->items.data() : nullptr; }
    const T* end() const { return block_ ? block_->items.data() + block_->items.size() : nullptr; }
    Hold Take() const { return Hold(block_); }

    // The list to change: this owner's own, copied first while a raise or a copy shares it. `dead` tells
    // the entries that a change may drop once a raise has skipped one.
    template <typename Dead>
    std::vector<T>& Mutable(Dead&& dead) {
        if (!block_) {
            block_ = new Block;
        } else if (block_->refs > 1) {
            Block* copy = new Block;
            copy->items.reserve(block_->items.size() + 1);
            for (const T& item : block_->items)
                if (!block_->sawDead || !dead(item)) copy->items.push_back(item);
            Drop(block_);
            block_ = copy;
        } else if (block_->sawDead) {
            std::erase_if(block_->items, dead);  // unshared: no raise runs over it
            block_->sawDead = false;
        }
        return block_->items;
    }

    // Empties the list. An unshared block is kept with its storage, so a list cleared and filled again
    // (a pooled object's listeners) allocates nothing.
    void Reset() {
        if (block_ && block_->refs == 1) {
            block_->items.clear();
            block_->sawDead = false;
            return;
        }
        Drop(block_);
        block_ = nullptr;
    }

private:
    static void Drop(Block* block) {
        if (block && --block->refs == 0) Free(block);
    }
    // Careful: out of line on purpose. Inlined, the delete lets g++ 12 at -O2 and above see a free followed
    // by uses of the same block through another holder (it cannot tell that the count stayed above zero) and
    // report a use after free that cannot happen. The raise path never reaches it.
    [[gnu::noinline]] static void Free(Block* block) { delete block; }

    Block* block_ = nullptr;
};

// Lets subscriptions outlive their event: the event clears `event` when it dies.
struct EventAnchor {
    uint32_t refs = 1;  // the event's own, plus one per subscription
    void* event = nullptr;
    static void Release(EventAnchor* anchor) {
        if (anchor && --anchor->refs == 0) delete anchor;
    }
};

}  // namespace detail

class Subscription;

// Ordered multicast list. Invoke calls the handlers present when the raise began, in order, even if a
// handler adds or removes handlers meanwhile (one removed meanwhile still runs in that raise); an exception
// from a handler ends the raise and propagates.
//
// A handler bound to an Object that has been destroyed is skipped, also within a raise that began while it
// lived; diagnostic builds log the first skip of each handler. The raise holds its list, not the event, so
// a handler may destroy the event itself. The list is shared copy-on-write with running raises and copies,
// so a raise allocates nothing and changes made during one copy the list once.
template <typename... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    Event() = default;
    // Copies take the handler list as it is now (used to hand one event's handlers to another); the
    // subscriptions made on the original stay with it.
    Event(const Event& other) : handlers_(other.handlers_) {}
    Event& operator=(const Event& other) {
        handlers_ = other.handlers_;
        return *this;
    }
    ~Event() {
        if (!anchor_) return;
        anchor_->event = nullptr;
        detail::EventAnchor::Release(anchor_);
    }

    void Add(Handler handler) { Mutable().push_back(std::move(handler)); }  // a handler may be present twice

    // Removes the last occurrence, if any; returns whether one was removed.
    bool Remove(const Handler& handler) {
        if (!Contains(handler)) return false;
        auto& list = Mutable();
        auto it = std::find(list.rbegin(), list.rend(), handler);
        if (it == list.rend()) return true;  // a dead entry, dropped by the change itself
        list.erase(std::next(it).base());
        return true;
    }

    void Invoke(Args... args) const {
        if (handlers_.Empty()) return;
        Raise(handlers_.Take(), args...);
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

    // The handlers as they are now, held for a raise that runs them later (Raise); a WiredEvent holds its
    // listeners so before its wired calls run.
    using Snapshot = typename detail::SharedList<Handler>::Hold;
    Snapshot Hold() const { return handlers_.Take(); }
    static void Raise(const Snapshot& hold, Args... args) {
        for (const Handler& handler : hold) {
            if (handler.TargetAlive()) {
                handler(args...);
            } else {
                handler.ReportSkipped();
                hold.MarkSawDead();
            }
        }
    }

    void Clear() { handlers_.Reset(); }
    bool Empty() const { return handlers_.Empty(); }
    size_t Count() const { return handlers_.Size(); }
    bool Contains(const Handler& handler) const {
        return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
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
    friend class Subscription;

    detail::EventAnchor* Anchor() {
        if (!anchor_) anchor_ = new detail::EventAnchor{1, this};
        return anchor_;
    }

    std::vector<Handler>& Mutable() {
        return handlers_.Mutable([](const Handler& h) { return !h.TargetAlive(); });
    }

    detail::SharedList<Handler> handlers_;
    detail::EventAnchor* anchor_ = nullptr;  // made by the first subscription
};

}  // namespace tumble
